/*
 * Keeps channels and scheduled notifications in memory and logs the calls that change them or ask
 * for permission. Nothing here fires a notification when its time comes; entries stay listed until
 * CancelAll.
 */
#include "engine/LocalNotifications.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

bool LocalNotifications::HasPermission(std::string_view) const {
  return true;
}

void LocalNotifications::RequestPermission(std::string_view permission) {
  Log::Info("Notification permission requested: {}", permission);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  // Channels are unique by id: registering a known id replaces its entry in place.
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  Log::Info("Notification channel {} \"{}\" registered", channel.id, channel.name);
}

void LocalNotifications::Schedule(const ScheduledNotification& notification) {
  // Not checked for duplicates: scheduling the same notification twice lists it twice.
  scheduled_.push_back(notification);
  Log::Info("Notification scheduled on {} at {}: {} / {}", notification.channelId,
            notification.fireTime.Format("yyyy-MM-dd HH:mm:ss"), notification.title,
            notification.text);
}

void LocalNotifications::CancelAll() {
  // Registered channels stay.
  scheduled_.clear();
  Log::Info("All scheduled notifications cancelled");
}

}  // namespace engine
