/*
 * Stands for three analytics SDKs that deliver to one collector server, each on a route of its
 * own. Tracking calls become JSON records, which `Report` appends to the SDK's `Reporter`, and a
 * single `SendReports` coroutine for each SDK posts them in order. The session goes a separate
 * way: the first `Start` launches `ReportSession`, which retries until it is answered and then
 * tells the callbacks in the configuration. The module `AnalyticsSdks` holds all the state, and
 * its cancellation source ends the coroutines when the engine stops.
 */
#include "engine/mobile/analytics_sdks.h"

#include <algorithm>
#include <random>

#include "base/bytes/gzip.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "engine/storage/preferences.h"
#include "engine/web/web.h"

namespace Tidewell {
namespace {

// The same pause follows every failure; it does not grow, and the number of tries has no limit.
constexpr TimeSpan RetryDelay = 5s;
// A phone's SDK reports the first session a moment after the start, once the application has settled.
constexpr TimeSpan SessionDelay = 5s;

std::string FormEscaped(std::string_view text) {
  std::string form;
  constexpr std::string_view digits = "0123456789ABCDEF";
  // Works on bytes, so a character of several bytes becomes several escapes: "é" in UTF-8 gives
  // "%C3%A9", and "a b" gives "a%20b". The byte must be unsigned, as a negative value would be out
  // of range both for `isalnum` and as an index.
  for (const unsigned char byte : text) {
    if ((byte < 0x80 && std::isalnum(byte)) || std::string_view("-_.*").contains(byte))
      form += static_cast<char>(byte);
    else
      form += {'%', digits[byte >> 4], digits[byte & 15]};
  }
  return form;
}

Json ParametersJson(const SdkParameters& parameters) {
  Json object = Json::Object();
  for (const auto& [key, value] : parameters) object.Set(key, value);
  return object;
}

WebRequest CollectorPost(const std::string& route, const std::vector<std::pair<std::string, std::string>>& form) {
  std::string body;
  // Joins the pairs in the order given: a=1 and b="x y" become "a=1&b=x%20y". The whole text is
  // then compressed as the body.
  for (const auto& [key, value] : form) body += (body.empty() ? "" : "&") + FormEscaped(key) + "=" + FormEscaped(value);
  return {.Method = "POST",
          .Url = Deployment::Current().SdkServerUrl + "/" + route,
          .Headers = {{"Content-type", "application/octet-stream"}, {"Content-Encoding", "gzip"}},
          .Body = Gzip(body),
          .Timeout = 30s};
}

// The values index `Reporters`, so their order must match that of the routes there.
enum class Sdk { Attribution, MobileAnalytics, AppEvents };

// What one SDK was given and has yet to deliver to the collector.
struct Reporter {
  std::string Route;
  std::vector<Json> Pending;
  // True from the first report until the queue has run empty, so that each SDK has one sender at a
  // time and its records stay in order.
  bool IsSending = false;
};

struct AnalyticsSdks final : EngineModule {
  void Stop() override {
    // Ends the waits and requests that carry this token. Clearing the configuration then lets go
    // of the application's callbacks.
    Stopping.Cancel();
    Config = {};
  }

  Reporter& Of(Sdk sdk) { return Reporters[static_cast<size_t>(sdk)]; }

