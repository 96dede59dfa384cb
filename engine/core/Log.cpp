/*
 * Every line goes into one process-wide vector, and each public call takes the same mutex before
 * it touches the vector or the echo flag. All three are function-local statics, built on first
 * use, so logging works even from another file's static initialiser. Readers get copies and hold
 * no lock while they walk them.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace hv {

std::mutex& Log::Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Log::Store() {
    static std::vector<std::string> s;
    return s;
}
bool& Log::Echo() {
    static bool e = false;
    return e;
}

void Log::Write(std::string_view line) {
    std::lock_guard lock(Mutex());
    Store().emplace_back(line);
    if (Echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(Mutex());
    return Store();
}

std::vector<std::string> Log::LinesSince(std::size_t from, std::size_t* next) {
    std::lock_guard lock(Mutex());
    auto& s = Store();
    std::vector<std::string> out;
    // With 5 lines stored, from = 3 copies the last two; a position at or past the end copies
    // nothing.
    if (from < s.size()) out.assign(s.begin() + static_cast<std::ptrdiff_t>(from), s.end());
    if (next) *next = s.size();
    return out;
}

std::size_t Log::Count() {
    std::lock_guard lock(Mutex());
    return Store().size();
}

bool Log::Contains(std::string_view fragment) {
    std::lock_guard lock(Mutex());
    for (const auto& l : Store())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(Mutex());
    Store().clear();
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(Mutex());
    Echo() = on;
}

}  // namespace hv
