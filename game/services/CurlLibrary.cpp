/*
 * Opens libcurl at run time, fills a table of typed function pointers and runs the library's
 * global set-up, once per process. Get reaches Load through a function-local static, so the first
 * call does the work and later calls return the same pointer, or the same null: a failed load is
 * not tried again.
 */
#include "game/services/CurlLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace hv {

namespace {

template <class F>
bool Resolve(SharedLibrary& library, const char* name, F& out) {
    out = reinterpret_cast<F>(library.Find(name));
    return out != nullptr;
}

const CurlLibrary* Load(CurlLibrary& c) {
    // The soname of libcurl's ABI 4, the one the header describes.
    static SharedLibrary library("libcurl.so.4");
    decltype(&curl_global_init) global_init = nullptr;
    // The chain stops at the first missing symbol; null is then returned, so a partly filled table
    // never reaches a caller.
    if (!Resolve(library, "curl_global_init", global_init) || !Resolve(library, "curl_easy_init", c.easy_init) ||
        !Resolve(library, "curl_easy_setopt", c.easy_setopt) ||
        !Resolve(library, "curl_easy_perform", c.easy_perform) ||
        !Resolve(library, "curl_easy_getinfo", c.easy_getinfo) ||
        !Resolve(library, "curl_easy_cleanup", c.easy_cleanup) ||
        !Resolve(library, "curl_easy_strerror", c.easy_strerror)) {
        return nullptr;
    }
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Write("Platform: " + library.soname() + " did not set up");
        return nullptr;
    }
    return &c;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static CurlLibrary library;
    static const CurlLibrary* ready = Load(library);
    return ready;
}

}  // namespace hv
