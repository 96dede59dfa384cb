/*
 * Runs a text script as timed SDL events. Parse checks every line and stores it as a command;
 * Pump, called once a frame, turns the stored commands into queued steps through Expand and pushes
 * those that are due. Expand works out window positions only when a command's turn comes, so cells
 * and world points are placed by the board and camera of that moment. Three things can hold the
 * script back, checked in this order: steps still queued, frames left to count, and the time at
 * which a wait ends.
 */
#include "app/desktop/EventScript.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "app/desktop/PointerInput.h"
#include "engine/core/Engine.h"
#include "game/board/BoardQueries.h"

namespace hv {

namespace {

// The whole string must be used up, so `12px` fails. from_chars also reads `inf` and `nan`, which
// is why the value is tested for being finite as well as for its size.
bool Number(const std::string& s, double* v) {
    const char* b = s.data();
    auto [p, ec] = std::from_chars(b, b + s.size(), *v);
    return ec == std::errc() && p == b + s.size() && std::isfinite(*v) && std::fabs(*v) <= 1e6;
}

// `1.5` is refused because parsing stops at the dot, short of the end. The upper limit keeps cell
// numbers within the int range that Expand's stoi needs.
bool Whole(const std::string& s, long long* v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && p == s.data() + s.size() && *v >= 0 && *v <= 1000000;
}

// x and y are window coordinates, as WorldToWindow gives them. `which` separates a real mouse (0)
// from the mouse copy SDL makes of a finger.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which, Uint32 windowId) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The left button is reported as held, which suits the drag steps; a bare `move` sends the same
// state.
SDL_Event MouseMotion(int x, int y, Uint32 windowId) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels. Down and up carry the same
// touch and finger ids, so they belong to one finger.
SDL_Event Finger(bool down, float x, float y, Uint32 windowId) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    e.tfinger.windowID = windowId;
    return e;
}

SDL_Event WindowEvent(Uint8 what, Uint32 windowId) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = windowId;
    return e;
}

}  // namespace

