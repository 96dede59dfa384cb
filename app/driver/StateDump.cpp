#include "app/driver/StateDump.h"

#include <algorithm>
#include <cmath>

#include "app/driver/Session.h"
#include "engine/core/Log.h"
#include "game/board/BoardQueries.h"
#include "game/economy/EconomyQueries.h"
#include "game/shell/ShellQueries.h"

namespace hv {

namespace {
using Json = nlohmann::ordered_json;

// Works before a start too: the session then answers with the time it will start at, and the frame
// counters are zero. `wallClock` has the zone offset applied, `utcMillis` does not.
Json TimeSection(Session& s) {
    Json j;
    char iso[32];
    FormatIsoDateTime(s.utcMillis(), s.offsetSeconds(), iso);
    if (s.started()) {
        j["frame"] = s.engine().time().frameCount;
        // Rounded to milliseconds to keep the output short: one frame of 1/60 s prints as 0.017.
        j["gameSeconds"] = std::round(s.engine().time().time * 1000.0) / 1000.0;
    } else {
        j["frame"] = 0;
        j["gameSeconds"] = 0;
    }
    j["wallClock"] = iso;
    j["utcMillis"] = s.utcMillis();
    return j;
}

Json PrefsSection(Session& s) {
    Json j = Json::object();
    // Without an engine the section is an empty object, whereas wallet, grids and the like are
    // left out entirely.
    if (!s.started()) return j;
    for (const auto& [key, value] : s.engine().prefs().values()) {
        // Named in the capture: clang before 16 cannot capture a structured binding.
        std::visit([&j, &name = key](const auto& v) { j[name] = v; }, value);
    }
    return j;
}

// Whether progress reaches the disk, and the notice the window shows when it does not.
Json SaveSection(Session& s) {
    Json j = Json::object();
    if (!s.started()) return j;
    const PrefStore& prefs = s.engine().prefs();
    // With no default, a SaveState added without a case here would leave `state` out of the dump.
    switch (prefs.saveState()) {
        case PrefStore::SaveState::Ok:
            j["state"] = "ok";
            break;
        case PrefStore::SaveState::Unreadable:
            j["state"] = "unreadable";
            break;
        case PrefStore::SaveState::Failing:
            j["state"] = "failing";
            break;
    }
    const std::string notice = prefs.saveNotice();
    // The key stays present either way: no notice is null, not an empty string.
    j["notice"] = notice.empty() ? Json() : Json(notice);
    j["salvaged"] = prefs.salvaged();
    return j;
}
}  // namespace

const std::vector<std::string>& StateDump::SectionNames() {
    static const std::vector<std::string> names = {"time",     "wallet", "grids",     "storage", "drag",
                                                   "queue",    "tasks",  "sideTasks", "panels",  "texts",
                                                   "tutorial", "prefs",  "save",      "log"};
    return names;
}

// The match is exact, including case: `sideTasks` is a section, `sidetasks` is not.
bool StateDump::IsSection(const std::string& name) {
    const auto& n = SectionNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

Json StateDump::Build(Session& session, const std::vector<std::string>& sections) {
    const std::vector<std::string>& wanted = sections.empty() ? SectionNames() : sections;
    Json out = Json::object();
    for (const auto& name : SectionNames()) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
        if (name == "time")
            out["time"] = TimeSection(session);
        else if (name == "prefs")
            out["prefs"] = PrefsSection(session);
        else if (name == "save")
            out["save"] = SaveSection(session);
        else if (name == "wallet" && session.started()) {
            if (auto wallet = DumpWallet(); !wallet.is_null()) out["wallet"] = std::move(wallet);
        } else if (name == "grids" && session.started()) {
            if (auto grids = DumpGrids(); !grids.is_null()) out["grids"] = std::move(grids);
        } else if (name == "storage" && session.started()) {
            if (auto storage = DumpStorage(); !storage.is_null()) out["storage"] = std::move(storage);
        } else if (name == "drag" && session.started()) {
            if (auto drag = DumpDrag(); !drag.is_null()) out["drag"] = std::move(drag);
        } else if (name == "queue" && session.started()) {
            if (auto queue = DumpQueue(); !queue.is_null()) out["queue"] = std::move(queue);
        } else if (name == "panels" && session.started()) {
            if (auto panels = DumpPanels(); !panels.is_null()) out["panels"] = std::move(panels);
        } else if (name == "log")
            out["log"] = Log::LinesSince(logPosition_, &logPosition_);
    }
    return out;
}

}  // namespace hv
