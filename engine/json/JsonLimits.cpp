#include "engine/json/JsonLimits.h"

namespace hv {

template <typename Json>
std::optional<Json> ParseJsonLimited(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    // The callback sees the depth of every container as it opens (the outermost at 0).
    // Returning false drops that container and everything inside it, so nothing deep is
    // ever built, and the flag then refuses the whole document.
    auto limit = [&](int depth, typename Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start) &&
            depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    try {
        Json doc = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
        if (tooDeep || doc.is_discarded()) return std::nullopt;
        return doc;
    } catch (...) {
        return std::nullopt;  // only running out of memory gets here
    }
}

template std::optional<nlohmann::json> ParseJsonLimited<nlohmann::json>(std::string_view, int);
template std::optional<nlohmann::ordered_json> ParseJsonLimited<nlohmann::ordered_json>(std::string_view, int);

}  // namespace hv
