#pragma once
// One cell of a plain inventory grid: a picture with a count, or a price to buy it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class Image;
class Text;

class InventoryCellScript final : public ComponentOf<InventoryCellScript> {
public:
    Ref<Image> ProductIconShow;
    Ref<GameObject> ProductAmountShowObject;
    Ref<Text> TotalAmountShowText;
    Ref<Text> BuyAmountText;
    Ref<Image> BGImage;
    std::string BGDefaultSprite;
    std::string BGBuySprite;

    // A product picture and its count; an empty picture name hides both.
    void SetData(const std::string& producticon, int totalamountshow);
    // The price of the cell.
    void SetData(int buyamount);
};

}  // namespace hv
