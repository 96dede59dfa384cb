#include "app/render/AssetFolder.h"

#include <string>
#include <system_error>

#include <unistd.h>

namespace hv {

std::filesystem::path DataFolder() {
    // The running binary stays where it is for the whole run: found once.
    static const std::filesystem::path folder = [] {
        // The link read directly: asked through the file system library, it is looked at
        // first, and every look at /proc costs a start a few microseconds. A path too long
        // for the buffer is read the library's way.
        char buffer[512];
        const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
        std::filesystem::path exe;
        std::error_code ec;
        if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer)
            exe = std::string(buffer, static_cast<std::size_t>(n));
        else if (n > 0)
            exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // Without /proc the data is looked for from the working folder.
        if (ec || exe.empty()) return std::filesystem::path("share") / "hearthvale";
        return (exe.parent_path().parent_path() / "share" / "hearthvale").lexically_normal();
    }();
    return folder;
}

std::filesystem::path DefaultContentDir() { return DataFolder() / "content"; }

std::filesystem::path ContentDirOr(const std::filesystem::path& given) {
    return given.empty() ? DefaultContentDir() : given;
}

std::filesystem::path AssetFolderFor(const std::filesystem::path& contentDir) {
    std::filesystem::path dir = ContentDirOr(contentDir).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();  // "content/" names the same folder as "content"
    std::error_code ec;
    // Looks for `sprites` inside, so an `assets` folder without it falls back too. With `ec`, a
    // failed check counts as no instead of throwing.
    if (std::filesystem::is_directory(dir.parent_path() / "assets" / "sprites", ec))
        return dir.parent_path() / "assets";
    return DataFolder() / "assets";
}

}  // namespace hv
