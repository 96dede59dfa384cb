/*
 * Reads the notification schedule from a save folder and prints it as one line per entry, sorted
 * by firing time. Arguments are checked first, so a bad command line ends before the folder is
 * touched. The listing goes to out and complaints to err, which lets the listing be piped on its
 * own.
 */
#include "app/tools/NotificationsCommand.h"

#include <algorithm>
#include <ostream>

#include "engine/core/Clock.h"
#include "engine/persist/SaveFolder.h"
#include "game/services/ScheduledNotification.h"

namespace hv {
namespace {

void Usage(std::ostream& err) {
    err << "usage: hearthvale notifications [--save DIR]\n"
           "Lists the local notifications scheduled in the save folder.\n";
}

// Uses the largest unit that divides evenly, so nothing is rounded: 86400 gives "1 d", 5400 gives
// "90 min" and 90 gives "90 s". Zero would read "0 d"; the caller prints only intervals above 0.
std::string Every(std::int64_t seconds) {
    if (seconds % 86400 == 0) return std::to_string(seconds / 86400) + " d";
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + " h";
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
    return std::to_string(seconds) + " s";
}

}  // namespace

int RunNotificationsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string saveOption;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help that was asked for goes to out with status 0, and arguments after it are not looked
        // at.
        if (a == "--help" || a == "-h") {
            Usage(out);
            return 0;
        }
        if (a == "--save" && i + 1 < args.size()) {
            saveOption = args[++i];
        } else if (a.rfind("--save=", 0) == 0) {
            saveOption = a.substr(7);
        } else {
            err << "notifications: unexpected argument '" << a << "'\n";
            Usage(err);
            return 2;
        }
    }
    // Refuses an empty value, as in --save "", instead of going on as if no folder had been named.
    if (saveOption.empty() && std::find(args.begin(), args.end(), "--save") != args.end()) {
        err << "notifications: --save needs a folder\n";
        return 2;
    }
    std::filesystem::path folder = ResolveSaveFolder(saveOption);
    NotificationSchedule schedule;
    std::string error;
    if (!NotificationSchedule::Read(folder, schedule, &error)) {
        err << "notifications: " << (folder / NotificationSchedule::kFileName).string() << ": " << error << "\n";
        return 1;
    }
    auto list = schedule.scheduled;
    // Stable, so entries due at the same millisecond keep the order they have in the schedule.
    std::stable_sort(list.begin(), list.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.fireUtcMillis < b.fireUtcMillis;
    });
    if (list.empty()) {
        out << "Nothing is scheduled in " << folder.string() << "\n";
        return 0;
    }
    out << list.size() << " scheduled in " << folder.string() << "\n";
    for (const auto& n : list) {
        char when[32];
        FormatIsoDateTime(n.fireUtcMillis, n.offsetSeconds, when);
        out << when << "  [" << n.channel << "]  " << n.title << " " << n.body;
        if (n.repeatSeconds > 0) out << "  (every " << Every(n.repeatSeconds) << ")";
        out << "\n";
    }
    return 0;
}

}  // namespace hv
