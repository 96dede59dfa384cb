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

}  // namespace hv
