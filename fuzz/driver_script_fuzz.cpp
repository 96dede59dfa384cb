// Driver scripts, run whole against the fixture content: any script must end with
// status 0 or 2 (a bad line, named), never a crash, a hang or a sanitizer report. Every
// run starts from an empty save folder, so a finding replays on its own.
//
// Game time is what makes a script slow, not its parsing, so scripts are kept short and
// their waits small here (the driver itself allows a week in one command); everything
// else, including clock jumps of a century, goes to the driver as written.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/driver/ScriptRunner.h"
#include "app/driver/Session.h"
#include "engine/core/Log.h"
#include "fuzz/FixtureContent.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxScriptBytes = 512;
constexpr double kMaxWaitSeconds = 5;
constexpr double kMaxFrames = 300;
constexpr int kMaxStarts = 4;  // each start or reopen builds the whole scene

// Splits lines and tokens the way the runner does ('#' starts a comment, any white space
// separates). A count the runner would refuse anyway is let through.
bool QuickEnough(const std::string& script) {
    std::istringstream lines(script);
    int starts = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line.substr(0, line.find('#')));
        std::vector<std::string> t;
        for (std::string token; in >> token;) t.push_back(token);
        if (t.empty()) continue;
        if ((t[0] == "start" || t[0] == "reopen") && ++starts > kMaxStarts) return false;
        if ((t[0] == "wait" || t[0] == "frames") && t.size() > 1) {
            // strtod reads every number the runner's parser reads (and more), so nothing
            // long slips past this.
            char* end = nullptr;
            double v = std::strtod(t[1].c_str(), &end);
            if (end != t[1].c_str() && !(v <= (t[0] == "wait" ? kMaxWaitSeconds : kMaxFrames))) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxScriptBytes) return -1;
    std::string script(reinterpret_cast<const char*>(data), size);
    if (!QuickEnough(script)) return -1;

    static const hv::fuzz::FixtureContent content("hv-driver-fuzz-content");
    static const fs::path saveDir = fs::temp_directory_path() / ("hv-driver-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    fs::create_directories(saveDir);

    int status;
    {
        hv::SessionOptions options;
        options.saveDir = saveDir;
        options.contentDir = content.dir();
        hv::Session session(options);
        std::ostringstream out;
        hv::ScriptRunner runner(session, out);
        status = runner.Run(script);
        if (status == 2 && runner.error().message.empty()) std::abort();  // a refused line says why
    }
    if (status != 0 && status != 2) std::abort();
    hv::Log::Clear();
    return 0;
}
