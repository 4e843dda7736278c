/*
 * Reports the life of special offers, the piggy bank and invitations to other games. Three
 * providers subscribe to offer messages, build a common set of parameters from the offer and add
 * what the message itself carries before calling SendEvent. CrossPromoAnalyticsAction works from
 * the other end: run by a quest, it finds an offer and publishes the Initialized or Skipped
 * message, which CrossPromoAnalyticsProvider then turns into an event. The parameter builders
 * throw on a null offer, so nothing is sent for such a message.
 */
#include <map>
#include <stdexcept>

#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offer_popup_description.h"
#include "game/commerce/offers/offer_show_reason.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/segmented/segmented_offer.h"
#include "game/commerce/offers/segmented/segmented_offer_slot.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/narrative/nodes/base_action.h"

namespace Tidewell {

// A consumable that the offers' reports count, under its own key.
struct OfferAnalyticsConsumableInfo {
  // Name under which the amount is written in the event. It may differ from the game's own uid, as
  // "gems" does for "diamond".
  std::string Key;
  std::string ConsumableUid;  // The key's own name when none is set.

  // Returns a reference to one of the two members, valid only as long as this record is.
  const std::string& Uid() const { return ConsumableUid.empty() ? Key : ConsumableUid; }

  STORED_RECORD(Key, ConsumableUid);
};

// A special offer's life: started, its popup opened and closed, a purchase tapped, a slot bought, completed, and
// what it paid.
class OffersAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  using Amounts = std::vector<std::pair<std::string, int>>;

