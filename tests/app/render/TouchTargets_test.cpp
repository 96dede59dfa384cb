// Every object of the shipped game scene that takes a tap is at least 7 mm across on a
// 6-inch 9:19.5 phone (44 points), the narrowest of the shapes the game ships for: the
// millimetres come from the camera's own mapping of world units to screen pixels.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/driver/ScriptRunner.h"
#include "app/driver/Session.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/SetOfItemManager.h"

namespace hv {
namespace {

constexpr int kScreenW = 1080, kScreenH = 2340;  // 9:19.5
constexpr double kDiagonalMm = 6 * 25.4;
constexpr double kMinMm = 7;

std::string PathOf(const GameObject* g) {
    std::string p = g->name;
    for (const GameObject* q = g->parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

bool HasHandler(const GameObject& g) {
    for (auto& c : g.components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->enabled()) return true;
    return false;
}

Rect Box(const GameObject& g, Vector2 size) {
    const Vector3 c = g.transform().position(), s = g.transform().lossyScale();
    const float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

void Grow(Rect& into, bool& any, const Rect& r) {
    if (!any) into = r;
    into = {std::min(into.xMin, r.xMin), std::min(into.yMin, r.yMin), std::max(into.xMax, r.xMax),
            std::max(into.yMax, r.yMax)};
    any = true;
}

// What catches a press for `g`'s handler: its own pictures, texts and colliders that take
// presses, and those of shown descendants without a handler of their own (a press there
// bubbles up to `g`), as the input's hit test sees them.
void CatchArea(const GameObject& g, Rect& area, bool& any) {
    if (auto* img = g.GetComponent<Image>(); img && img->enabled() && img->raycastTarget)
        Grow(area, any, Box(g, img->size));
    if (auto* txt = g.GetComponent<Text>(); txt && txt->enabled() && txt->raycastTarget)
        Grow(area, any, Box(g, txt->size));
    for (auto* col : g.GetComponents<BoxCollider2D>())
        if (col->enabled()) Grow(area, any, col->WorldRect());
    for (const auto& child : g.children())
        if (child->activeSelf() && !HasHandler(*child)) CatchArea(*child, area, any);
}

void Collect(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (const auto& child : g->children()) Collect(child.get(), out);
}

class TouchTargets : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(HV_BINARY_DIR) /
               (std::string("touch_targets_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SessionOptions o;
        o.saveDir = dir_;
        session_ = std::make_unique<Session>(o);
        std::ostringstream out;
        ScriptRunner runner(*session_, out, dir_);
        ASSERT_EQ(runner.Run("screen " + std::to_string(kScreenW) + " " + std::to_string(kScreenH) +
                             "\nstart\ntap-object MergeAreaButton\nwait 2\n"
                             // A stored item: the storage row takes taps through its items.
                             "drag-cell 0 3 3 storage 0 0\nwait 1\n"),
                  0)
            << runner.error().message;
        // Millimetres per world unit, from where the camera puts two world points on screen.
        const Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        const double pixelsPerUnit = cam->WorldToScreenPoint({1, 0, 0}).x - cam->WorldToScreenPoint({0, 0, 0}).x;
        const double mmPerPixel = kDiagonalMm / std::hypot(double(kScreenW), double(kScreenH));
        mmPerUnit_ = pixelsPerUnit * mmPerPixel;
        ASSERT_GT(mmPerUnit_, 0);
        for (const auto& root : session_->engine().scene().roots()) Collect(root.get(), objects_);
    }
    void TearDown() override {
        session_.reset();
        std::filesystem::remove_all(dir_);
    }
    double Mm(float worldUnits) const { return worldUnits * mmPerUnit_; }

    std::filesystem::path dir_;
    std::unique_ptr<Session> session_;
    double mmPerUnit_ = 0;
    std::vector<GameObject*> objects_;
};

TEST_F(TouchTargets, EveryObjectTakingATapIsAtLeastSevenMillimetresAcross) {
    // About 63.9 mm across a 6-inch 9:19.5 phone: 7 mm is some 118.4 of the canvas's 1080.
    EXPECT_NEAR(Mm(10.0f), 63.86, 0.05) << "the canvas's width fills the phone's";
    int checked = 0, items = 0, stored = 0;
    for (GameObject* g : objects_) {
        if (!HasHandler(*g)) continue;
        Rect area;
        bool any = false;
        CatchArea(*g, area, any);
        if (!any) continue;  // nothing of it can be pressed
        ++checked;
        if (g->tag == "Mergeable") {
            ++items;
            if (PathOf(g).find("MergeStoragePanel") != std::string::npos) ++stored;
        }
        const double w = Mm(area.xMax - area.xMin), h = Mm(area.yMax - area.yMin);
        EXPECT_GE(std::min(w, h), kMinMm) << PathOf(g) << " takes taps over " << w << " x " << h << " mm";
    }
    EXPECT_GT(items, 0) << "the board's items were among the objects checked";
    EXPECT_EQ(stored, 1) << "and the stored one";
    EXPECT_GT(checked, items) << "and the buttons";
}

// A board cell is where an item is dropped; its item takes the taps over the whole cell.
// (A storage well is drawn smaller than its step, its item's target is the whole step.)
TEST_F(TouchTargets, EveryBoardCellIsAtLeastSevenMillimetresAcross) {
    int cells = 0;
    for (GameObject* g : objects_) {
        if (!g->GetComponent<ItemSlotInfo>()) continue;
        if (auto* set = g->parent() ? g->parent()->GetComponent<SetOfItemManager>() : nullptr; !set || set->isStorage)
            continue;
        const Image* img = g->GetComponent<Image>();
        ASSERT_TRUE(img) << PathOf(g);
        const Rect r = Box(*g, img->size);
        ++cells;
        EXPECT_GE(std::min(Mm(r.xMax - r.xMin), Mm(r.yMax - r.yMin)), kMinMm) << PathOf(g);
    }
    EXPECT_GE(cells, 63) << "the main board's 63 cells at least";
}

}  // namespace
}  // namespace hv
