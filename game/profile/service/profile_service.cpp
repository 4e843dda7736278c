#include <unordered_map>

#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/state/state_commands.h"
#include "game/network/state/state_request_builder.h"
#include "game/profile/migration/migration_module.h"
#include "game/profile/pipes/parallel_pipe.h"
#include "game/profile/service/session_bookkeeping.h"
#include "game/profile/state/damaged_farm_alert.h"
#include "game/profile/state/response_model.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_module.h"
#include "game/services/device/device_service.h"

namespace Tidewell {

class ProfileService final : public BaseService, public IProfileService {
  const Ref<IPipe>& Pipe() const override { return _state.Pipe; }

  // No change of this session is sent from now on, so the state stays as it is stored. What has collected since the
  // start is only the session's own bookkeeping, which is dropped with the rest.
  void StopSaving() {
    if (const auto pipe = As<ParallelPipe>(_state.Pipe)) pipe->StopSending();
    StateRequestBuilder::Clear();
  }

  std::string PreviousSessionVersion() const override {
    const std::string previous = _state.Model->PreviousSessionVersion();
    return previous.empty() ? _state.Model->CurrentVersion() : previous;
  }

  // Another player's state changes only its own document: none of its writes reach the player's own batches.
  Task<LoadedState> MigrationCreateStateModel(Json reply) override {
    LoadedState state = co_await _stateModule->CreateStateModel(std::move(reply));
    if (const auto pipe = As<ParallelPipe>(state.Pipe)) pipe->StopSending();
    co_return state;
  }
  void UpdateMigration(const Ref<IModelsProviderContainer>& container) override {
    _migrationModule->UpdateLocationSettings(container);
  }
  void UpdateCompensationMigration(const Ref<IModelsProviderContainer>& container) override {
    _migrationModule->UpdateCompensationMigration(container);
  }

  // Every model type is asked for again and again, by every condition check, so what was found is kept for the type,
  // already cast to it, until the providers change. Only what was found: a provider is listed before it has made its
  // models.
  std::shared_ptr<void> FindModel(ModelCast cast) const override {
    if (const auto found = _foundModels.find(cast); found != _foundModels.end()) return found->second;
    std::shared_ptr<void> model = SearchModel(cast);
    if (model) _foundModels.emplace(cast, model);
    return model;
  }

  std::shared_ptr<void> SearchModel(ModelCast cast) const {
    if (_responseModel)
      if (auto found = cast(_responseModel)) return found;
    if (_state.Model)
      if (auto found = cast(_state.Model)) return found;
    for (const auto& provider : _profileModelsProviders)
      if (auto found = provider->FindModel(cast)) return found;
    return nullptr;
  }

  Task<> AddProvider(Ref<IProfileModelsProvider> provider) override {
    _profileModelsProviders.push_back(std::move(provider));
    _foundModels.clear();
    return {};
  }

  void RemoveProvider(const Ref<IProfileModelsProvider>& provider) override {
    std::erase(_profileModelsProviders, provider);
    _foundModels.clear();
  }

  Task<> OnRun() override {
    const auto network = co_await Session::Service::RunAndGet<INetworkService>();
    co_await Session::Service::Run<ITimeService>();
    co_await Session::Service::Run<IDeviceService>();

    co_await _migrationModule->Initialize();
    _stateModule = New<StateModule>(_migrationModule);
    co_await _stateModule->Initialize();

    Json reply = co_await LoadState(network->GetPlayerIdentifier().Id());
    if (const auto target = FollowRedirect(reply["state"], *network)) reply = co_await LoadState(*target);
    _foundModels.clear();
    _responseModel = New<RawResponseModel>(reply);
    _state = co_await _stateModule->CreateStateModel(std::move(reply));
    _foundModels.clear();
    if (const auto pipe = As<ParallelPipe>(_state.Pipe))
      _damageFound = pipe->DamageFound.Subscribe(this, &ProfileService::OnDamageFound);

    if (co_await WasCancelled(_migrationModule->CheckAuthMigrations(_state.Model))) co_await ReloadAfterLogout();
    co_await RecordSessionStart(_state.Model);
    _transition = Message::Location::Transition::Subscribe(this, &ProfileService::OnTransition);
    network->OnProfileReady(_responseModel);
  }

