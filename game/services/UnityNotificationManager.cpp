/*
 * Keeps one manager alive across scene loads and passes its calls on to _AndroidNotification. The
 * first copy to start claims `kept_`, and its start also renews the standing reminder.
 */
#include "game/services/UnityNotificationManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/KeptService.h"
#include "game/services/_AndroidNotification.h"

namespace hv {

UnityNotificationManager* UnityNotificationManager::kept_ = nullptr;

void UnityNotificationManager::Start() {
    // A second copy leaves before the clearing and sending below, so loading its scene again does
    // not restart the reminder's delay.
    if (kept_ && kept_ != this) {
        RemoveSecondCopy(*this);
        return;
    }
    kept_ = this;
    scene()->DontDestroyOnLoad(gameObject());
    // Clearing comes before sending, so it cannot affect the reminder that follows.
    _AndroidNotification::ClearAllNotifications();
    _AndroidNotification::Notification_Sender("ID", "Hey!", "Time to Renovate Your Kingdom!", 24, TimeIdentifier::Hour,
                                              true);
}

void UnityNotificationManager::OnDestroy() {
    // Only the kept copy resets the pointer; a removed second copy must not make the manager
    // forget the first. Without the reset, `kept_` would dangle and the next manager would take
    // itself for a duplicate.
    if (kept_ == this) kept_ = nullptr;
}

void UnityNotificationManager::ScheduleNotification(const std::string& ID, const std::string& NotificationTitle,
                                                    const std::string& NotificationText, float Time,
                                                    TimeIdentifier TimeIn, bool Rep) {
    _AndroidNotification::Notification_Sender(ID, NotificationTitle, NotificationText, Time, TimeIn, Rep);
}

void UnityNotificationManager::CancelAllNotifications() { _AndroidNotification::ClearAllNotifications(); }

void UnityNotificationManager::CancelSpecificNotifications(const std::string& ID) {
    _AndroidNotification::Cancel_Notification(ID);
}

}  // namespace hv
