#pragma once
// An append-only file of JSON lines, one event a line: {"time", "service", "name",
// "parameters"}. Before a line would take the file past its size cap the file is rotated
// (name.1 is the newest old copy, name.N the oldest, older ones are dropped), so a developer
// can always read what the game reported lately and the save folder never fills up.
// Thread-safe; a failing disk costs events, never the game.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace hv {

class EventLogFile {
public:
    // An empty path writes nothing.
    EventLogFile(std::filesystem::path path, std::int64_t maxBytes, int keepFiles);

    void Append(const std::string& service, const std::string& name, const nlohmann::ordered_json& parameters);
    const std::filesystem::path& path() const { return path_; }

private:
    void Rotate();

    std::filesystem::path path_;
    std::int64_t maxBytes_;
    int keepFiles_;
    std::mutex mutex_;
};

}  // namespace hv
