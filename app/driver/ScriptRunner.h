#pragma once
// Runs a driver script against a headless session: one command a line, `#` starts a
// comment. A bad line stops the run with a message naming the line (exit status 2).
// Nothing a script says can make the run write outside its save folder (or --out).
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
    ScriptRunner(Session& session, std::ostream& out, std::filesystem::path outDir = {});

    // Runs the whole script. Returns 0 on success, 2 on a bad line (the error is kept).
    int Run(const std::string& script);
    // Runs one line (without its number); throws nothing, returns false on error.
    bool RunLine(const std::string& line, int lineNumber);
    const ScriptError& error() const { return error_; }

    // A path given in a script, resolved inside `base`; empty when it would leave it.
    static std::filesystem::path ConfinedPath(const std::filesystem::path& base, const std::string& given);

private:
    bool Fail(int line, std::string message);
    bool NeedStarted(int line, const std::string& cmd);
    bool StartGame(int line, const std::function<bool(std::vector<std::string>*)>& start);
    bool TapAt(float x, float y);
    Session& session_;
    std::ostream& out_;
    std::filesystem::path outDir_;
    StateDump dump_;
    ScriptError error_;
};

}  // namespace hv
