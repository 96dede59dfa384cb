#pragma once
// Where the player's save lives: the option given on the command line, else the
// HEARTHVALE_SAVE_DIR environment variable, else the per-user data folder
// ($XDG_DATA_HOME/hearthvale, else ~/.local/share/hearthvale).
#include <filesystem>
#include <string>

namespace hv {

std::filesystem::path ResolveSaveFolder(const std::string& option);

}  // namespace hv
