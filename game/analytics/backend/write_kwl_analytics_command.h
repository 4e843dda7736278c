#pragma once

#include <string>

#include "base/async/task.h"
#include "game/network/channels/channel.h"
#include "game/network/requests/request_parameters.h"

namespace Tidewell {

// Writes the batch of events into a request's parameters.
class KwlAnalyticsModifier {
public:
  explicit KwlAnalyticsModifier(RequestParameters& parameters) : _parameters(parameters) {}
  RequestParameters& WriteEvents(const std::string& events);

private:
  RequestParameters& _parameters;
};

// Posts one batch of events to our own analytics intake, compressed. The reply is the server's text.
class WriteKwlAnalyticsCommand {
public:
  WriteKwlAnalyticsCommand(std::string events, size_t eventsCount, int repeatsCount)
      : _events(std::move(events)), _eventsCount(eventsCount), _repeatsCount(repeatsCount) {}

  Task<std::string> Execute(this WriteKwlAnalyticsCommand self);

  // "env", "id", "game", "sn".
  static void WriteParameters(RequestParameters& parameters, const std::string& analyticsId);

  // Posts a form already compressed: the parameters, then "events" with the batch's array.
  static Task<std::string> PostCompressed(std::string body, std::string loggedData, int repeatsCount);
  static std::string DescribeBatch(const RequestParameters& parameters, size_t eventsCount);

private:
  std::string _events;
  size_t _eventsCount = 0;
  int _repeatsCount = 0;
};

// A batch to the intake's testing path, on a channel of the caller's choosing.
class WriteBrokenKwlAnalyticsCommand {
public:
  WriteBrokenKwlAnalyticsCommand(std::string events, Channel channel) : _events(std::move(events)), _channel(channel) {}

  Task<std::string> Execute(this WriteBrokenKwlAnalyticsCommand self);

private:
  std::string _events;
  Channel _channel;
};

}  // namespace Tidewell
