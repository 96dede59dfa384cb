#include "app/tools/SoakPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "app/driver/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/persist/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/BoardQueries.h"
#include "game/board/BoardWalk.h"
#include "game/board/DropLight.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeAreaState.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/board/SaveDataScript.h"
#include "game/board/SetOfItemManager.h"
#include "game/board/ThrowerController.h"
#include "game/content/GameConstraints.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/throwers/AutomaticItemThrowerManager.h"
#include "game/throwers/ItemThrowerManager.h"

namespace hv {

namespace {

using Key = std::array<int, 4>;  // main, line, type (-1: a thrower), level

Key KeyOf(const Merge& m) { return {m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex, m.MergeLevelIndex}; }
std::pair<int, int> FamilyOf(const Key& k) { return {k[0], k[1]}; }

std::string KeyText(const Key& k) {
    return "(" + std::to_string(k[0]) + "," + std::to_string(k[1]) + "," + std::to_string(k[2]) + "," +
           std::to_string(k[3]) + ")";
}

// Every cell of both grids and of the storage row.
std::vector<ItemSlotInfo*> AllCells(const MergeManager& mm) {
    std::vector<ItemSlotInfo*> out;
    auto add = [&](ItemSlotInfo& cell, auto&&...) { out.push_back(&cell); };
    for (const GridSlot& grid : mm.gridSlot) ForEachCell(grid, add);
    if (const SetOfItemManager* storage = mm.SetOfItemManagerStore.get()) ForEachCell(*storage, add);
    return out;
}

bool IsStorageCell(const ItemSlotInfo& c) { return c.ParentID == GameConstraints::StorageId; }

bool IsCollectible(const Merge& m) { return m.AMICoin() || m.AMIGem() || m.AMIXP() || m.AMIEnergy(); }

// What the board holds, counted so that two moments can be compared: board items one by
// one, storage stacks by their saved counts.
struct Census {
    std::map<Key, int> items;
    long long total = 0;
    std::map<Key, int> pendingRemovals;  // used-up throwers about to leave the board
    std::set<Key> removableThrowers;     // throwers whose line is used up for good
    std::set<std::pair<int, int>> tappedFamilies, automaticFamilies;
    int automaticThrowers = 0;
    std::size_t queued = 0;
    const void* controller = nullptr;  // the tapped-thrower controller of this app start
    int tappedThrows = 0;
};

Census TakeCensus() {
    Census c;
    MergeManager* mm = MergeManager::Instance;
    if (!mm) return c;
    ItemThrowerManager* tapped = ItemThrowerManager::instance;
    AutomaticItemThrowerManager* automatic = AutomaticItemThrowerManager::instance;
    c.controller = tapped;
    c.tappedThrows = tapped ? tapped->counter : 0;
    std::set<std::string> stacksSeen;
    for (ItemSlotInfo* cell : AllCells(*mm)) {
        MergeInfo* v = cell->MergeItemStore.get();
        if (!v || cell->slotInfo.Empty) continue;
        const Key k = KeyOf(v->merge);
        int n = 1;
        if (IsStorageCell(*cell)) {
            const std::string name = v->ProductName();
            n = stacksSeen.insert(name).second ? SaveDataScript::IntGetSaveData(name) : 0;
        }
        c.items[k] += n;
        c.total += n;
        if (v->merge.AmIItemThrower()) c.tappedFamilies.insert(FamilyOf(k));
        if (v->merge.AmIAmutomaticItemThrower()) {
            c.automaticFamilies.insert(FamilyOf(k));
            ++c.automaticThrowers;
        }
        if (v->merge.ItemTypeIndex == -1 && v->merge.ThrowerDestroyCheck) c.removableThrowers.insert(k);
        if ((tapped && tapped->RemovalPending(v)) || (automatic && automatic->RemovalPending(v)))
            c.pendingRemovals[k] += 1;
    }
    for (const auto& grid : mm->gridItemStore)
        for (const auto& list : grid.allItemStore) c.queued += list.itemstore.size();
    return c;
}

// What one action may have done, for explaining the change in the census.
struct Allowance {
    bool merge = false;            // the action dropped an item onto an equal one
    std::optional<Key> collected;  // the action used this collectible
    int frames = 0;                // frames the action stepped (automatic throws, removals)
    bool newStart = false;         // the app started again during the action
};

// The board as saved, without what a start legitimately resets: the selection, the hint
// pulse, and the thrower fields a start recomputes (its timer, and its life, which a
// start refills or recharges from the clock).
nlohmann::ordered_json SavedShape() {
    nlohmann::ordered_json out;
    out["grids"] = DumpGrids();
    out["storage"] = DumpStorage();
    out["queue"] = DumpQueue();
    auto strip = [](nlohmann::ordered_json& set) {
        for (auto& cell : set["cells"]) {
            // Only what a cell saves; the rest of a cell's dump (selection, pulses, flights,
            // clock texts) is how it is shown this moment.
            nlohmann::ordered_json kept;
            for (const char* field : {"index", "empty", "item"}) kept[field] = cell[field];
            cell = std::move(kept);
            if (cell["item"].is_object()) {
                cell["item"].erase("TimeLeft");
                cell["item"].erase("ThrowerCurrentLife");
                cell["item"].erase("TimerSaveCheck");
            }
        }
    };
    for (auto& grid : out["grids"])
        for (auto& set : grid["slotSets"]) strip(set);
    if (out["storage"].is_object()) strip(out["storage"]);
    return out;
}

std::string FirstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    const nlohmann::json patch = nlohmann::json::diff(nlohmann::json(a), nlohmann::json(b));
    if (patch.empty()) return "";
    std::string s = patch[0].dump();
    return s.size() > 400 ? s.substr(0, 400) + "..." : s;
}

SessionOptions SessionOptionsOf(const SoakOptions& o) {
    SessionOptions so;
    so.saveDir = o.saveDir;
    so.contentDir = o.contentDir;
    so.seed = o.seed;
    return so;
}

class Game {
public:
    Game(const SoakOptions& o, SoakReport& r)
        : options_(o), report_(r), rng_(o.seed * 0x9E3779B97F4A7C15ull + 12345), session_(SessionOptionsOf(o)) {}

