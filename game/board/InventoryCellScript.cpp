/*
 * Switches an inventory cell between two looks: the product overload hides the price text, and the
 * price overload shows it and hides the picture. Widgets whose Ref is empty are skipped.
 */
#include "game/board/InventoryCellScript.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv {

void InventoryCellScript::SetData(const std::string& producticon, int totalamountshow) {
    if (Text* t = BuyAmountText.get()) t->gameObject()->SetActive(false);
    if (Image* bg = BGImage.get()) bg->sprite = BGDefaultSprite;
    const bool shown = !producticon.empty();
    if (Image* icon = ProductIconShow.get()) {
        icon->sprite = producticon;
        icon->gameObject()->SetActive(shown);
    }
    if (GameObject* amount = ProductAmountShowObject.get()) amount->SetActive(shown);
    // For an empty picture name the old count text stays, but its holder has just been switched
    // off.
    if (Text* t = TotalAmountShowText.get(); t && shown) t->text = std::to_string(totalamountshow);
}

void InventoryCellScript::SetData(int buyamount) {
    if (Text* t = BuyAmountText.get()) {
        t->gameObject()->SetActive(true);
        // The price is shown as a deduction: 50 becomes "-50".
        t->text = "-" + std::to_string(buyamount);
    }
    if (Image* bg = BGImage.get()) bg->sprite = BGDefaultSprite;
    if (Image* icon = ProductIconShow.get()) icon->gameObject()->SetActive(false);
}

}  // namespace hv
