#pragma once
// Runs a driver script against a headless session: one command a line, `#` starts a
// comment. A bad line stops the run with a message naming the line (exit status 2).
// Nothing a script says can make the run write outside its save folder (or --out).
//
// Every command is one row of Commands(): its name, its arguments, what state of the game
// it needs, whether it may run while the app is in the background, and its handler. The
// runner checks the first three before the handler runs, so a handler only parses its own
// arguments and acts.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/driver/Session.h"
#include "app/driver/StateDump.h"

namespace hv {

struct ScriptError {
    int line = 0;
    std::string message;
};

class ScriptRunner {
public:
    // One script line, split into words: `words[0]` is the command.
    struct Call {
        std::vector<std::string> words;
        int line = 0;
        const std::string& command() const { return words[0]; }
        std::size_t args() const { return words.size() - 1; }
    };
    enum class Needs {
        Anything,
        NoGameYet,    // before `start`: the seed and the clock a start uses
        StartedGame,  // a game was started; it may have quit since
        RunningGame,  // a started game that has not quit
    };
    struct Command {
        const char* name;
        const char* arguments;  // as the usage shows them
        std::size_t minArgs, maxArgs;
        Needs needs;
        bool inBackground;  // allowed while the app is in the background
        const char* help;
        bool (ScriptRunner::*handler)(const Call&);
    };
    // Every command the driver knows, in the order the usage lists them.
    static const std::vector<Command>& Commands();
    // The command table as the usage prints it.
    static void PrintCommands(std::ostream& out);

    ScriptRunner(Session& session, std::ostream& out, std::filesystem::path outDir = {});

    // Where warnings go besides the log (a tap on an empty cell, say); none by default.
    void SetWarnings(std::ostream* warnings) { warnings_ = warnings; }
    // Runs the whole script. Returns 0 on success, 2 on a bad line (the error is kept).
    int Run(const std::string& script);
    // Runs one line (without its number); throws nothing, returns false on error.
    bool RunLine(const std::string& line, int lineNumber);
    const ScriptError& error() const { return error_; }

    // A path given in a script, resolved inside `base`; empty when it would leave it.
    static std::filesystem::path ConfinedPath(const std::filesystem::path& base, const std::string& given);

private:
    bool Fail(int line, std::string message);
    void Warn(int line, const std::string& message);
    bool StartGame(int line, const std::function<bool(std::vector<std::string>*)>& start);
    bool Number(const Call& c, std::size_t i, double lo, double hi, double* v);
    bool TapAt(float x, float y);

    bool Seed(const Call& c);
    bool Clock(const Call& c);
    bool Start(const Call& c);
    bool Wait(const Call& c);
    bool Frames(const Call& c);
    bool Pointer(const Call& c);
    bool TapObject(const Call& c);
    bool Cell(const Call& c);
    bool BackgroundOrForeground(const Call& c);
    bool Quit(const Call& c);
    bool Reopen(const Call& c);
    bool ClockShift(const Call& c);
    bool TimeZone(const Call& c);
    bool Screen(const Call& c);
    bool Screenshot(const Call& c);
    bool Dump(const Call& c);

    Session& session_;
    std::ostream& out_;
    std::filesystem::path outDir_;
    std::ostream* warnings_ = nullptr;
    StateDump dump_;
    ScriptError error_;
};

}  // namespace hv
