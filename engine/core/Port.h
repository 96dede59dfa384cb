#pragma once
// A port: where a lower part of the game finds the higher-up controller that answers one
// role for it (the board asks the thrower controller to throw, the wallet asks the
// progression for XP). The lower part declares the role as a small interface; the higher
// one implements it and binds itself through a token it keeps as a member, so the binding
// goes when its owner goes and never outlives a scene. Callers check that a port is bound:
// a controller that is not in the scene is simply not asked.
//
// Bindings stack: the newest answers, and when it goes the one before answers again (a
// test may stand in for a controller while it lives). A port may be keyed (one binding
// per item category, say); an unkeyed port uses key 0. Every bound port is listed by
// `PortRegistry::BoundNames()`, so a torn-down scene can be checked to leave none behind.
// Scene code is single-threaded, and so are ports.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

class PortRegistry {
public:
    // "Role" or "Role[key]" for every binding alive now, oldest first.
    static std::vector<std::string> BoundNames();
    static void Added(std::string_view role, int key);
    static void Removed(std::string_view role, int key);
};

// `Role` is an interface with `static constexpr std::string_view PortName`.
template <class Role>
class Port {
public:
    // Holds one binding. Moving hands it on; a copy starts empty, because a copied
    // component (a template made into an instance) is a new owner that binds for itself.
    class Token {
    public:
        Token() = default;
        Token(const Token&) {}
        Token& operator=(const Token& o) {
            if (this != &o) Reset();
            return *this;
        }
        Token(Token&& o) noexcept : impl_(std::exchange(o.impl_, nullptr)), key_(o.key_) {}
        Token& operator=(Token&& o) noexcept {
            if (this != &o) {
                Reset();
                impl_ = std::exchange(o.impl_, nullptr);
                key_ = o.key_;
            }
            return *this;
        }
        ~Token() { Reset(); }
        void Reset() {
            if (!impl_) return;
            Port::Remove(impl_, key_);
            impl_ = nullptr;
        }
        bool Holds() const { return impl_ != nullptr; }

    private:
        friend class Port;
        Token(Role* impl, int key) : impl_(impl), key_(key) {}
        Role* impl_ = nullptr;
        int key_ = 0;
    };

    [[nodiscard]] static Token Bind(Role& impl, int key = 0) {
        Bindings().push_back({&impl, key});
        PortRegistry::Added(Role::PortName, key);
        return Token(&impl, key);
    }
    // The newest binding under `key`, or null.
    static Role* Get(int key = 0) {
        const auto& b = Bindings();
        for (auto it = b.rbegin(); it != b.rend(); ++it)
            if (it->key == key) return it->impl;
        return nullptr;
    }
    static bool Bound(int key = 0) { return Get(key) != nullptr; }

private:
    struct Binding {
        Role* impl;
        int key;
    };
    static std::vector<Binding>& Bindings() {
        static std::vector<Binding> b;
        return b;
    }
    static void Remove(Role* impl, int key) {
        auto& b = Bindings();
        auto it = std::find_if(b.rbegin(), b.rend(), [&](const Binding& e) { return e.impl == impl && e.key == key; });
        if (it == b.rend()) return;
        b.erase(std::next(it).base());
        PortRegistry::Removed(Role::PortName, key);
    }
};

}  // namespace hv
