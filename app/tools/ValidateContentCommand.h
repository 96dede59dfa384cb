#pragma once
// `hearthvale validate-content [DIR | --content DIR] [--assets DIR]`: loads a content folder with every
// check the game applies and lists each fault as "file path: rule". Designers run it
// before committing content; CI runs it on the shipped folder.
#include <ostream>
#include <string>
#include <vector>

namespace hv {

// `args` is what follows the subcommand. Returns 0 when the content is valid, 1 when it
// has errors, 2 for a bad command line.
int RunValidateContent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hv
