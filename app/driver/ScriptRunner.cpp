#include "app/driver/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/driver/ConfinedFile.h"
#include "app/render/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"

namespace hv {

namespace {

std::vector<std::string> Tokens(const std::string& line) {
    std::string body = line.substr(0, line.find('#'));
    std::istringstream in(body);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

bool ParseDouble(const std::string& s, double* v, double lo, double hi) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, *v);
    return ec == std::errc() && p == e && std::isfinite(*v) && *v >= lo && *v <= hi;
}

bool ParseInt(const std::string& s, long long* v, long long lo, long long hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && p == s.data() + s.size() && *v >= lo && *v <= hi;
}

bool ParseOffset(const std::string& s, int* seconds) {
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return false;
    long long h, m;
    if (!ParseInt(s.substr(1, 2), &h, 0, 14) || !ParseInt(s.substr(4, 2), &m, 0, 59)) return false;
    *seconds = static_cast<int>((h * 3600 + m * 60) * (s[0] == '-' ? -1 : 1));
    return true;
}

constexpr double kMaxWorld = 1e6;
constexpr double kMaxWait = 7 * 86400.0;      // a week of game time in one command
constexpr double kMaxShift = 100 * 366 * 86400.0;

}  // namespace

ScriptRunner::ScriptRunner(Session& session, std::ostream& out, std::filesystem::path outDir)
    : session_(session), out_(out), outDir_(std::move(outDir)) {}

bool ScriptRunner::Fail(int line, std::string message) {
    error_ = {line, std::move(message)};
    return false;
}

bool ScriptRunner::StartGame(int line, const std::function<bool(std::vector<std::string>*)>& start) {
    std::vector<std::string> errors;
    if (start(&errors)) return true;
    std::string message = "the game content does not load:";
    for (const auto& e : errors) message += "\n  " + e;
    return Fail(line, message);
}

bool ScriptRunner::NeedStarted(int line, const std::string& cmd) {
    if (!session_.started()) return Fail(line, "'" + cmd + "' needs a started game (use 'start' first)");
    if (session_.quitted()) return Fail(line, "'" + cmd + "' after 'quit' (use 'reopen')");
    return true;
}

