#pragma once
// A reference from designer data (tasks, rewards, start items, the reward queue) to one
// catalogue product, by the product's four indices. The data never holds a second copy of
// a product: the game walks back into the catalogue with these indices, so that a name or
// a picture changed in the catalogue changes everywhere at once.

namespace hv {

struct ProductRef {
    int MainThrowerIndex = 0;
    int ThrowerIndex = 0;
    int ItemTypeIndex = 0;  // -1: a level of the thrower itself
    int ItemMergeLevel = 0;

    friend bool operator==(const ProductRef&, const ProductRef&) = default;
};

}  // namespace hv
