#pragma once
// Schedules the one daily reminder straight through the device's notification service: on
// start it clears everything the previous run left and sends the reminder again, so it is
// always 24 hours after the latest start and repeats daily from there.
//
// Lifecycle: kept across scene loads. A copy that a later scene brings removes itself on
// start, so loading a scene again does not clear what the first start scheduled.
#include <string>

#include "engine/scene/Component.h"
#include "game/services/TimeIdentifier.h"

namespace hv {

class UnityNotificationManager : public ComponentOf<UnityNotificationManager> {
public:
    static void ScheduleNotification(const std::string& ID, const std::string& NotificationTitle,
                                     const std::string& NotificationText, float Time, TimeIdentifier TimeIn, bool Rep);
    static void CancelAllNotifications();
    static void CancelSpecificNotifications(const std::string& ID);

    void Start() override;
    void OnDestroy() override;

private:
    static UnityNotificationManager* kept_;
};

}  // namespace hv
