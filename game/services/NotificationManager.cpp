/*
 * Turns a fixed table of texts and delays into entries of the notification service. Start prepares
 * the service and queues LateCall, which clears the manager's entries and passes each reminder to
 * SendNotification. Times are local up to that point and become UTC there, the form the service
 * compares with its clock.
 */
#include "game/services/NotificationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/KeptService.h"

namespace hv::Velmor::Notification {

NotificationManager* NotificationManager::_instance = nullptr;

void NotificationManager::Start() {
    // A later scene's copy goes: the reminders of this app start are scheduled already.
    if (_instance && _instance != this) {
        RemoveSecondCopy(*this);
        return;
    }
    scene()->DontDestroyOnLoad(gameObject());
    _instance = this;
    if (!manager) manager = LocalNotificationService::Current();
    NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = "Default Game Channel";
    channel.description = "Generic notifications";
    // Queued before Initialize but run a second later, so the service is initialised by then;
    // without that CreateNotification would return nothing.
    Invoke([this] { LateCall(); }, 1.0);
    if (auto* m = manager.get()) m->Initialize({channel});
}

void NotificationManager::OnDestroy() {
    // A removed copy must not clear the pointer to the kept one.
    if (_instance == this) _instance = nullptr;
}

void NotificationManager::LateCall() {
    auto* m = manager.get();
    if (!m) return;
    m->CancelAllNotifications();
    std::int64_t now = Engine::Current()->clock().LocalMillis();
    struct Reminder {
        const char* body;
        double minutes;
    };
    static constexpr Reminder kReminders[] = {
        {"Time to Renovate Your Kingdom!", 0.1},
        {"Come Back, Your Energy is Full!", 1},
        {"Let's Play and Merge More Items!", 24 * 60},
        {"Merge, Upgrade and Explore!", 36 * 60},
    };
    // Minutes become milliseconds on top of one shared now: 0.1 gives 6,000 and 24 * 60 gives
    // 86,400,000.
    for (const Reminder& r : kReminders)
        SendNotification("Hey!", r.body, now + static_cast<std::int64_t>(r.minutes * 60'000), std::nullopt, false, "",
                         "", "");
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           std::int64_t deliveryTimeLocalMillis, std::optional<int> badgeNumber,
                                           bool reschedule, const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    Log::Write("Notification scheuduled");
    auto* m = manager.get();
    if (!m) return;
    // Empty until the service is initialised; the call then schedules nothing.
    auto n = m->CreateNotification();
    if (!n) return;
    const WallClock& clock = Engine::Current()->clock();
    n->title = title;
    n->body = body;
    n->channel = channelId.empty() ? ChannelId : channelId;
    n->offsetSeconds = clock.OffsetSeconds();
    // Local minus offset is UTC: at an offset of 7,200 seconds, 20,000,000 local becomes
    // 12,800,000.
    n->fireUtcMillis = deliveryTimeLocalMillis - std::int64_t{clock.OffsetSeconds()} * 1000;
    n->smallIcon = smallIcon;
    n->largeIcon = largeIcon;
    if (badgeNumber) n->badgeNumber = *badgeNumber;
    // The entry is stored as a copy, so the flag is set on the stored one, through a pointer that
    // holds only until the schedule next changes.
    if (auto* pending = m->ScheduleNotification(*n)) pending->Reschedule = reschedule;
}

}  // namespace hv::Velmor::Notification
