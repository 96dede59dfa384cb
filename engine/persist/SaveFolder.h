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

}  // namespace hv
