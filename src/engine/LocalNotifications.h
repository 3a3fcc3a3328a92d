#pragma once

#include <vector>

#include "engine/Notifications.h"

namespace engine {

// A desktop has no notification tray: the schedule is kept and every call is written to
// the log. Permissions count as granted.
class LocalNotifications : public Notifications {
 public:
  bool HasPermission(std::string_view permission) const override;
  void RequestPermission(std::string_view permission) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  void Schedule(const ScheduledNotification& notification) override;
  void CancelAll() override;

  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
};

}  // namespace engine
