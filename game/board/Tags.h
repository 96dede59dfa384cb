#pragma once
// Object tags the board compares with.
namespace hv {

struct Tags {
    static constexpr const char* Dragable = "Dragable";
    static constexpr const char* Mergeable = "Mergeable";
    static constexpr const char* Slot = "Slot";
};

}  // namespace hv