  CancellationSource Stopping;
  Reporter Reporters[3] = {{"attribution/events"}, {"mobile-analytics/events"}, {"app-events/events"}};
  AttributionSdkConfig Config;
  SdkParameters SessionParameters;
  bool IsAttributionStarted = false;
  std::function<void(std::string_view)> CallListener;
};

AnalyticsSdks& Sdks() { return Engine::Module<AnalyticsSdks>(); }

// Passes on the name of an SDK call before the call does its work; without a listener it does
// nothing.
void Called(std::string_view call) {
  if (const auto& listener = Sdks().CallListener) listener(call);
}

// Delivers in order; what fails goes again a little later.
Task<> SendReports(Sdk sdk, CancellationToken token) {
  while (!Sdks().Of(sdk).Pending.empty()) {
    Json events = Json::Array();
    for (const Json& record : Sdks().Of(sdk).Pending) events.Add(record);
    // Records may join the queue while the request is under way, so only the first `count` are
    // removed on success: with 3 sent and 2 added meanwhile, 2 remain for the next round. After a
    // failure all stay, and the next try sends the newcomers too.
    const size_t count = Sdks().Of(sdk).Pending.size();
    const WebResponse response = co_await Web::Send(
        CollectorPost(Sdks().Of(sdk).Route, {{"device", DeviceInfo::Current().UniqueId}, {"events", events.ToText()}}),
        token);
    // Fetched again after the wait instead of being held across it.
    std::vector<Json>& pending = Sdks().Of(sdk).Pending;
    if (response.IsSuccess())
      pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(std::min(count, pending.size())));
    else
      co_await DelayRealTime(RetryDelay, token);
  }
  // Nothing is awaited between finding the queue empty and this line, so no report can slip in
  // between and be left without a sender.
  Sdks().Of(sdk).IsSending = false;
}

void Report(Sdk sdk, Json record) {
  Reporter& reporter = Sdks().Of(sdk);
  reporter.Pending.push_back(std::move(record));
  if (!std::exchange(reporter.IsSending, true)) SendReports(sdk, Sdks().Stopping.Token()).Forget();
}

Task<> ReportSession(CancellationToken token) {
  // The form is built before the delay, and every retry sends the same one. Session parameters
  // added while it waits are not in it, so they have to be set before `Start`.
  std::vector<std::pair<std::string, std::string>> form = {{"device", DeviceInfo::Current().UniqueId},
                                                           {"app_token", Sdks().Config.AppToken},
                                                           {"environment", Sdks().Config.Environment}};
  form.emplace_back("parameters", ParametersJson(Sdks().SessionParameters).ToText());
  co_await DelayRealTime(SessionDelay, token);
  for (;;) {
    const WebResponse response = co_await Web::Send(CollectorPost("attribution/session", form), token);
    const auto reply = response.IsSuccess() ? Json::TryParse(response.Body) : std::nullopt;
    const AttributionSdkConfig& config = Sdks().Config;
    // A successful response whose body is not a JSON object counts as a failure and is tried again
    // like any other.
    if (reply && reply->IsObject()) {
      const Json* adid = reply->Find("adid");
      // A missing `adid`, or one that is not a string, is passed on as empty text; the session
      // still counts as reported.
      if (config.OnSessionSuccess) config.OnSessionSuccess(adid && adid->IsString() ? adid->String() : "");
      const Json* attribution = reply->Find("attribution");
      if (attribution && attribution->IsObject() && Sdks().Config.OnAttributionChanged)
        Sdks().Config.OnAttributionChanged(Attribution::FromJson(*attribution));
      co_return;
    }
    // Tells the request's error if there is one, and otherwise the body the server answered with.
    if (config.OnSessionFailure) config.OnSessionFailure(response.Error.empty() ? response.Body : response.Error);
    co_await DelayRealTime(RetryDelay, token);
  }
}

}  // namespace

Attribution Attribution::FromJson(const Json& json) {
  const auto field = [&](std::string_view key) -> std::optional<std::string> {
    const Json* value = json.Find(key);
    // A field that is missing or of another type stays unset instead of failing the whole reading.
    return value && value->IsString() ? std::optional(value->String()) : std::nullopt;
  };
  // The values are given by position, so they must keep the order in which `Attribution` takes
  // them.
  return {field("network"), field("trackerName"), field("trackerToken"), field("adid"),
          field("adgroup"), field("campaign"),    field("clickLabel"),   field("creative")};
}

void AttributionSdk::Start(AttributionSdkConfig config) {
  Called("AttributionSdk.Start");
  AnalyticsSdks& sdks = Sdks();
  sdks.Config = std::move(config);
  // A later call replaces the configuration and its callbacks, but neither logs nor reports a
  // second session.
  if (std::exchange(sdks.IsAttributionStarted, true)) return;
  if (sdks.Config.OnLog)
    sdks.Config.OnLog("Attribution SDK started in the " + sdks.Config.Environment + " environment");
  ReportSession(sdks.Stopping.Token()).Forget();
}

bool AttributionSdk::IsStarted() { return Sdks().IsAttributionStarted; }

void AttributionSdk::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
  Called("AttributionSdk.AddSessionCallbackParameter");
  SdkParameters& parameters = Sdks().SessionParameters;
  const auto found = std::ranges::find(parameters, key, &SdkParameters::value_type::first);
  // A known key keeps its place and takes the new value, so each key appears once.
  if (found == parameters.end())
    parameters.emplace_back(key, value);
  else
    found->second = value;
}

