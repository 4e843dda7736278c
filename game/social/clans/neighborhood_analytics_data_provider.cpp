/*
 * Turns the clan messages published in the game into analytics events. One method builds the list
 * of subscriptions; each callback copies fields of its message into a parameter set and hands that
 * to the SendEvent it inherits. Small helpers build the sets, so that events of one kind share
 * their keys: a subtype and, except for a search, the clan id, then what the event adds, such as a
 * player, a role, a consumable or the clan's settings. No state is kept here between messages.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/messages/neighborhood_messages.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

// Tells our own backend of every change in a clan, with the clan's id.
class NeighborhoodAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  using Messages = std::vector<Subscription>;

  // The callbacks capture `this`, so the returned subscriptions must not outlive the provider.
  // Each inner lambda borrows the message by reference, which holds only while the callback runs:
  // work put off until later would need its own copies.
  std::vector<Subscription> GetMessagesForRegistering() override {
    using namespace Message::Neighborhood;
    Messages messages;
    messages.push_back(AcceptedJoin::Subscribe(this, [this](const AcceptedJoin& message) {
      Guarded([&] { SendPlayerEvent("accepted_join", message.NeighborhoodId, message.PlayerId); });
    }));
    messages.push_back(ConsumableRequest::Subscribe(this, [this](const ConsumableRequest& message) {
      Guarded([&] {
        // A request has no amounts to report, so it does not go through SendConsumableEvent, which
        // needs two of them.
        AnalyticsParameters parameters = CreateParameters("consumables_request", message.NeighborhoodId);
        parameters.Add("consumable", message.Consumable);
        SendEvent(std::move(parameters));
      });
    }));
    messages.push_back(Created::Subscribe(this, [this](const Created& message) {
      Guarded([&] { SendModelEvent("created", message.NeighborhoodModel); });
    }));
    messages.push_back(FinishedHelp::Subscribe(this, [this](const FinishedHelp& message) {
      Guarded([&] {
        // The amount goes out one higher than the message holds it: an Amount of 2 with a
        // RequestedAmount of 5 is sent as 3 and 5. The other two callers of SendConsumableEvent
        // pass theirs unchanged.
        SendConsumableEvent("finish_help", message.NeighborhoodId, message.Consumable, message.Amount + 1,
                            message.RequestedAmount);
      });
    }));
    messages.push_back(Joined::Subscribe(this, [this](const Joined& message) {
      Guarded([&] { SendEvent(CreateParameters("join", message.NeighborhoodId)); });
    }));
    messages.push_back(Kicked::Subscribe(this, [this](const Kicked& message) {
      Guarded([&] { SendPlayerEvent("kick", message.NeighborhoodId, message.PlayerId); });
    }));
    messages.push_back(Quit::Subscribe(this, [this](const Quit& message) {
      Guarded([&] {
        AnalyticsParameters parameters = CreateParameters("quit", message.NeighborhoodId, message.Role);
        parameters.Add("membersLeft", message.MembersLeft);
        SendEvent(std::move(parameters));
      });
    }));
    messages.push_back(Searched::Subscribe(this, [this](const Searched& message) {
      Guarded([&] {
        // Built by hand because a search is tied to no clan: CreateParameters would add a
        // "neighborhoodID" as well.
        AnalyticsParameters parameters;
        parameters.Add(SUBTYPE_KEY, "search");
        parameters.Add("searchString", message.SearchText);
        SendEvent(std::move(parameters));
      });
    }));
    messages.push_back(RoleSet::Subscribe(this, [this](const RoleSet& message) {
      Guarded([&] {
        AnalyticsParameters parameters = CreateParameters("set_role", message.NeighborhoodId, message.Role);
        parameters.Add("playerID", message.PlayerId);
        SendEvent(std::move(parameters));
      });
    }));
    messages.push_back(Updated::Subscribe(this, [this](const Updated& message) {
      Guarded([&] { SendModelEvent("update", message.NeighborhoodModel); });
    }));
    messages.push_back(Visited::Subscribe(this, [this](const Visited& message) {
      Guarded([&] { SendPlayerEvent("user_neighborhood_popup_opened", message.NeighborhoodId, message.PlayerId); });
    }));
    messages.push_back(ConsumablesGet::Subscribe(this, [this](const ConsumablesGet& message) {
      Guarded([&] {
        SendConsumableEvent("consumables_get", message.NeighborhoodId, message.Consumable, message.Amount,
                            message.RequestedAmount);
      });
    }));
    messages.push_back(ConsumablesGive::Subscribe(this, [this](const ConsumablesGive& message) {
      Guarded([&] {
        SendConsumableEvent("consumables_give", message.NeighborhoodId, message.Consumable, message.Amount,
                            message.RequestedAmount);
      });
    }));
    return messages;
  }

  static AnalyticsParameters CreateParameters(const char* subtype, int64_t neighborhoodId) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add("neighborhoodID", neighborhoodId);
    return parameters;
  }

  // Extends the overload above, so the role comes on top of the same two keys. It is sent as the
  // converter's text, which keeps the event independent of the enum's numbers.
  static AnalyticsParameters CreateParameters(const char* subtype, int64_t neighborhoodId, ClanRole role) {
    AnalyticsParameters parameters = CreateParameters(subtype, neighborhoodId);
    parameters.Add("role", ClanRoleConverter::ToString(role));
    return parameters;
  }

  void SendPlayerEvent(const char* subtype, int64_t neighborhoodId, const std::string& playerId) {
    AnalyticsParameters parameters = CreateParameters(subtype, neighborhoodId);
    parameters.Add("playerID", playerId);
    SendEvent(std::move(parameters));
  }

  void SendConsumableEvent(const char* subtype, int64_t neighborhoodId, const Ref<ConsumableConfig>& consumable,
                           int amount, int requestedAmount) {
    AnalyticsParameters parameters = CreateParameters(subtype, neighborhoodId);
    parameters.Add("amount", amount);
    parameters.Add("requestedAmount", requestedAmount);
    // A null consumable still yields an event, with an empty string under this key, so the set of
    // keys is the same for all three callers.
    parameters.Add("consumable", consumable ? consumable->Uid() : std::string());
    SendEvent(std::move(parameters));
  }

  // The clan must not be null, as its id is read at once. The event holds the clan's settings as
  // they stand at the call, not what changed: an update that touches only the logo still sends
  // language, level and type.
  void SendModelEvent(const char* subtype, const Ref<NeighborhoodModel>& clan) {
    AnalyticsParameters parameters = CreateParameters(subtype, clan->Id());
    parameters.Add("neighborhood_logo", clan->LogoCode());
    parameters.Add("neighborhood_language", clan->LanguageCode());
    parameters.Add("neighborhood_minLevel", clan->MinLevel());
    parameters.Add("neighborhood_type", clan->CanJoinFree() ? "open" : "request");
    SendEvent(std::move(parameters));
  }

  STORED(NeighborhoodAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(NeighborhoodAnalyticsDataProvider);

}  // namespace Tidewell
