#pragma once
// The persistent preference store: int, float and text values by key. It is the game's
// only save file. Values change in memory; Flush() writes them to disk atomically and
// durably, keeping the previous good copy. A damaged file is reported in the log and
// the last good copy is used instead.
//
// Lifecycle: the constructor loads whatever is on disk (it never fails; the worst case is
// an empty store and a log line). The engine owns one store for the whole run and flushes
// it when the app goes to the background and when it quits. The store is deliberately not
// copyable: two copies would be two writers of one save file.
//
// Threading: the getters, setters and Flush may be called from different threads (phones
// deliver "going to the background" on a system thread, and that is exactly when the
// store must be flushed). values() hands out the map itself and is for the game thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hv {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or starts) the store kept in `folder`. An empty path keeps the store in memory
    // only, which tests of pure logic use.
    explicit PrefStore(std::filesystem::path folder = {});
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(const std::string& key) const;
    // A value stored under another kind (an int asked for as a float) reads as missing.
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
    std::filesystem::path backupPath() const;
    std::uint64_t flushCount() const { return flushCount_; }

    // The file format, exposed so that the fuzz target and tests reach it without a disk.
    // Parse never throws and accepts any bytes. `intact` means the whole file checked out
    // (header, every entry, entry count and body checksum); `values` holds every entry that
    // passed its own check, which is what survives of a damaged file.
    struct Parsed {
        std::map<std::string, Value> values;
        bool intact = false;
        std::size_t damagedEntries = 0;
    };
    static Parsed Parse(std::string_view bytes);
    static std::string Serialize(const std::map<std::string, Value>& values);

    static constexpr const char* kFileName = "prefs.dat";
    static constexpr const char* kBackupName = "prefs.bak";
    static constexpr const char* kTempName = "prefs.tmp";

private:
    void Load();
    bool WriteFile(const std::string& bytes);

    std::filesystem::path folder_;
    std::map<std::string, Value> values_;
    std::atomic<std::uint64_t> flushCount_ = 0;
    // True when the main file on disk is known to be a good copy, so the next flush may
    // keep it as the backup. A damaged main file is overwritten instead, which keeps the
    // good backup it was loaded from.
    bool mainGood_ = false;
    // mutex_ guards values_; flushMutex_ keeps flushes in order, so an older snapshot can
    // never land on disk after a newer one. Disk work happens outside mutex_, so the game
    // thread is not held up by a slow disk.
    mutable std::mutex mutex_;
    std::mutex flushMutex_;
};

}  // namespace hv
