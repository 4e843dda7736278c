/*
 * Keeps the link between an Apple account and a farm, on the device and on a remote map. A sign-in
 * or quick login yields the Apple id, which keys the later requests: one looks up the farm stored
 * for it, the other binds a farm to it. Both ids are held in memory and mirrored in the
 * preferences, from which OnRun restores them. The Apple id therefore has to be set before a
 * look-up or a binding, since Parameters reads it from the service.
 */
#include "game/social/apple/apple_sign_in_service.h"

#include <optional>

#include "base/async/task_source.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/mobile/apple_sign_in.h"
#include "engine/storage/preferences.h"
#include "game/core/application/application_utility.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"

namespace Tidewell {
namespace {

constexpr char AppleIdServer[] = "apple_id_server";

// Any reply reaches the service, which judges it itself.
void AcceptEveryReply(const std::string&, const std::string&) {}

}  // namespace

class AppleSignInService final : public BaseService, public IAppleSignInService {
public:
  static constexpr char USER_ID_KEY[] = "AppleSignInService._userId";
  static constexpr char APPLE_ID_KEY[] = "AppleSignInService._appleId";
  static constexpr char SET_USER_ID_REQUEST_KEY[] = "SetUserId";
  static constexpr char STORED_USER_ID_REQUEST_KEY[] = "RequestStoredUserId";

  bool IsSupported() const override { return AppleSignInPlatform::Current().IsSupported; }
  bool IsCurrentPlatformSupported() const { return IsSupported(); }
  bool IsIdCached() const override { return HasId(); }
  // An empty id stands for no binding, so this also decides whether QuickLogin runs.
  bool HasId() const { return !_userId.empty(); }
  const std::string& UserId() const override { return _userId; }
  const std::string& AppleId() const override { return _appleId; }
  AppleSignInState State() const { return _state; }
  void SetState(AppleSignInState state) { _state = state; }

  Task<AppleSignInResult> SignIn() override {
    Log::Info("AppleSignInService Trying to sign in");
    // OnRun sets this flag only where the platform supports the sign-in, so a call before OnRun or
    // on another platform ends here as a failure.
    if (!_hasManager) {
      Log::Info("AppleSignInService Apple Auth Manager is empty");
      co_return AppleSignInResult::Failure;
    }
    const Ref<AppleSignInService> self(this);
    try {
      // The platform answers through a callback; the source turns that into something to await. It
      // is captured by value so that the callback has its own handle on it.
      const TaskSource<AppleSignInAnswer> answered;
      AppleSignInPlatform::Current().LoginWithAppleId(
          [answered](const AppleSignInAnswer& answer) { answered.Complete(answer); });
      const AppleSignInAnswer answer = co_await answered.GetTask();
      AppleSignInResult result = AppleSignInResult::Success;
      std::string appleId;
      if (const auto* credential = std::get_if<AppleCredential>(&answer)) {
        // The Apple id finds the farm on the map, and the name is the person's: neither goes to the log.
        Log::Info("AppleSignInService Success callback");
        _state = AppleSignInState::Authorized;
        appleId = credential->UserId;
      } else {
        const auto& error = std::get<AppleAuthorizationError>(answer);
        _state = AppleSignInState::Unauthorized;
        result =
            error.Code == AppleAuthorizationError::CANCELED ? AppleSignInResult::Cancelled : AppleSignInResult::Failure;
        Log::Info(Format("{0} Sign-In error: {1} code={2}", "AppleSignInService", EnumName(result), error.Code));
      }
      // After an error the id is still empty here, so a cancelled or failed sign-in replaces the
      // stored Apple id with an empty one.
      SetAppleId(appleId);
      Log::Info(Format("{0} Result = ({1})", "AppleSignInService", EnumName(result)));
      co_return result;
    } catch (const CancelledError&) {
      // Cancelling the task passes on to the caller; the player's own cancelling arrives as an
      // answer and returns Cancelled instead.
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
      Log::Info("AppleSignInService Got exception");
      co_return AppleSignInResult::Failure;
    }
  }

  void SignOut() { _state = AppleSignInState::Unauthorized; }

  Task<bool> RequestAuthState() override { return RequestStoredUserId(); }

  Task<> SetUserId(std::string playerId) override {
    const Ref<AppleSignInService> self(this);
    const std::string state = Json::Object({{"playerID", playerId}}).ToText();
    const std::string reply = co_await Post("adapters/set-state", Parameters(state));
    // Any text in the reply is logged as an error, but only non-blank error details stop the
    // binding.
    if (!reply.empty()) Log::Error("AppleSignInService binding answered: " + reply);
    // A refusal binds nothing: caching the id would hide the button for good.
    if (const auto details = RequestExtensions::TryGetErrorDetails(reply); details && !Trim(details->Error).empty())
      throw Error("The Apple map refused the binding: " + details->Error);
    _userId = playerId;
    Preferences::SetString(USER_ID_KEY, _userId);
  }

  Task<> MigrateAuth(std::string appleId) override {
    // The new Apple id goes in first because the binding request made by SetUserId is keyed by it.
    SetAppleId(appleId);
    const auto network = Session::Service::Get<INetworkService>();
    return SetUserId(network->GetPlayerIdentifier().Id());
  }

