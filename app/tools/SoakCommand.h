#pragma once
// `hearthvale soak [--seed N] [--actions N] [--content DIR] [--save DIR] [--progress N]`:
// plays the game with the seeded random player and checks the board's bookkeeping after
// every step. Without --save the run plays on a fresh folder of its own, removed after a
// clean run and kept (its path printed) after a failure, so the save can be looked at.
#include <ostream>
#include <string>
#include <vector>

namespace hv {

// `args` is what follows the subcommand. Returns 0 when every invariant held, 1 when one
// broke (the report names it and the steps before it), 2 for a bad command line.
int RunSoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hv
