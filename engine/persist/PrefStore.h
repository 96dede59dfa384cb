#pragma once
// The persistent preference store: int, float and text values by key. It is the game's
// only save file. Values change in memory; Flush() writes them to disk atomically and
// durably, keeping the previous good copy. A damaged file is reported in the log and
// the last good copy is used instead.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace hv {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or starts) the store kept in `folder`. An empty path keeps the store in memory
    // only, which tests of pure logic use.
    explicit PrefStore(std::filesystem::path folder = {});

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int missing = 0) const;
    float GetFloat(const std::string& key, float missing = 0) const;
    std::string GetString(const std::string& key, const std::string& missing = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to disk. Returns false (and logs) when the disk refused; the values
    // stay in memory and the previous file stays intact.
    bool Flush();

    // Every key in sorted order with its value, for the driver's dump and for tests.
    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path filePath() const;
    std::uint64_t flushCount() const { return flushCount_; }

private:
    bool Load(const std::filesystem::path& file);
    std::filesystem::path folder_;
    std::map<std::string, Value> values_;
    std::uint64_t flushCount_ = 0;
};

}  // namespace hv
