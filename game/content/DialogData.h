#pragma once
// Story data: the lines of a dialog and the enumerations that describe how each line is
// shown. Every enumeration is stored as its 32-bit integer value; content files may also
// write the member's name.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class CharacterName : std::int32_t {
    Narrator = 0,
    King = 1,
    Amelia = 2,
    Frederick = 3,
    Beatrice = 4,
    General_Stanley = 5,
    Nana = 6,
    Village_Elder = 7,
    Elder_Farmer = 8,
    Zelda = 9,
    Craftsmen = 10,
    Ser_Nicholas = 11,
    Chief_Enchantress = 12,
    Logger = 13,
    Sir_Wilfred = 14,
    Sasha = 15,
    Lady_Mabel = 16,
    Stonemason = 17,
    Lumberjack = 18,
    Hugh = 19,
    Isabella = 20,
    Blacksmith = 21,
    Headmistress = 22,
    Lady_Gaia = 23,
    Armourer = 24,
    Assistant_Professor = 25,
    Lady_Blacksmith = 26,
    Carpenter = 27,
    Civilian_3 = 28,
    Civilian_Girl = 29,
    Gardener = 30,
    Locksmith = 31,
    Merchant = 32,
    Old_Lady = 33,
    Philip = 34,
    Roofer = 35,
    Sailor = 36,
    Stonemason_Guy = 37,
    Tax_Collector = 38,
    Weaver = 39,
};

enum class ExpressionName : std::int32_t { Default = 0, Happy = 1, Sad = 2 };
enum class ImageSize : std::int32_t { Small = 0, Medium = 1, Large = 2 };
enum class ImagePosition : std::int32_t { Center = 0, Left = 1, Right = 2 };
enum class ImageDirection : std::int32_t { Left = 0, Right = 1 };
enum class NarratorCheck : std::int32_t { Dialog = 0, Narrator = 1 };
enum class BackgroundName : std::int32_t { Default = 0, BG1 = 1, BG2 = 2, BG3 = 3 };
enum class BackgroundMusic : std::int32_t { Default = 0, BGM1 = 1, BGM2 = 2 };
enum class TransitionName : std::int32_t { None = 0, Start = 1, End = 2, FadeOutFadeIn = 3 };

// Member names in value order, for reading content and for messages.
std::span<const std::string_view> CharacterNameNames();
std::span<const std::string_view> ExpressionNameNames();
std::span<const std::string_view> ImageSizeNames();
std::span<const std::string_view> ImagePositionNames();
std::span<const std::string_view> ImageDirectionNames();
std::span<const std::string_view> NarratorCheckNames();

// One line of a dialog.
struct DialogSystem {
    CharacterName characterName = CharacterName::Narrator;
    ExpressionName expressionName = ExpressionName::Default;
    ImageSize imageSize = ImageSize::Medium;
    ImagePosition imagePosition = ImagePosition::Center;
    ImageDirection imageDirection = ImageDirection::Right;
    NarratorCheck Narrator = NarratorCheck::Dialog;
    std::string Dialog;
};

// The lines of one dialog step, in order.
struct DialogDataScript {
    std::vector<DialogSystem> dialogSystem;
};

}  // namespace hv