const SdkParameters& AttributionSdk::SessionCallbackParameters() { return Sdks().SessionParameters; }

void AttributionSdk::TrackEvent(AttributionEvent event) {
  Called("AttributionSdk.TrackEvent");
  Json record = Json::Object({{"kind", "event"}, {"token", event.Token}});
  record.Set("parameters", ParametersJson(event.CallbackParameters));
  // The currency and the transaction id are sent only along with a revenue; without one they are
  // left out, even if set.
  if (event.Revenue) {
    record.Set("revenue", *event.Revenue);
    record.Set("currency", event.Currency);
    record.Set("transactionId", event.TransactionId);
  }
  Report(Sdk::Attribution, std::move(record));
  const std::string token = event.Token;
  // The callback comes in a later frame and does not wait for the collector's answer. The
  // configuration is read at that time, so a `Start` in between decides who is told.
  PostToMainThread([token] {
    if (Sdks().Config.OnEventSuccess) Sdks().Config.OnEventSuccess(token);
  });
}

void AttributionSdk::TrackAdRevenue(AdRevenue revenue) {
  Called("AttributionSdk.TrackAdRevenue");
  // Shares the route of tracked events; `kind` tells the two apart.
  Report(Sdk::Attribution, Json::Object({{"kind", "ad_revenue"},
                                         {"source", revenue.Source},
                                         {"revenue", revenue.Revenue},
                                         {"currency", revenue.Currency},
                                         {"network", revenue.Network},
                                         {"unit", revenue.Unit},
                                         {"placement", revenue.Placement}}));
}

void AttributionSdk::RequestAdvertisingId(std::function<void(const std::string&)> onAnswer) {
  // Posted even though the answer is known at once, so the callback never runs inside the request.
  // The id is the one that reports send as "device".
  PostToMainThread([onAnswer = std::move(onAnswer)] {
    if (onAnswer) onAnswer(DeviceInfo::Current().UniqueId);
  });
}

void MobileAnalyticsSdk::LogEvent(const std::string& name, const SdkParameters& parameters) {
  Called("MobileAnalyticsSdk.LogEvent");
  Json record = Json::Object({{"name", name}});
  record.Set("parameters", ParametersJson(parameters));
  Report(Sdk::MobileAnalytics, std::move(record));
}

void AppEvents::LogEvent(const std::string& name, const SdkParameters& parameters) {
  Called("AppEvents.LogEvent");
  Json record = Json::Object({{"name", name}});
  record.Set("parameters", ParametersJson(parameters));
  Report(Sdk::AppEvents, std::move(record));
}

void AppEvents::LogPurchase(float price, const std::string& currency, const SdkParameters& parameters) {
  Called("AppEvents.LogPurchase");
  // The name is fixed, and price and currency stand beside the parameters, not among them.
  Json record = Json::Object({{"name", "purchase"}, {"price", price}, {"currency", currency}});
  record.Set("parameters", ParametersJson(parameters));
  Report(Sdk::AppEvents, std::move(record));
}

void AnalyticsSdkCalls::SetListener(std::function<void(std::string_view call)> listener) {
  Sdks().CallListener = std::move(listener);
}

std::string DesktopAppSetId() {
  constexpr char key[] = "desktop_app_set_id";
  std::string id = Preferences::GetString(key);
  if (!id.empty()) return id;
  // On the virtual clock the generator starts from the run's seed, so that a run without a stored
  // id repeats exactly; otherwise the system's random source supplies the start.
  std::mt19937_64 random(Engine::Current().HasVirtualClock() ? Engine::Current().Options().RandomSeed + 7
                                                             : std::random_device()());
  id = Format("{:016x}{:016x}", random(), random());
  // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12: "0123456789abcdef0123456789abcdef"
  // becomes "01234567-89ab-cdef-0123-456789abcdef".
  id = Format("{}-{}-{}-{}-{}", id.substr(0, 8), id.substr(8, 4), id.substr(12, 4), id.substr(16, 4), id.substr(20));
  Preferences::SetString(key, id);
  // Saved at once, as later calls and runs must find this id and not make another.
  Preferences::Save();
  return id;
}

}  // namespace Tidewell
