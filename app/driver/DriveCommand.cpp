#include "app/driver/DriveCommand.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/driver/ScriptFile.h"
#include "app/driver/ScriptRunner.h"
#include "app/driver/Session.h"
#include "engine/core/Sanitizers.h"
#include "engine/persist/SaveFolder.h"

namespace hv {

namespace {

constexpr const char* kUsage =
    "usage: hearthvale drive [--content DIR] [--assets DIR] [--save DIR] [--seed N] [--out DIR] SCRIPT|-";

// An empty string stands for an option that was not given, so `--save ""` acts like no --save at
// all.
struct DriveArgs {
    std::string content, assets, save, out, script;
    std::uint64_t seed = 1;
    bool seedGiven = false;
};

bool ParseArgs(const std::vector<std::string>& args, DriveArgs* a, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. It is taken as it stands: in `--out --seed` the folder is named "--seed".
        auto value = [&](std::string* dst) {
            if (i + 1 >= args.size()) {
                err << "hearthvale: " << s << " needs a value\n";
                return false;
            }
            *dst = args[++i];
            return true;
        };
        if (s == "--content") {
            if (!value(&a->content)) return false;
        } else if (s == "--assets") {
            if (!value(&a->assets)) return false;
        } else if (s == "--save") {
            if (!value(&a->save)) return false;
        } else if (s == "--out") {
            if (!value(&a->out)) return false;
        } else if (s == "--seed") {
            std::string v;
            if (!value(&v)) return false;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), a->seed);
            // Parsing stops at the first character that is no digit, so "12x" is caught by the end
            // check. A sign or a number beyond 64 bits is refused through `ec`.
            if (ec != std::errc() || p != v.data() + v.size()) {
                err << "hearthvale: --seed needs a whole number, got '" << v << "'\n";
                return false;
            }
            a->seedGiven = true;
        } else if (a->script.empty() && (s == "-" || s.rfind("--", 0) != 0)) {
            // Only the first such word becomes the script; a second one falls through to the error
            // below.
            a->script = s;
        } else {
            err << "hearthvale: unknown option '" << s << "'\n";
            return false;
        }
    }
    if (a->script.empty()) {
        err << kUsage << '\n';
        return false;
    }
    return true;
}

int RunScript(const DriveArgs& a, const std::string& script, std::ostream& out, std::ostream& err, bool tempSave,
              bool processEnds) {
    SessionOptions so;
    so.contentDir = a.content;
    so.assetsDir = a.assets;
    so.seed = a.seed;
    so.contentCacheDir = UserCacheFolder();
    if (tempSave) {
        so.saveDir = MakeRunFolder("hearthvale-drive-", RunFolderUse::kRemovedAtEnd);
        so.durableSave = false;  // removed below, once the script has run
        if (so.saveDir.empty()) {
            err << "hearthvale: could not make a temporary save folder\n";
            return 1;
        }
    } else {
        so.saveDir = ResolveSaveFolder(a.save);
    }
    int rc;
    auto session = std::make_unique<Session>(so);
    {
        ScriptRunner runner(*session, out, a.out.empty() ? so.saveDir : std::filesystem::path(a.out));
        runner.SetWarnings(&err);
        rc = runner.Run(script);
        if (rc != 0) err << "hearthvale: line " << runner.error().line << ": " << runner.error().message << '\n';
    }
    // What the script saved is on disk already (quitting flushes; a run that never quit
    // keeps nothing more by tearing down, which flushes nothing). Tearing the session down
    // frees the scene and the content and makes the scene's last writes, all into a folder
    // removed next, in a process about to end: the system takes the memory back at once.
    // Sanitizer builds always tear the session down, so that a leak anywhere in it shows.
    if (tempSave && processEnds && !kSanitizedBuild)
        static_cast<void>(session.release());
    else
        session.reset();
    if (tempSave) {
        std::error_code ec;
        std::filesystem::remove_all(so.saveDir, ec);
    }
    return rc;
}

}  // namespace

void PrintDriveUsage(std::ostream& out) {
    out << kUsage << '\n';
    ScriptRunner::PrintCommands(out);
}

int RunDriveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                    bool processEnds) {
    DriveArgs a;
    if (!ParseArgs(args, &a, err)) return 2;
    std::string script;
    if (a.script == "-") {
        std::ostringstream ss;
        ss << in.rdbuf();
        script = ss.str();
    } else {
        std::string why;
        if (!ReadScriptFile(a.script, &script, &why)) {
            err << "hearthvale: " << why << '\n';
            return 2;
        }
    }
    // Without --save a run gets a fresh folder of its own and leaves the player's save alone;
    // it is removed afterwards unless pictures were asked to go there.
    bool temp = a.save.empty();
    if (temp && a.out.empty() && script.find("screenshot") != std::string::npos) {
        a.save = MakeRunFolder("hearthvale-drive-", RunFolderUse::kMayBeKept).string();
        temp = false;
        err << "hearthvale: save folder " << a.save << '\n';
    }
    return RunScript(a, script, out, err, temp, processEnds);
}

}  // namespace hv
