/*
 * Brings the network up and then answers for it: who plays, which broadcaster serves a channel,
 * which variables the environment holds. OnRun goes in a fixed order: identity, broadcasters,
 * senders, environment. The container is published only once it is initialized, so the identifier
 * calls that go through it belong after the run. The state and analytics senders sit in the shared
 * list, to be flushed and stopped with the others, and also in fields of their own, for the calls
 * that concern them alone.
 */
#include "game/network/network_service.h"

#include <map>

#include "engine/host/exit_delay.h"
#include "engine/loop/waits.h"
#include "engine/storage/preferences.h"
#include "game/analytics/backend/kwl_analytics_request_sender.h"
#include "game/analytics/identifier/analytics_identifier_commands.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/network/channels/broadcasters.h"
#include "game/network/environment/environment_container.h"
#include "game/network/errors/global_error_handler.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/network_utility.h"
#include "game/network/state/state_request_sender.h"
#include "game/network/transport/log_masking.h"

namespace Tidewell {
namespace {

constexpr char UNKNOWN_PLAYER_HEADER_KEY[] = "server.player_unknown.title";
constexpr char UNKNOWN_PLAYER_KEY[] = "server.player_unknown";

// No connection would help: the device no longer knows whose farm to open, and the start ends here.
void ReportUnknownPlayer() {
  GlobalErrorHandler::HandleCustomError({UNKNOWN_PLAYER_HEADER_KEY, UNKNOWN_PLAYER_KEY}, {"Player", "invalid user id"},
                                        ErrorHandlingLevel::Critical)
      .Forget();
}

}  // namespace

// Settles the player's identity, opens the channels, starts the automatic senders and loads the environment.
class NetworkService final : public BaseService, public INetworkService {
public:
  // Null for a channel that CreateBroadcasters does not list, and for any channel before that has
  // run or after release.
  Ref<IRequestBroadcaster> TryGetBroadcaster(Channel channel) const override {
    const auto found = _requestBroadcasters.find(channel);
    return found == _requestBroadcasters.end() ? nullptr : found->second;
  }

  std::optional<std::string> TryGetVariable(const std::string& name) const override {
    return _environmentContainer ? _environmentContainer->TryGetVariable(name) : std::nullopt;
  }

  PlayerIdentifier GetPlayerIdentifier() const override { return _environmentContainer->GetPlayerIdentifier(); }

  void SetPlayerIdentifier(PlayerIdentifier identifier) override {
    // The event comes first because it reads the id, which the move on the next line may take
    // away.
    Message::Other::PlayerIdentifierEvent::Publish("SetPlayerIdentifier", identifier.Id());
    _environmentContainer->SetPlayerIdentifier(std::move(identifier));
  }

  PlayerIdentifier DevicePlayerIdentifier() const override { return _environmentContainer->DevicePlayerIdentifier(); }

  void SetDevicePlayerIdentifier(PlayerIdentifier identifier) override {
    Message::Other::PlayerIdentifierEvent::Publish("SetDeviceIdentifier", identifier.Id());
    _environmentContainer->SetDevicePlayerIdentifier(std::move(identifier));
  }

  const std::string& OwnUserId() const override { return _ownUserId; }

  const std::string& KwlAnalyticsIdentifier() const override { return _kwlAnalyticsIdentifier; }
  void SetKwlAnalyticsIdentifier(std::string identifier) override { _kwlAnalyticsIdentifier = std::move(identifier); }

  void AddAutoRequestSender(Ref<IAutoRequestSender> sender) override {
    // Listed before it starts, so a flush or stop that comes during Start already reaches it.
    _autoRequestSenders.push_back(sender);
    sender->Start();
  }

  void OnProfileReady(Ref<IResponseModel> responseModel) override {
    _stateSender->OnProfileReady(std::move(responseModel));
  }

  void FlushNetworkData() override {
    // Goes over a copy: a sender added during a flush would otherwise grow the vector and break
    // the iteration.
    for (const auto& sender : std::vector(_autoRequestSenders)) sender->Flush();
  }

  void FlushStateWrites() override {
    if (_stateSender) _stateSender->Flush();
  }

  bool HasPendingWrites() const override { return _stateSender && _stateSender->HasPendingWrites(); }

