// settings.json from the save folder, as a player (or anything else) may leave it. Every
// value that comes out must lie in its allowed range, whatever the text, and reading must
// never stop the game: a bad member or document only gives the defaults.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "game/services/ServiceSettings.h"

namespace {

void RequireWithin(double v, double lo, double hi) {
    if (!std::isfinite(v) || v < lo || v > hi) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    hv::ServiceSettings s = hv::ServiceSettings::Parse(text);
    RequireWithin(s.ads.loadSeconds, 0, 600);
    RequireWithin(s.ads.interstitialSeconds, 0, 600);
    RequireWithin(s.ads.videoSeconds, 0, 600);
    RequireWithin(s.remoteValues.timeoutSeconds, 0.1, 300);
    RequireWithin(s.remoteValues.connectTimeoutSeconds, 0.1, 300);
    RequireWithin(static_cast<double>(s.remoteValues.maxBytes), 16, 16 * 1024 * 1024);
    RequireWithin(static_cast<double>(s.analytics.maxFileBytes), 1024, static_cast<double>(std::int64_t{1} << 30));
    RequireWithin(s.analytics.keepFiles, 0, 100);
    hv::Log::Clear();
    return 0;
}