  Task<> QuickLogin() {
    if (HasId()) co_return;
    const Ref<AppleSignInService> self(this);
    const TaskSource<AppleSignInAnswer> answered;
    AppleSignInPlatform::Current().QuickLogin(
        [answered](const AppleSignInAnswer& answer) { answered.Complete(answer); });
    const AppleSignInAnswer answer = co_await answered.GetTask();
    // Unlike SignIn, a failed quick login leaves the stored Apple id untouched.
    if (const auto* error = std::get_if<AppleAuthorizationError>(&answer)) {
      Log::Info("AppleSignInService failed to quick login: " + error->LocalizedFailureReason + " " +
                error->LocalizedDescription);
      co_return;
    }
    co_await FinishQuickLogin(std::get<AppleCredential>(answer).UserId);
  }

  Task<> FinishQuickLogin(std::string appleId) {
    SetAppleId(std::move(appleId));
    // Whether a farm was found isn't passed on; a hit shows in the cached id, and a damaged reply
    // still throws.
    co_await RequestStoredUserId();
  }

  void SetAppleId(std::string appleId) {
    _appleId = std::move(appleId);
    Preferences::SetString(APPLE_ID_KEY, _appleId);
  }

private:
  Task<> OnRun() override {
    _userId.clear();
    if (Preferences::HasKey(USER_ID_KEY)) _userId = Preferences::GetString(USER_ID_KEY);
    if (Preferences::HasKey(APPLE_ID_KEY)) _appleId = Preferences::GetString(APPLE_ID_KEY);
    _state = AppleSignInState::Unknown;
    if (IsSupported()) {
      _hasManager = true;
      // The platform keeps this callback, so it holds the service weakly; a revocation after the
      // service is gone is just logged.
      AppleSignInPlatform::Current().OnCredentialsRevoked =
          [self = Weak<AppleSignInService>(this)](const std::string& message) {
            Log::Info("Apple Sign In revoked " + message);
            if (const auto service = self.Lock()) service->_state = AppleSignInState::Unauthorized;
          };
      _frame = ApplicationUtility::FrameEvent().Subscribe(this, [this] {
        if (_hasManager) AppleSignInPlatform::Current().Update();
      });
    }
    co_return;
  }

  void OnRelease() override {
    // Undoes the two hooks OnRun placed, the per-frame update and the revocation handler.
    _frame.Reset();
    AppleSignInPlatform::Current().OnCredentialsRevoked = {};
  }

  // A binding carries the record to store; a look-up carries none.
  RequestParameters Parameters(std::optional<std::string> state = std::nullopt) const {
    RequestParameters parameters;
    CommonModifier common(parameters);
    common.WriteTable("map").WriteMethod("map").WriteRequestId("ignore");
    common.WriteEnvironment().WriteApplicationName();
    common.WriteId(_appleId);
    WriteRequestParameter(parameters, "sn", std::string("io"));
    // The record's id is the same Apple id as the one written above, and a state that is given but
    // empty still counts as a binding.
    if (state) common.WriteStateId(_appleId);
    WriteRequestParameter(parameters, "source", std::string("apple_id"));
    if (state) WriteRequestParameter(parameters, "state", *state);
    return parameters;
  }

  static Task<std::string> Post(std::string path, RequestParameters parameters) {
    // Since every reply is let through, judging it falls to the callers: SetUserId searches it for
    // error details, and RequestStoredUserId checks its shape.
    return RequestBuilder::BuildPost(
               Uri::Create(AppleIdServer, std::move(path)), std::move(parameters), Channel::DirectCriticalErrors,
               {.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000), .Handler = &AcceptEveryReply})
        ->SendRequest();
  }

  // A reply that is no record fails the look-up, so that a damaged answer never binds the account anew.
  Task<bool> RequestStoredUserId() {
    const Ref<AppleSignInService> self(this);
    const std::string reply = co_await Post("adapters/state", Parameters());
    // An empty reply is taken to mean that the map holds nothing for this Apple id.
    // {"state":{"playerID":"42"}} caches 42 and gives true, {"state":{}} gives false, and []
    // throws.
    if (Trim(reply).empty()) co_return false;
    const auto parsed = Json::TryParse(reply);
    if (!parsed || !parsed->IsObject()) throw Error("The Apple map's answer is no record");
    const Json& state = (*parsed)["state"];
    const Json* const player = state.IsObject() ? state.Find("playerID") : nullptr;
    // A numeric playerID counts as none, since only a string is accepted.
    if (!player || !player->IsString()) co_return false;
    // The found farm replaces the cached one even if it isn't the current farm; AppleSignInCommand
    // compares the two afterwards.
    _userId = player->String();
    Preferences::SetString(USER_ID_KEY, _userId);
    co_return true;
  }

  AppleSignInState _state = AppleSignInState::Unknown;
  std::string _userId;
  std::string _appleId;
  bool _hasManager = false;
  Subscription _frame;

  STORED(AppleSignInService, BaseService);
};

REGISTER_STORED(AppleSignInService);

}  // namespace Tidewell
