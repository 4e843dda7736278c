/*
 * Turns the messages of the underwater event into analytics events. Handlers build the parameters
 * of their own event, and Send appends the common ones before the base's SendEvent. CheckProvider
 * must come before Send on every path: it refreshes _underwaterModule, which the common parameters
 * then read without a null check, and it keeps events back while the dive is not started. Apart
 * from the module, only the source of the last opened top popup is remembered between messages.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

// Tells our own backend how the dive goes: its start popup, the room joined, the pearls found, the goals and the
// place paid, and the end; each event carries the player's place, room, room size and pearls.
class UnderwaterAnalyticProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    using namespace Message::Underwater;
    std::vector<Subscription> subscriptions;
    // Makes a handler for messages whose content does not matter. The inner lambda holds its own
    // copy of the subtype, since the outer parameter is gone by the time a message arrives, and
    // its auto parameter fits any message type.
    const auto plain = [this](std::string subtype) { return [this, subtype](const auto&) { SendPlain(subtype); }; };
    subscriptions.push_back(On<StartEventPopupShowed>(plain(_startOpenPopup)));
    subscriptions.push_back(On<StartEventPopupClosed>(plain(_startPopupClosed)));
    subscriptions.push_back(On<OpenTopPopup>([this](const OpenTopPopup& message) {
      // Kept for the closing event, which reports the source of the opening. It is saved even if
      // SendFrom then sends nothing; before the first opening it is empty.
      _lastTopPopupShower = message.Source;
      SendFrom(_topPopupOpen, message.Source);
    }));
    subscriptions.push_back(
        On<CloseTopPopup>([this](const CloseTopPopup&) { SendFrom(_topPopupClosed, _lastTopPopupShower); }));
    subscriptions.push_back(On<CompleteEvent>(plain(_complete)));
    subscriptions.push_back(
        On<GiveConsumables>([this](const GiveConsumables& message) { OnGiveConsumables(message); }));
    subscriptions.push_back(On<GivePersonalRewards>([this](const GivePersonalRewards& message) {
      if (!CheckProvider()) return;
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _personalRewards);
      parameters.Add(_giftPoints, static_cast<int32_t>(message.RewardPoints));
      parameters.Add(_giftUid, static_cast<int32_t>(message.RewardId));
      Send(std::move(parameters));
    }));
    subscriptions.push_back(On<GiveFinalRewards>(plain(_finalRewards)));
    subscriptions.push_back(On<PlayerJoinRoom>(plain(_playerAddRoom)));
    subscriptions.push_back(
        On<Message::Location::Event::IconClicked>([this](const Message::Location::Event::IconClicked& message) {
          // Also sets the module that the next line reads, so it cannot be left to the check
          // inside SendPlain.
          if (!CheckProvider()) return;
          const auto config = _underwaterModule->GetLocationConfig();
          // Clicks on the icons of other locations are ignored, and so is every click while the
          // dive has no location config.
          if (config && message.LocationUid == config->Uid()) SendPlain(_openFromMainUI);
        }));
    return subscriptions;
  }

  // More than a test: it looks the module up again at each call, so that handlers work with the
  // present one. No module and a module not yet started both give false.
  bool CheckProvider() {
    _underwaterModule = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
    return _underwaterModule && _underwaterModule->IsStarted();
  }

  void SendPlain(const std::string& subtype) {
    if (!CheckProvider()) return;
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    Send(std::move(parameters));
  }

  void SendFrom(const std::string& subtype, const std::string& source) {
    if (!CheckProvider()) return;
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_from, source);
    Send(std::move(parameters));
  }

  void OnGiveConsumables(const Message::Underwater::GiveConsumables& message) {
    // The container is tested first, so a message without one does not touch the module.
    if (!message.ConfigAttachmentContainer || !CheckProvider()) return;
    const auto config = _underwaterModule->GetLocationConfig();
    // Sends one event per pearl attachment, not a sum: pearls of 3 and 5 beside some other goods
    // give two events, with delta 3 and delta 5.
    for (const auto& attachment : message.ConfigAttachmentContainer->GetAttachmentsOf<IItemConsumableAttachment>()) {
      const auto goods = attachment->GetItemConsumableConfig();
      if (!goods || goods->Uid() != _underwaterTokenUid) continue;
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _tokenChanged);
      parameters.Add(_delta, static_cast<int32_t>(attachment->Count()));
      // Without a parent config the text ends right after "item=".
      parameters.Add(_from,
                     "location_item?item=" + (message.ParentConfig ? message.ParentConfig->Uid() : std::string()));
      parameters.Add(_uid, config ? config->Uid() : std::string());
      Send(std::move(parameters));
    }
  }

  // The keys that every event of the dive ends with.
  void AddUniversalParameters(AnalyticsParameters& parameters) const {
    // Relies on the CheckProvider call made before Send. Missing data does not remove a key: an
    // absent config gives an empty uid and 0 tokens, absent location data gives place 0, and an
    // absent record gives room 0.
    const auto config = _underwaterModule->GetLocationConfig();
    const auto record = As<ILocationModel>(_underwaterModule->Model());
    const auto top = _underwaterModule->ActiveLocationData();
    parameters.Add(_locationUid, config ? config->Uid() : std::string());
    parameters.Add(_place, static_cast<int32_t>(top ? top->Position() : 0));
    // The room uid goes as 64 bits, while the place and the counts go as 32.
    parameters.Add(_roomUid, static_cast<int64_t>(record ? record->CompetitionRoomUid() : 0));
    parameters.Add(_players, static_cast<int32_t>(_underwaterModule->PlayersCount()));
    // The dive's pearls, also while the player is in the town.
    parameters.Add(_tokens,
                   static_cast<int32_t>(
                       config ? ConsumableUtility::TryGetConsumableCount(_underwaterTokenUid, config->Uid()) : 0));
  }

  // Every event of this class must leave through here rather than through SendEvent, or it would
  // lack the common keys.
  void Send(AnalyticsParameters parameters) {
    AddUniversalParameters(parameters);
    SendEvent(std::move(parameters));
  }

  std::string _startOpenPopup = "start_popup_open";
  std::string _startPopupClosed = "start_popup_closed";
  std::string _topPopupOpen = "open_top_popup";
  std::string _topPopupClosed = "exit_top_popup_closed";
  std::string _tokenChanged = "tokens_change";
  std::string _personalRewards = "personal_gift";
  std::string _finalRewards = "competition_reward_taken";
  std::string _playerAddRoom = "player_added_to_room";
  std::string _complete = "complete";
  std::string _openFromMainUI = "open_from_mainUI";
  std::string _underwaterTokenUid = "i_underwater_pearl";
  std::string _from = "from";
  std::string _locationUid = "locationUID";
  std::string _delta = "delta";
  std::string _uid = "uid";
  std::string _giftPoints = "gift_points";
  std::string _giftUid = "gift_id";
  std::string _place = "place";
  std::string _roomUid = "room";
  std::string _players = "players";
  std::string _tokens = "tokens";

  std::string _lastTopPopupShower;
  // May be null or out of date between messages; use it only after CheckProvider has returned
  // true.
  Ref<IUnderwaterLocationModule> _underwaterModule;

  STORED(UnderwaterAnalyticProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(UnderwaterAnalyticProvider);

}  // namespace Tidewell
