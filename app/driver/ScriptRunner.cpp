/*
 * Runs a text script line by line against one Session. Run splits the text, and RunLine breaks a
 * line into words, finds the first in the Commands table, checks the argument count and the
 * session state which that row asks for, and calls the row's handler. Handlers index the words
 * without testing how many there are, so they depend on those checks. A handler that cannot go on
 * returns through Fail, which keeps the line number and message; the first failure ends the run,
 * and what earlier lines did stays done.
 */
#include "app/driver/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/driver/ConfinedFile.h"
#include "app/render/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"

namespace hv {

namespace {

std::vector<std::string> Tokens(const std::string& line) {
    // Without a '#', find gives npos and the whole line is kept. A '#' inside a word cuts there
    // too: "screenshot a#1.png" becomes "screenshot a".
    std::string body = line.substr(0, line.find('#'));
    std::istringstream in(body);
    std::vector<std::string> out;
    // Words split at white space and there is no quoting, so an object name or file name with a
    // space cannot be written.
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

bool ParseDouble(const std::string& s, double* v, double lo, double hi) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts a minus sign but no plus sign, so a leading '+' is skipped by hand.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, *v);
    // from_chars also reads "inf" and "nan", hence the isfinite test. The value may have been
    // written even when the range check fails, so callers use it only on true.
    return ec == std::errc() && p == e && std::isfinite(*v) && *v >= lo && *v <= hi;
}

// Both bounds are included. Text left over after the number, as in "12x", makes it fail, and so
// does a leading '+'.
bool ParseInt(const std::string& s, long long* v, long long lo, long long hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && p == s.data() + s.size() && *v >= lo && *v <= hi;
}

// Takes exactly a sign, two digits, a colon and two digits: "-05:30" gives -(5 * 3600 + 30 * 60) =
// -19800 seconds. "+1:00" fails on its length.
bool ParseOffset(const std::string& s, int* seconds) {
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return false;
    long long h, m;
    if (!ParseInt(s.substr(1, 2), &h, 0, 14) || !ParseInt(s.substr(4, 2), &m, 0, 59)) return false;
    *seconds = static_cast<int>((h * 3600 + m * 60) * (s[0] == '-' ? -1 : 1));
    return true;
}

constexpr double kMaxWorld = 1e6;
constexpr double kMaxWait = 7 * 86400.0;  // a week of game time in one command
// The last factor is a double on purpose: 36600 * 86400 is 3162240000, more than a 32-bit int
// holds.
constexpr double kMaxShift = 100 * 366 * 86400.0;

}  // namespace

// This table feeds both the help text and RunLine, so a new command needs a row here and a
// handler. A row holds the name, the argument text, the least and most arguments, the state
// needed, whether it may run in the background, the help and the handler. Several rows may share a
// handler, which then tells them apart by c.command().
const std::vector<ScriptRunner::Command>& ScriptRunner::Commands() {
    using N = Needs;
    // Built once and kept for the life of the program, so the reference handed out stays valid.
    static const std::vector<Command> commands = {
        {"seed", "N", 1, 1, N::NoGameYet, true, "the random seed of the start", &ScriptRunner::Seed},
        {"clock", "2027-03-01T09:00:00+01:00", 1, 1, N::NoGameYet, true,
         "the wall clock of the start (later: clock-shift)", &ScriptRunner::Clock},
        {"start", "", 0, 0, N::Anything, true, "build and start the game scene (runs one frame)", &ScriptRunner::Start},
        {"wait", "S", 1, 1, N::RunningGame, true,
         "S seconds of game time at 1/60 s a frame (in the background: only the clock moves)", &ScriptRunner::Wait},
        {"frames", "N", 1, 1, N::RunningGame, true, "N frames of 1/60 s", &ScriptRunner::Frames},
        {"press", "X Y", 2, 2, N::RunningGame, false, "the pointer goes down at world coordinates",
         &ScriptRunner::Pointer},
        {"move", "X Y", 2, 2, N::RunningGame, false, "the pointer moves there", &ScriptRunner::Pointer},
        {"release", "X Y", 2, 2, N::RunningGame, false, "the pointer goes up there", &ScriptRunner::Pointer},
        {"tap", "X Y", 2, 2, N::RunningGame, false, "a press and a release there, one frame apart",
         &ScriptRunner::Pointer},
        {"tap-object", "NAME", 1, 1, N::RunningGame, false,
         "tap the named object (by name or path) at its centre; fails if hidden or covered", &ScriptRunner::TapObject},
        {"tap-cell", "GRID SET CELL", 3, 3, N::RunningGame, false,
         "tap a board cell; SET is the slot set's index in the dump, GRID may be 'storage'", &ScriptRunner::Cell},
        {"drag-cell", "GRID SET CELL GRID SET CELL", 6, 6, N::RunningGame, false,
         "drag from one cell to another in six moves, resting over the target before the release", &ScriptRunner::Cell},
        {"background", "", 0, 0, N::RunningGame, true, "the app goes to the background (the save is flushed)",
         &ScriptRunner::BackgroundOrForeground},
        {"foreground", "", 0, 0, N::RunningGame, true, "the app comes back", &ScriptRunner::BackgroundOrForeground},
        {"quit", "", 0, 0, N::RunningGame, true, "the app quits (the save is flushed)", &ScriptRunner::Quit},
        {"reopen", "[S]", 0, 1, N::StartedGame, true, "close the app, let S seconds pass, start again on the same save",
         &ScriptRunner::Reopen},
        {"clock-shift", "S", 1, 1, N::Anything, true, "move the wall clock by S seconds (negative: back)",
         &ScriptRunner::ClockShift},
        {"timezone", "+HH:MM", 1, 1, N::Anything, true, "change the time zone", &ScriptRunner::TimeZone},
        {"screen", "W H", 2, 2, N::Anything, true,
         "the phone's screen size in pixels (default 1080 1920); the layout follows its shape", &ScriptRunner::Screen},
        {"screenshot", "FILE.png", 1, 1, N::RunningGame, true,
         "draw the frame off-screen, 1080 pixels wide in the screen's shape, into the save or --out folder (a relative "
         "path)",
         &ScriptRunner::Screenshot},
        {"dump", "[SECTION...]", 0, 64, N::Anything, true, "print the game state as one line of JSON",
         &ScriptRunner::Dump},
    };
    return commands;
}

