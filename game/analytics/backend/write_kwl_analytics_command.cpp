/*
 * Builds and posts the forms that carry our own analytics events to the server kept under the
 * "bearServer" variable. A command's Execute writes the common parameters, adds the events,
 * describes them for the log, compresses the form on a worker and posts it. The queue's sender
 * compresses its batches itself and enters only through WriteParameters, DescribeBatch and
 * PostCompressed. Nothing here keeps state between posts: a batch that fails is its caller's to
 * hold and send again.
 */
#include "game/analytics/backend/write_kwl_analytics_command.h"

#include "base/bytes/gzip.h"
#include "base/text/format.h"
#include "game/core/session/session.h"
#include "game/core/tasks/thread_commands.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/log_masking.h"

namespace Tidewell {
namespace {

constexpr char ANALYTICS_SERVER[] = "bearServer";
constexpr char EVENTS[] = "events";

// The reply is awaited as the task's result, so the handler has nothing left to do.
void IgnoreReply(const std::string&, const std::string&) {}

}  // namespace

// The parameters as the log shows them: the identifier masked, the events counted.
std::string WriteKwlAnalyticsCommand::DescribeBatch(const RequestParameters& parameters, size_t eventsCount) {
  std::string text = " _parameters:";
  for (const auto& [key, value] : parameters) {
    // The events' key is tested before its value is read, so the sender may leave that value
    // unset: with a count of 12 the line reads "events: 12 events". Other unset values show as
    // empty text.
    const std::string shown = key == EVENTS ? Format("{} events", eventsCount)
                              : key == "id" ? LogMasking::MaskIdentifier(value.value_or(""))
                                            : value.value_or("");
    text += "\n" + key + ": " + shown;
  }
  return text;
}

namespace {

// The form, compressed on a worker: a batch may be megabytes.
Task<std::string> CompressForm(RequestParameters parameters) {
  // The worker's lambda shares the form, so the form outlives this coroutine if the wait is given
  // up.
  const auto form = std::make_shared<const RequestParameters>(std::move(parameters));
  return ThreadFuncCommand<std::string>{[form] { return Gzip(RequestCompression::DictionaryToByteArray(*form)); }}
      .Execute();
}

}  // namespace

RequestParameters& KwlAnalyticsModifier::WriteEvents(const std::string& events) {
  // Replaces a batch written before under the same key.
  _parameters[EVENTS] = events;
  return _parameters;
}

void WriteKwlAnalyticsCommand::WriteParameters(RequestParameters& parameters, const std::string& analyticsId) {
  // The network service comes from the session, so this must run while one is there.
  const auto network = Session::Service::Get<INetworkService>();
  const auto socialNetwork = network->TryGetVariable("defaultSocialNetwork");
  CommonModifier(parameters)
      .WriteEnvironment()
      .WriteId(analyticsId)
      .WriteApplicationName()
      .WriteSocialNetwork(socialNetwork);
}

Task<std::string> WriteKwlAnalyticsCommand::PostCompressed(std::string body, std::string loggedData, int repeatsCount) {
  // The body goes out as it is, so it must already be the whole form in gzip. The log's text comes
  // separately because nothing readable is left in the body.
  return RequestBuilder::BuildCompressedPost(
             Uri::Create(ANALYTICS_SERVER, "add-events"), std::move(body), std::move(loggedData),
             Channel::DirectDisableErrors,
             {.RepeatsCount = repeatsCount, .RepeatTimeout = Milliseconds(1000), .Handler = &IgnoreReply})
      ->SendRequest();
}

// The command is taken by value: the coroutine owns its copy, and a temporary command may be gone
// before the first wait ends.
Task<std::string> WriteKwlAnalyticsCommand::Execute(this WriteKwlAnalyticsCommand self) {
  RequestParameters parameters;
  WriteParameters(parameters, Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier());
  KwlAnalyticsModifier(parameters).WriteEvents(self._events);
  // Must come before the compression, which moves the parameters away.
  std::string logged = WriteKwlAnalyticsCommand::DescribeBatch(parameters, self._eventsCount);
  std::string body = co_await CompressForm(std::move(parameters));
  co_return co_await RequestBuilder::BuildCompressedPost(
      Uri::Create(ANALYTICS_SERVER, "add-events"), std::move(body), std::move(logged), Channel::DirectDisableErrors,
      {.RepeatsCount = self._repeatsCount, .RepeatTimeout = Milliseconds(1000), .Handler = &IgnoreReply})
      ->SendRequest();
}

// Differs from the usual command in its path, in its fixed 5 repeats and in the channel, which the
// caller picks.
Task<std::string> WriteBrokenKwlAnalyticsCommand::Execute(this WriteBrokenKwlAnalyticsCommand self) {
  RequestParameters parameters;
  WriteKwlAnalyticsCommand::WriteParameters(parameters,
                                            Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier());
  KwlAnalyticsModifier(parameters).WriteEvents(self._events);
  std::string logged = WriteKwlAnalyticsCommand::DescribeBatch(parameters, 0);
  std::string body = co_await CompressForm(std::move(parameters));
  co_return co_await RequestBuilder::BuildCompressedPost(
      Uri::Create(ANALYTICS_SERVER, "add-events1"), std::move(body), std::move(logged), self._channel,
      {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000), .Handler = &IgnoreReply})
      ->SendRequest();
}

}  // namespace Tidewell
