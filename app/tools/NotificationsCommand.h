#pragma once
// `hearthvale notifications [--save DIR]`: lists the local notifications the game has
// scheduled in that save folder, soonest first, with their local times and channels.
// Exit status 0 (also when nothing is scheduled), 1 when the schedule cannot be read,
// 2 for a bad command line.
#include <iosfwd>
#include <string>
#include <vector>

namespace hv {

int RunNotificationsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hv
