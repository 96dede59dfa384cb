#pragma once
// Talks to the device's notification service directly: one channel per notification id,
// with the fire time counted from the current local time in the unit given.
#include <string>

#include "game/services/TimeIdentifier.h"

namespace hv {

class _AndroidNotification {
public:
    static void Notification_Sender(const std::string& ID, const std::string& NotificationTitle,
                                    const std::string& NotificationText, float Time, TimeIdentifier TimeIn, bool Rep);
    // Every displayed and every scheduled notification.
    static void ClearAllNotifications();
    // Deletes the channel `ID`, and with it that channel's notifications.
    static void Cancel_Notification(const std::string& ID);
    static void _AndroidNotificationCon() {}
};

}  // namespace hv
