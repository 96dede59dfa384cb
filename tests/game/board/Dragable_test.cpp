/*
 * Drives a drag handle with queued pointer events and checks what an inventory cell shows for a
 * product, for an empty product and for a price. Each pointer event gets its own engine step, and
 * the results are read from the handle's drag flag and position and from the log.
 */
#include "game/board/Dragable.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/InventoryCellScript.h"

namespace hv {
namespace {

TEST(Dragable, FollowsThePointerOnlyFromAPressOnItself) {
    Engine engine(std::make_unique<FakeClock>(), nullptr);
    GameObject* g = engine.scene().CreateObject("handle");
    auto* box = g->AddComponent<BoxCollider2D>();
    auto* d = g->AddComponent<Dragable>();
    d->col2D = box;
    auto send = [&](PointerPhase p, Vector2 at) {
        engine.input().Queue({p, at});
        engine.Step(1.0 / 60);
    };
    // Clears the log so that the MISS found below can only come from this press.
    Log::Clear();
    send(PointerPhase::Down, {3, 3});
    EXPECT_FALSE(d->drag);
    EXPECT_TRUE(Log::Contains("MISS"));
    send(PointerPhase::Up, {3, 3});
    send(PointerPhase::Down, {0.2f, 0.2f});
    send(PointerPhase::Move, {2, 1});
    send(PointerPhase::Move, {2, 1});
    // The press landed 0.2 off the handle's origin, yet it ends at x = 2, not 1.8: the grab offset
    // is not kept.
    EXPECT_FLOAT_EQ(g->transform().position().x, 2);
    send(PointerPhase::Up, {2, 1});
    EXPECT_FALSE(d->drag);
    EXPECT_TRUE(Log::Contains("Up"));
}

TEST(InventoryCell, ShowsAPictureWithItsCountOrAPrice) {
    Engine engine(std::make_unique<FakeClock>(), nullptr);
    Scene& s = engine.scene();
    auto* cell = s.CreateObject("cell")->AddComponent<InventoryCellScript>();
    cell->ProductIconShow = s.CreateObject("icon")->AddComponent<Image>();
    cell->ProductAmountShowObject = s.CreateObject("amount");
    // The count's text sits on the amount object, so hiding that object hides the number too.
    cell->TotalAmountShowText = cell->ProductAmountShowObject->AddComponent<Text>();
    cell->BuyAmountText = s.CreateObject("buy")->AddComponent<Text>();
    cell->SetData("apple", 3);
    EXPECT_EQ(cell->TotalAmountShowText->text, "3");
    EXPECT_TRUE(cell->ProductIconShow->gameObject()->activeSelf());
    EXPECT_FALSE(cell->BuyAmountText->gameObject()->activeSelf());
    cell->SetData("", 0);
    EXPECT_FALSE(cell->ProductAmountShowObject->activeSelf());
    // The one-argument overload takes a price: 25 is written as "-25" and the picture goes.
    cell->SetData(25);
    EXPECT_EQ(cell->BuyAmountText->text, "-25");
    EXPECT_FALSE(cell->ProductIconShow->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hv
