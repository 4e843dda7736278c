#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/math/color.h"
#include "base/time/time_span.h"
#include "engine/loop/engine.h"

namespace Tidewell {

struct LocalNotification {
  int Id = 0;
  TimeSpan Delay{};
  std::string Title;
  std::string Message;
  std::string Ticker;
  bool Sound = false;
  bool Vibrate = false;
  bool Light = true;
  std::string SmallIcon = "message";
  Color SmallIconColor{0, 0, 0, 0};
  std::string LargeIcon;
  bool IsExact = false;
  std::string CallbackData;
};

// The device's scheduler of local notifications. No host delivers them; it remembers what it was asked.
struct LocalNotifications final : EngineModule {
  static LocalNotifications& Current() { return Engine::Module<LocalNotifications>(); }

  int NextId() { return ++LastId; }
  void Send(LocalNotification notification) { Pending.push_back(std::move(notification)); }
  void CancelAll() { Pending.clear(); }

  int LastId = 0;
  std::vector<LocalNotification> Pending;
  std::optional<std::string> OpenedCallbackData;  // Of the notification that opened the application.
};

}  // namespace Tidewell
