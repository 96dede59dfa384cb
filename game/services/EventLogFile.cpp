/*
 * Turns each event into one line of JSON and appends it to a file, rotating older content away at
 * the size cap. The file is opened and closed for every line, and one mutex covers the size check,
 * rotation and write, so threads cannot interleave them.
 */
#include "game/services/EventLogFile.h"

#include <fstream>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace hv {

EventLogFile::EventLogFile(std::filesystem::path path, std::int64_t maxBytes, int keepFiles)
    : path_(std::move(path)), maxBytes_(maxBytes), keepFiles_(keepFiles) {}

void EventLogFile::Append(const std::string& service, const std::string& name,
                          const nlohmann::ordered_json& parameters) {
    if (path_.empty()) return;
    // The game's own clock, so a driven run with a fake clock writes reproducible files.
    char when[32] = "";
    if (Engine* e = Engine::Current()) FormatIsoDateTime(e->clock().UtcMillis(), e->clock().OffsetSeconds(), when);
    nlohmann::ordered_json line;
    line["time"] = when;
    line["service"] = service;
    line["name"] = name;
    line["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ec;
    auto size = std::filesystem::file_size(path_, ec);
    // With a cap of 1000, a file of 950 bytes and a line of 60 rotate first. A missing file sets
    // the error and skips this; a line longer than the cap is still written whole.
    if (!ec && static_cast<std::int64_t>(size + text.size()) > maxBytes_) Rotate();
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out << text;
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
