#pragma once
// libcurl, opened when the first download is about to start rather than when the game
// starts: most starts have no remote-values address, and the loader's work for libcurl
// and its TLS, compression and name-service dependencies is a large share of a short
// command's start. The calls are typed as libcurl declares them.
//
// Lifecycle: one per process, made by the first Get() and kept to the end; Get() runs
// libcurl's global set-up, which must not race with other threads, so call it on the
// game's thread before starting a worker that downloads.
#include <curl/curl.h>

namespace hv {

class CurlLibrary {
public:
    // The library, set up; null when it is not installed or its set-up failed (the
    // reason is in the log).
    static const CurlLibrary* Get();

    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;

private:
    CurlLibrary() = default;
};

}  // namespace hv