  // A change reaches the sender's builder only in the frame after it is made.
  Task<> WhenStateWritten() override {
    co_await NextFrame(Session::Token());
    if (_stateSender) co_await _stateSender->WhenWritten();
  }

private:
  Task<> OnRun() override {
    NetworkUtility::ReadDebugSwitches();
    auto [userId, deviceId] = co_await AcquireUserIdCommand().Execute();
    _kwlAnalyticsIdentifier = co_await GetKwlAnalyticsIdentifierCommand(deviceId).Execute();
    // Kept before the testers' override. If the device gives "fb:10" and "fb:20" is stored as the
    // debug id, OwnUserId answers "fb:10" while the environment gets "fb:20"; with nothing stored
    // both are "fb:10".
    _ownUserId = userId;
    userId = Preferences::GetString(Global::Commands::Parameters::DEBUG_USER_ID, userId);
    // Checked after the override, so a stored debug id also lets a device start that has no id of
    // its own.
    if (userId.empty()) {
      ReportUnknownPlayer();
      throw Error("invalid user id");
    }
    Log::Info("UserId: " + LogMasking::MaskIdentifier(userId));

    CreateBroadcasters();
    _stateSender = New<StateRequestSender>();
    AddAutoRequestSender(_stateSender);
    _analyticsSender = New<KwlAnalyticsRequestSender>();
    AddAutoRequestSender(_analyticsSender);
    // Subscribed only once both senders exist, as the loop in FinishWrites uses the state's sender
    // without a check.
    _quitSubscription = Loop::OnQuit().Subscribe(this, [this] { DelayExitFor(FinishWrites()); });

    // Held in a local until Initialize ends; if that fails, the field stays null and
    // TryGetVariable keeps answering nothing.
    const auto container = New<MobileEnvironmentContainer>(_serverParameters, userId, deviceId);
    co_await container->Initialize();
    _environmentContainer = container;
    _analyticsSender->OnServersKnown();
  }

  void OnRelease() override {
    _quitSubscription.Reset();
    _requestBroadcasters.clear();
    // The list is emptied first and the senders are stopped from the old one, so whatever Stop
    // sets off cannot change the vector under the loop.
    for (const auto& sender : std::exchange(_autoRequestSenders, {})) sender->Stop();
  }

  // Changes may still be on their way to the sender, so it always takes a frame. A batch of analytics on its way is
  // waited for too, or it would go again at the next start.
  Task<> FinishWrites() {
    FlushNetworkData();
    co_await NextFrame();
    // Flushes again each frame, so changes gathered while an earlier batch is out are asked for as
    // well. Ends only when no state write is pending and no analytics batch is on its way.
    while (HasPendingWrites() || (_analyticsSender && _analyticsSender->IsSending())) {
      _stateSender->Flush();
      co_await NextFrame();
    }
  }

  void CreateBroadcasters() {
    using enum Channel;
    using enum ErrorHandlingLevel;
    // Each entry has a broadcaster of its own, even at the same level: QueueChatLow and QueueLow
    // are two queues. A new channel needs a line here, or TryGetBroadcaster gives null for it.
    _requestBroadcasters = {
        {DirectDisableErrors, New<DirectBroadcaster>(Disable)},
        {DirectLowErrors, New<DirectBroadcaster>(Low)},
        {DirectWarningErrors, New<DirectBroadcaster>(Warning)},
        {DirectMediumErrors, New<DirectBroadcaster>(Medium)},
        {DirectCriticalErrors, New<DirectBroadcaster>(Critical)},
        {QueueMarketMedium, New<QueueBroadcaster>(Medium)},
        {QueueChatDisable, New<QueueBroadcaster>(Disable)},
        {QueueChatLow, New<QueueBroadcaster>(Low)},
        {QueueLow, New<QueueBroadcaster>(Low)},
        {QueueWarning, New<QueueBroadcaster>(Warning)},
        {QueuePeopleMedium, New<QueueBroadcaster>(Medium)},
        {QueueExpeditionsCritical, New<QueueBroadcaster>(Critical)},
        {QueueNeighborhoodCritical, New<QueueBroadcaster>(Critical)},
    };
  }

  Json _serverParameters;  // The local environment table.
  std::map<Channel, Ref<IRequestBroadcaster>> _requestBroadcasters;
  Ref<MobileEnvironmentContainer> _environmentContainer;
  std::string _ownUserId;
  std::string _kwlAnalyticsIdentifier;
  std::vector<Ref<IAutoRequestSender>> _autoRequestSenders;
  Ref<StateRequestSender> _stateSender;
  Ref<KwlAnalyticsRequestSender> _analyticsSender;
  Subscription _quitSubscription;

  STORED(NetworkService, BaseService, _serverParameters);
};

REGISTER_STORED(NetworkService);

}  // namespace Tidewell
