#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace hv {

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {}

bool SharedLibrary::Open() {
    std::call_once(once_, [this] {
        // RTLD_LOCAL: the library's names stay out of the process's global scope, so it
        // cannot capture calls meant for another copy of the same function.
        handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = soname_ + " does not load" + (why ? std::string(": ") + why : std::string());
            Log::Write("Platform: " + error_);
        }
    });
    return handle_ != nullptr;
}

void* SharedLibrary::Find(const char* name) {
    if (!Open()) return nullptr;
    void* address = dlsym(handle_, name);
    if (!address) Log::Write("Platform: " + soname_ + " has no " + name);
    return address;
}

}  // namespace hv
