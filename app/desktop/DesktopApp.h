#pragma once
// `hearthvale play`: the game in a window. A portrait window (540 x 960 unless told
// otherwise, resizable) shows the 1080 x 1920 canvas letterboxed; mouse and touch drive the
// one pointer; losing focus or being minimised sends the app to the background, coming back
// returns it; closing the window quits (the save is flushed). Sound plays through the
// mixer, haptics go to the log, and frames are capped so an idle board costs little.
//
// Options: --content DIR, --assets DIR, --save DIR, --seed N (as for `drive`), --size WxH, and
// --script FILE, which plays a script through the window's own event queue (see
// EventScript.h) and prints one line of JSON about the run when the window closes.
#include <iosfwd>
#include <string>
#include <vector>

namespace hv {

struct DesktopRun {
    int status = 0;
    // No window could be opened (no display). Nothing was started and the save was not
    // opened; the caller says how to play without a window.
    bool noDisplay = false;
};

DesktopRun RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hv
