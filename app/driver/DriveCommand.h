#pragma once
// `hearthvale drive [--content DIR] [--assets DIR] [--save DIR] [--seed N] [--out DIR] SCRIPT|-`.
#include <iosfwd>
#include <string>
#include <vector>

namespace hv {

// The usage line and every script command.
void PrintDriveUsage(std::ostream& out);
// `processEnds`: the caller ends the process as soon as this returns (the binary's main
// does; tests do not), so a run on a folder of its own may leave its session in memory.
int RunDriveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                    bool processEnds = false);

}  // namespace hv