    // Starts the game on the save folder; `fresh` empties it first, for a new game.
    bool Begin(bool fresh) {
        if (fresh) {
            session_.Kill();
            std::error_code ec;
            std::filesystem::remove_all(options_.saveDir, ec);
            stackNames_.clear();
        }
        {
            // A player past the first lesson: thrown items come from the whole line.
            std::filesystem::create_directories(options_.saveDir);
            PrefStore prefs(options_.saveDir);
            prefs.SetInt(GameConstraints::ClearAllPref, 1);
            prefs.SetInt(GameConstraints::ThrownItemsFromWholeLine, 1);
            prefs.Flush();
        }
        std::vector<std::string> errors;
        if (!session_.Start(&errors))
            return Fail("the game does not start: " + (errors.empty() ? std::string("?") : errors[0]));
        ++report_.games;
        Step(5);
        OpenBoard();
        return Check(TakeCensus(), TakeCensus(), {});
    }

    void Play() {
        if (!Begin(false)) return;
        for (long long i = 0; i < options_.actions && (options_.maxFrames <= 0 || report_.frames < options_.maxFrames);
             ++i) {
            if (i > 0 && options_.actionsPerGame > 0 && i % options_.actionsPerGame == 0) {
                Remember(std::to_string(i) + ": a new game on a fresh save");
                if (!Begin(true)) return;
            }
            Census before = TakeCensus();
            Allowance allow;
            const long long framesBefore = report_.frames;
            std::string what = PlayOne(allow);
            allow.frames = static_cast<int>(report_.frames - framesBefore);
            if (options_.afterEachAction) options_.afterEachAction(i);
            Remember(std::to_string(i) + ": " + what);
            // Every action listed is the replay log of a run, for looking into one seed.
            if (options_.progress && options_.progressEvery == 1) *options_.progress << trace_.back() << '\n';
            ++report_.actions;
            if (!report_.ok()) return;
            if (!Check(before, TakeCensus(), allow)) return;
            if (options_.progress && options_.progressEvery > 1 && (i + 1) % options_.progressEvery == 0) {
                *options_.progress << "soak seed " << options_.seed << ": " << (i + 1) << " actions, " << report_.frames
                                   << " frames, all checks held\n";
                options_.progress->flush();
            }
        }
    }

private:
    // ---- Hands ----------------------------------------------------------------------------

