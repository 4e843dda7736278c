/*
 * Gathers what happens during a farm migration and posts one analytics event when it finishes.
 * OnRun loads the application's metadata and subscribes to the migration messages; the error,
 * login and failure handlers then only update _currentEventType and _errorBuilder, the state they
 * share. OnFinished turns that state into fields, resets it and hands the fields to Send, a
 * coroutine that adds user, level, time and session data and makes the request. An error must
 * therefore arrive before Finished to count in that migration's event.
 */
#include <chrono>
#include <sstream>

#include "base/bytes/gzip.h"
#include "base/object/enum.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "game/analytics/data/analytic_data_utility.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/network/environment/variable_commands.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/log_masking.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

// Outcome of the migration in progress, moved along by the message handlers. The first error or
// login failure takes it out of Migrated; a later one of the other kind leaves it as it is.
enum class MigrationEventType { Migrated = 0, MigratedWithErrors = 1, FacebookLoginFailed = 2, Failed = 3 };
ENUM_NAMES(MigrationEventType, Migrated, MigratedWithErrors, FacebookLoginFailed, Failed);

namespace {

constexpr char AnalyticsServer[] = "bearServer";

// Ignores both arguments, so the content of a reply is not examined here.
void NoReplyCheck(const std::string&, const std::string&) {}

// 03/07/2024 14:05:09
std::string InvariantTime(DateTime time) {
  const int64_t seconds = time.UnixSeconds();
  // Integer division rounds toward zero, so a time before 1970 that is off a day boundary needs
  // one day less. For -1, the quotient is 0 and the remainder negative, which gives day -1, 31
  // December 1969.
  const auto days = std::chrono::sys_days{std::chrono::days{seconds / 86'400 - (seconds % 86'400 < 0)}};
  const std::chrono::year_month_day date{days};
  // Brings the remainder into 0 to 86399 for negative times too: -1 becomes 86399, printed as
  // 23:59:59.
  const int64_t inDay = ((seconds % 86'400) + 86'400) % 86'400;
  // The month comes first, so the sample above is 7 March. Its 50709 seconds into the day give
  // 50709 / 3600 = 14, 50709 / 60 % 60 = 5 and 50709 % 60 = 9.
  return Format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), inDay / 3600, inDay / 60 % 60,
                inDay % 60);
}

}  // namespace

// Reports how each migration of a farm went to our own intake, at once and on its own: cleanly, with errors, failed,
// or stopped by a social-network login that belongs to another farm.
class MigrationAnalyticsDataProvider final : public BaseProvider, public virtual IDataProvider {
  // The metadata and the address are filled in before the subscriptions are made, because Send
  // reads them. On a first run, a message published while the metadata is still awaited is not
  // seen.
  Task<> OnRun() override {
    _currentEventType = MigrationEventType::Migrated;
    _errorBuilder.clear();
    const ApplicationMeta meta = co_await GetApplicationMetaCommand().Execute();
    _appName = meta.AppName;
    _sn = meta.SocialNetwork;
    _env = meta.Env;
    _bearServerUri = Uri::Create(AnalyticsServer, "add-events");
    // Old handles go before new ones are added, so a repeated run leaves one set in the list.
    _disposable.clear();
    _disposable.push_back(
        Message::Location::Migration::Finished::Subscribe(this, &MigrationAnalyticsDataProvider::OnFinished));
    _disposable.push_back(Message::Location::Migration::ErrorOccured::Subscribe(
        this, [this](const auto& message) { OnErrorOccured(message.Error); }, 0));
    _disposable.push_back(Message::Location::Migration::FacebookLoginFailed::Subscribe(
        this, [this](const auto& message) { OnFacebookLoginFailed(message.FacebookId, message.StateId); }, 0));
    _disposable.push_back(Message::Location::Migration::Failed::Subscribe(this, [this] { OnFailed(); }, 0));
  }

  // Also drops a half-gathered migration, so that its errors do not end up in a report made after
  // a later run.
  void OnRelease() override {
    _disposable.clear();
    _errorBuilder.clear();
    _currentEventType = MigrationEventType::Migrated;
  }

  void OnErrorOccured(const std::string& error) {
    if (_currentEventType == MigrationEventType::Migrated) _currentEventType = MigrationEventType::MigratedWithErrors;
    // Errors pile up one per line: "a" and then "b" give "a\nb\n". The text is kept whatever the
    // outcome already is.
    _errorBuilder += error + "\n";
  }

  void OnFacebookLoginFailed(const std::string& facebookId, const std::string& stateId) {
    // After an earlier error the subtype stays MigratedWithErrors, and the login failure shows
    // only in the error text.
    if (_currentEventType == MigrationEventType::Migrated) _currentEventType = MigrationEventType::FacebookLoginFailed;
    _errorBuilder += "Failed login to facebook. Facebook id: " + facebookId + ". State id: " + stateId + ".\n";
  }

  void OnFailed() {
    // A login failure keeps its own subtype even when Failed follows it.
    if (_currentEventType == MigrationEventType::MigratedWithErrors) _currentEventType = MigrationEventType::Failed;
  }

  std::string Subtype(MigrationEventType type) const {
    switch (type) {
      case MigrationEventType::Migrated:
        return _migratedSubtype;
      case MigrationEventType::MigratedWithErrors:
        return _migratedWithErrorsSubtype;
      case MigrationEventType::FacebookLoginFailed:
        return _facebookLoginFailedSubtype;
      case MigrationEventType::Failed:
        return _failedSubtype;
    }
    // Reached only by a value outside the enum; the event then goes out with an empty subtype.
    LogNotFoundError("MigrationEventType", std::to_string(static_cast<int>(type)));
    return {};
  }

