/*
 * Turns a delay and a unit into an absolute UTC fire time and hands the notification to the
 * current LocalNotificationService. The notification's ID doubles as its channel id, which is what
 * lets Cancel_Notification remove it later by deleting that channel. Without a current service the
 * calls do nothing, and sending also needs the engine for its clock.
 */
#include "game/services/_AndroidNotification.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/services/LocalNotificationService.h"

namespace hv {

void _AndroidNotification::Notification_Sender(const std::string& ID, const std::string& NotificationTitle,
                                               const std::string& NotificationText, float Time, TimeIdentifier TimeIn,
                                               bool Rep) {
    LocalNotificationService* service = LocalNotificationService::Current();
    Engine* engine = Engine::Current();
    if (!service || !engine) return;
    NotificationChannel channel;
    channel.id = ID;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.enableVibration = true;
    // The channel is registered before the notification that names it is sent.
    service->RegisterNotificationChannel(channel);

    // A negative or absurd delay would put the reminder in the past or overflow the time.
    double seconds = std::isfinite(Time) && Time > 0 ? std::min<double>(Time * SecondsIn(TimeIn), 3.0e9) : 0;
    const WallClock& clock = engine->clock();
    ScheduledNotification n;
    n.title = NotificationTitle;
    n.body = NotificationText;
    n.smallIcon = "icon_0";
    n.largeIcon = "my_custom_large_icon_id";
    n.offsetSeconds = clock.OffsetSeconds();
    // With a unit of 3600 seconds, a Time of 24 gives 86400 seconds, so 86400000 ms are added. The
    // cap of 3.0e9 seconds becomes 3.0e12 ms, which fits easily in 64 bits.
    n.fireUtcMillis = clock.UtcMillis() + static_cast<std::int64_t>(seconds * 1000);
    if (Rep) n.repeatSeconds = static_cast<std::int64_t>(seconds);
    service->SendNotification(n, ID);
}

void _AndroidNotification::ClearAllNotifications() {
    if (auto* service = LocalNotificationService::Current()) service->CancelEverything();
}

void _AndroidNotification::Cancel_Notification(const std::string& ID) {
    if (auto* service = LocalNotificationService::Current()) service->DeleteNotificationChannel(ID);
}

}  // namespace hv
