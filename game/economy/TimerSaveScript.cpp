#include "game/economy/TimerSaveScript.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/board/PrefEncodings.h"

namespace hv {

namespace {
constexpr std::uint64_t kUtcKind = 0x4000000000000000ULL;
}

void TimerSaveScript::savedate(const std::string& savestring) {
    Engine* e = Engine::Current();
    e->prefs().SetString(savestring, prefs::EncodeLocalDate(e->clock().UtcMillis()));
}

std::int64_t TimerSaveScript::checkdate(const std::string& savestring) {
    Engine* e = Engine::Current();
    std::string text = e->prefs().GetString(savestring, "1");
    std::int64_t storedTicks = 0;
    std::int64_t raw = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), raw);
    if (ec != std::errc() || p != text.data() + text.size() || !prefs::DecodeDateTicks(text, &storedTicks)) {
        // A damaged value reads as missing.
        Log::Write("Saved date '" + text + "' under " + savestring + " does not parse; read as missing");
        raw = 1;
        storedTicks = 1;
    }
    auto kind = static_cast<std::uint64_t>(raw);
    std::int64_t nowUtcTicks = prefs::kUnixEpochTicks + e->clock().UtcMillis() * 10'000;
    std::int64_t nowTicks = nowUtcTicks;
    // Local and UTC moments hold the UTC instant; a moment of neither kind (the missing
    // value) is a wall-clock reading, compared with the local clock.
    if (raw >= 0 && (kind & kUtcKind) == 0) nowTicks = prefs::kUnixEpochTicks + e->clock().LocalMillis() * 10'000;
    return (nowTicks - storedTicks) / prefs::kTicksPerSecond;
}

}  // namespace hv
