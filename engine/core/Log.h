#pragma once
// The one log sink of the process. Game diagnostics are written word for word; tests and
// the headless driver read the lines back. Thread-safe, because service callbacks may log
// from their own threads.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class Log {
public:
    static void Write(std::string_view line);
    // Every line written since the process started (or since Clear).
    static std::vector<std::string> Lines();
    // Lines written after position `from`; the position to pass next time is returned in `next`.
    static std::vector<std::string> LinesSince(std::size_t from, std::size_t* next);
    static std::size_t Count();
    static bool Contains(std::string_view fragment);
    static void Clear();
    // When on, every line is also printed to standard error (the desktop game does this).
    static void SetEcho(bool on);

private:
    static std::mutex& Mutex();
    static std::vector<std::string>& Store();
    static bool& Echo();
};

}  // namespace hv
