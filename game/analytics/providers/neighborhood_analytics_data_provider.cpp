/*
 * Translates clan messages into analytics events. GetMessagesForRegistering builds the
 * subscriptions and returns them to the base class, and each handler passes its message's data
 * through a small helper that starts from CreateParameters and ends in SendEvent. The helpers keep
 * the keys alike for events of the same shape: about a player, about consumables, or about the
 * clan's own settings. The class holds no state of its own between messages, so an event depends
 * only on the message that caused it and the objects that message refers to.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

// Tells our own backend of every change in a clan, with the clan's id.
class NeighborhoodAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  using Messages = std::vector<Subscription>;

  // The event's subtypes, keys and values.
  static constexpr const char* _acceptedJoinSubtype = "accepted_join";
  // These names are compile-time constants and do not appear in STORED below, so changing one
  // means changing the code, and whatever reads the events must follow.
  static constexpr const char* _consumablesRequestSubtype = "consumables_request";
  static constexpr const char* _createdSubtype = "created";
  static constexpr const char* _finishHelpSubtype = "finish_help";
  static constexpr const char* _consumablesGiveSubtype = "consumables_give";
  static constexpr const char* _consumablesGetSubtype = "consumables_get";
  static constexpr const char* _joinSubtype = "join";
  static constexpr const char* _kickSubtype = "kick";
  static constexpr const char* _quitSubtype = "quit";
  static constexpr const char* _searchSubtype = "search";
  static constexpr const char* _setRoleSubtype = "set_role";
  static constexpr const char* _updateSubtype = "update";
  static constexpr const char* _visitedSubtype = "user_neighborhood_popup_opened";
  // The keys mix several spellings, such as neighborhoodID, neighborhood_logo and membersLeft.
  // They go out exactly as written, so making them uniform would rename fields in the reports.
  static constexpr const char* _neighborhoodIdKey = "neighborhoodID";
  static constexpr const char* _playerIdKey = "playerID";
  static constexpr const char* _consumableKey = "consumable";
  static constexpr const char* _neighborhoodLogoKey = "neighborhood_logo";
  static constexpr const char* _neighborhoodLanguageKey = "neighborhood_language";
  static constexpr const char* _neighborhoodMinLevelKey = "neighborhood_minLevel";
  static constexpr const char* _neighborhoodTypeKey = "neighborhood_type";
  static constexpr const char* _roleKey = "role";
  static constexpr const char* _membersLeftKey = "membersLeft";
  static constexpr const char* _searchStringKey = "searchString";
  // The two values of neighborhood_type, chosen in SendModelEvent.
  static constexpr const char* _openValue = "open";
  static constexpr const char* _requestValue = "request";
  // Despite the suffix, this and the next one are used as keys, in SendConsumableEvent.
  static constexpr const char* _amountValue = "amount";
  static constexpr const char* _requestedAmountValue = "requestedAmount";

  // The handlers capture this, so the returned subscriptions must not outlive the provider.
  std::vector<Subscription> GetMessagesForRegistering() override {
    using namespace Message::Neighborhood;
    Messages messages;
    messages.push_back(On<AcceptedJoin>([this](const AcceptedJoin& message) {
      SendPlayerEvent(_acceptedJoinSubtype, message.NeighborhoodId, message.PlayerId);
    }));
    messages.push_back(On<ConsumableRequest>([this](const ConsumableRequest& message) {
      AnalyticsParameters parameters = CreateParameters(_consumablesRequestSubtype, message.NeighborhoodId);
      parameters.Add(_consumableKey, message.Consumable);
      SendEvent(std::move(parameters));
    }));
    messages.push_back(
        On<Created>([this](const Created& message) { SendModelEvent(_createdSubtype, message.NeighborhoodModel); }));
    messages.push_back(On<FinishedHelp>([this](const FinishedHelp& message) {
      // One is added to the message's amount, while the requested amount goes out unchanged: a
      // message with 4 of 10 is reported as amount 5 and requestedAmount 10. The get and give
      // handlers below send their amounts as they come.
      SendConsumableEvent(_finishHelpSubtype, message.NeighborhoodId, message.Consumable, message.Amount + 1,
                          message.RequestedAmount);
    }));
    messages.push_back(On<Joined>(
        [this](const Joined& message) { SendEvent(CreateParameters(_joinSubtype, message.NeighborhoodId)); }));
    messages.push_back(On<Kicked>(
        [this](const Kicked& message) { SendPlayerEvent(_kickSubtype, message.NeighborhoodId, message.PlayerId); }));
    messages.push_back(On<Quit>([this](const Quit& message) {
      // The role comes from the message, not from a lookup of the member, so the event does not
      // depend on the clan's data after the quit.
      AnalyticsParameters parameters = CreateParameters(_quitSubtype, message.NeighborhoodId, message.Role);
      parameters.Add(_membersLeftKey, message.MembersLeft);
      SendEvent(std::move(parameters));
    }));
    messages.push_back(On<Searched>([this](const Searched& message) {
      // A search belongs to no clan, so the parameters are built by hand: CreateParameters would
      // demand a neighborhood id.
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _searchSubtype);
      parameters.Add(_searchStringKey, message.SearchText);
      SendEvent(std::move(parameters));
    }));
    messages.push_back(On<RoleSet>([this](const RoleSet& message) {
      // Here the role is the one carried by the message, and playerID tells whom it concerns.
      AnalyticsParameters parameters = CreateParameters(_setRoleSubtype, message.NeighborhoodId, message.Role);
      parameters.Add(_playerIdKey, message.PlayerId);
      SendEvent(std::move(parameters));
    }));
    messages.push_back(
        On<Updated>([this](const Updated& message) { SendModelEvent(_updateSubtype, message.NeighborhoodModel); }));
    // The subtype speaks of a popup being opened; it is sent for the Visited message, with the
    // player's id from it.
    messages.push_back(On<Visited>([this](const Visited& message) {
      SendPlayerEvent(_visitedSubtype, message.NeighborhoodId, message.PlayerId);
    }));
    messages.push_back(On<ConsumablesGet>([this](const ConsumablesGet& message) {
      SendConsumableEvent(_consumablesGetSubtype, message.NeighborhoodId, message.Consumable, message.Amount,
                          message.RequestedAmount);
    }));
    messages.push_back(On<ConsumablesGive>([this](const ConsumablesGive& message) {
      SendConsumableEvent(_consumablesGiveSubtype, message.NeighborhoodId, message.Consumable, message.Amount,
                          message.RequestedAmount);
    }));
    return messages;
  }

  // Common start of the events that concern a clan. SUBTYPE_KEY comes from outside this class and
  // is what tells one event from another.
  static AnalyticsParameters CreateParameters(const char* subtype, int64_t neighborhoodId) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_neighborhoodIdKey, neighborhoodId);
    return parameters;
  }

  // Adds the role as text through ClanRoleConverter, so the report does not carry the enum's
  // number.
  static AnalyticsParameters CreateParameters(const char* subtype, int64_t neighborhoodId, ClanRole role) {
    AnalyticsParameters parameters = CreateParameters(subtype, neighborhoodId);
    parameters.Add(_roleKey, ClanRoleConverter::ToString(role));
    return parameters;
  }

  // Shared by accepted joins, kicks and visits, which differ only in subtype.
  void SendPlayerEvent(const char* subtype, int64_t neighborhoodId, const std::string& playerId) {
    AnalyticsParameters parameters = CreateParameters(subtype, neighborhoodId);
    parameters.Add(_playerIdKey, playerId);
    SendEvent(std::move(parameters));
  }

  // Takes the amount already adjusted by the caller, so a correction for one subtype belongs in
  // that subtype's handler and not here.
  void SendConsumableEvent(const char* subtype, int64_t neighborhoodId, const Ref<ConsumableConfig>& consumable,
                           int amount, int requestedAmount) {
    AnalyticsParameters parameters = CreateParameters(subtype, neighborhoodId);
    parameters.Add(_amountValue, amount);
    parameters.Add(_requestedAmountValue, requestedAmount);
    // Without a config the key is still written, with an empty text, and the event keeps its
    // amounts.
    parameters.Add(_consumableKey, consumable ? consumable->Uid() : std::string());
    SendEvent(std::move(parameters));
  }

  // Used for both creation and update, so an update reports the full set of settings and not just
  // the changed one. The clan must not be null, as its id is read at once.
  void SendModelEvent(const char* subtype, const Ref<NeighborhoodModel>& clan) {
    AnalyticsParameters parameters = CreateParameters(subtype, clan->Id());
    parameters.Add(_neighborhoodLogoKey, clan->LogoCode());
    parameters.Add(_neighborhoodLanguageKey, clan->LanguageCode());
    parameters.Add(_neighborhoodMinLevelKey, clan->MinLevel());
    // A clan that can be joined freely is reported as "open", any other as "request".
    parameters.Add(_neighborhoodTypeKey, clan->CanJoinFree() ? _openValue : _requestValue);
    SendEvent(std::move(parameters));
  }

  STORED(NeighborhoodAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(NeighborhoodAnalyticsDataProvider);

}  // namespace Tidewell