bool EventScript::Parse(const std::string& text, std::string* error) {
    // Argument counts: which arguments are numbers is checked below.
    static const std::map<std::string, int> kArgs = {
        {"wait", 1},  {"frames", 1},   {"press", 2},     {"move", 2},       {"release", 2},    {"tap", 2},
        {"touch", 2}, {"tap-cell", 3}, {"drag-cell", 6}, {"background", 0}, {"foreground", 0}, {"close", 0},
    };
    std::istringstream in(text);
    // Blank and comment lines count too, so the number in an error matches the line in the file.
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        std::istringstream words(line.substr(0, line.find('#')));
        Command c{n, {}};
        for (std::string w; words >> w;) c.t.push_back(w);
        if (c.t.empty()) continue;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(n) + ": " + why;
            return false;
        };
        auto it = kArgs.find(c.t[0]);
        if (it == kArgs.end()) return fail("unknown command '" + c.t[0] + "'");
        // c.t holds the command word as well, hence the minus one: `tap 3 4` has three words and
        // two arguments.
        if (static_cast<int>(c.t.size()) - 1 != it->second)
            return fail("'" + c.t[0] + "' takes " + std::to_string(it->second) + " argument(s)");
        for (std::size_t i = 1; i < c.t.size(); ++i) {
            double d;
            long long w;
            bool cell = c.t[0] == "tap-cell" || c.t[0] == "drag-cell" || c.t[0] == "frames";
            bool storage = cell && c.t[i] == "storage" && (i == 1 || i == 4);
            // Cell arguments and frame counts must be whole numbers; the rest may have fractions.
            // Only `wait` refuses a negative one, since world coordinates can lie on either side
            // of the origin.
            if (cell ? !(storage || Whole(c.t[i], &w)) : !Number(c.t[i], &d) || (c.t[0] == "wait" && d < 0))
                return fail("'" + c.t[0] + "': '" + c.t[i] + "' is not a fitting number");
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

// Carries out one command by adding to steps_ or by setting a wait. On false, error_ names the
// script line, and steps may already have been added; Pump clears them.
bool EventScript::Expand(const Command& c, Engine& engine, const PointerInput& input, Uint32 windowId, double now) {
    const auto& t = c.t;
    const std::string& cmd = t[0];
    auto fail = [&](const std::string& why) {
        error_ = "line " + std::to_string(c.line) + ": " + why;
        return false;
    };
    auto at = [&](Vector2 world, int* x, int* y) {
        if (!input.WorldToWindow(world, engine, x, y)) return fail("'" + cmd + "' needs a camera in the scene");
        return true;
    };
    auto num = [&](std::size_t i) { return std::stof(t[i]); };
    auto cellAt = [&](std::size_t first, Vector2* world) {
        bool storage = t[first] == "storage";
        // Storage is looked up as group -1: `storage 0 3` becomes CellAt(-1, 0, 3).
        int g = storage ? -1 : std::stoi(t[first]), s = std::stoi(t[first + 1]), i = std::stoi(t[first + 2]);
        ItemSlotInfo* cell = CellAt(g, s, i);
        if (!cell) return fail("there is no cell " + t[first] + " " + t[first + 1] + " " + t[first + 2]);
        *world = CellWorldPosition(*cell);
        return true;
    };
    int x = 0, y = 0;
    if (cmd == "wait") {
        // Kept as a point in time, not a countdown: `wait 2` read at 12.5 resumes at 14.5, however
        // many frames that takes.
        resumeAt_ = now + std::stod(t[1]);
    } else if (cmd == "frames") {
        framesLeft_ = std::stoll(t[1]);
    } else if (cmd == "press" || cmd == "release" || cmd == "move" || cmd == "tap") {
        if (!at({num(1), num(2)}, &x, &y)) return false;
        if (cmd == "move")
            steps_.push_back({0, MouseMotion(x, y, windowId)});
        else if (cmd != "tap")
            steps_.push_back({0, MouseButton(cmd == "press", x, y, 0, windowId)});
        else {
            steps_.push_back({0, MouseButton(true, x, y, 0, windowId)});
            // The release waits one frame, so the press is handled on its own first.
            steps_.push_back({1, MouseButton(false, x, y, 0, windowId)});
        }
    } else if (cmd == "touch") {
        // What a touch screen delivers: the finger, and SDL's mouse copy of it.
        if (!at({num(1), num(2)}, &x, &y)) return false;
        // Starting from 1 keeps the divisions below defined if the window is not found. In a
        // window 540 wide, x = 270 gives 0.5.
        int w = 1, h = 1;
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
        float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
        steps_.push_back({0, Finger(true, fx, fy, windowId)});
        steps_.push_back({0, MouseButton(true, x, y, SDL_TOUCH_MOUSEID, windowId)});
        steps_.push_back({1, Finger(false, fx, fy, windowId)});
        steps_.push_back({0, MouseButton(false, x, y, SDL_TOUCH_MOUSEID, windowId)});
    } else if (cmd == "tap-cell" || cmd == "drag-cell") {
        Vector2 from, to;
        // The second cell is looked up only for `drag-cell`; `tap-cell` has no t[4] to read.
        if (!cellAt(1, &from) || (cmd == "drag-cell" && !cellAt(4, &to))) return false;
        if (!at(from, &x, &y)) return false;
        steps_.push_back({0, MouseButton(true, x, y, 0, windowId)});
        if (cmd == "tap-cell") {
            steps_.push_back({1, MouseButton(false, x, y, 0, windowId)});
            return true;
        }
        constexpr int kSteps = 6;
        // Starts at 1 because the press already sits on the starting point. With six steps from x
        // = 0 to x = 3 the moves land on 0.5, 1.0 and so on up to 3.0, and x and y end on the
        // target for the release.
        for (int i = 1; i <= kSteps; ++i) {
            float f = static_cast<float>(i) / kSteps;
            if (!at({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, &x, &y)) return false;
            steps_.push_back({1, MouseMotion(x, y, windowId)});
        }
        // Rest over the target a few frames before lifting, as a finger does, so the trigger
        // boxes see where the item is even when frames are slow.
        steps_.push_back({3, MouseButton(false, x, y, 0, windowId)});
    } else if (cmd == "background" || cmd == "foreground") {
        steps_.push_back(
            {0,
             WindowEvent(cmd == "background" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED, windowId)});
    } else if (cmd == "close") {
        steps_.push_back({0, WindowEvent(SDL_WINDOWEVENT_CLOSE, windowId)});
    }
    return true;
}

// Goes on until something has to wait, so several commands can go out in one call. For a tap, the
// first call pushes the press, lowers the release's count from 1 to 0 and returns; the next call
// pushes the release and moves on to the following command.
void EventScript::Pump(Engine& engine, const PointerInput& input, Uint32 windowId, double now) {
    for (;;) {
        if (!steps_.empty()) {
            if (steps_.front().framesBefore > 0) {
                --steps_.front().framesBefore;
                return;
            }
            // SDL copies the event into its queue, so the step can be dropped right after.
            SDL_PushEvent(&steps_.front().event);
            steps_.pop_front();
            continue;
        }
        // `frames 3` returns from this call and the next two; the fourth call reads the next
        // command.
        if (framesLeft_ > 0) {
            --framesLeft_;
            return;
        }
        // Reaching the end of the script only stops the pumping; the window stays open unless the
        // script closes it.
        if (now < resumeAt_ || next_ >= commands_.size()) return;
        if (!Expand(commands_[next_++], engine, input, windowId, now)) {
            // Moving to the end makes done() true and keeps later calls from expanding more. The
            // steps go too, so half a drag is not played before the quit event.
            next_ = commands_.size();
            steps_.clear();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
    }
}

}  // namespace hv
