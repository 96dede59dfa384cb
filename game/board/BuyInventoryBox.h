#pragma once
// A button that buys one more storage cell. The purchase is paid by watching a rewarded
// advertisement; no currency is spent. Each bought cell retires one button.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/BoardLayout.h"

namespace hv {

class GameObject;
class SetOfItemManager;
class Text;

class BuyInventoryBox final : public ComponentOf<BuyInventoryBox> {
public:
    static BuyInventoryBox* _instance;

    BuyButtonPricesScriptable prices_Scriptable;
    Ref<Text> priceText;
    Ref<GameObject> _noCoinsPanel;
    Ref<SetOfItemManager> storageSetOfItemManager;

    void Awake() override;
    void OnDestroy() override;
    void buyButtonPressed();
    // The advertisement's reward: the cell itself.
    void Reward();
    bool buyBtnCheck() const;
    void setCoinsPanelOff();
    int price() const;
    int purchaseCount() const { return count; }

private:
    std::vector<int> priceListPerBox;
    int priceIndex = 0;
    int count = 1;
};

}  // namespace hv
