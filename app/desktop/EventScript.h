#pragma once
// Scripted play through the window's own event queue: each command becomes the SDL events
// a player's mouse, finger or window manager would send, pushed onto the queue and handled
// by the same code as real ones. It checks the window end to end (and lets a bug report be
// replayed with the real window). The commands are the driver's where they make sense:
//
//   wait S | frames N                         real seconds or frames of the running window
//   press X Y | move X Y | release X Y | tap X Y   the mouse at world coordinates
//   touch X Y                                 a finger tap, with the mouse copies SDL adds
//   tap-cell G S C | drag-cell G S C G2 S2 C2 on board cells (G may be `storage`)
//   background | foreground                   the window loses / regains focus
//   close                                     the window is closed
//
// Lifecycle: parsed whole before the window opens (a bad line never opens it), then
// pumped once a frame until done.
#include <deque>
#include <string>
#include <vector>

#include <SDL.h>

namespace hv {

class Engine;
class PointerInput;

class EventScript {
public:
    // False with "line N: ..." in `error` on a bad line.
    bool Parse(const std::string& text, std::string* error);
    // Pushes this frame's events; `now` is in seconds of real time. A command that cannot be
    // carried out (no such cell) ends the script with an error and closes the window.
    void Pump(Engine& engine, const PointerInput& input, Uint32 windowId, double now);
    bool done() const { return next_ >= commands_.size() && steps_.empty(); }
    const std::string& error() const { return error_; }

private:
    struct Command {
        int line;
        std::vector<std::string> t;
    };
    struct Step {
        int framesBefore;
        SDL_Event event;
    };
    bool Expand(const Command& c, Engine& engine, const PointerInput& input, Uint32 windowId, double now);
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::deque<Step> steps_;
    double resumeAt_ = 0;
    long long framesLeft_ = 0;
    std::string error_;
};

}  // namespace hv
