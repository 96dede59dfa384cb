#include "app/tools/SoakCommand.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "app/tools/SoakPlayer.h"
#include "engine/persist/SaveFolder.h"

namespace hv {

namespace {

// The whole text must be a number: "12x", "+5", an empty string and values too large for long long
// all fail.
bool ParseCount(const std::string& s, long long lo, long long* v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && p == s.data() + s.size() && *v >= lo;
}

void Usage(std::ostream& err) {
    err << "usage: hearthvale soak [--seed N] [--actions N] [--content DIR] [--save DIR] [--progress N]\n";
}

}  // namespace

int RunSoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SoakOptions o;
    o.progress = &out;
    std::string save;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            err << "hearthvale soak: '" << a << "' needs a value\n";
            Usage(err);
            return 2;
        }
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--seed" && ParseCount(v, 0, &n)) {
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--actions" && ParseCount(v, 1, &n)) {
            o.actions = n;
        } else if (a == "--progress" && ParseCount(v, 0, &n)) {
            o.progressEvery = n;
        } else if (a == "--content") {
            o.contentDir = v;
        } else if (a == "--save") {
            save = v;
        } else {
            err << "hearthvale soak: bad option '" << a << " " << v << "'\n";
            Usage(err);
            return 2;
        }
    }
    const bool temp = save.empty();
    o.saveDir = temp ? MakeRunFolder("hearthvale-soak-", RunFolderUse::kMayBeKept) : std::filesystem::path(save);
    if (o.saveDir.empty()) {
        err << "hearthvale soak: could not make a save folder\n";
        return 1;
    }
    const SoakReport report = SoakPlayer(o).Run();
    PrintSoakReport(report, report.ok() ? out : err);
    if (temp) {
        if (report.ok()) {
            std::error_code ec;
            std::filesystem::remove_all(o.saveDir, ec);
        } else {
            err << "hearthvale soak: the save is kept in " << o.saveDir.string() << '\n';
        }
    }
    return report.ok() ? 0 : 1;
}

}  // namespace hv