  // Whatever the session writes from now on could go over the damaged part; reading that part again finds it damaged.
  void OnDamageFound(const std::string& damage) {
    StopSaving();
    ShowDamagedFarmAlert(damage);
  }

  void OnRelease() override {
    _damageFound.Reset();
    _transition.Reset();
    _profileModelsProviders.clear();
    _foundModels.clear();
    _migrationModule->Release();
  }

  static Task<Json> LoadState(std::string userId) {
    if (NetworkUtility::IsDebugIdentity()) co_return co_await LoadDebugIdentityState(std::move(userId));
    Json reply = Json::Parse(co_await GetStateCommand(userId).Execute().WithToken(Session::Token()));
    if (!reply.IsObject()) throw FormatError("The reply of the state server is no object");
    co_return reply;
  }

  // The server serves an identity that a tester has chosen only on the tester's own test records. When it refuses,
  // the game starts again as the tester, so that nobody is shut out of the testers' tools; any other failure is
  // handled as every start's is.
  static Task<Json> LoadDebugIdentityState(std::string userId) {
    std::string refusal;
    try {
      Json reply = Json::Parse(
          co_await GetStateCommand(userId, {}, Channel::DirectDisableErrors).Execute().WithToken(Session::Token()));
      if (reply.IsObject()) co_return reply;
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      if (std::string_view(error.what()).contains("responseCode:403")) refusal = error.what();
    }
    if (refusal.empty()) {
      Json reply = Json::Parse(co_await GetStateCommand(userId).Execute().WithToken(Session::Token()));
      if (!reply.IsObject()) throw FormatError("The reply of the state server is no object");
      co_return reply;
    }
    Log::Error("[ProfileService] The state server refused the chosen identity; playing the own one again: " + refusal);
    NetworkUtility::ForgetDebugIdentity();
    const TaskSource<> endOfSession;
    endOfSession.CancelWith(Session::Token());
    ReloadGameCommand().Execute().Forget();
    co_await endOfSession.GetTask();
    throw CancelledError();
  }

  // When the state has moved to another id, the session takes that id, which is the answer.
  std::optional<std::string> FollowRedirect(const Json& state, INetworkService& network) const {
    const std::string ownId = IdOf(state["_id"]);
    const std::string target = IdOf(state["redirectedTo"]);
    if (target.empty() || ownId.empty() || target == ownId) return std::nullopt;

    Log::Info(Format("[{0}] redirect {1} -> {2}", TypeName(), ownId, target), LogTag::Network);
    Message::Other::PlayerIdentifierEvent::Publish("RedirectToPlayerIdentifier", target);
    network.SetPlayerIdentifier(PlayerIdentifier::Parse(target));
    Message::Other::PlayerIdentifierEvent::Publish("RedirectToPlayerIdentifier", ownId);
    network.SetDevicePlayerIdentifier(PlayerIdentifier::Parse(ownId));
    return target;
  }

  static std::string IdOf(const Json& value) {
    return value.IsArray() || value.IsObject() ? "" : value.As<std::string>();
  }

  // Never succeeds: the start waits here until the reload ends the session.
  static Task<> ReloadAfterLogout() {
    const TaskSource<> endOfSession;
    endOfSession.CancelWith(Session::Token());
    Message::Location::Migration::Finished::Publish(Global::TOWN_LOCATION_UID, "");
    co_await Delay(4s, Session::Token());
    ReloadGameCommand().Execute().Forget();
    co_await endOfSession.GetTask();
  }

  // The previous version is kept until the town is up, so that a start which breaks off migrates again.
  void OnTransition(const Message::Location::Transition& transition) {
    const bool entersTown = transition.LocationUid == Global::TOWN_LOCATION_UID &&
                            transition.TransitionType == LocationStateTransition::Enter;
    if (entersTown && !_state.Model->PreviousSessionVersion().empty()) _state.Model->SetPreviousSessionVersion("");
  }

  Ref<IMigrationModule> _migrationModule;
  Ref<IStateModule> _stateModule;
  Ref<IResponseModel> _responseModel;
  LoadedState _state;
  std::vector<Ref<IProfileModelsProvider>> _profileModelsProviders;
  mutable std::unordered_map<ModelCast, std::shared_ptr<void>> _foundModels;
  Subscription _transition;
  Subscription _damageFound;

  STORED(ProfileService, BaseService, _migrationModule);
};

REGISTER_STORED(ProfileService);

}  // namespace Tidewell
