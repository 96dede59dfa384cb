#pragma once
// Plain records of the local notification schedule, as kept in notifications.json in the
// save folder, and the reading and writing of that file (the game and the command-line
// tool share them).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hv {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool enableVibration = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool canBypassDnd = false;
};

struct ScheduledNotification {
    int id = 0;
    std::string source;   // "manager" (through the notification manager) or "channel" (direct)
    std::string channel;  // the channel (or group) it is sent on
    std::string title;
    std::string body;
    std::int64_t fireUtcMillis = 0;
    int offsetSeconds = 0;           // the time zone it was scheduled in, for showing local times
    std::int64_t repeatSeconds = 0;  // 0: once
    std::string smallIcon;
    std::string largeIcon;
    int badgeNumber = -1;  // -1: none
    bool Reschedule = false;
};

struct NotificationSchedule {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int nextId = 1;

    static constexpr const char* kFileName = "notifications.json";
    // False with `error` when the file exists but cannot be used; a missing file is an
    // empty schedule.
    static bool Read(const std::filesystem::path& folder, NotificationSchedule& out, std::string* error);
    // Written atomically (temporary file renamed over the old one). False when the disk refused.
    bool Write(const std::filesystem::path& folder) const;
    // The file's text (without its closing newline): the JSON document indented by two,
    // members in field order.
    std::string ToText() const;
    // The same text as the JSON library writes the document (every earlier build wrote it
    // so): what ToText falls back to for a text that is not UTF-8, and what it must match
    // byte for byte for every other schedule.
    std::string LibraryText() const;
};

}  // namespace hv