void ScriptRunner::PrintCommands(std::ostream& out) {
    out << "script commands, one a line ('#' starts a comment):\n";
    for (const Command& c : Commands()) {
        // Tests the first character of the argument text, so a command without arguments gets no
        // trailing space.
        std::string call = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        // The width is a minimum: a longer call is printed in full and pushes its help text to the
        // right.
        out << "  " << std::left << std::setw(38) << call << ' ' << c.help << '\n';
    }
    out << "  dump sections:";
    for (const auto& s : StateDump::SectionNames()) out << ' ' << s;
    out << '\n';
}

ScriptRunner::ScriptRunner(Session& session, std::ostream& out, std::filesystem::path outDir)
    : session_(session), out_(out), outDir_(std::move(outDir)) {}

// Returns false so that a handler can record the error and leave in one statement.
bool ScriptRunner::Fail(int line, std::string message) {
    error_ = {line, std::move(message)};
    return false;
}

// Does not stop the script. The text goes to the log in any case, and to the warnings stream if
// one was set.
void ScriptRunner::Warn(int line, const std::string& message) {
    const std::string text = "line " + std::to_string(line) + ": " + message;
    Log::Write("Driver: " + text);
    if (warnings_) *warnings_ << "hearthvale: warning: " << text << '\n';
}

// Shared by Start and Reopen, which pass in their own session call. The content errors are joined
// into one message, each on its own line.
bool ScriptRunner::StartGame(int line, const std::function<bool(std::vector<std::string>*)>& start) {
    std::vector<std::string> errors;
    if (start(&errors)) return true;
    std::string message = "the game content does not load:";
    for (const auto& e : errors) message += "\n  " + e;
    return Fail(line, message);
}

