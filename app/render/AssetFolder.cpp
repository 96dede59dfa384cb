#include "app/render/AssetFolder.h"

#include <system_error>

#include "game/shell/GameSetup.h"

namespace hv {

std::filesystem::path AssetFolderFor(const std::filesystem::path& contentDir) {
    std::filesystem::path dir = (contentDir.empty() ? ShippedContentDir() : contentDir).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();  // "content/" names the same folder as "content"
    std::error_code ec;
    if (std::filesystem::is_directory(dir.parent_path() / "assets" / "sprites", ec)) return dir.parent_path() / "assets";
    return ShippedContentDir().parent_path() / "assets";
}

}  // namespace hv
