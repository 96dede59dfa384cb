#pragma once
// Where the game's data lives. An installed game keeps it in <prefix>/share/hearthvale
// beside <prefix>/bin/hearthvale, and the build folder mirrors that layout (its
// share/hearthvale links to the source tree's content and assets), so the same rule, found
// from the running binary, serves both; --content and --assets override it. No path is
// built into the binary.
//
// The pictures, fonts and sounds of a content folder are the `assets` folder beside it when
// there is one, else the game's own: content folders made for tests and mods share the
// shipped pictures this way.
#include <filesystem>

namespace hv {

// <folder of the running binary>/../share/hearthvale.
std::filesystem::path DataFolder();
// The content the game ships with: DataFolder()/content.
std::filesystem::path DefaultContentDir();
// The content folder to load: `given`, or the default one when empty.
std::filesystem::path ContentDirOr(const std::filesystem::path& given);
// The assets for `contentDir` (empty: the default content).
std::filesystem::path AssetFolderFor(const std::filesystem::path& contentDir);

}  // namespace hv
