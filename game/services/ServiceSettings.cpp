#include "game/services/ServiceSettings.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonLimits.h"

namespace hv {
namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxSettingsBytes = 256 * 1024;

void Complain(const std::string& path, const std::string& why) {
    Log::Write(std::string("Service settings: ") + path + " " + why + "; using the default");
}

// Both bounds are allowed values. `out` is written only after every test has passed, so it still
// holds the default after a complaint.
void ReadNumber(const json& obj, const char* key, const std::string& path, double lo, double hi, double& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
        Complain(path + "." + key, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return;
    }
    out = it->get<double>();
}

template <class Int>
void ReadInt(const json& obj, const char* key, const std::string& path, Int lo, Int hi, Int& out) {
    // Goes through double to share ReadNumber's checks. An absent or refused value leaves `v`
    // equal to `before`, and `out` is not touched: keepFiles 500 is reported and stays 3. A
    // fraction is cut off, so 2.9 becomes 2.
    double v = static_cast<double>(out);
    double before = v;
    ReadNumber(obj, key, path, static_cast<double>(lo), static_cast<double>(hi), v);
    if (v != before) out = static_cast<Int>(v);
}

void ReadString(const json& obj, const char* key, const std::string& path, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_string()) return Complain(path + "." + key, "must be a text");
    out = it->get<std::string>();
}

void ReadBool(const json& obj, const char* key, const std::string& path, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) return Complain(path + "." + key, "must be true or false");
    out = it->get<bool>();
}

void ReadStrings(const json& obj, const char* key, const std::string& path, std::vector<std::string>& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    std::vector<std::string> list;
    if (it->is_array()) {
        for (const auto& e : *it) {
            if (!e.is_string()) {
                // Emptying the list makes its size differ from the array's, which holds at least
                // this one element, so the test below fails and the whole list is refused. An
                // empty array matches at 0 and is accepted.
                list.clear();
                break;
            }
            list.push_back(e.get<std::string>());
        }
        if (list.size() == it->size()) {
            out = std::move(list);
            return;
        }
    }
    Complain(path + "." + key, "must be a list of texts");
}

// A section that is present but not an object is reported; an absent one is simply unset.
const json* Section(const json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return nullptr;
    if (!it->is_object()) {
        Complain(key, "must be an object");
        return nullptr;
    }
    return &*it;
}

}  // namespace

ServiceSettings ServiceSettings::Parse(const std::string& text) {
    ServiceSettings s;
    std::optional<json> parsed = ParseJsonLimited(text);
    if (!parsed || !parsed->is_object()) {
        Log::Write(std::string("Service settings: ") + kFileName + " is not a JSON object; using the defaults");
        return s;
    }
    const json& doc = *parsed;
    if (const json* a = Section(doc, "ads")) {
        ReadNumber(*a, "initSeconds", "ads", 0, 600, s.ads.initSeconds);
        ReadNumber(*a, "loadSeconds", "ads", 0, 600, s.ads.loadSeconds);
        ReadStrings(*a, "failingUnits", "ads", s.ads.failingUnits);
        ReadNumber(*a, "interstitialSeconds", "ads", 0, 600, s.ads.interstitialSeconds);
        ReadNumber(*a, "videoSeconds", "ads", 0, 600, s.ads.videoSeconds);
    }
    if (const json* r = Section(doc, "remoteValues")) {
        ReadString(*r, "url", "remoteValues", s.remoteValues.url);
        ReadNumber(*r, "timeoutSeconds", "remoteValues", 0.1, 300, s.remoteValues.timeoutSeconds);
        ReadNumber(*r, "connectTimeoutSeconds", "remoteValues", 0.1, 300, s.remoteValues.connectTimeoutSeconds);
        ReadInt<std::int64_t>(*r, "maxBytes", "remoteValues", 16, 16 * 1024 * 1024, s.remoteValues.maxBytes);
        ReadNumber(*r, "answerSeconds", "remoteValues", 0, 300, s.remoteValues.answerSeconds);
    }
    if (const json* an = Section(doc, "analytics")) {
        ReadInt<std::int64_t>(*an, "maxFileBytes", "analytics", 1024, std::int64_t{1} << 30, s.analytics.maxFileBytes);
        ReadInt<int>(*an, "keepFiles", "analytics", 0, 100, s.analytics.keepFiles);
    }
    if (const json* n = Section(doc, "notifications"))
        ReadBool(*n, "desktop", "notifications", s.notifications.desktop);
    return s;
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& folder) {
    if (folder.empty()) return {};
    std::filesystem::path path = folder / kFileName;
    std::error_code ec;
    // A missing file is the normal case and is not logged.
    if (!std::filesystem::exists(path, ec)) return {};
    // The size is checked before reading, so an oversized file is never loaded into memory.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSettingsBytes) {
        Log::Write(std::string("Service settings: ") + kFileName +
                   " cannot be read or is too large; using the defaults");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and do not set its flags, so what shows here
    // is above all a file that could not be opened.
    if (!in && !in.eof()) {
        Log::Write(std::string("Service settings: ") + kFileName + " cannot be read; using the defaults");
        return {};
    }
    return Parse(text);
}

ServiceSettings ServiceSettings::ForCurrentGame() {
    Engine* e = Engine::Current();
    if (!e) return {};
    struct Kept {
        std::uint64_t engine = 0;  // no engine has serial 0
        std::filesystem::path folder;
        ServiceSettings settings;
    };
    static std::mutex mutex;
    // Never destroyed, so nothing is left to do for it at exit.
    static Kept* const kept = new Kept;
    std::lock_guard<std::mutex> lock(mutex);
    const std::filesystem::path& folder = e->prefs().folder();
    if (kept->engine != e->serial() || kept->folder.native() != folder.native())
        *kept = {e->serial(), folder, Load(folder)};
    return kept->settings;
}

}  // namespace hv
