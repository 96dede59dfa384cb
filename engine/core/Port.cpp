/*
 * Keeps one flat list of names across all roles, which Port updates on each bind and each removal
 * it finds.
 */
#include "engine/core/Port.h"

namespace hv {

namespace {
std::vector<std::string>& Live() {
    static std::vector<std::string> names;
    return names;
}
std::string NameOf(std::string_view role, int key) {
    std::string n(role);
    if (key != 0) n += "[" + std::to_string(key) + "]";
    return n;
}
}  // namespace

std::vector<std::string> PortRegistry::BoundNames() { return Live(); }

void PortRegistry::Added(std::string_view role, int key) { Live().push_back(NameOf(role, key)); }

void PortRegistry::Removed(std::string_view role, int key) {
    auto& names = Live();
    const std::string n = NameOf(role, key);
    // Searched from the newest end, so of two equal names the older keeps its place. erase needs a
    // forward iterator, and next(it).base() points at the element found.
    auto it = std::find(names.rbegin(), names.rend(), n);
    if (it != names.rend()) names.erase(std::next(it).base());
}

}  // namespace hv
