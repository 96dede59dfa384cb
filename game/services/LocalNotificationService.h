#pragma once
// The phone's local-notification service and the notification-manager component, for this
// machine. The schedule lives in notifications.json in the save folder, so it survives the
// game and `hearthvale notifications` can list it. While the game runs, notifications that
// fall due are shown (on a desktop with a notification daemon, by default) and then dropped,
// or moved on by their repeat interval.
//
// Two faces, as on a phone: the manager face (Initialize with channels, CreateNotification,
// ScheduleNotification, CancelAllNotifications) schedules under the manager's own name and
// cancels only what it scheduled; the device face (channels, SendNotification,
// CancelEverything, DeleteNotificationChannel) reaches every notification.
//
// Lifecycle: one service kept across scene loads (Instance, cleared when destroyed; Current()
// makes one when there is none). It loads the file when it wakes and writes it after every
// frame that changed the schedule, when the app goes to the background and when it ends.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/ScheduledNotification.h"

namespace hv {

class DesktopNotifier;

class LocalNotificationService : public ComponentOf<LocalNotificationService> {
public:
    static LocalNotificationService* Instance;
    static LocalNotificationService* Current();

    LocalNotificationService();
    LocalNotificationService(const LocalNotificationService& o);
    ~LocalNotificationService() override;

    // How a due notification is shown. Unset: on the desktop when the settings allow it and
    // the game runs on the real clock with a save folder (never in tests or driven runs).
    std::function<void(const ScheduledNotification&)> display;

    // Manager face.
    void Initialize(const std::vector<NotificationChannel>& channels);
    bool initialized() const { return initialized_; }
    // A blank notification, or none before Initialize.
    std::optional<ScheduledNotification> CreateNotification() const;
    // The entry now in the schedule; it stays valid until the schedule next changes.
    ScheduledNotification* ScheduleNotification(const ScheduledNotification& n);
    void CancelAllNotifications();

    // Device face.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    int SendNotification(ScheduledNotification n, const std::string& channelId);
    void CancelEverything();
    void DeleteNotificationChannel(const std::string& id);

    const NotificationSchedule& schedule() const { return schedule_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Save();

    NotificationSchedule schedule_;
    bool initialized_ = false;
    bool dirty_ = false;
    std::unique_ptr<DesktopNotifier> desktop_;
};

}  // namespace hv
