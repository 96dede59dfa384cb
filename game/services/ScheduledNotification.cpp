#include "game/services/ScheduledNotification.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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

namespace {

// Whether `text` is well-formed UTF-8 (no stray or missing continuation byte, no overlong
// form, no surrogate, nothing past U+10FFFF): the texts the JSON library writes as they are.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t cp;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07u;
        } else {
            return false;
        }
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0u) != 0x80u) return false;
            cp = cp << 6 | (p[i + k] & 0x3Fu);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool AllUtf8(const NotificationSchedule& s) {
    for (const auto& c : s.channels)
        if (!IsUtf8(c.id) || !IsUtf8(c.name) || !IsUtf8(c.description)) return false;
    for (const auto& n : s.scheduled)
        if (!IsUtf8(n.source) || !IsUtf8(n.channel) || !IsUtf8(n.title) || !IsUtf8(n.body) || !IsUtf8(n.smallIcon) ||
            !IsUtf8(n.largeIcon))
            return false;
    return true;
}

// The members of one object of a list, written as the JSON library lays out a document
// indented by two: each member on its own line, six spaces in, a comma between them.
class MemberWriter {
public:
    explicit MemberWriter(std::string& out) : out_(out) {}
    void Text(const char* key, std::string_view value) {
        Key(key);
        out_ += '"';
        // Escaped as the library escapes: the two-character forms it has, \u00xx for the
        // other control bytes, everything else (UTF-8 included) as it is. Runs of bytes
        // written as they are go in whole.
        std::size_t plain = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
            out_.append(value.data() + plain, i - plain);
            plain = i + 1;
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default: {  // the other control bytes
                    static constexpr char kDigits[] = "0123456789abcdef";
                    const char escaped[] = {'\\', 'u', '0', '0', kDigits[(c >> 4) & 0xF], kDigits[c & 0xF]};
                    out_.append(escaped, sizeof escaped);
                }
            }
        }
        out_.append(value.data() + plain, value.size() - plain);
        out_ += '"';
    }
    void Number(const char* key, std::int64_t value) {
        Key(key);
        char digits[24];
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void Bool(const char* key, bool value) {
        Key(key);
        out_ += value ? "true" : "false";
    }

private:
    void Key(const char* key) {
        out_ += first_ ? "      \"" : ",\n      \"";
        first_ = false;
        out_ += key;
        out_ += "\": ";
    }
    std::string& out_;
    bool first_ = true;
};

template <class T, class WriteMembers>
void List(std::string& out, const char* key, const std::vector<T>& items, WriteMembers writeMembers) {
    out += ",\n  \"";
    out += key;
    out += "\": ";
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "    {\n" : ",\n    {\n";
        MemberWriter members(out);
        writeMembers(members, items[i]);
        out += "\n    }";
    }
    out += "\n  ]";
}

}  // namespace

std::string NotificationSchedule::LibraryText() const {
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
    return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

std::string NotificationSchedule::ToText() const {
    // A text that is not UTF-8 is written the library's way (each bad sequence replaced),
    // which only the library knows exactly; every other schedule is written directly, byte
    // for byte what the library would write, without building the document first.
    if (!AllUtf8(*this)) return LibraryText();
    std::string out;
    out.reserve(64 + 320 * channels.size() + 480 * scheduled.size());
    out += "{\n  \"nextId\": ";
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, nextId).ptr);
    List(out, "channels", channels, [](MemberWriter& m, const NotificationChannel& c) {
        m.Text("id", c.id);
        m.Text("name", c.name);
        m.Text("description", c.description);
        m.Number("importance", c.importance);
        m.Bool("enableVibration", c.enableVibration);
        m.Bool("canShowBadge", c.canShowBadge);
        m.Bool("enableLights", c.enableLights);
        m.Bool("canBypassDnd", c.canBypassDnd);
    });
    List(out, "scheduled", scheduled, [](MemberWriter& m, const ScheduledNotification& n) {
        m.Number("id", n.id);
        m.Text("source", n.source);
        m.Text("channel", n.channel);
        m.Text("title", n.title);
        m.Text("body", n.body);
        m.Number("fireUtcMillis", n.fireUtcMillis);
        m.Number("offsetSeconds", n.offsetSeconds);
        m.Number("repeatSeconds", n.repeatSeconds);
        m.Text("smallIcon", n.smallIcon);
        m.Text("largeIcon", n.largeIcon);
        m.Number("badgeNumber", n.badgeNumber);
        m.Bool("Reschedule", n.Reschedule);
    });
    out += "\n}";
    return out;
}

bool NotificationSchedule::Write(const std::filesystem::path& folder) const {
    // Written with the system's own calls: the schedule is written at the end of the first
    // frame and again at quit, and a file stream's set-up (its buffer, its locale) cost
    // more than the few hundred bytes it carries. The file, its mode and the replace by
    // rename are as a stream made them; as before, a failed close is not looked at.
    const std::filesystem::path file = folder / kFileName;
    std::string tmp = file.native();
    tmp += ".tmp";
    std::string text = ToText();
    text += '\n';
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ::rename(tmp.c_str(), file.c_str()) == 0;
}

}  // namespace hv
