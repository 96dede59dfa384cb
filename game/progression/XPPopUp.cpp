/*
 * Refills the XP pop-up each time it is enabled: progress text, fill bar and one row per reward of
 * the current level. The rows are cloned from a template once and then reused, hidden first and
 * shown again only as they are filled. XP comes from the wallet, level and threshold from
 * GameKeys, and the reward list from XPItemManager; a missing source falls back to a default or
 * leaves the rows hidden.
 */
#include "game/progression/XPPopUp.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameKeys.h"
#include "game/board/MergeManager.h"
#include "game/economy/CurrencyManagerScript.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/progression/XPItemManager.h"

namespace hv {

namespace {

// Finds the row's parts by child name and skips a part that is absent, so a template may leave
// some out. The row itself must not be null.
void SetRow(GameObject* row, const std::string& icon, const std::string& name, int amount) {
    if (auto* g = row->Find("Icon"))
        if (auto* img = g->GetComponent<Image>()) img->sprite = icon;
    if (auto* g = row->Find("DescriptionText"))
        if (auto* t = g->GetComponent<Text>()) t->text = name;
    if (auto* g = row->Find("AmountText"))
        if (auto* t = g->GetComponent<Text>()) t->text = "+" + std::to_string(amount);
    // Rows of this pop-up never offer the info button.
    if (auto* g = row->Find("InfoButton")) g->SetActive(false);
}

}  // namespace

void XPPopUp::OnEnable() {
    // An empty list means the rows are not built yet; later enables skip this and reuse them.
    if (TempTaskRewardShowScript.empty())
        if (GameObject* tmpl = taskRewardShowScript.get())
            for (int i = 0; i < MaxButtonSpawn; ++i) {
                GameObject* row = scene()->Instantiate(*tmpl, RewardParent.get());
                // Rows stack downwards from the parent, one row height apart.
                row->transform().SetLocalPosition({0, -110.0f * static_cast<float>(i), 0});
                row->SetActive(false);
                TempTaskRewardShowScript.emplace_back(row);
            }
    // Hides leftovers of the previous showing: if that level filled four rows and this one fills
    // two, the other two must not stay visible.
    for (auto& row : TempTaskRewardShowScript)
        if (GameObject* g = row.get()) g->SetActive(false);

    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    GameKeys* gk = GameKeys::instance;
    const int xp = wallet ? wallet->XP : 0;
    const int needed = gk ? gk->GetTotalXP() : 0;
    const int level = gk ? gk->GetLevelNumber() : 1;

    if (Text* t = XPProgressTest.get()) t->text = std::to_string(xp) + "/" + std::to_string(needed);
    if (Image* bar = XPFillBar.get())
        bar->fillAmount =
            needed > 0 ? std::clamp(static_cast<float>(xp) / static_cast<float>(needed), 0.0f, 1.0f) : 0.0f;

    const EXPRewardData* rewards = XPItemManager::instance ? XPItemManager::instance->RewardsOfLevel(level) : nullptr;
    // Text and bar are already up to date here; without a list the rows simply stay hidden.
    if (!rewards) return;
    CurrencyManagerScript* currency = CurrencyManagerScript::Instance;
    MergeManager* mm = MergeManager::Instance;
    const auto names = RewardNameNames();
    std::size_t k = 0;
    for (const RewardData& r : rewards->rewardData) {
        // The designer keeps a level's list within the rows; anything beyond is not shown.
        if (k >= TempTaskRewardShowScript.size()) break;
        // The index moves on before the null test, so a row that no longer exists uses up its
        // reward and later rewards keep their places.
        GameObject* row = TempTaskRewardShowScript[k++].get();
        if (!row) continue;
        if (r.ProductRequiredCheck) {
            // A product that cannot be looked up still gets a row, with empty picture and name but
            // its amount.
            const ProductIDsData* p = mm && r.productIDsData ? mm->Product(*r.productIDsData) : nullptr;
            SetRow(row, p ? p->ProductSprite : std::string(), p ? p->ProductName : std::string(), r.RewardAmount);
        } else {
            // The enum value indexes the name table; a value outside it gives an empty name
            // instead of a read past the end.
            auto kind = static_cast<std::size_t>(r.rewardName);
            SetRow(row, currency ? currency->CurrencyPicture(r.rewardName) : std::string(),
                   kind < names.size() ? std::string(names[kind]) : std::string(), r.RewardAmount);
        }
        row->SetActive(true);
    }
}

}  // namespace hv
