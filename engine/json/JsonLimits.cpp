#include "engine/json/JsonLimits.h"

namespace hv {

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

template <typename Json>
std::optional<Json> ParseJsonLimited(std::string_view text, int maxDepth) {
    // Looked at before parsing, so nothing deep is ever built; the parser then needs no
    // call-back at every value, which would cost more than the parse itself.
    if (JsonNestingDepth(text, maxDepth) > maxDepth) return std::nullopt;
    try {
        Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) return std::nullopt;
        return doc;
    } catch (...) {
        return std::nullopt;  // only running out of memory gets here
    }
}

template std::optional<nlohmann::json> ParseJsonLimited<nlohmann::json>(std::string_view, int);
template std::optional<nlohmann::ordered_json> ParseJsonLimited<nlohmann::ordered_json>(std::string_view, int);

}  // namespace hv
