/*
 * Values move through three maps: a fetch fills fetched_, Activate copies that into active_, and
 * GetValue looks in active_ before defaults_. FetchAsync answers at once from the kept copy or
 * when no URL is set; otherwise it starts a worker that runs Transfer, ParseDocument and Finish.
 * Both routes end in Finish, so Activate treats them alike except that just a downloaded set is
 * written to the cache. mutex_ guards the maps and info_, which the game's thread and the worker
 * share, while running_ and abort_ are atomics read without it.
 */
#include "game/services/UrlRemoteConfig.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonLimits.h"
#include "game/services/CurlLibrary.h"

namespace hv {
namespace {

// With `notes` the line is collected for the caller instead of logged; Download passes its task's
// list, so the worker's messages travel with the task.
void Note(const std::string& text, std::vector<std::string>* notes = nullptr) {
    std::string line = "Remote values: " + text;
    if (notes) {
        notes->push_back(std::move(line));
    } else {
        Log::Write(line);
    }
}

// Whole numbers as plain integers ("30", not "3e+01"), others in their shortest exact form.
std::string NumberText(double v) {
    // The 1e15 bound keeps the cast well inside long long and in the range where a double holds
    // whole numbers exactly. 30.0 gives "30"; 2.5 fails the floor test and goes to to_chars.
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Shared by the two libcurl callbacks through their user pointer. It lives on Transfer's stack,
// which is enough because the callbacks run inside easy_perform.
struct TransferState {
    std::string body;
    std::int64_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* abort = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* d = static_cast<TransferState*>(user);
    size_t n = size * count;
    // The size is checked before appending, so the body never grows past the limit. With a limit
    // of 1000 and 900 bytes held, a chunk of 100 is taken and one of 200 is refused.
    if (static_cast<std::int64_t>(d->body.size() + n) > d->limit) {
        d->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    d->body.append(data, n);
    return n;
}

// A non-zero return makes libcurl give up the transfer; this is how the destructor's abort_
// reaches a download that is under way.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* d = static_cast<TransferState*>(user);
    return d->abort->load() ? 1 : 0;
}

}  // namespace

// Every use of the transfer library is in here.
std::string UrlRemoteConfig::Transfer(const RemoteValuesSettings& settings, const std::atomic<bool>& abort,
                                      std::string& body) {
    TransferState d;
    d.limit = settings.maxBytes;
    d.abort = &abort;
    const CurlLibrary* curl = CurlLibrary::Get();  // opened on the game's thread before this worker started
    if (!curl) return "the download could not be set up (no download library)";
    CURL* h = curl->easy_init();
    if (!h) return "the download could not be set up";
    char errorText[CURL_ERROR_SIZE] = {0};
    curl->easy_setopt(h, CURLOPT_URL, settings.url.c_str());
    curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may redirect to another server, never to a file on this machine.
    curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe on a worker thread.
    curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSeconds * 1000));
    curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSeconds * 1000));
    // This stops a transfer whose size is announced up front; WriteBody's count covers answers
    // that don't announce one.
    curl->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
    curl->easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl->easy_setopt(h, CURLOPT_USERAGENT, "Hearthvale");
    curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl->easy_setopt(h, CURLOPT_WRITEDATA, &d);
    // Progress is called only while NOPROGRESS is 0; without this line an abort would go unnoticed
    // until the transfer ended by itself.
    curl->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl->easy_setopt(h, CURLOPT_XFERINFODATA, &d);
    curl->easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    CURLcode rc = curl->easy_perform(h);
    long status = 0;
    curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char* scheme = nullptr;
    // The scheme string belongs to the handle, so it is compared before easy_cleanup frees it.
    curl->easy_getinfo(h, CURLINFO_SCHEME, &scheme);
    bool http = scheme && (std::string(scheme) == "HTTP" || std::string(scheme) == "HTTPS" ||
                           std::string(scheme) == "http" || std::string(scheme) == "https");
    curl->easy_cleanup(h);

    body = std::move(d.body);
    // Tested before the general error, because a refusal by WriteBody arrives as a plain write
    // error that would hide the real cause.
    if (d.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return "the document is larger than " + std::to_string(settings.maxBytes) + " bytes";
    if (rc != CURLE_OK)
        return std::string(curl->easy_strerror(rc)) + (errorText[0] ? std::string(" (") + errorText + ")" : "");
    // A file URL has no HTTP status and reports 0, so the 2xx test applies to http and https
    // alone.
    if (http && (status < 200 || status >= 300)) return "the server answered " + std::to_string(status);
    return {};
}