std::filesystem::path ScriptRunner::ConfinedPath(const std::filesystem::path& base, const std::string& given) {
    std::filesystem::path p(given);
    if (given.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
    for (const auto& part : p)
        if (part == ".." || part == ".") return {};
    return base / p;
}

bool ScriptRunner::TapAt(float x, float y) {
    Engine& e = session_.engine();
    e.input().Queue({PointerPhase::Down, {x, y}});
    e.Step(Session::kFrame);
    e.input().Queue({PointerPhase::Up, {x, y}});
    e.Step(Session::kFrame);
    return true;
}

bool ScriptRunner::RunLine(const std::string& line, int n) {
    auto t = Tokens(line);
    if (t.empty()) return true;
    const std::string& cmd = t[0];
    auto args = t.size() - 1;
    auto wantArgs = [&](std::size_t lo, std::size_t hi) {
        if (args < lo || args > hi) {
            Fail(n, "'" + cmd + "' takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                        " argument(s), got " + std::to_string(args));
            return false;
        }
        return true;
    };
    auto number = [&](std::size_t i, double lo, double hi, double* v) {
        if (!ParseDouble(t[i], v, lo, hi)) {
            Fail(n, "'" + cmd + "': '" + t[i] + "' is not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return false;
        }
        return true;
    };

    if (cmd == "seed") {
        long long v;
        if (!wantArgs(1, 1)) return false;
        if (session_.started()) return Fail(n, "'seed' must come before 'start'");
        if (!ParseInt(t[1], &v, 0, (1LL << 62))) return Fail(n, "'seed': '" + t[1] + "' is not a whole number >= 0");
        session_.SetSeed(static_cast<std::uint64_t>(v));
        return true;
    }
    if (cmd == "clock") {
        if (!wantArgs(1, 1)) return false;
        if (session_.started()) return Fail(n, "'clock' must come before 'start' (use 'clock-shift' later)");
        std::int64_t utc;
        int off;
        if (!ParseIsoDateTime(t[1].c_str(), &utc, &off))
            return Fail(n, "'clock': '" + t[1] + "' is not a date like 2027-03-01T09:00:00+01:00");
        session_.SetClock(utc, off);
        return true;
    }
    if (cmd == "start") {
        if (!wantArgs(0, 0)) return false;
        if (session_.started()) return Fail(n, "'start' given twice (use 'reopen')");
        return StartGame(n, [&](std::vector<std::string>* errors) { return session_.Start(errors); });
    }
    if (cmd == "wait") {
        double s;
        if (!wantArgs(1, 1) || !number(1, 0, kMaxWait, &s) || !NeedStarted(n, cmd)) return false;
        session_.Wait(s);
        return true;
    }
    if (cmd == "frames") {
        long long f;
        if (!wantArgs(1, 1)) return false;
        if (!ParseInt(t[1], &f, 0, static_cast<long long>(kMaxWait * 60)))
            return Fail(n, "'frames': '" + t[1] + "' is not a whole number of frames");
        if (!NeedStarted(n, cmd)) return false;
        session_.Frames(static_cast<int>(f));
        return true;
    }
    if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "tap") {
        double x, y;
        if (!wantArgs(2, 2) || !number(1, -kMaxWorld, kMaxWorld, &x) || !number(2, -kMaxWorld, kMaxWorld, &y) ||
            !NeedStarted(n, cmd))
            return false;
        if (session_.inBackground()) return Fail(n, "'" + cmd + "' while the app is in the background");
        Vector2 p{static_cast<float>(x), static_cast<float>(y)};
        Engine& e = session_.engine();
        if (cmd == "tap") return TapAt(p.x, p.y);
        PointerPhase phase = cmd == "press" ? PointerPhase::Down : cmd == "move" ? PointerPhase::Move : PointerPhase::Up;
        e.input().Queue({phase, p});
        e.Step(Session::kFrame);
        return true;
    }
    if (cmd == "tap-object") {
        if (!wantArgs(1, 1) || !NeedStarted(n, cmd)) return false;
        if (session_.inBackground()) return Fail(n, "'tap-object' while the app is in the background");
        Scene& scene = session_.engine().scene();
        GameObject* obj = scene.Find(t[1]);
        if (!obj) return Fail(n, "'tap-object': no object named '" + t[1] + "'");
        if (!obj->activeInHierarchy()) return Fail(n, "'tap-object': '" + t[1] + "' is not shown");
        Vector3 c = obj->transform().position();
        GameObject* hit = Input::HitTest(scene, c.xy());
        bool reaches = false;
        for (GameObject* g = hit; g; g = g->parent())
            if (g == obj) reaches = true;
        for (GameObject* g = obj; g && !reaches; g = g->parent())
            if (g == hit) reaches = true;
        if (!hit) return Fail(n, "'tap-object': '" + t[1] + "' has nothing that catches a tap at its centre");
        if (!reaches) return Fail(n, "'tap-object': '" + t[1] + "' is covered by '" + hit->Path() + "'");
        return TapAt(c.x, c.y);
    }
    if (cmd == "tap-cell" || cmd == "drag-cell") {
        const bool drag = cmd == "drag-cell";
        if (!wantArgs(drag ? 6 : 3, drag ? 6 : 3) || !NeedStarted(n, cmd)) return false;
        if (session_.inBackground()) return Fail(n, "'" + cmd + "' while the app is in the background");
        auto cellAt = [&](std::size_t first, Vector2* at) {
            long long g = -1, s = 0, c = 0;
            bool storage = t[first] == "storage";
            if ((!storage && !ParseInt(t[first], &g, 0, 1000)) || !ParseInt(t[first + 1], &s, 0, 100000) ||
                !ParseInt(t[first + 2], &c, 0, 100000))
                return Fail(n, "'" + cmd + "': a cell is GRID SET CELL (GRID may be 'storage'), got '" + t[first] + " " +
                                   t[first + 1] + " " + t[first + 2] + "'");
            ItemSlotInfo* cell = CellAt(storage ? -1 : static_cast<int>(g), static_cast<int>(s), static_cast<int>(c));
            if (!cell)
                return Fail(n, "'" + cmd + "': there is no cell " + t[first] + " " + t[first + 1] + " " + t[first + 2]);
            *at = CellWorldPosition(*cell);
            return true;
        };
        Vector2 from, to;
        if (!cellAt(1, &from) || (drag && !cellAt(4, &to))) return false;
        if (!drag) return TapAt(from.x, from.y);
        Engine& e = session_.engine();
        e.input().Queue({PointerPhase::Down, from});
        e.Step(Session::kFrame);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            float f = static_cast<float>(i) / kSteps;
            e.input().Queue({PointerPhase::Move, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
            e.Step(Session::kFrame);
        }
        // Rest over the target for a few frames, as a finger does before it lifts, so the
        // trigger boxes see where the item is.
        for (int i = 0; i < 3; ++i) e.Step(Session::kFrame);
        e.input().Queue({PointerPhase::Up, to});
        e.Step(Session::kFrame);
        return true;
    }
    if (cmd == "background" || cmd == "foreground") {
        if (!wantArgs(0, 0) || !NeedStarted(n, cmd)) return false;
        if (cmd == "background") session_.Background();
        else session_.Foreground();
        return true;
    }
    if (cmd == "quit") {
        if (!wantArgs(0, 0) || !NeedStarted(n, cmd)) return false;
        session_.Quit();
        return true;
    }
    if (cmd == "reopen") {
        double s = 0;
        if (!wantArgs(0, 1) || (args == 1 && !number(1, 0, kMaxShift, &s))) return false;
        if (!session_.started()) return Fail(n, "'reopen' needs a started game (use 'start' first)");
        return StartGame(n, [&](std::vector<std::string>* errors) { return session_.Reopen(s, errors); });
    }
    if (cmd == "clock-shift") {
        double s;
        if (!wantArgs(1, 1) || !number(1, -kMaxShift, kMaxShift, &s)) return false;
        session_.ShiftClock(s);
        return true;
    }
    if (cmd == "timezone") {
        int off;
        if (!wantArgs(1, 1)) return false;
        if (!ParseOffset(t[1], &off)) return Fail(n, "'timezone': '" + t[1] + "' is not an offset like +01:00");
        session_.SetTimeZone(off);
        return true;
    }
    if (cmd == "screenshot") {
        if (!wantArgs(1, 1) || !NeedStarted(n, cmd)) return false;
        const std::filesystem::path base = outDir_.empty() ? session_.options().saveDir : outDir_;
        auto file = ConfinedPath(base, t[1]);
        if (file.empty() || file.extension() != ".png")
            return Fail(n, "'screenshot': '" + t[1] + "' must be a relative .png path without '..'");
        std::string png, why;
        if (!ScreenshotPng(session_.engine(), session_.assetsDir(), &png, &why) ||
            !WriteConfinedFile(base, std::filesystem::path(t[1]), png, &why))
            return Fail(n, "'screenshot': " + why);
        return true;
    }
    if (cmd == "dump") {
        std::vector<std::string> sections(t.begin() + 1, t.end());
        for (const auto& s : sections)
            if (!StateDump::IsSection(s)) return Fail(n, "'dump': unknown section '" + s + "'");
        out_ << dump_.Build(session_, sections).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_.flush();
        return true;
    }
    return Fail(n, "unknown command '" + cmd + "'");
}

int ScriptRunner::Run(const std::string& script) {
    std::istringstream in(script);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!RunLine(line, n)) return 2;
    }
    return 0;
}

}  // namespace hv
