#pragma once
// Schedules the four come-back reminders through the notification-manager component. On
// start it sets up the game's one channel and, a second later, cancels what it scheduled
// before and schedules the reminders afresh from the current local time, so each start
// pushes them forward and never leaves two sets.
//
// Lifecycle: kept across scene loads; _instance is set when it starts and cleared when it is
// destroyed. A copy that a later scene brings removes itself when it starts.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/services/LocalNotificationService.h"

namespace hv {
namespace Velmor::Notification {

class NotificationManager : public ComponentOf<NotificationManager> {
public:
    static NotificationManager* _instance;
    static constexpr const char* ChannelId = "game_channel0";

    // Designer-set; the scene's notification service when unset.
    Ref<LocalNotificationService> manager;

    // `deliveryTimeLocalMillis` is local wall time (the clock's LocalMillis form).
    void SendNotification(const std::string& title, const std::string& body, std::int64_t deliveryTimeLocalMillis,
                          std::optional<int> badgeNumber = std::nullopt, bool reschedule = false,
                          const std::string& channelId = "", const std::string& smallIcon = "",
                          const std::string& largeIcon = "");
    void LateCall();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace Velmor::Notification

using Velmor::Notification::NotificationManager;

}  // namespace hv
