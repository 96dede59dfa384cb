/*
 * Turns a NotificationSchedule into JSON text and back. Read checks the file's size, parses it and
 * copies it member by member through Take; a member of the wrong kind throws, and the one catch in
 * Read turns that into a false result with a message. Write builds its document from the same
 * keys. Since an absent key is no error, a key renamed on one side only would quietly load as its
 * default.
 */
#include "game/services/ScheduledNotification.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/JsonLimits.h"

namespace hv {
namespace {

using nlohmann::ordered_json;
// Compared with the size on disk before anything is read, so a larger file never gets into memory;
// exactly 1048576 bytes still pass.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

// A member of the wrong kind refuses the whole file. Numbers must be whole and fit their
// field: converting 1e300 to a 64-bit integer would be undefined, not merely wrong.
struct WrongKind : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Copies one member into `out` if the key is present; otherwise `out` keeps the default it came
// with. A JSON null counts as present and is refused, since it is neither a boolean, a whole
// number nor a text.
template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) throw WrongKind("an entry is not an object");
    auto it = j.find(key);
    if (it == j.end()) return;
    bool fits = false;
    // bool has to be tested first, because is_integral_v is true for it as well.
    if constexpr (std::is_same_v<T, bool>) {
        fits = it->is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        // The library keeps parsed non-negative whole numbers as unsigned and negative ones as
        // signed, and is_number_integer is true of both, so each is range-checked in its own
        // 64-bit type. For an int field -1 passes, while 3000000000 is out of range and 3.0 is
        // refused as a floating-point value.
        fits = (it->is_number_unsigned() && std::in_range<T>(it->get<std::uint64_t>())) ||
               (it->is_number_integer() && !it->is_number_unsigned() && std::in_range<T>(it->get<std::int64_t>()));
    } else {
        fits = it->is_string();
    }
    if (!fits) throw WrongKind(std::string("\"") + key + "\" is not of its kind or out of range");
    out = it->get<T>();
}

// Returns a reference into `doc`, so `doc` must outlive the loop over it. The empty list is static
// so that the reference for an absent key stays valid too.
const nlohmann::json& List(const nlohmann::json& doc, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = doc.find(key);
    if (it == doc.end()) return empty;
    if (!it->is_array()) throw WrongKind(std::string("\"") + key + "\" is not a list");
    return *it;
}

}  // namespace

bool NotificationSchedule::Read(const std::filesystem::path& folder, NotificationSchedule& out, std::string* error) {
    // Cleared first, so a missing file yields an empty schedule and not whatever the caller had in
    // `out`.
    out = {};
    std::filesystem::path path = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    // On failure file_size sets `ec` and returns the largest value of its type, so either half of
    // the test refuses the file.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
        if (error) *error = "the schedule file is too large or unreadable";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<nlohmann::json> parsed = ParseJsonLimited(text);
    if (!parsed || !parsed->is_object()) {
        if (error) *error = "the schedule file is not a JSON object";
        return false;
    }
    const nlohmann::json& doc = *parsed;
    try {
        Take(doc, "nextId", out.nextId);
        for (const auto& c : List(doc, "channels")) {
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
        for (const auto& s : List(doc, "scheduled")) {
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
            // A negative interval is taken as 0, which means the notification fires once.
            if (n.repeatSeconds < 0) n.repeatSeconds = 0;
            out.scheduled.push_back(std::move(n));
        }
    } catch (const std::exception& e) {
        // Drops what was read before the bad member: if the third entry throws, the first two are
        // not handed out as half a schedule.
        out = {};
        if (error) *error = std::string("the schedule file has a member of the wrong kind (") + e.what() + ")";
        return false;
    }
    return true;
}

bool NotificationSchedule::Write(const std::filesystem::path& folder) const {
    // The ordered variant keeps members in the order they are added here; plain json would sort
    // them by key.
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
    // The temporary file lies in the same folder, so the rename stays within one file system.
    std::filesystem::path tmp = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // Bytes that are not valid UTF-8 are written as the replacement character; the default
        // handler would throw out of Write instead.
        out << doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
        // Flushing first makes a failed write of buffered text show up in the test below, while
        // the old file is still untouched.
        out.flush();
        if (!out) return false;
    }
    // The block above has closed the stream by now; some platforms refuse to rename a file that is
    // still open.
    std::error_code ec;
    std::filesystem::rename(tmp, folder / kFileName, ec);
    return !ec;
}

}  // namespace hv