  // The handlers capture this, so the subscriptions must not outlive the provider. Popup
  // parameters are added only where the message brings a popup description; Started and
  // ClosedPopup carry just the common ones.
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Offers::Started>(
        [this](const auto& message) { SendEvent(GetParameters(_startSubtype, message.Offer)); }));
    subscriptions.push_back(On<Message::Offers::Opened>([this](const auto& message) {
      AnalyticsParameters parameters = GetParameters(_openSubtype, message.Offer);
      AddPopupParameters(parameters, message.PopupDescription);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::TriedPurchase>([this](const auto& message) {
      AnalyticsParameters parameters = GetParameters(_tapSubtype, message.Offer);
      AddPopupParameters(parameters, message.PopupDescription);
      // A tap may come without a slot, and the key is then left out instead of being sent empty.
      if (message.Slot) parameters.Add(_slotKey, message.Slot->Uid);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::BoughtSlot>([this](const auto& message) {
      AnalyticsParameters parameters = GetParameters(_buySlotSubtype, message.Offer);
      AddPopupParameters(parameters, message.PopupDescription);
      // What was bought depends on the kind of offer: a segmented offer is counted by the slot, a
      // battle pass by the whole offer. For other offers neither the slot nor the consumable keys
      // are written.
      if (As<SegmentedOffer>(message.Offer)) {
        // Without the slot there is nothing to count, so the handler throws before SendEvent and
        // no partial purchase is reported.
        if (!message.Slot) throw Error("a bought slot of a segmented offer without the slot");
        parameters.Add(_slotKey, message.Slot->Uid);
        Amounts amounts;
        // Turns the slot's contents into plain uid and amount pairs, the form that
        // AddConsumableParameters sums.
        for (const ConsumableCount& count : message.Slot->Consumables()) amounts.emplace_back(count.Uid, count.Count);
        AddConsumableParameters(parameters, amounts);
      } else if (const auto battlePass = As<BattlePassOffer>(message.Offer)) {
        AddConsumableParameters(parameters, battlePass->Consumables());
      }
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::Completed>([this](const auto& message) {
      AnalyticsParameters parameters = GetParameters(_completeSubtype, message.Offer);
      AddPopupParameters(parameters, message.PopupDescription);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::GotReward>([this](const auto& message) {
      AnalyticsParameters parameters = GetParameters(_getRewardSubtype, message.Offer);
      AddPopupParameters(parameters, message.PopupDescription);
      Amounts amounts;
      // Counts the rewards listed in the message, not the offer's contents, so the event shows
      // what was actually announced as paid.
      for (const auto& reward : message.Rewards) amounts.emplace_back(reward.Uid, reward.Count);
      AddConsumableParameters(parameters, amounts);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::ClosedPopup>(
        [this](const auto& message) { SendEvent(GetParameters(_closeSubtype, message.Offer)); }));
    return subscriptions;
  }

  // Common start of the offer events. Subtype, offer, location and pack are written here so that
  // the handlers add only what is special to them.
  AnalyticsParameters GetParameters(const std::string& subtype, const Ref<IOffer>& offer) const {
    if (!offer) throw Error("an offer's message without the offer");
    // The location service may be absent when an offer message arrives; the location id is then
    // sent empty and the event still goes out.
    const auto locationService = Session::Service::TryGet<ILocationService>();
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_offerIdKey, offer->Uid());
    parameters.Add(_locationIdKey, locationService ? locationService->GetCurrentLocationUid() : std::string());
    // The cohort is the uid of the offer's pack, not a group of players looked up elsewhere.
    parameters.Add(_cohortKey, offer->OfferPackUid());
    return parameters;
  }

  // Expects parameters already begun by GetParameters and adds why the popup was shown and the two
  // flags from its description.
  void AddPopupParameters(AnalyticsParameters& parameters, const OfferPopupDescription& description) const {
    parameters.Add(_openByKey, GetOpenReasonValue(description.ShowReason));
    parameters.Add(_firstOpenKey, description.FirstTime);
    parameters.Add(_lastChanceKey, description.LastChance);
  }

  // Every listed consumable is written, 0 where the offer gave none of it.
  void AddConsumableParameters(AnalyticsParameters& parameters, const Amounts& amounts) const {
    // Summing first lets the same uid appear more than once. With the default list, diamond 50,
    // diamond 20 and energy 5 are written as gems 70, energy 5 and oxygen 0.
    std::map<std::string, int> sums;
    for (const auto& [uid, amount] : amounts) sums[uid] += amount;
    // The loop runs over the configured list and not over the sums, so a consumable missing from
    // _consumables is silently left out of the event.
    for (const OfferAnalyticsConsumableInfo& info : _consumables) {
      const auto found = sums.find(info.Uid());
      parameters.Add(info.Key, static_cast<int32_t>(found == sums.end() ? 0 : found->second));
    }
  }

  // Folds the reasons into two values: those where the game opened the popup by itself, and the
  // icon, which the player tapped.
  std::string GetOpenReasonValue(OfferShowReason reason) const {
    switch (reason) {
      case OfferShowReason::Start:
      case OfferShowReason::Reminder:
      case OfferShowReason::LastChance:
        return _autoValue;
      case OfferShowReason::Icon:
        return _userValue;
    }
    // A reason outside the cases is logged with its number, and open_by goes out empty; the event
    // is not dropped.
    Log::Error(Format("No {} value for such reason: {}", _openByKey, static_cast<int>(reason)));
    return {};
  }

  std::string _startSubtype = "start";
  std::string _openSubtype = "open";
  std::string _tapSubtype = "tap";
  std::string _buySlotSubtype = "buy_slot";
  std::string _completeSubtype = "complete";
  std::string _getRewardSubtype = "get_reward";
  std::string _closeSubtype = "close";
  std::string _offerIdKey = "offer_id";
  std::string _slotKey = "slot";
  std::string _openByKey = "open_by";
  std::string _firstOpenKey = "first_open";
  std::string _lastChanceKey = "last_chance";
  std::string _locationIdKey = "location_id";
  std::string _cohortKey = "cohort";
  // Pairs of report key and consumable uid. A new entry adds a key to both the bought-slot and the
  // reward events.
  std::vector<OfferAnalyticsConsumableInfo> _consumables{
      {"gems", "diamond"}, {"energy", "energy"}, {"oxygen", "oxygen"}};
  std::string _autoValue = "auto";
  std::string _userValue = "user";

  // Unlike the keys of CrossPromoAnalyticsProvider, which are literals in its code, these names
  // and the consumable list are stored fields, and the values above are their defaults.
  STORED(OffersAnalyticsDataProvider, KwlAnalyticsDataProvider, _startSubtype, _openSubtype, _tapSubtype,
         _buySlotSubtype, _completeSubtype, _getRewardSubtype, _closeSubtype, _offerIdKey, _slotKey, _openByKey,
         _firstOpenKey, _lastChanceKey, _locationIdKey, _cohortKey, _consumables, _autoValue, _userValue);
};

// The piggy bank: fake diamonds earned into it, and its minimum and maximum reached.
class PiggyBankAnalyticsProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Offers::PiggyBank::Earned>([this](const auto& message) {
      AnalyticsParameters parameters = GetParameters(_earnFakeGemsSubtype, message.Offer);
      // The raw and the clamped amounts go side by side, so a report can tell when the limit cut
      // an earning.
      parameters.Add(_earnAmountKey, message.Amount);
      parameters.Add(_earnAmountClampedKey, message.ClampedAmount);
      parameters.Add(_customerIdKey, message.CustomerId);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::PiggyBank::ReachedMin>(
        [this](const auto& message) { SendEvent(GetParameters(_reachedMinSubtype, message.Offer)); }));
    subscriptions.push_back(On<Message::Offers::PiggyBank::ReachedMax>(
        [this](const auto& message) { SendEvent(GetParameters(_reachedMaxSubtype, message.Offer)); }));
    return subscriptions;
  }

  // Puts the bank's present amount and both of its limits into every piggy bank event, so that one
  // event can be read without the others.
  AnalyticsParameters GetParameters(const std::string& subtype, const Ref<PiggyBankOffer>& offer) const {
    if (!offer) throw Error("a piggy bank's message without its offer");
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    // The same pack uid that the offers provider above sends as the cohort goes here under the
    // price tier's key.
    parameters.Add(_offerPriceTierKey, offer->OfferPackUid());
    // Read from the offer when the handler runs, not carried by the message.
    parameters.Add(_currentFakeGemsQuantityKey, offer->CurrentHard());
    parameters.Add(_minHardKey, offer->MinHard());
    parameters.Add(_maxHardKey, offer->MaxHard());
    return parameters;
  }

  std::string _earnFakeGemsSubtype = "earn_fake_gems";
  std::string _reachedMinSubtype = "reached_min";
  std::string _reachedMaxSubtype = "reached_max";
  std::string _earnAmountKey = "earn_amount";
  std::string _earnAmountClampedKey = "earn_amount_clamped";
  std::string _offerPriceTierKey = "offer_price_tier";
  std::string _customerIdKey = "customer_id";
  std::string _currentFakeGemsQuantityKey = "current_fake_gems_quantity";
  std::string _minHardKey = "min_hard";
  std::string _maxHardKey = "max_hard";

  STORED(PiggyBankAnalyticsProvider, KwlAnalyticsDataProvider, _earnFakeGemsSubtype, _reachedMinSubtype,
         _reachedMaxSubtype, _earnAmountKey, _earnAmountClampedKey, _offerPriceTierKey, _customerIdKey,
         _currentFakeGemsQuantityKey, _minHardKey, _maxHardKey);
};

// An invitation to another game: set up, shown, accepted or skipped.
class CrossPromoAnalyticsProvider final : public KwlAnalyticsDataProvider {
  // The subtypes start with a capital letter, unlike those of the two providers above, and are
  // sent as written. Only Shown and Accepted carry a reason.
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Offers::CrossPromo::Initialized>(
        [this](const auto& message) { SendEvent(CreateParameters("Initialized", message.Offer)); }));
    subscriptions.push_back(On<Message::Offers::CrossPromo::Shown>([this](const auto& message) {
      AnalyticsParameters parameters = CreateParameters("Shown", message.Offer);
      parameters.Add("reason", message.Reason);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::CrossPromo::Accepted>([this](const auto& message) {
      AnalyticsParameters parameters = CreateParameters("Accepted", message.Offer);
      parameters.Add("reason", message.Reason);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Offers::CrossPromo::Skipped>(
        [this](const auto& message) { SendEvent(CreateParameters("Skipped", message.Offer)); }));
    return subscriptions;
  }

  static AnalyticsParameters CreateParameters(const std::string& subtype, const Ref<IOffer>& offer) {
    if (!offer) throw Error("an invitation's message without its offer");
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    // Two different ids: the campaign is the offer's own uid, while offerID is the uid of its
    // config, empty when the offer has none.
    parameters.Add("campaignID", offer->Uid());
    parameters.Add("offerID", offer->Config() ? offer->Config()->Uid() : std::string());
    return parameters;
  }

  STORED(CrossPromoAnalyticsProvider, KwlAnalyticsDataProvider);
};

// Which of the two messages the action publishes.
enum class CrossPromoAnalyticsType { Initialize, Skip };
ENUM_NAMES(CrossPromoAnalyticsType, Initialize, Skip);

// Lets a quest report an invitation to another game as set up or skipped.
class CrossPromoAnalyticsAction final : public BaseAction {
  // Sends no event itself: publishing the message leaves the report to whoever subscribes to it,
  // here CrossPromoAnalyticsProvider. The offer is checked first, because that provider's
  // CreateParameters throws on null.
  void OnRun(const Ref<SharedData>&) override {
    const Ref<IOffer> offer = FindOffer();
    if (!offer) return Log::Error("Couldn't find offer with such uid: " + _offerUid);
    switch (_type) {
      case CrossPromoAnalyticsType::Initialize:
        return Message::Offers::CrossPromo::Initialized::Publish(offer);
      case CrossPromoAnalyticsType::Skip:
        return Message::Offers::CrossPromo::Skipped::Publish(offer);
    }
    // Reached only when _type holds a number outside the enum, since both named cases return.
    throw std::out_of_range("Unknown type _type");
  }

  // By uid; else the one of that skin that ends last.
  Ref<IOffer> FindOffer() const {
    const auto& offers = Session::Provider::Get<IOffersProvider>()->Offers();
    // A match by uid wins outright; the skin is not compared, even when one is set.
    if (const auto found = offers.find(_offerUid); found != offers.end()) return found->second;
    // An empty skin ends the search, as it would otherwise match an offer whose own skin is empty.
    if (_offerSkinUri.empty()) return nullptr;
    // Null entries in the map are skipped. Of offers with the skin that end at 100, 300 and 200,
    // the one ending at 300 is kept; on a tie the first one met stays, because the comparison is
    // strict. It remains null when nothing matches, and OnRun then logs an error.
    Ref<IOffer> latest;
    for (const auto& [uid, offer] : offers)
      if (offer && offer->SkinUri() == _offerSkinUri && (!latest || offer->EndTime() > latest->EndTime()))
        latest = offer;
    return latest;
  }

  CrossPromoAnalyticsType _type = CrossPromoAnalyticsType::Initialize;
  std::string _offerUid;
  // Fallback for when no offer has the uid; leave it empty to accept only an exact uid.
  std::string _offerSkinUri;

  STORED(CrossPromoAnalyticsAction, BaseAction, _type, _offerUid, _offerSkinUri);
};

REGISTER_STORED(OffersAnalyticsDataProvider);
REGISTER_STORED(PiggyBankAnalyticsProvider);
REGISTER_STORED(CrossPromoAnalyticsProvider);
REGISTER_STORED(CrossPromoAnalyticsAction);

}  // namespace Tidewell
