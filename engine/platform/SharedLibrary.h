#pragma once
// A shared library opened the first time something asks for it, not when the process
// starts. Heavy libraries that only some commands use (sound, pictures, fonts, downloads)
// are reached through one of these, so a command that never plays a sound or fetches a
// document does not pay the dynamic loader for them and their dependencies.
//
// Lifecycle: made once per library (a function-local static); opened at most once, from
// any thread; never closed, because a library's own threads and exit handlers may still
// run while the process ends.
#include <mutex>
#include <string>

namespace hv {

class SharedLibrary {
public:
    explicit SharedLibrary(std::string soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library on the first call. False when it is not installed or does not
    // load; the reason is in error() and was written to the log once.
    bool Open();
    // The address of an exported function, or null when the library or the name is
    // missing. Cast it to the function's own declared type.
    void* Find(const char* name);
    const std::string& soname() const { return soname_; }
    const std::string& error() const { return error_; }

private:
    std::string soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string error_;
};

// The function `fn` of `library`, typed as `fn` is declared, resolved once; null when
// missing. For the forwarding functions that stand in for a library's own.
#define HV_LIBRARY_FUNCTION(library, fn)                                                   \
    ([]() {                                                                                \
        static const auto resolved = reinterpret_cast<decltype(&fn)>((library).Find(#fn)); \
        return resolved;                                                                   \
    }())

}  // namespace hv
