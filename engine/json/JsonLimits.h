#pragma once
// Parsing JSON that comes from outside the program (saves, settings, downloads) with a
// bound on how deeply it nests. The parser itself copes with any depth, but copying a
// value or writing it out again recurses once per level, so a few hundred kilobytes of
// "[[[[" would overflow the stack long after the parse said the text was fine. Every file
// the game reads is a handful of levels deep; a document past the bound is treated as
// unreadable, the same as text that is not JSON, before anything can copy it.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hv {

// Containers (arrays and objects) that may sit inside one another, the outermost one
// counted as the first.
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text`, brackets inside strings not
// counted; stops counting once past `limit`. For JSON text the brackets outside strings
// are exactly its containers; for anything else the answer does not matter, since a
// parser refuses it all the same.
int JsonNestingDepth(std::string_view text, int limit);

// The parsed document, or nothing for text that is not one JSON value or that nests
// containers deeper than `maxDepth`. Never throws for bad input.
template <typename Json = nlohmann::json>
std::optional<Json> ParseJsonLimited(std::string_view text, int maxDepth = kMaxJsonDepth);

extern template std::optional<nlohmann::json> ParseJsonLimited<nlohmann::json>(std::string_view, int);
extern template std::optional<nlohmann::ordered_json> ParseJsonLimited<nlohmann::ordered_json>(std::string_view, int);

}  // namespace hv
