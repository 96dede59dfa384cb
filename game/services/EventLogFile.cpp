#include "game/services/EventLogFile.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace hv {

namespace {
// Printable ASCII but the quote and the backslash: a text the JSON library writes as it is.
bool WrittenAsIs(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

// The event's line with its newline, as the JSON library writes the document {"time",
// "service", "name", "parameters"} compact. The usual event (a plain service and name and
// no parameters) is written directly, the same bytes without building the document; any
// other goes through the library, which alone knows how it escapes and replaces.
std::string LineText(const char* when, const std::string& service, const std::string& name,
                     const nlohmann::ordered_json& parameters) {
    const auto handler = nlohmann::ordered_json::error_handler_t::replace;
    if (WrittenAsIs(when) && WrittenAsIs(service) && WrittenAsIs(name)) {
        std::string text = "{\"time\":\"";
        text.append(when).append("\",\"service\":\"").append(service).append("\",\"name\":\"").append(name);
        text += "\",\"parameters\":";
        // Written alone, a member's value is the text it has inside the document.
        if (parameters.is_null() || (parameters.is_object() && parameters.empty()))
            text += "{}";
        else
            text += parameters.dump(-1, ' ', false, handler);
        text += "}\n";
        return text;
    }
    nlohmann::ordered_json line;
    line["time"] = when;
    line["service"] = service;
    line["name"] = name;
    line["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    return line.dump(-1, ' ', false, handler) + "\n";
}
}  // namespace

EventLogFile::EventLogFile(std::filesystem::path path, std::int64_t maxBytes, int keepFiles)
    : path_(std::move(path)), maxBytes_(maxBytes), keepFiles_(keepFiles) {}

void EventLogFile::Append(const std::string& service, const std::string& name,
                          const nlohmann::ordered_json& parameters) {
    if (path_.empty()) return;
    // The game's own clock, so a driven run with a fake clock writes reproducible files.
    char when[32] = "";
    if (Engine* e = Engine::Current()) FormatIsoDateTime(e->clock().UtcMillis(), e->clock().OffsetSeconds(), when);
    std::string text = LineText(when, service, name, parameters);

    std::lock_guard<std::mutex> lock(mutex_);
    // The file's size is read from the file once it is open, and the line goes in with one
    // write at the end. A file that is not there yet is made, never rotated first; one that
    // is there but cannot be opened is measured by its name, and rotated away when full.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    std::int64_t size = -1;  // unknown: not rotated
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) size = st.st_size;
    } else if (errno != ENOENT) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(path_, ec);
        if (!ec) size = static_cast<std::int64_t>(bytes);
    }
    if (size >= 0 && size + static_cast<std::int64_t>(text.size()) > maxBytes_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        Rotate();
    }
    if (fd < 0) fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

void EventLogFile::Rotate() {
    std::error_code ec;
    auto numbered = [this](int n) { return std::filesystem::path(path_.string() + "." + std::to_string(n)); };
    if (keepFiles_ <= 0) {
        std::filesystem::remove(path_, ec);
        return;
    }
    std::filesystem::remove(numbered(keepFiles_), ec);
    // Moves the oldest first so no copy is overwritten: with three kept, .2 becomes .3, then .1
    // becomes .2.
    for (int n = keepFiles_ - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    std::filesystem::rename(path_, numbered(1), ec);
}

}  // namespace hv
