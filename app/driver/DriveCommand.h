#pragma once
// `hearthvale drive [--content DIR] [--save DIR] [--seed N] [--out DIR] SCRIPT|-` and the
// built-in demo that `hearthvale play` runs where no window can be opened.
#include <iosfwd>
#include <string>
#include <vector>

namespace hv {

int RunDriveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// A short script that starts the game, plays a little and dumps the state.
const std::string& DemoScript();
int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hv
