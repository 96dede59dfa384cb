#include "game/services/ScheduledNotification.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

namespace hv {
namespace {

using nlohmann::ordered_json;
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) out = it->get<T>();
}

}  // namespace

bool NotificationSchedule::Read(const std::filesystem::path& folder, NotificationSchedule& out, std::string* error) {
    out = {};
    std::filesystem::path path = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
        if (error) *error = "the schedule file is too large or unreadable";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "the schedule file is not a JSON object";
        return false;
    }
    try {
        Take(doc, "nextId", out.nextId);
        for (const auto& c : doc.value("channels", nlohmann::json::array())) {
            NotificationChannel ch;
            Take(c, "id", ch.id);
            Take(c, "name", ch.name);
            Take(c, "description", ch.description);
            Take(c, "importance", ch.importance);
            Take(c, "enableVibration", ch.enableVibration);
            Take(c, "canShowBadge", ch.canShowBadge);
            Take(c, "enableLights", ch.enableLights);
            Take(c, "canBypassDnd", ch.canBypassDnd);
            out.channels.push_back(std::move(ch));
        }
        for (const auto& s : doc.value("scheduled", nlohmann::json::array())) {
            ScheduledNotification n;
            Take(s, "id", n.id);
            Take(s, "source", n.source);
            Take(s, "channel", n.channel);
            Take(s, "title", n.title);
            Take(s, "body", n.body);
            Take(s, "fireUtcMillis", n.fireUtcMillis);
            Take(s, "offsetSeconds", n.offsetSeconds);
            Take(s, "repeatSeconds", n.repeatSeconds);
            Take(s, "smallIcon", n.smallIcon);
            Take(s, "largeIcon", n.largeIcon);
            Take(s, "badgeNumber", n.badgeNumber);
            Take(s, "Reschedule", n.Reschedule);
            if (n.repeatSeconds < 0) n.repeatSeconds = 0;
            out.scheduled.push_back(std::move(n));
        }
    } catch (const nlohmann::json::exception& e) {
        out = {};
        if (error) *error = std::string("the schedule file has a member of the wrong kind (") + e.what() + ")";
        return false;
    }
    return true;
}

bool NotificationSchedule::Write(const std::filesystem::path& folder) const {
    ordered_json doc;
    doc["nextId"] = nextId;
    doc["channels"] = ordered_json::array();
    for (const auto& c : channels)
        doc["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", c.importance},
                                   {"enableVibration", c.enableVibration},
                                   {"canShowBadge", c.canShowBadge},
                                   {"enableLights", c.enableLights},
                                   {"canBypassDnd", c.canBypassDnd}});
    doc["scheduled"] = ordered_json::array();
    for (const auto& n : scheduled)
        doc["scheduled"].push_back({{"id", n.id},
                                    {"source", n.source},
                                    {"channel", n.channel},
                                    {"title", n.title},
                                    {"body", n.body},
                                    {"fireUtcMillis", n.fireUtcMillis},
                                    {"offsetSeconds", n.offsetSeconds},
                                    {"repeatSeconds", n.repeatSeconds},
                                    {"smallIcon", n.smallIcon},
                                    {"largeIcon", n.largeIcon},
                                    {"badgeNumber", n.badgeNumber},
                                    {"Reschedule", n.Reschedule}});
    std::filesystem::path tmp = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, folder / kFileName, ec);
    return !ec;
}

}  // namespace hv