    Engine& E() { return session_.engine(); }
    MergeManager& MM() { return *MergeManager::Instance; }

    void Step(int n) {
        for (int i = 0; i < n; ++i) E().Step(Session::kFrame);
        report_.frames += n;
    }
    void Pointer(PointerPhase phase, Vector2 at) {
        E().input().Queue({phase, at});
        Step(1);
    }
    bool Busy() {
        for (ItemSlotInfo* c : AllCells(MM()))
            if (MergeInfo* v = c->MergeItemStore.get(); v && (v->MoveToOriginCheck || v->notready)) return true;
        return false;
    }
    // Lets move-backs and flights finish: a press on an item still moving is ignored, and a
    // person waits for the board to come to rest too.
    void Settle(int maxFrames = 60) {
        Step(1);
        for (int i = 0; i < maxFrames && Busy(); ++i) Step(1);
    }
    void Tap(Vector2 at) {
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at);
        Settle();
    }
    void Drag(Vector2 from, Vector2 to) {
        Pointer(PointerPhase::Down, from);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const float f = static_cast<float>(i) / kSteps;
            Pointer(PointerPhase::Move, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        Step(2);  // a finger rests over the target before it lifts
        Pointer(PointerPhase::Up, to);
        Settle();
    }
    int Pick(int n) { return rng_.Range(0, n); }
    template <class T>
    T* PickOf(const std::vector<T*>& v) {
        return v.empty() ? nullptr : v[static_cast<std::size_t>(Pick(static_cast<int>(v.size())))];
    }

    // Cells a person can reach now: shown, on the open board or in the storage row.
    std::vector<ItemSlotInfo*> Reachable(bool filled, bool storage) {
        std::vector<ItemSlotInfo*> out;
        for (ItemSlotInfo* c : AllCells(MM())) {
            if (IsStorageCell(*c) != storage || !c->gameObject()->activeInHierarchy()) continue;
            MergeInfo* v = c->MergeItemStore.get();
            const bool has = v && !c->slotInfo.Empty && v->gameObject()->activeInHierarchy();
            if (has == filled && (filled || (c->slotInfo.Empty && !v))) out.push_back(c);
        }
        return out;
    }
    static Vector2 At(const ItemSlotInfo* c) { return CellWorldPosition(*c); }
    static std::string Where(const ItemSlotInfo* c) {
        MergeInfo* v = c->MergeItemStore.get();
        return std::string(IsStorageCell(*c) ? "storage" : "set " + std::to_string(c->ParentID)) + "[" +
               (v ? KeyText(KeyOf(v->merge)) : std::string("empty")) + "]";
    }

    // ---- Actions ----------------------------------------------------------------------------

    std::string PlayOne(Allowance& allow) {
        static const std::array<std::pair<const char*, int>, 14> kWeights{{
            {"tap", 8},
            {"use", 14},
            {"throw", 20},
            {"merge", 25},
            {"drag", 8},
            {"store", 5},
            {"unstore", 5},
            {"wait", 6},
            {"background", 3},
            {"reopen", 2},
            {"clock", 2},
            {"timezone", 2},
            {"face", 2},
            {"queue", 4},
        }};
        int total = 0;
        for (auto& w : kWeights) total += w.second;
        int roll = Pick(total);
        std::string kind;
        for (auto& w : kWeights) {
            if (roll < w.second) {
                kind = w.first;
                break;
            }
            roll -= w.second;
        }
        std::string what = Act(kind, allow);
        ++report_.byAction[kind];
        if (what.rfind("no ", 0) == 0 || what.rfind("nothing", 0) == 0) ++report_.idle[kind];
        return kind + " " + what;
    }

    // A named button of the scene, tapped where a finger would land on it; false when it
    // is not shown or something covers it.
    bool TapButton(const std::string& name) {
        GameObject* g = E().scene().Find(name);
        if (!g || !g->activeInHierarchy()) return false;
        const Vector2 at = g->transform().position().xy();
        GameObject* hit = Input::HitTest(E().scene(), at);
        if (hit != g && (!hit || hit->parent() != g)) return false;
        Tap(at);
        return true;
    }
    // The game starts on the map; the player goes to the board as a person would.
    void OpenBoard() {
        if (TapButton("MergeAreaButton")) Step(90);
    }

    std::string Act(const std::string& kind, Allowance& allow) {
        if (kind == "face") {
            // Back to the map and in again: the board must come back just as it went.
            if (!TapButton("MergePanelCloseButton")) return "no back button shown";
            Step(90);
            OpenBoard();
            return "map and back";
        }
        if (kind == "queue") {
            for (const char* name : {"UseItemButton", "SimpleItemUseButton"})
                if (Pick(2) == 0 && TapButton(name)) {
                    Settle();
                    return name;
                }
            return "no queued item to place";
        }
        if (kind == "tap" || kind == "use") {
            std::vector<ItemSlotInfo*> cells = Reachable(true, false);
            for (ItemSlotInfo* c : Reachable(true, true)) cells.push_back(c);
            ItemSlotInfo* c = PickOf(cells);
            if (!c) return "nothing to tap";
            const std::string where = Where(c);
            if (MergeInfo* v = c->MergeItemStore.get(); v && IsCollectible(v->merge)) allow.collected = KeyOf(v->merge);
            Tap(At(c));
            if (kind == "use") Tap(At(c));
            return where;
        }
        if (kind == "throw") {
            std::vector<ItemSlotInfo*> throwers;
            for (ItemSlotInfo* c : Reachable(true, false)) {
                const Merge& m = c->MergeItemStore->merge;
                if (m.AmIItemThrower() && m.StartThrowItem) throwers.push_back(c);
            }
            ItemSlotInfo* c = PickOf(throwers);
            if (!c) return "no working thrower";
            const std::string where = Where(c);
            if (Port<ThrowerController>::Bound()) {
                // The real path: select, then the second tap throws.
                Tap(At(c));
                Tap(At(c));
                return where;
            }
            // Without a thrower controller the board's own placement stands in for a throw.
            const Merge m = c->MergeItemStore->merge;
            MM().SecondItemThrower(m.MainItemIndex, m.ThrowerIndex, 0, m.MergeLevelIndex, nullptr,
                                   MergeAreaState::OpenGrid());
            ++boardThrows_;
            Settle();
            return where + " (placed by the board)";
        }
        if (kind == "merge") {
            std::vector<ItemSlotInfo*> cells = Reachable(true, false);
            std::vector<ItemSlotInfo*> storage = Reachable(true, true);
            std::vector<std::pair<ItemSlotInfo*, ItemSlotInfo*>> pairs;
            // A webbed or covered item does not follow the finger, but it can be merged onto.
            auto movable = [](const ItemSlotInfo* c) {
                const Merge& m = c->MergeItemStore->merge;
                return !m.IAmLock && !m.IAMCoverd;
            };
            for (ItemSlotInfo* a : cells)
                for (ItemSlotInfo* b : cells)
                    if (a != b && movable(a) && a->MergeItemStore->MyEquivalent(*b->MergeItemStore))
                        pairs.emplace_back(a, b);
            for (ItemSlotInfo* s : storage)
                for (ItemSlotInfo* b : cells)
                    if (s->MergeItemStore->MyEquivalent(*b->MergeItemStore)) {
                        pairs.emplace_back(s, b);
                        if (movable(b)) pairs.emplace_back(b, s);
                    }
            // Mostly pairs that can still go up a level, as a person plays; now and then a
            // pair at the top of its chain, which the board must refuse.
            const ProductDataMainScriptable* cat = MM().productDataMainScriptable();
            auto below = [&](const std::pair<ItemSlotInfo*, ItemSlotInfo*>& p) {
                const Merge& m = p.second->MergeItemStore->merge;
                const std::size_t levels = cat ? cat->LevelCount(m.MainItemIndex, m.ThrowerIndex, m.ItemTypeIndex) : 0;
                return m.MergeLevelIndex >= 0 && static_cast<std::size_t>(m.MergeLevelIndex) + 1 < levels;
            };
            if (rng_.Value() < 0.9f) std::erase_if(pairs, [&](const auto& p) { return !below(p); });
            if (pairs.empty()) return "no equal pair";
            auto [a, b] = pairs[static_cast<std::size_t>(Pick(static_cast<int>(pairs.size())))];
            const std::string where = Where(a) + " onto " + Where(b);
            allow.merge = true;
            Drag(At(a), At(b));
            return where;
        }
        if (kind == "drag" || kind == "store" || kind == "unstore") {
            std::vector<ItemSlotInfo*> from, to;
            if (kind == "drag") {
                from = Reachable(true, false);
                for (bool storage : {false, true})
                    for (bool filled : {false, true})
                        for (ItemSlotInfo* c : Reachable(filled, storage)) to.push_back(c);
            } else if (kind == "store") {
                from = Reachable(true, false);
                to = Reachable(false, true);
                for (ItemSlotInfo* c : Reachable(true, true)) to.push_back(c);
            } else {
                from = Reachable(true, true);
                to = Reachable(false, false);
            }
            ItemSlotInfo* a = PickOf(from);
            ItemSlotInfo* b = PickOf(to);
            if (!a || !b || a == b) return "no move";
            const std::string where = Where(a) + " to " + Where(b);
            if (MergeInfo* w = b->MergeItemStore.get(); w && a->MergeItemStore->MyEquivalent(*w)) allow.merge = true;
            Drag(At(a), At(b));
            return where;
        }
        if (kind == "wait") {
            const double s = 0.2 + rng_.Value() * 30.0;
            Step(static_cast<int>(std::lround(s / Session::kFrame)));
            return std::to_string(s) + " s";
        }
        if (kind == "background") {
            session_.Background();
            const double away = rng_.Value() < 0.7 ? rng_.Value() * 7200.0 : -rng_.Value() * 3600.0;
            session_.ShiftClock(away);
            session_.Foreground();
            ++report_.frames;
            Settle();
            return "away " + std::to_string(away) + " s";
        }
        if (kind == "reopen") {
            // Quit (which saves), let the clock move (back as well: the player set it), start
            // again: the board must come back as it was.
            Settle(120);
            const nlohmann::ordered_json saved = SavedShape();
            const double jump = rng_.Value() < 0.75 ? rng_.Value() * 3 * 86400.0 : -rng_.Value() * 86400.0;
            session_.Quit();
            session_.Kill();
            session_.ShiftClock(jump);
            std::vector<std::string> errors;
            if (!session_.Start(&errors)) {
                Fail("the game does not start again: " + (errors.empty() ? std::string("?") : errors[0]));
                return "reopen";
            }
            ++report_.frames;
            allow.newStart = true;
            const nlohmann::ordered_json reopened = SavedShape();
            if (reopened != saved)
                Fail("the reopened board differs from the saved one: " + FirstDifference(saved, reopened));
            else
                ++report_.reopenChecks;
            Settle();
            OpenBoard();
            return "after " + std::to_string(jump) + " s";
        }
        if (kind == "clock") {
            const double s = (rng_.Value() * 2 - 1) * 3600.0;
            session_.ShiftClock(s);
            Step(1);
            return std::to_string(s) + " s";
        }
        // Time-zone change in quarter hours, from -12:00 to +14:00.
        const int offset = (Pick(26 * 4 + 1) - 48) * 900;
        session_.SetTimeZone(offset);
        Step(1);
        return std::to_string(offset) + " s";
    }

    // ---- Checks -------------------------------------------------------------------------------

    bool Check(const Census& before, const Census& after, const Allowance& allow) {
        if (!CheckPlaces() || !CheckBalances() || !CheckStorage() || !CheckLook() || !Explain(before, after, allow))
            return false;
        ++report_.checks;
        return true;
    }

    // Every item view is in exactly one place.
    bool CheckPlaces() {
        MergeManager& mm = MM();
        std::unordered_map<const MergeInfo*, int> cellsOf;
        for (ItemSlotInfo* c : AllCells(mm)) {
            MergeInfo* v = c->MergeItemStore.get();
            if (c->slotInfo.Empty != (v == nullptr))
                return Fail("cell " + Where(c) + " says " + (c->slotInfo.Empty ? "empty" : "taken") + " but " +
                            (v ? "holds an item" : "holds none"));
            if (!v) continue;
            if (++cellsOf[v] > 1) return Fail("one item view " + KeyText(KeyOf(v->merge)) + " is in two cells");
            if (v->Slot.get() != c) return Fail("the item in " + Where(c) + " belongs to another cell");
            if (mm.inPool(v)) return Fail("the item in " + Where(c) + " is also in the pool");
            if (v->merge.Empty) return Fail("the item in " + Where(c) + " is marked empty");
        }
        std::vector<MergeInfo*> views;
        for (const auto& root : E().scene().roots()) root->GetComponentsInChildren<MergeInfo>(views, true);
        const MergeInfo* tmpl = mm.ItemPrefab ? mm.ItemPrefab->GetComponent<MergeInfo>() : nullptr;
        std::size_t pooled = 0;
        for (MergeInfo* v : views) {
            if (v == tmpl) continue;
            const bool inPool = mm.inPool(v);
            pooled += inPool;
            if (!inPool && !cellsOf.count(v))
                return Fail("an item view " + KeyText(KeyOf(v->merge)) + " is neither in a cell nor in the pool");
            if (inPool && v->gameObject()->activeSelf()) return Fail("a pooled item view is shown");
        }
        if (pooled != mm.poolSize()) return Fail("the pool holds a view twice");
        return true;
    }

    // No item is drawn bigger than its cell unless it is pulsing: once its flight or merge
    // pop is over it is at board size, and its picture is at the template's size or within
    // the pulse that owns it. Nothing is lit or outlined once the finger is up and the
    // board at rest: the drag's light belongs to the carried item alone.
    bool CheckLook() {
        if (const DropLight* light = DropLight::Instance) {
            if (light->litCell() || light->sourceCell())
                return Fail(std::string("a cell is still ") + (light->litCell() ? "lit" : "outlined") +
                            " after the drag ended");
            for (const Ref<GameObject>* node : {&light->moveLight, &light->mergeLight, &light->sourceOutline})
                if (const GameObject* g = node->get(); g && g->activeSelf())
                    return Fail("the drag light's " + g->name + " is shown after the drag ended");
        }
        MergeManager& mm = MM();
        const GameObject* tmpl = mm.ItemPrefab.get();
        const Image* restPicture = tmpl ? tmpl->GetComponent<Image>() : nullptr;
        if (!restPicture) return true;
        const float rest = restPicture->size.x;
        for (ItemSlotInfo* c : AllCells(mm)) {
            MergeInfo* v = c->MergeItemStore.get();
            if (!v || v->notready || Tweens::IsTweening(v->gameObject())) continue;
            const float scale = v->transform().localScale().x;
            if (std::fabs(scale - MergeInfo::kBoardScale) > 1e-3f)
                return Fail("the item in " + Where(c) + " rests at scale " + std::to_string(scale));
            const Image* picture = v->spriterenderer.get();
            if (!picture) continue;
            const float grown = picture->size.x / rest;
            const float most = v->hintPulse() ? 1.2f : v->idlePulse() ? 1.1f : 1.0f;
            if (grown < 1 - 1e-3f || grown > most + 1e-3f)
                return Fail("the picture of the item in " + Where(c) + " is drawn at " + std::to_string(grown) +
                            " times its size");
        }
        return true;
    }

    bool CheckBalances() {
        GameCurrencyHandler* w = GameCurrencyHandler::instance;
        if (!w) return true;
        if (w->Coins < 0 || w->Gems < 0 || w->XP < 0)
            return Fail("a balance below 0: coins " + std::to_string(w->Coins) + ", gems " + std::to_string(w->Gems) +
                        ", XP " + std::to_string(w->XP));
        for (std::size_t g = 0; g < w->Energy.size(); ++g)
            if (w->Energy[g] < 0)
                return Fail("energy of grid " + std::to_string(g) + " is " + std::to_string(w->Energy[g]));
        return true;
    }

    // Storage stacks agree with the storage row: a product shown once, with a count of at
    // least one, and no count left for a product the row no longer shows.
    bool CheckStorage() {
        std::set<std::string> shown;
        for (MergeInfo* v : MM().ItemsOf(-1)) {
            const std::string name = v->ProductName();
            stackNames_.insert(name);
            if (!shown.insert(name).second) return Fail("storage shows " + name + " in two cells");
            if (SaveDataScript::IntGetSaveData(name) < 1) return Fail("storage shows " + name + " with a stack of 0");
            if (!v->merge.IAmStore) return Fail("storage holds " + name + " not marked as stored");
        }
        for (const std::string& name : stackNames_)
            if (!shown.count(name) && SaveDataScript::IntGetSaveData(name) != 0)
                return Fail("a stack of " + std::to_string(SaveDataScript::IntGetSaveData(name)) + " " + name +
                            " that storage does not show");
        return true;
    }

    // Every change in the items is one the action could make.
    bool Explain(const Census& before, const Census& after, const Allowance& allow) {
        std::map<Key, int> d = after.items;
        for (const auto& [k, n] : before.items) d[k] -= n;
        auto left = [&](const Key& k) { return d.count(k) ? d[k] : 0; };
        bool merged = false, bonus = false;
        if (allow.merge) {
            for (auto& [k, n] : d) {
                Key up = k;
                ++up[3];
                if (n <= -2 && left(up) >= 1) {
                    n += 2;
                    d[up] -= 1;
                    merged = true;
                    // A simple item merged above its fourth level throws a bonus item.
                    bonus = k[2] >= 0 && up[3] > 3;
                    ++report_.effects["merge"];
                    break;
                }
            }
        }
        if (allow.collected && left(*allow.collected) <= -1) {
            d[*allow.collected] += 1;
            ++report_.effects["collection"];
        }
        // Used-up throwers leave the board two seconds after their last throw.
        for (auto& [k, n] : d) {
            if (n >= 0) continue;
            int may = before.pendingRemovals.count(k) ? before.pendingRemovals.at(k) : 0;
            if (allow.frames >= 2 * 60 && before.removableThrowers.count(k)) may = -n;
            const int take = std::min(-n, may);
            n += take;
            if (take > 0) report_.effects["thrower removed"] += take;
        }
        // Throws: the tapped throws this app start counted, automatic throws over the time the
        // action took, bonus items of a merge, queued rewards placed.
        int tapped =
            after.controller == before.controller ? after.tappedThrows - before.tappedThrows : after.tappedThrows;
        tapped += boardThrows_;
        boardThrows_ = 0;
        const int tappedWanted = tapped;
        // An automatic thrower throws at most once a frame: a loose bound, but it still ties
        // every new item to a thrower of its own line on the board.
        int automatic = std::max(before.automaticThrowers, after.automaticThrowers) * allow.frames;
        int queued = before.queued > after.queued ? static_cast<int>(before.queued - after.queued) : 0;
        int bonuses = bonus ? 1 : 0;
        for (auto& entry : d) {
            // Named references, not a structured binding: some compilers cannot capture those.
            const auto& k = entry.first;
            auto& n = entry.second;
            const auto family = FamilyOf(k);
            auto consume = [&](int& budget, bool applies, const char* effect) {
                if (!applies || n <= 0 || budget <= 0) return;
                const int take = std::min(n, budget);
                n -= take;
                budget -= take;
                report_.effects[effect] += take;
            };
            consume(bonuses, family == std::pair<int, int>{2, 1}, "bonus");
            const bool fromTapped = before.tappedFamilies.count(family) || after.tappedFamilies.count(family);
            consume(tapped, fromTapped, "throw");
            const bool fromAutomatic = before.automaticFamilies.count(family) || after.automaticFamilies.count(family);
            consume(automatic, fromAutomatic, "automatic throw");
            consume(queued, true, "queued reward");
        }
        if (tapped > 0)
            return Fail(std::to_string(tappedWanted) + " throw(s) counted but only " +
                        std::to_string(tappedWanted - tapped) + " item(s) appeared");
        for (const auto& [k, n] : d)
            if (n != 0)
                return Fail("items " + KeyText(k) + " changed by " + std::to_string(n) + " with no cause" +
                            (merged ? " (after a merge)" : "") + "; board total " + std::to_string(before.total) +
                            " -> " + std::to_string(after.total));
        return true;
    }

    // ---- Report ------------------------------------------------------------------------------

    void Remember(std::string line) {
        trace_.push_back(std::move(line));
        if (trace_.size() > 12) trace_.pop_front();
    }
    bool Fail(const std::string& why) {
        if (!report_.failures.empty()) return false;
        std::string text =
            "seed " + std::to_string(options_.seed) + ", after action " + std::to_string(report_.actions) + ": " + why;
        for (const auto& t : trace_) text += "\n    " + t;
        report_.failures.push_back(std::move(text));
        return false;
    }

    const SoakOptions& options_;
    SoakReport& report_;
    Random rng_;
    Session session_;
    std::deque<std::string> trace_;
    std::set<std::string> stackNames_;
    int boardThrows_ = 0;
};

}  // namespace

SoakPlayer::SoakPlayer(SoakOptions options) : options_(std::move(options)) {}

SoakReport SoakPlayer::Run() {
    SoakReport report;
    Game(options_, report).Play();
    return report;
}

void PrintSoakReport(const SoakReport& r, std::ostream& out) {
    out << "soak: " << r.actions << " actions, " << r.frames << " frames, " << r.checks << " checks, " << r.reopenChecks
        << " reopened boards compared, " << r.games << " game(s)";
    for (const auto& [k, n] : r.effects) out << ", " << n << " " << k;
    out << (r.ok() ? "; all invariants held\n" : "; FAILED\n");
    out << "  actions:";
    for (const auto& [k, n] : r.byAction) {
        out << ' ' << k << ' ' << n;
        if (auto it = r.idle.find(k); it != r.idle.end()) out << " (" << it->second << " idle)";
    }
    out << '\n';
    for (const auto& f : r.failures) out << "  " << f << '\n';
}

}  // namespace hv
