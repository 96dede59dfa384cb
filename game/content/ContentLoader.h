#pragma once
// Reads a content folder into GameContent and checks it. Bad designer data never reaches
// the game: every fault is reported with its file, its JSON path and the rule it breaks,
// and loading fails. Whatever the files hold (bad JSON, wrong types, huge numbers,
// missing files) the loader returns normally; it never throws.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/GameContent.h"

namespace hv {

class UiKinds;

struct ContentError {
    std::string file;  // relative to the content folder, e.g. "catalogue.json"
    std::string path;  // JSON pointer, e.g. "/itemSprites/0/itemSpritesCategory/3"
    std::string rule;

    // "file path: rule"
    std::string ToString() const;
};

// A node the game's scene wiring reaches by path: the layout must hold it (with the
// component, when one is named), or the scene would be built without it. The texts are
// views: the game's needs are a fixed table of literals, handed to every load without a
// text copied.
struct UiNeed {
    std::string_view layout;  // "header" for ui/header.json
    std::string_view path;    // "Header/CoinsText"
    std::string_view kind;    // empty: any node
    std::string_view why;
};

struct ContentLoadOptions {
    // Where picture names are looked up (<assetsDir>/sprites/<name>.png). Empty: the
    // folder "assets" beside the content folder.
    std::filesystem::path assetsDir;
    // The component kinds layouts may name. Null: layouts are read and their structure
    // checked, but not their kinds and fields (the game and validate-content pass them).
    // Content loaded without an error comes with its layouts bound to these kinds when
    // they are named (UiKinds::Bind). A cached copy is keyed by the kinds' name, when they
    // have one: the program's stamp, which every copy is checked against, then stands for
    // their fields. Unnamed kinds (a test's) key a copy by every kind and field.
    const UiKinds* uiKinds = nullptr;
    std::vector<UiNeed> uiNeeds;
    // Where a checked copy of the loaded content is kept between starts (see
    // ContentCache.h). Empty: no copy is read or written, the files are read every time.
    std::filesystem::path cacheDir;
    // How long every source must have been left alone before a copy is written.
    int cacheSettleSeconds = 2;
};

// Loads and checks `dir`. Returns true when there was no error; `out` is then complete.
// On errors `out` holds whatever could be read and must not be used by the game.
bool LoadContent(const std::filesystem::path& dir, GameContent& out, std::vector<ContentError>& errors);
bool LoadContent(const std::filesystem::path& dir, const ContentLoadOptions& options, GameContent& out,
                 std::vector<ContentError>& errors);

// The content files a folder must hold, relative to it; areas are every *.json in "areas/".
inline constexpr const char* kCatalogueFile = "catalogue.json";
inline constexpr const char* kBoardsFile = "boards.json";
inline constexpr const char* kEconomyFile = "economy.json";
inline constexpr const char* kSettingsFile = "settings.json";
inline constexpr const char* kCharactersFile = "characters.json";
inline constexpr const char* kMapFile = "map.json";
inline constexpr const char* kSideTasksFile = "side_tasks.json";
inline constexpr const char* kLevelRewardsFile = "level_rewards.json";
inline constexpr const char* kAreasFolder = "areas";
// Layouts: every *.json in "ui/", named by the file's stem.
inline constexpr const char* kUiFolder = "ui";

}  // namespace hv
