/*
 * Checks how objects are bound to a port under an integer key. Bind hands back a token; the newest
 * live binding of a key answers, and releasing a token lets the one before it answer again. The
 * registry is shared by the whole process, so a binding left over from one test would upset
 * another's check that no names remain.
 */
#include "engine/core/Port.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

struct Greeter {
    static constexpr std::string_view PortName = "Greeter";
    virtual int Greet() const = 0;

protected:
    // Protected and not virtual, so an implementation cannot be deleted through the interface; the
    // bound objects here live on the stack.
    ~Greeter() = default;
};

struct Fixed : Greeter {
    explicit Fixed(int v) : v(v) {}
    int Greet() const override { return v; }
    int v;
};

// Asks Bound before Get, so an unbound key gives -1. The test objects use positive values to stay
// distinct from that.
int Answer(int key = 0) { return Port<Greeter>::Bound(key) ? Port<Greeter>::Get(key)->Greet() : -1; }

bool Listed(const std::string& name) {
    auto names = PortRegistry::BoundNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Port, ABindingAnswersWhileItsTokenLivesAndTheOneBeforeAnswersAgainAfter) {
    Fixed first(1), second(2);
    EXPECT_EQ(Answer(), -1);
    {
        auto a = Port<Greeter>::Bind(first);
        EXPECT_EQ(Answer(), 1);
        EXPECT_TRUE(Listed("Greeter"));
        {
            auto b = Port<Greeter>::Bind(second);
            EXPECT_EQ(Answer(), 2);  // the newest answers
        }
        EXPECT_EQ(Answer(), 1);
        // The older one goes first: the newer keeps answering.
        auto b = Port<Greeter>::Bind(second);
        a.Reset();
        EXPECT_EQ(Answer(), 2);
    }
    EXPECT_EQ(Answer(), -1);
    EXPECT_FALSE(Listed("Greeter"));
}

TEST(Port, KeysAreSeparateAndListedByKey) {
    Fixed coins(3), gems(4);
    auto a = Port<Greeter>::Bind(coins, 3);
    auto b = Port<Greeter>::Bind(gems, 4);
    EXPECT_EQ(Answer(3), 3);
    EXPECT_EQ(Answer(4), 4);
    EXPECT_EQ(Answer(0), -1);
    // Key 0 is listed by the bare name, other keys with the key in brackets.
    EXPECT_TRUE(Listed("Greeter[3]"));
    a.Reset();
    EXPECT_EQ(Answer(3), -1);
    EXPECT_EQ(Answer(4), 4);
    EXPECT_FALSE(Listed("Greeter[3]"));
}

TEST(Port, AMovedTokenHandsOnItsBindingAndACopyHoldsNone) {
    Fixed one(1);
    Port<Greeter>::Token kept;
    {
        auto t = Port<Greeter>::Bind(one);
        Port<Greeter>::Token copy(t);  // a copied component binds for itself, if at all
        EXPECT_FALSE(copy.Holds());
        // The binding moves out to the longer-lived token, so the end of the block does not
        // release it.
        kept = std::move(t);
        EXPECT_FALSE(t.Holds());
    }
    EXPECT_EQ(Answer(), 1);
    // Rebinding through the same token lets the old binding go.
    kept = Port<Greeter>::Bind(one);
    EXPECT_EQ(PortRegistry::BoundNames().size(), 1u);
    kept.Reset();
    EXPECT_EQ(Answer(), -1);
    EXPECT_TRUE(PortRegistry::BoundNames().empty());
}

}  // namespace
}  // namespace hv::test