  void OnFinished(const Message::Location::Migration::Finished& message) {
    const std::string& farmUserIdError = message.FriendUserId;
    AnalyticsParameters fields;
    fields.Add("type", _type);
    fields.Add("subtype", Subtype(_currentEventType));
    // A non-empty FriendUserId replaces the location id with the fixed _friendlyFarmValue, and the
    // id itself travels under its own key below.
    fields.Add(_subjectKey, farmUserIdError.empty() ? message.LocationId : _friendlyFarmValue);
    fields.Add(_errorKey, _errorBuilder);
    if (!farmUserIdError.empty()) fields.Add(_farmUserIdErrorKey, farmUserIdError);
    // The reset comes after the fields are filled and before Send starts, so a migration that
    // begins while the request is pending gathers its errors from a clean state.
    _errorBuilder.clear();
    _currentEventType = MigrationEventType::Migrated;
    Send(std::move(fields)).Forget();
  }

  // Takes the fields by value so that the coroutine owns them after OnFinished has returned.
  Task<> Send(AnalyticsParameters fields) {
    // Keeps the provider alive across the awaits: OnFinished forgets the task, and the code after
    // them still reads members.
    const Ref<MigrationAnalyticsDataProvider> self(this);
    const auto time = co_await Session::Service::RunAndGet<ITimeService>();
    const auto network = Session::Service::Get<INetworkService>();
    const std::string analyticsId = network->KwlAnalyticsIdentifier();
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
    // The level provider counts only once its running task has succeeded. Otherwise the raw count
    // from the profile's state is used, and 0 when there is no state either.
    const auto running = levels ? levels->TryGetRunningTask() : std::nullopt;
    const int level =
        running && running->IsSucceeded() ? levels->LevelCount() : (state ? state->GetRawLevelCount() : 0);
    fields.Add("userId", analyticsId);
    fields.Add("timestamp", InvariantTime(time->CurrentTime()));
    fields.Add("level", std::to_string(level));
    // Read from the device's clock, while "timestamp" comes from the time service, so the two can
    // differ.
    fields.Add("timestamp_unix", std::to_string(Time::DeviceNow().UnixSeconds()));
    fields.Add("session_id", std::to_string(co_await GetSessionIdCommand().Execute()));
    fields.Add("app_version", state ? state->CurrentVersion() : std::string());
    fields.Add(Global::Analytics::Events::IS_ENGINE_VERSION, "True");

    RequestParameters form;
    CommonModifier(form)
        .WriteEnvironment(_env)
        .WriteId(analyticsId)
        .WriteSocialNetwork(_sn)
        .WriteApplicationName(_appName);
    // The brackets make the single event a JSON array of one.
    WriteRequestParameter(form, "events", "[" + fields.ToJsonText() + "]");
    // The log shows the form without the identifiers that the event carries.
    const std::string logged = Format(" _parameters:\nenv: {}\nid: {}\nsn: {}\ngame: {}\nevents: 1 event", _env,
                                      LogMasking::MaskIdentifier(analyticsId), _sn, _appName);
    std::string body = Gzip(RequestCompression::DictionaryToByteArray(form));
    try {
      co_await RequestBuilder::BuildCompressedPost(
          _bearServerUri, std::move(body), logged, Channel::DirectLowErrors,
          {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000), .Handler = &NoReplyCheck})
          ->SendRequest();
    } catch (const CancelledError&) {
      // Cancellation goes on to the caller and skips the log line and the published event below.
      throw;
    } catch (const std::exception& error) {
      // Other standard exceptions stop here, and control continues with the lines below.
      Log::Error(std::string("[MigrationAnalyticsDataProvider] failed to send message, ") + error.what(),
                 LogTag::Network);
    }
    Log::Info(AnalyticDataUtility::GetLogText(_type, fields, AnalyticsSystems::KWA));
    Message::Other::Event::Publish("migration_comleted");
  }

  std::string _type = "migration";
  std::string _migratedSubtype = "migrated";
  std::string _failedSubtype = "failed";
  std::string _migratedWithErrorsSubtype = "migratedWithErrors";
  std::string _facebookLoginFailedSubtype = "facebookLoginFailed";
  std::string _subjectKey = "subject";
  std::string _errorKey = "error";
  std::string _farmUserIdErrorKey = "farm_user_id_error";
  std::string _friendlyFarmValue = "brisk_meadow";

  std::vector<Subscription> _disposable;
  std::string _appName;
  std::string _sn;
  std::string _env;
  Ref<IUriDescriptor> _bearServerUri;
  MigrationEventType _currentEventType = MigrationEventType::Migrated;
  std::string _errorBuilder;

  // Lists the event's names and fixed values; the metadata, subscriptions and current outcome are
  // left out, as OnRun sets them afresh.
  STORED(MigrationAnalyticsDataProvider, BaseProvider, _type, _migratedSubtype, _failedSubtype,
         _migratedWithErrorsSubtype, _facebookLoginFailedSubtype, _subjectKey, _errorKey, _farmUserIdErrorKey,
         _friendlyFarmValue);
};

REGISTER_STORED(MigrationAnalyticsDataProvider);

}  // namespace Tidewell