// An empty result means refused. The test looks only at the text, so "a/../b" is refused although
// it would stay inside; links on disk are dealt with by WriteConfinedFile.
std::filesystem::path ScriptRunner::ConfinedPath(const std::filesystem::path& base, const std::string& given) {
    std::filesystem::path p(given);
    if (given.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
    for (const auto& part : p)
        if (part == ".." || part == ".") return {};
    return base / p;
}

// `i` counts in c.words, where 0 is the command itself, so the first argument is 1.
bool ScriptRunner::Number(const Call& c, std::size_t i, double lo, double hi, double* v) {
    if (ParseDouble(c.words[i], v, lo, hi)) return true;
    return Fail(c.line, "'" + c.command() + "': '" + c.words[i] + "' is not a number from " + std::to_string(lo) +
                            " to " + std::to_string(hi));
}

// Down and Up get a frame each, so the game sees the press before the release. The result is true
// in every case, which lets handlers return the call directly.
bool ScriptRunner::TapAt(float x, float y) {
    Engine& e = session_.engine();
    e.input().Queue({PointerPhase::Down, {x, y}});
    e.Step(Session::kFrame);
    e.input().Queue({PointerPhase::Up, {x, y}});
    e.Step(Session::kFrame);
    return true;
}

bool ScriptRunner::Seed(const Call& c) {
    long long v;
    // The upper bound of 2^62 fits a signed 64-bit number, so the cast to unsigned below keeps the
    // value.
    if (!ParseInt(c.words[1], &v, 0, (1LL << 62)))
        return Fail(c.line, "'seed': '" + c.words[1] + "' is not a whole number >= 0");
    session_.SetSeed(static_cast<std::uint64_t>(v));
    return true;
}

bool ScriptRunner::Clock(const Call& c) {
    std::int64_t utc;
    int off;
    // One word carries both the instant and the zone offset; later they are changed separately, by
    // clock-shift and timezone.
    if (!ParseIsoDateTime(c.words[1].c_str(), &utc, &off))
        return Fail(c.line, "'clock': '" + c.words[1] + "' is not a date like 2027-03-01T09:00:00+01:00");
    session_.SetClock(utc, off);
    return true;
}

bool ScriptRunner::Start(const Call& c) {
    // The table lets 'start' through in any state, so that a second one gets this hint about
    // 'reopen' and not the general message.
    if (session_.started()) return Fail(c.line, "'start' given twice (use 'reopen')");
    return StartGame(c.line, [&](std::vector<std::string>* errors) { return session_.Start(errors); });
}

bool ScriptRunner::Wait(const Call& c) {
    double s;
    if (!Number(c, 1, 0, kMaxWait, &s)) return false;
    session_.Wait(s);
    return true;
}

bool ScriptRunner::Frames(const Call& c) {
    long long f;
    // The same limit as for 'wait', in frames: 604800 s * 60 = 36288000, which fits the int cast
    // below.
    if (!ParseInt(c.words[1], &f, 0, static_cast<long long>(kMaxWait * 60)))
        return Fail(c.line, "'frames': '" + c.words[1] + "' is not a whole number of frames");
    session_.Frames(static_cast<int>(f));
    return true;
}

bool ScriptRunner::Pointer(const Call& c) {
    double x, y;
    if (!Number(c, 1, -kMaxWorld, kMaxWorld, &x) || !Number(c, 2, -kMaxWorld, kMaxWorld, &y)) return false;
    Vector2 p{static_cast<float>(x), static_cast<float>(y)};
    const std::string& cmd = c.command();
    if (cmd == "tap") return TapAt(p.x, p.y);
    // The table sends press, move, release and tap here, and tap has already returned, so what is
    // left over is the release.
    PointerPhase phase = cmd == "press" ? PointerPhase::Down : cmd == "move" ? PointerPhase::Move : PointerPhase::Up;
    Engine& e = session_.engine();
    e.input().Queue({phase, p});
    // A frame runs after the event, so the next script line meets a game that has already handled
    // it.
    e.Step(Session::kFrame);
    return true;
}

// Checks that a tap at the object's centre would reach it before making one, so a script fails
// with a reason where a player's tap would miss.
bool ScriptRunner::TapObject(const Call& c) {
    const std::string& name = c.words[1];
    Scene& scene = session_.engine().scene();
    GameObject* obj = scene.Find(name);
    if (!obj) return Fail(c.line, "'tap-object': no object named '" + name + "'");
    if (!obj->activeInHierarchy()) return Fail(c.line, "'tap-object': '" + name + "' is not shown");
    Vector3 centre = obj->transform().position();
    GameObject* hit = Input::HitTest(scene, centre.xy());
    bool reaches = false;
    // Upwards from what was hit: finds the object when the hit is the object itself or something
    // inside it, such as a label on a button.
    for (GameObject* g = hit; g; g = g->parent())
        if (g == obj) reaches = true;
    // Upwards from the object: accepts a hit on one of its parents, as when a panel catches the
    // taps for the picture named.
    for (GameObject* g = obj; g && !reaches; g = g->parent())
        if (g == hit) reaches = true;
    // Must come before the next test, whose message reads hit->Path(). With no hit both loops
    // leave `reaches` false.
    if (!hit) return Fail(c.line, "'tap-object': '" + name + "' has nothing that catches a tap at its centre");
    if (!reaches) return Fail(c.line, "'tap-object': '" + name + "' is covered by '" + hit->Path() + "'");
    return TapAt(centre.x, centre.y);
}

bool ScriptRunner::Cell(const Call& c) {
    const bool drag = c.command() == "drag-cell";
    const auto& t = c.words;
    // `first` is the position of the GRID word: 1 for the tapped or source cell, 4 for the target
    // of a drag.
    auto cellAt = [&](std::size_t first, Vector2* at, bool* empty) {
        long long g = -1, s = 0, i = 0;
        bool storage = t[first] == "storage";
        const std::string given = t[first] + " " + t[first + 1] + " " + t[first + 2];
        // For 'storage' the grid number is not parsed, and CellAt is given -1 in its place.
        if ((!storage && !ParseInt(t[first], &g, 0, 1000)) || !ParseInt(t[first + 1], &s, 0, 100000) ||
            !ParseInt(t[first + 2], &i, 0, 100000))
            return Fail(c.line,
                        "'" + c.command() + "': a cell is GRID SET CELL (GRID may be 'storage'), got '" + given + "'");
        ItemSlotInfo* cell = CellAt(storage ? -1 : static_cast<int>(g), static_cast<int>(s), static_cast<int>(i));
        if (!cell)
            return Fail(c.line, "'" + c.command() + "': there is no cell " + given +
                                    " (SET is the slot set's index in the dump's grids, not its id)");
        *at = CellWorldPosition(*cell);
        *empty = cell->slotInfo.Empty || !cell->MergeItemStore.get();
        return true;
    };
    Vector2 from, to;
    bool fromEmpty = false, toEmpty = false;
    // Both cells are looked up before the pointer goes down, so a wrong target leaves no drag half
    // done. A tap has no words from 4 on, and the `drag` test keeps them from being read.
    if (!cellAt(1, &from, &fromEmpty) || (drag && !cellAt(4, &to, &toEmpty))) return false;
    // Allowed (a player can tap an empty cell too), but seldom what a script means: the
    // set index and the set id are easily mixed up.
    if (fromEmpty)
        Warn(c.line,
             "'" + c.command() + "' " + (drag ? "from" : "on") + " the empty cell " + t[1] + " " + t[2] + " " + t[3]);
    if (!drag) return TapAt(from.x, from.y);
    Engine& e = session_.engine();
    e.input().Queue({PointerPhase::Down, from});
    e.Step(Session::kFrame);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        // The cast keeps this from being whole-number division, which would give 0 until the last
        // step. From x 0 to x 12 the moves go to 2, 4, 6, 8, 10 and 12, so the last one is on the
        // target.
        float f = static_cast<float>(i) / kSteps;
        e.input().Queue({PointerPhase::Move, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
        e.Step(Session::kFrame);
    }
    // Rest over the target for a few frames, as a finger does before it lifts, so the
    // trigger boxes see where the item is.
    for (int i = 0; i < 3; ++i) e.Step(Session::kFrame);
    // A whole drag takes 11 frames: one for the press, six moves, three at rest and one for the
    // release.
    e.input().Queue({PointerPhase::Up, to});
    e.Step(Session::kFrame);
    return true;
}

bool ScriptRunner::BackgroundOrForeground(const Call& c) {
    if (c.command() == "background")
        session_.Background();
    else
        session_.Foreground();
    return true;
}

// From here on RunLine turns away the commands that need a running game, while 'reopen', 'dump'
// and the clock commands still pass.
bool ScriptRunner::Quit(const Call&) {
    session_.Quit();
    return true;
}

bool ScriptRunner::Reopen(const Call& c) {
    double s = 0;
    // Without an argument `s` stays 0 and no extra time passes. Negative values are refused here;
    // only 'clock-shift' can turn the clock back.
    if (c.args() == 1 && !Number(c, 1, 0, kMaxShift, &s)) return false;
    return StartGame(c.line, [&](std::vector<std::string>* errors) { return session_.Reopen(s, errors); });
}

bool ScriptRunner::ClockShift(const Call& c) {
    double s;
    if (!Number(c, 1, -kMaxShift, kMaxShift, &s)) return false;
    session_.ShiftClock(s);
    return true;
}

bool ScriptRunner::TimeZone(const Call& c) {
    int off;
    if (!ParseOffset(c.words[1], &off))
        return Fail(c.line, "'timezone': '" + c.words[1] + "' is not an offset like +01:00");
    session_.SetTimeZone(off);
    return true;
}

bool ScriptRunner::Screen(const Call& c) {
    long long w, h;
    if (!ParseInt(c.words[1], &w, 90, 8192) || !ParseInt(c.words[2], &h, 90, 8192))
        return Fail(c.line, "'screen' takes a width and a height in pixels, each from 90 to 8192");
    // At most four to one either way, multiplied out to avoid rounding: 90 x 360 passes, since 90
    // * 4 is not less than 360, and 90 x 361 is refused.
    if (h * 4 < w || w * 4 < h)
        return Fail(c.line, "'screen': " + c.words[1] + " x " + c.words[2] + " is no phone or tablet shape");
    session_.SetScreen(static_cast<int>(w), static_cast<int>(h));
    if (session_.started()) session_.Frames(1);  // the layout follows the new shape at once
    return true;
}

bool ScriptRunner::Screenshot(const Call& c) {
    // Without an output folder the picture goes beside the save.
    const std::filesystem::path base = outDir_.empty() ? session_.options().saveDir : outDir_;
    auto file = ConfinedPath(base, c.words[1]);
    // Checked before the drawing is done. The comparison is exact, so ".PNG" is refused.
    if (file.empty() || file.extension() != ".png")
        return Fail(c.line, "'screenshot': '" + c.words[1] + "' must be a relative .png path without '..'");
    std::string png, why;
    // Writing is tried only if the drawing worked, and whichever fails leaves its reason in `why`.
    // The writer gets the base and the relative name apart, because it walks down from the base
    // itself; `file` served for the check alone.
    if (!ScreenshotPng(session_.engine(), session_.assetsDir(), &png, &why) ||
        !WriteConfinedFile(base, std::filesystem::path(c.words[1]), png, &why))
        return Fail(c.line, "'screenshot': " + why);
    return true;
}

bool ScriptRunner::Dump(const Call& c) {
    std::vector<std::string> sections(c.words.begin() + 1, c.words.end());
    // The names are all checked before anything is printed, so a wrong one leaves no output from
    // this command.
    for (const auto& s : sections)
        if (!StateDump::IsSection(s)) return Fail(c.line, "'dump': unknown section '" + s + "'");
    // An indent of -1 keeps the JSON on one line. With `replace`, bytes that are not valid UTF-8
    // become the replacement character; the library's default would throw.
    out_ << dump_.Build(session_, sections).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed so that a program reading through a pipe gets the line before the next command runs.
    out_.flush();
    return true;
}

bool ScriptRunner::RunLine(const std::string& line, int n) {
    Call c{Tokens(line), n};
    // Blank lines and lines with nothing but a comment succeed without doing anything.
    if (c.words.empty()) return true;
    const std::string& cmd = c.command();
    const auto& all = Commands();
    // Names must match exactly, including upper and lower case.
    auto row = std::find_if(all.begin(), all.end(), [&](const Command& k) { return cmd == k.name; });
    if (row == all.end()) return Fail(n, "unknown command '" + cmd + "'");
    // The words after the command are counted: a bare 'wait' reports "takes 1 argument(s), got 0",
    // while 'dump' accepts 0 to 64.
    if (c.args() < row->minArgs || c.args() > row->maxArgs) {
        const std::string want = row->minArgs == row->maxArgs
                                     ? std::to_string(row->minArgs)
                                     : std::to_string(row->minArgs) + " to " + std::to_string(row->maxArgs);
        return Fail(n, "'" + cmd + "' takes " + want + " argument(s), got " + std::to_string(c.args()));
    }
    switch (row->needs) {
        case Needs::Anything:
            break;
        case Needs::NoGameYet:
            if (session_.started()) return Fail(n, "'" + cmd + "' must come before 'start'");
            break;
        case Needs::StartedGame:
            if (!session_.started()) return Fail(n, "'" + cmd + "' needs a started game (use 'start' first)");
            break;
        case Needs::RunningGame:
            if (!session_.started()) return Fail(n, "'" + cmd + "' needs a started game (use 'start' first)");
            // Tested after started(), so a script that never started the game is pointed to
            // 'start' and not to 'reopen'.
            if (session_.quitted()) return Fail(n, "'" + cmd + "' after 'quit' (use 'reopen')");
            break;
    }
    // The pointer commands are the rows marked false here. Before the start this check is skipped,
    // and the state is left to the switch above.
    if (!row->inBackground && session_.started() && session_.inBackground())
        return Fail(n, "'" + cmd + "' while the app is in the background");
    // The handler is a pointer to a member function, so it has to be called on this runner.
    return (this->*row->handler)(c);
}

int ScriptRunner::Run(const std::string& script) {
    std::istringstream in(script);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++n;
        // Scripts with Windows line endings leave a '\r' behind, as getline removes only the '\n'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Stops at the first failing line; the reason is in error_, and 2 becomes the exit code of
        // the drive command.
        if (!RunLine(line, n)) return 2;
    }
    return 0;
}

}  // namespace hv
