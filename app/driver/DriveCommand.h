#pragma once
// `hearthvale drive [--content DIR] [--assets DIR] [--save DIR] [--seed N] [--out DIR] SCRIPT|-`.
#include <iosfwd>
#include <string>
#include <vector>

namespace hv {

// The usage line and every script command.
void PrintDriveUsage(std::ostream& out);
int RunDriveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace hv
