// notifications.json in the save folder: the schedule the game and `hearthvale
// notifications` share. A file that reads must write and read back as the same schedule
// (every start rewrites it), and one that does not read must say why and leave an empty
// schedule, which is what the game then starts from.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "fuzz/FixtureContent.h"
#include "game/services/ScheduledNotification.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("hv-notify-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

std::string Written(const hv::NotificationSchedule& s) {
    if (!s.Write(Folder())) std::abort();
    return hv::fuzz::ReadFile(Folder() / hv::NotificationSchedule::kFileName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hv::fuzz::WriteFile(Folder() / hv::NotificationSchedule::kFileName,
                        std::string_view(reinterpret_cast<const char*>(data), size));
    hv::NotificationSchedule read;
    std::string error;
    if (!hv::NotificationSchedule::Read(Folder(), read, &error)) {
        if (error.empty() || !read.scheduled.empty() || !read.channels.empty()) std::abort();
        return 0;
    }
    for (const auto& n : read.scheduled)
        if (n.repeatSeconds < 0) std::abort();
    // Text that is not valid UTF-8 is replaced when written, so the first rewrite may
    // differ from the input; from then on the file must be stable.
    const std::string once = Written(read);
    hv::NotificationSchedule again;
    if (!hv::NotificationSchedule::Read(Folder(), again, &error)) std::abort();
    if (again.scheduled.size() != read.scheduled.size() || again.channels.size() != read.channels.size()) std::abort();
    if (Written(again) != once) std::abort();
    return 0;
}
