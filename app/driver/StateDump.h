#pragma once
// The driver's `dump`: the game state as one line of JSON, by named section. Sections
// that need parts of the game which are not running are left out.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hv {

class Session;

class StateDump {
public:
    // Every section name the dump knows, in output order.
    static const std::vector<std::string>& SectionNames();
    static bool IsSection(const std::string& name);
    // Builds the dump of the given sections (all when empty).
    nlohmann::ordered_json Build(Session& session, const std::vector<std::string>& sections);

private:
    std::size_t logPosition_ = 0;
};

}  // namespace hv
