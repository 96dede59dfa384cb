/*
 * Walks a path down the node tree, one name per level; among siblings with the same name the first
 * wins.
 */
#include "engine/ui/UiLayout.h"

#include <string_view>

namespace hv {

const UiNode* UiLayout::Find(const std::string& path) const {
    const std::vector<UiNode>* level = &nodes;
    const UiNode* found = nullptr;
    std::string_view rest = path;
    while (true) {
        const std::size_t slash = rest.find('/');
        // Without a slash left, slash is npos and substr takes all of rest as the last name.
        const std::string_view name = rest.substr(0, slash);
        found = nullptr;
        for (const UiNode& n : *level) {
            if (n.name == name) {
                found = &n;
                break;
            }
        }
        if (!found || slash == std::string_view::npos) return found;
        rest.remove_prefix(slash + 1);
        level = &found->children;
    }
}

}  // namespace hv
