#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// The id under which our own analytics backend knows this device's player; at first it is the device's id.
class GetKwlAnalyticsIdentifierCommand {
public:
  explicit GetKwlAnalyticsIdentifierCommand(std::string deviceId) : _deviceId(std::move(deviceId)) {}

  Task<std::string> Execute(this GetKwlAnalyticsIdentifierCommand self);

private:
  std::string _deviceId;
};

// Replaces the analytics id of this session and this device.
class UpdateKwlAnalyticsIdentifierCommand {
public:
  explicit UpdateKwlAnalyticsIdentifierCommand(std::string identifier) : _identifier(std::move(identifier)) {}

  Task<> Execute(this UpdateKwlAnalyticsIdentifierCommand self);

private:
  std::string _identifier;
};

// Adopts the user id that the legacy client left on the device as the analytics id.
class MigrateKwlAnalyticsIdentifierCommand {
public:
  Task<> Execute(this MigrateKwlAnalyticsIdentifierCommand self);

private:
  static Task<std::string> ReadFlashUserId();
};

}  // namespace Tidewell
