#include "game/services/LocalNotificationService.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/DesktopNotifier.h"
#include "game/services/KeptService.h"
#include "game/services/ServiceSettings.h"

namespace hv {

LocalNotificationService* LocalNotificationService::Instance = nullptr;

LocalNotificationService::LocalNotificationService() = default;
// A copy takes over only display. The schedule, the flags and the desktop notifier start at their
// defaults, and Awake fills them as for a new component.
LocalNotificationService::LocalNotificationService(const LocalNotificationService& o)
    : ComponentOf<LocalNotificationService>(o), display(o.display) {}
// Defined here because desktop_ is a unique_ptr to a type the header only forward-declares;
// deleting it needs the full type.
LocalNotificationService::~LocalNotificationService() = default;

LocalNotificationService* LocalNotificationService::Current() {
    if (Instance) return Instance;
    Engine* e = Engine::Current();
    if (!e || !e->hasScene()) return nullptr;
    GameObject* holder = e->scene().CreateObject("LocalNotifications");
    auto* created = holder->AddComponent<LocalNotificationService>();
    // If AddComponent has already run Awake, Instance is set; if Awake is still to come, this
    // makes the new component the instance, so a second call cannot build another holder.
    if (!Instance) Instance = created;
    e->scene().DontDestroyOnLoad(holder);
    return Instance;
}

void LocalNotificationService::Awake() {
    if (Instance && Instance != this) {
        RemoveSecondCopy(*this);
        return;
    }
    Instance = this;
    scene()->DontDestroyOnLoad(gameObject());
    Engine* e = Engine::Current();
    std::filesystem::path folder = e ? e->prefs().folder() : std::filesystem::path{};
    if (!folder.empty()) {
        std::string error;
        if (!NotificationSchedule::Read(folder, schedule_, &error))
            Log::Write(std::string("Notifications: ") + NotificationSchedule::kFileName + " is damaged (" + error +
                       "); starting with an empty schedule");
    }
    bool realClock = e && dynamic_cast<SystemClock*>(&e->clock()) != nullptr;
    if (!display && realClock && !folder.empty() && ServiceSettings::ForCurrentGame().notifications.desktop) {
        desktop_ = std::make_unique<DesktopNotifier>();
        if (desktop_->available()) {
            DesktopNotifier* d = desktop_.get();
            display = [d](const ScheduledNotification& n) { d->Show(n.title, n.body); };
        }
    }
}

void LocalNotificationService::OnDestroy() {
    // Only the kept instance saves; a removed copy would otherwise write its own empty schedule
    // over the file.
    if (Instance != this) return;
    Save();
    Instance = nullptr;
}

void LocalNotificationService::Initialize(const std::vector<NotificationChannel>& channels) {
    for (const auto& c : channels) RegisterNotificationChannel(c);
    initialized_ = true;
}

std::optional<ScheduledNotification> LocalNotificationService::CreateNotification() const {
    // Initialize must have run first; callers have to handle the empty result.
    if (!initialized_) return std::nullopt;
    ScheduledNotification n;
    n.source = "manager";
    return n;
}

// The caller's id and source are overwritten. Edits made through the returned pointer do not raise
// dirty_, so make them right after the call, before the next Save.
ScheduledNotification* LocalNotificationService::ScheduleNotification(const ScheduledNotification& n) {
    ScheduledNotification entry = n;
    entry.id = schedule_.nextId++;
    entry.source = "manager";
    schedule_.scheduled.push_back(std::move(entry));
    dirty_ = true;
    return &schedule_.scheduled.back();
}

void LocalNotificationService::CancelAllNotifications() {
    auto& s = schedule_.scheduled;
    // Entries from SendNotification carry "channel" and stay.
    s.erase(std::remove_if(s.begin(), s.end(), [](const ScheduledNotification& n) { return n.source == "manager"; }),
            s.end());
    dirty_ = true;
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto& cs = schedule_.channels;
    // An id that is already known is replaced in place, so registering the same channel at each
    // start does not pile up duplicates.
    auto it = std::find_if(cs.begin(), cs.end(), [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != cs.end()) {
        *it = channel;
    } else {
        cs.push_back(channel);
    }
    dirty_ = true;
}

int LocalNotificationService::SendNotification(ScheduledNotification n, const std::string& channelId) {
    n.id = schedule_.nextId++;
    n.source = "channel";
    n.channel = channelId;
    schedule_.scheduled.push_back(std::move(n));
    dirty_ = true;
    // Read from the stored entry, since n has been moved from.
    return schedule_.scheduled.back().id;
}

void LocalNotificationService::CancelEverything() {
    // nextId is left as it is, so later entries do not reuse the ids of cancelled ones.
    schedule_.scheduled.clear();
    dirty_ = true;
}

void LocalNotificationService::DeleteNotificationChannel(const std::string& id) {
    auto& cs = schedule_.channels;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [&](const NotificationChannel& c) { return c.id == id; }), cs.end());
    auto& s = schedule_.scheduled;
    // Entries from ScheduleNotification stay, even when their channel field names the deleted id.
    s.erase(std::remove_if(s.begin(), s.end(),
                           [&](const ScheduledNotification& n) { return n.source == "channel" && n.channel == id; }),
            s.end());
    dirty_ = true;
}

void LocalNotificationService::Update() {
    Engine* e = Engine::Current();
    if (!e) return;
    std::int64_t now = e->clock().UtcMillis();
    std::vector<ScheduledNotification> due;
    auto& s = schedule_.scheduled;
    for (auto it = s.begin(); it != s.end();) {
        if (it->fireUtcMillis > now) {
            ++it;
            continue;
        }
        // Copied before the time is moved on, so the sort and the display see the time at which it
        // fell due.
        due.push_back(*it);
        dirty_ = true;
        if (it->repeatSeconds > 0) {
            // A repeating reminder that was missed several times comes once, then keeps its rhythm.
            std::int64_t step = it->repeatSeconds * 1000;
            // Lands on the first beat strictly after now. Due at 10,000 with a step of 60,000 and
            // now 190,000: 180,000 / 60,000 + 1 = 4 steps, so the next time is 250,000. Due
            // exactly now, it moves one step.
            it->fireUtcMillis += ((now - it->fireUtcMillis) / step + 1) * step;
            ++it;
        } else {
            it = s.erase(it);
        }
    }
    // Several due at once (the game was busy or the clock jumped): shown in their time order.
    std::stable_sort(due.begin(), due.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.fireUtcMillis < b.fireUtcMillis;
    });
    // Called after the loop over the schedule has ended, so a display callback may schedule or
    // cancel without upsetting the iterator. With no display, due entries are still dropped or
    // moved on.
    if (display)
        for (const auto& n : due) display(n);
    if (desktop_) desktop_->Reap();
}

void LocalNotificationService::LateUpdate() {
    if (dirty_) Save();
}

void LocalNotificationService::OnApplicationPause(bool paused) {
    if (paused && dirty_) Save();
}

void LocalNotificationService::Save() {
    // Cleared before the write, so a failing write is logged once and not repeated every frame;
    // the next change tries again.
    dirty_ = false;
    Engine* e = Engine::Current();
    if (!e || e->prefs().folder().empty()) return;
    if (!schedule_.Write(e->prefs().folder()))
        Log::Write(std::string("Notifications: could not write ") + NotificationSchedule::kFileName);
}

}  // namespace hv
