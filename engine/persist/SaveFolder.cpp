#include "engine/persist/SaveFolder.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace hv {
namespace {

// An empty variable counts as unset: shells and launchers often export a blank one.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // Services started without a login environment have no HOME; the account still has one.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveSaveFolder(const std::string& option) {
    std::filesystem::path folder;
    if (!option.empty()) {
        folder = option;
    } else if (std::string fromEnv = Env("HEARTHVALE_SAVE_DIR"); !fromEnv.empty()) {
        folder = fromEnv;
    } else if (std::filesystem::path dataHome = Env("XDG_DATA_HOME"); dataHome.is_absolute()) {
        // A relative XDG_DATA_HOME is invalid and must be ignored: it would put the save
        // wherever the game happened to be started from.
        folder = dataHome / "hearthvale";
    } else if (std::filesystem::path home = HomeFolder(); !home.empty()) {
        folder = home / ".local" / "share" / "hearthvale";
    } else {
        folder = "hearthvale-save";
        Log::Write("SaveFolder: no home folder, saving in " + folder.string());
    }

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The game still runs without a writable folder; the store reports each failed flush.
    if (ec) Log::Write("SaveFolder: cannot create " + folder.string() + ": " + ec.message());
    return folder;
}

std::filesystem::path UserCacheFolder() {
    // As with XDG_DATA_HOME, a relative value is invalid and ignored.
    if (std::filesystem::path cacheHome = Env("XDG_CACHE_HOME"); cacheHome.is_absolute())
        return cacheHome / "hearthvale";
    if (std::filesystem::path home = HomeFolder(); !home.empty()) return home / ".cache" / "hearthvale";
    return {};
}

std::filesystem::path MakeRunFolder(const std::string& prefix, RunFolderUse use) {
    const auto makeIn = [&prefix](const std::filesystem::path& base) -> std::filesystem::path {
        std::string templ = (base / (prefix + "XXXXXX")).string();
        if (char* made = ::mkdtemp(templ.data())) return made;
        return {};
    };
    std::filesystem::path made;
    if (std::string tmp = Env("TMPDIR"); !tmp.empty()) {
        made = makeIn(tmp);
    } else {
        if (use == RunFolderUse::kRemovedAtEnd) {
            if (std::filesystem::path runtime = Env("XDG_RUNTIME_DIR"); runtime.is_absolute()) made = makeIn(runtime);
            if (made.empty()) made = makeIn("/dev/shm");
        }
        // Looked for only when needed: finding it asks the file system.
        std::error_code ec;
        if (made.empty())
            if (auto tmpDir = std::filesystem::temp_directory_path(ec); !ec) made = makeIn(tmpDir);
    }
    if (made.empty()) made = makeIn(".");
    return made;
}

}  // namespace hv
