#pragma once
// Reading a script named on the command line (`drive SCRIPT`, `play --script FILE`). Only a
// regular file or a pipe is read: a folder would read as an empty script and "succeed", a
// device such as /dev/zero or a terminal would never end. A named pipe is read because
// that is what `drive <(make-script)` and `mkfifo` hand over; it waits for its writer the
// way a pipe on standard input does.
#include <string>

namespace hv {

// The whole text of `path`, or false with the reason (naming the path) in `why`.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* why);

}  // namespace hv
