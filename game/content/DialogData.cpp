/*
 * Keeps the member names of the dialog enumerations in fixed tables and hands them out as
 * read-only views. A name's index is the value of its enumeration member, so a table and its
 * enumeration in the header must be changed together.
 */
#include "game/content/DialogData.h"

#include <array>

namespace hv {

namespace {
// Entry 5 is General_Stanley, whose value is 5. The size is written out: a name too many does not
// compile, but a name too few leaves an empty one at the end.
constexpr std::array<std::string_view, 40> kCharacterNames = {
    "Narrator",
    "King",
    "Amelia",
    "Frederick",
    "Beatrice",
    "General_Stanley",
    "Nana",
    "Village_Elder",
    "Elder_Farmer",
    "Zelda",
    "Craftsmen",
    "Ser_Nicholas",
    "Chief_Enchantress",
    "Logger",
    "Sir_Wilfred",
    "Sasha",
    "Lady_Mabel",
    "Stonemason",
    "Lumberjack",
    "Hugh",
    "Isabella",
    "Blacksmith",
    "Headmistress",
    "Lady_Gaia",
    "Armourer",
    "Assistant_Professor",
    "Lady_Blacksmith",
    "Carpenter",
    "Civilian_3",
    "Civilian_Girl",
    "Gardener",
    "Locksmith",
    "Merchant",
    "Old_Lady",
    "Philip",
    "Roofer",
    "Sailor",
    "Stonemason_Guy",
    "Tax_Collector",
    "Weaver",
};
constexpr std::array<std::string_view, 3> kExpressionNames = {"Default", "Happy", "Sad"};
constexpr std::array<std::string_view, 3> kImageSizeNames = {"Small", "Medium", "Large"};
constexpr std::array<std::string_view, 3> kImagePositionNames = {"Center", "Left", "Right"};
// Left is 0 here but 1 among the positions above, so the two tables cannot stand in for each
// other.
constexpr std::array<std::string_view, 2> kImageDirectionNames = {"Left", "Right"};
constexpr std::array<std::string_view, 2> kNarratorCheckNames = {"Dialog", "Narrator"};
}  // namespace

// The views point to static arrays and stay valid for the whole run.
std::span<const std::string_view> CharacterNameNames() { return kCharacterNames; }
std::span<const std::string_view> ExpressionNameNames() { return kExpressionNames; }
std::span<const std::string_view> ImageSizeNames() { return kImageSizeNames; }
std::span<const std::string_view> ImagePositionNames() { return kImagePositionNames; }
std::span<const std::string_view> ImageDirectionNames() { return kImageDirectionNames; }
std::span<const std::string_view> NarratorCheckNames() { return kNarratorCheckNames; }

}  // namespace hv
