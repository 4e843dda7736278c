/*
 * Posts a build's version, platform and environment name to the versioning address and turns the
 * reply into raw text plus parsed data. Execute hands LoadVersioning to the task helper, which
 * runs it as a retried attempt; the attempt builds the address, sends the request and parses the
 * body, and reports trouble only by throwing. If the helper comes back without a value, Execute
 * answers with a default reply instead of an error.
 */
#include "game/network/commands/get_versioning_data_command.h"

#include "base/bytes/gzip.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/web/web.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/network/requests/request_compression.h"
#include "game/network/requests/uri.h"

namespace Tidewell {
namespace {

constexpr Milliseconds REQUEST_RETRY_TIMEOUT{1000};
constexpr int REQUEST_RETRIES_COUNT = 3;

WebRequest VersioningRequest(const std::string& address, const RequestParameters& parameters) {
  // The same parameters travel twice, in the query of the address and, gzipped, in this body, so
  // the Content-Encoding header must change together with the Gzip call.
  return {.Method = "POST",
          .Url = address,
          .Headers = {{"Content-Type", "application/octet-stream"}, {"Content-Encoding", "gzip"}},
          .Body = Gzip(RequestCompression::DictionaryToByteArray(parameters)),
          .IdleTimeout = 30s};
}

Ref<VersioningData> ParseVersioning(const std::string& address, const std::string& reply) {
  try {
    // A reply that holds no data stands for empty data rather than a failed attempt.
    const Json json = Json::Parse(reply);
    return json.IsNull() ? New<VersioningData>() : VersioningData::FromJson(json);
  } catch (const FormatError& error) {
    // The type stays FormatError, but the text gains the address and the whole reply, which shows
    // what was received when parsing failed.
    throw FormatError(Format("[GetVersioningDataCommand] Versioning request parse: {}. Response: '{}'\n Exception: {}",
                             address, reply, error.what()));
  }
}

}  // namespace

GetVersioningDataCommand::GetVersioningDataCommand(std::string versioningUrl, std::string containerId,
                                                   std::string platform, SemanticVersion version)
    : _versioningUrl(std::move(versioningUrl)),
      _containerId(std::move(containerId)),
      _platform(std::move(platform)),
      _version(std::move(version)) {}

// Taking self by value keeps the command's fields in the coroutine, so a temporary command may be
// gone before the reply arrives.
Task<VersioningReply> GetVersioningDataCommand::Execute(this GetVersioningDataCommand self) {
  const CancellationToken session = Session::Token();
  const auto reply = co_await TaskUtility::Execute<VersioningReply>(
      [self](CancellationToken token) { return self.LoadVersioning(token); }, REQUEST_RETRIES_COUNT,
      REQUEST_RETRY_TIMEOUT, session, LogFailure::Yes);
  // Without this check a session cancelled during the request would pass for a server that gave no
  // answer, and the caller would go on with an empty reply.
  session.ThrowIfCancelled();
  co_return reply.value_or(VersioningReply());
}

Task<VersioningReply> GetVersioningDataCommand::LoadVersioning(this GetVersioningDataCommand self,
                                                               CancellationToken token) {
  const RequestParameters parameters{
      {"version", self._version.Core()}, {"platform", self._platform}, {"env", self._containerId}};
  const std::string address = UriUtility::BuildRequestUri(self._versioningUrl, parameters);
  Log::Info(Format("[GetVersioningDataCommand] Versioning request with url = '{}'...", address));

  // A reply with an error status is still read.
  const WebResponse response = co_await Web::Send(VersioningRequest(address, parameters), token);
  // Only a blank body fails the attempt here. An error status whose body is the JSON text null
  // goes on to the parser and gives empty data.
  if (IsBlank(response.Body))
    throw Error(
        Format("[GetVersioningDataCommand] Versioning request exception: {}. Exception: {}", address, response.Error));

  const auto data = ParseVersioning(address, response.Body);
  Log::Info(Format("[GetVersioningDataCommand] Versioning request with url = '{}' completed.", address));
  co_return {response.Body, data};
}

}  // namespace Tidewell
