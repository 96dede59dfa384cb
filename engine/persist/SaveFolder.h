#pragma once
// Where the player's save lives: the option given on the command line, else the
// HEARTHVALE_SAVE_DIR environment variable, else the per-user data folder
// ($XDG_DATA_HOME/hearthvale, else ~/.local/share/hearthvale). The folder is created when
// missing; when that fails the path is still returned and the failure logged, because the
// game is playable without saving and every failed flush reports itself.
#include <filesystem>
#include <string>

namespace hv {

std::filesystem::path ResolveSaveFolder(const std::string& option);

// Where the game keeps what it can make again from its own files (a checked copy of the
// loaded content): $XDG_CACHE_HOME/hearthvale, else ~/.cache/hearthvale. Empty when there
// is no home folder: the game then keeps no cache. Not created here; whoever writes into
// it creates it.
std::filesystem::path UserCacheFolder();

// A fresh private folder (mode 0700, a name no one can guess) for a run of its own, named
// `prefix` and six random characters: under $TMPDIR when it is set, else the system's
// temporary folder, else the current one, taking the first where a folder can be made.
// Empty when none can.
//
// A folder the run removes when it ends is made in memory where the system offers that,
// unless $TMPDIR names a place: the user's runtime folder ($XDG_RUNTIME_DIR), else
// /dev/shm. Such a run makes, writes and removes every file in it, which a disk journals
// for nothing kept. A folder that may be kept for someone to look at stays on disk.
enum class RunFolderUse { kRemovedAtEnd, kMayBeKept };
std::filesystem::path MakeRunFolder(const std::string& prefix, RunFolderUse use);

}  // namespace hv