UrlRemoteConfig::UrlRemoteConfig(RemoteValuesSettings settings, std::filesystem::path cacheFolder)
    : settings_(std::move(settings)), cacheFolder_(std::move(cacheFolder)) {
    // No lock is needed here, since no worker exists yet. settings_ and cacheFolder_ must already
    // be set, as LoadCache reads both.
    LoadCache();
}

// abort_ is raised before the join, otherwise the join could last the full download timeout. The
// thread must be joined before the members go, because it uses them and destroying a joinable
// std::thread ends the program.
UrlRemoteConfig::~UrlRemoteConfig() {
    abort_.store(true);
    if (worker_.joinable()) worker_.join();
}

void UrlRemoteConfig::SetDefaults(const std::map<std::string, double>& defaults) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaults_ = defaults;
}

bool UrlRemoteConfig::ParseDocument(const std::string& text, std::map<std::string, double>& values, std::string* error,
                                    std::vector<std::string>* notes) {
    std::optional<nlohmann::json> parsed = ParseJsonLimited(text);
    // An empty object passes, as does one whose values are all rejected; both yield no values and
    // count as a successful fetch.
    if (!parsed || !parsed->is_object()) {
        if (error) *error = "the document is not a JSON object";
        return false;
    }
    return TakeValues(*parsed, values, notes);
}

// Bad entries are dropped one by one and the rest kept. Both ends of the range are allowed: 0 and
// 1000000 are stored, -1 and 1000001 are not, and the string "30" is no number.
bool UrlRemoteConfig::TakeValues(const nlohmann::json& doc, std::map<std::string, double>& values,
                                 std::vector<std::string>* notes) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (!v.is_number()) {
            Note("ignoring \"" + key + "\": not a number", notes);
            continue;
        }
        double d = v.get<double>();
        if (!std::isfinite(d)) {
            Note("ignoring \"" + key + "\": not a finite number", notes);
        } else if (d < 0) {
            Note("ignoring \"" + key + "\": negative", notes);
        } else if (d > kLargestValue) {
            Note("ignoring \"" + key + "\": larger than " + NumberText(kLargestValue), notes);
        } else {
            values[key] = d;
        }
    }
    return true;
}

std::shared_ptr<FetchTask> UrlRemoteConfig::FetchAsync(double cacheSeconds, std::int64_t nowUtcMillis) {
    auto task = std::make_shared<FetchTask>();
    if (running_.load()) {
        // One download at a time; the caller hears that the earlier one is still out.
        std::lock_guard<std::mutex> lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
        task->Finish(FetchTask::State::Completed);
        return task;
    }
    // The finished thread is still joinable, and assigning a new std::thread over it would end the
    // program.
    if (worker_.joinable()) worker_.join();  // the previous download has ended

    {
        std::unique_lock<std::mutex> lock(mutex_);
        // cachedAt_ is -1 when there is no copy, and a copy dated after now, as when the clock was
        // set back, is not used. With cacheSeconds 3600, an age of 3599999 ms is reused and
        // 3600000 ms leads to a download.
        if (cachedAt_ >= 0 && nowUtcMillis >= cachedAt_ && nowUtcMillis - cachedAt_ < cacheSeconds * 1000.0) {
            auto values = cached_;
            auto at = cachedAt_;
            // Finish takes the same non-recursive mutex, so holding it here would deadlock.
            lock.unlock();
            Finish(task, true, std::move(values), at, false);
            return task;
        }
    }
    if (settings_.url.empty()) {
        Note("no URL is set; the built-in values stay in force");
        // Success with an empty set: once activated, it empties active_ and every lookup falls
        // through to defaults_.
        Finish(task, true, {}, nowUtcMillis, false);
        return task;
    }
    // libcurl is opened, and its global set-up run, here on the game's thread before any
    // worker exists, because that set-up is not safe to race with other threads.
    CurlLibrary::Get();
    // Set before the thread starts; set afterwards, it could overwrite the false of a worker that
    // had already finished and block later fetches.
    running_.store(true);
    task->answerAfterSeconds = settings_.answerSeconds;
    worker_ = std::thread([this, task, nowUtcMillis] { Download(task, nowUtcMillis); });
    return task;
}

