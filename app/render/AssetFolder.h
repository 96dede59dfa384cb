#pragma once
// Where the pictures, fonts and sounds of a content folder live: the `assets` folder beside
// it when there is one, else the shipped assets. Content folders made for tests and mods
// share the shipped pictures this way, the same rule the content loader applies.
#include <filesystem>

namespace hv {

std::filesystem::path AssetFolderFor(const std::filesystem::path& contentDir);

}  // namespace hv
