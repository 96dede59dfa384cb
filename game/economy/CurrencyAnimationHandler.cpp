/*
 * Flies a picture from a collected item to its counter in the header. Awake fills a pool of hidden
 * copies, Animation takes them in turn, and a copy is active just while it flies, which is how
 * flights are counted. Landing hides the copy and refreshes the header.
 */
#include "game/economy/CurrencyAnimationHandler.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/economy/CurrencyHeaderScript.h"
#include "game/economy/GameCurrencyHandler.h"

namespace hv {

CurrencyAnimationHandler* CurrencyAnimationHandler::instance = nullptr;

void CurrencyAnimationHandler::Awake() {
    instance = this;
    GameObject* tmpl = PrefaImage.get();
    if (!tmpl) return;
    for (int i = 0; i < kPoolSize; ++i) {
        GameObject* copy = scene()->Instantiate(*tmpl, gameObject());
        copy->SetActive(false);
        Images.emplace_back(copy);
    }
}

void CurrencyAnimationHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int CurrencyAnimationHandler::flightsInProgress() const {
    int n = 0;
    for (const auto& pic : Images)
        if (GameObject* g = pic.get(); g && g->activeSelf()) ++n;
    return n;
}

void CurrencyAnimationHandler::Animation(MergeInfo* MI) {
    CurrencyHeaderScript* header = CurrencyHeaderScript::instance;
    if (!MI || !header || Images.empty()) return;
    GameObject* anchor = nullptr;
    switch (MI->merge.itemcategory) {
        case ItemsCategory::Crown:
            anchor = header->CoinAnimationParent.get();
            break;
        case ItemsCategory::Crystal:
            anchor = header->GemAnimationParent.get();
            break;
        case ItemsCategory::XP:
            anchor = header->XPAnimationParent.get();
            break;
        case ItemsCategory::Energy:
            anchor = header->EnergyAnimationParent.get();
            break;
        default:
            return;
    }
    // `count` is the next slot, wrapping from 9 to 0 with a full pool. It moves on before the null
    // checks, so a destroyed picture does not block the taps that follow.
    if (count < 0 || static_cast<std::size_t>(count) >= Images.size()) count = 0;
    GameObject* pic = Images[static_cast<std::size_t>(count)].get();
    count = (count + 1) % static_cast<int>(Images.size());
    if (!pic || !anchor) return;

    // A picture taken again in mid-flight drops its old flight first, or two moves would pull at
    // it.
    Tweens::Kill(pic);
    if (Image* img = pic->GetComponent<Image>()) {
        const ProductIDsData* p =
            MergeManager::Instance ? MergeManager::Instance->Product(MI->merge.Identity()) : nullptr;
        if (p) img->sprite = p->ProductSprite;
    }
    // Under the item at local zero the picture sits exactly on it. It then goes under the counter
    // while keeping its place on screen, so a local move to zero ends on the counter.
    pic->SetParent(MI->gameObject(), false);
    pic->transform().SetLocalPosition({0, 0, 0});
    pic->transform().SetLocalRotation(0);
    pic->transform().SetLocalScale({1, 1, 1});
    pic->SetActive(true);
    pic->SetParent(anchor, true);
    // The picture may be destroyed before it lands, so the callback holds a Ref and asks again.
    Ref<GameObject> flying(pic);
    Tweens::LocalMove(pic, {0, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([flying] {
        if (GameObject* g = flying.get()) g->SetActive(false);
        if (GameCurrencyHandler* wallet = GameCurrencyHandler::instance) wallet->UpdateUI();
        Engine::Current()->haptics().Vibrate("medium");
    });
}

}  // namespace hv