void UrlRemoteConfig::Download(std::shared_ptr<FetchTask> task, std::int64_t requestedAt) {
    std::string body;
    std::string problem = Transfer(settings_, abort_, body);
    // An aborted download ends as Canceled and leaves info_ and the fetched values untouched.
    if (abort_.load()) {
        task->Finish(FetchTask::State::Canceled);
        running_.store(false);
        return;
    }
    std::map<std::string, double> values;
    if (problem.empty()) ParseDocument(body, values, &problem, &task->notes);
    if (!problem.empty()) {
        Note("the download failed: " + problem, &task->notes);
        Finish(task, false, {}, requestedAt, false);
        return;
    }
    Finish(task, true, std::move(values), requestedAt, true);
}

void UrlRemoteConfig::Finish(const std::shared_ptr<FetchTask>& task, bool ok, std::map<std::string, double> values,
                             std::int64_t fetchedAt, bool downloaded) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ok) {
            fetched_ = std::move(values);
            fetchedWaiting_ = true;
            fetchedDownloaded_ = downloaded;
            fetchedAt_ = fetchedAt;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::Invalid;
            info_.fetchTimeUtcMillis = fetchedAt;
        } else {
            // fetched_ and fetchedWaiting_ stay as they were, so an earlier good fetch that was
            // not yet activated can still be.
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
    }
    task->Finish(ok ? FetchTask::State::Completed : FetchTask::State::Faulted);
    running_.store(false);
}

// True once per successful fetch; a further call returns false until another fetch succeeds.
bool UrlRemoteConfig::Activate() {
    std::map<std::string, double> keep;
    std::int64_t keptAt = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fetchedWaiting_) return false;
        active_ = fetched_;
        fetchedWaiting_ = false;
        // Values that came from the kept copy are not saved again, so its original fetch time
        // stands and its age keeps counting.
        if (!fetchedDownloaded_) return true;
        // The copy is kept when the game takes the values, on its own thread, not when the
        // worker happens to finish: whether the next start finds it then depends only on
        // what the game did, never on the worker's speed.
        cached_ = fetched_;
        cachedAt_ = fetchedAt_;
        keep = cached_;
        keptAt = cachedAt_;
    }
    // Written from local copies after the lock is released, so the disk doesn't hold up other
    // users of mutex_.
    SaveCache(keep, keptAt);
    return true;
}

ConfigValue UrlRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    ConfigValue v;
    if (auto it = active_.find(key); it != active_.end()) {
        v.DoubleValue = it->second;
        v.fromDefault = false;
    } else if (auto d = defaults_.find(key); d != defaults_.end()) {
        v.DoubleValue = d->second;
    } else {
        // A key found in neither map gives a default-constructed ConfigValue, with no text filled
        // in.
        return v;
    }
    v.StringValue = NumberText(v.DoubleValue);
    return v;
}

ConfigInfo UrlRemoteConfig::Info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}

void UrlRemoteConfig::LoadCache() {
    if (cacheFolder_.empty()) return;
    std::filesystem::path path = cacheFolder_ / kCacheFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    // The 256 bytes leave room for the wrapper and the time stored around the values. A failed
    // file_size sets ec and also ends the load.
    if (std::filesystem::file_size(path, ec) > static_cast<std::uintmax_t>(settings_.maxBytes) + 256 || ec) return;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<nlohmann::json> doc = ParseJsonLimited(text);
    if (!doc || !doc->is_object() || !doc->contains("fetchTimeUtcMillis") ||
        !(*doc)["fetchTimeUtcMillis"].is_number_integer() || !doc->contains("values") ||
        !(*doc)["values"].is_object()) {
        return;  // a damaged cache only costs a download
    }
    std::map<std::string, double> values;
    // The file gets the same checks as a download, so an edited copy can't bring in values out of
    // range.
    TakeValues((*doc)["values"], values, nullptr);
    cached_ = std::move(values);
    cachedAt_ = (*doc)["fetchTimeUtcMillis"].get<std::int64_t>();
}

void UrlRemoteConfig::SaveCache(const std::map<std::string, double>& values, std::int64_t fetchedAt) const {
    if (cacheFolder_.empty()) return;
    nlohmann::json doc = {{"fetchTimeUtcMillis", fetchedAt}, {"values", values}};
    std::filesystem::path tmp = cacheFolder_ / (std::string(kCacheFileName) + ".tmp");
    {
        // Written beside the real file and renamed over it, so an interrupted write leaves the
        // previous copy in place. The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump();
        if (!out) return;
    }
    std::error_code ec;
    // With ec the rename doesn't throw; if it fails, the new copy is simply not kept.
    std::filesystem::rename(tmp, cacheFolder_ / kCacheFileName, ec);
}

}  // namespace hv
