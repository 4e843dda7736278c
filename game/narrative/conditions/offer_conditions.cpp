/*
 * Lets narrative nodes test the state of offers, and in one case refresh it. The checks read the
 * session's providers or the player's profile anew each time, and a missing provider or model
 * gives an unmet answer instead of an error. Those that name an offer by uid and skin share one
 * lookup. Only the update condition suspends, while the schedule condition also hands the location
 * it found to other nodes through the shared data.
 */
#include <algorithm>

#include "base/diagnostics/errors.h"
#include "engine/loop/engine.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/model/offers_model.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offers_lookup.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_state.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {
namespace {

// Fetches the provider at every call instead of keeping it, so a check works on the current
// session. The result may be null, and callers count that as unmet.
Ref<IOffer> Find(const std::string& uid, const std::string& skin) {
  return OffersLookup::FindOffer(Session::Provider::TryGet<IOffersProvider>(), uid, skin);
}

}  // namespace

// An offer started longer ago than a span such as "2d", "6h" or "30m".
class OfferTimeSinceStartCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto offer = Find(_offerUid, _offerSkinUri);
    if (!offer) co_return CheckResult{};
    // The comparison is strict: with a span of "6h" and an offer started at 10:00, the cutoff at
    // 16:00 is exactly 10:00 and the condition is still unmet; it is met just after.
    co_return CheckResult{.Result =
                              offer->StartTime() < ITimeService::Now() - TimeUtility::DecodeInterval(_timeSinceStart)};
  }

  std::string _offerUid;
  std::string _offerSkinUri;
  std::string _timeSinceStart;

  STORED(OfferTimeSinceStartCondition, BaseCondition, _offerUid, _offerSkinUri, _timeSinceStart);
};

// An offer is in one of these states.
class OfferStateCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto offer = Find(_offerUid, _offerSkinUri);
    // The offer is tested first, so its state is never read through null. An empty list of states
    // matches nothing, so the condition then stays unmet.
    co_return CheckResult{.Result = offer && std::ranges::find(_states, offer->State()) != _states.end()};
  }

  std::string _offerUid;
  std::string _offerSkinUri;
  std::vector<OfferState> _states;

  STORED(OfferStateCondition, BaseCondition, _offerUid, _offerSkinUri, _states);
};

// The player has seen an offer's popup.
class OfferSeenCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto offer = Find(_offerUid, _offerSkinUri);
    co_return CheckResult{.Result = offer && offer->Seen()};
  }

  std::string _offerUid;
  std::string _offerSkinUri;

  STORED(OfferSeenCondition, BaseCondition, _offerUid, _offerSkinUri);
};

// The offers server has an offer of that uid with a pack.
class OfferValidCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto provider = Session::Provider::TryGet<IOffersProvider>();
    if (!provider) co_return CheckResult{};
    // Searches the provider's map directly by uid, with no skin involved. An entry may exist and
    // still hold null, hence the test before the pack uid is read.
    const auto found = provider->Offers().find(_offerUid);
    co_return CheckResult{.Result = found != provider->Offers().end() && found->second &&
                                    !found->second->OfferPackUid().empty()};
  }

  std::string _offerUid;

  STORED(OfferValidCondition, BaseCondition, _offerUid);
};

// The player's state keeps a record of that offer.
class OfferStartTimesCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto model = ProfileServiceUtility::GetModel<IOffersModel>();
    if (!model) co_return CheckResult{};
    const auto entries = model->Entries();
    // Only the key of an entry is compared; what is stored under it plays no part in the answer.
    co_return CheckResult{
        .Result = std::ranges::any_of(entries, [&](const auto& entry) { return entry.first == _offerUid; })};
  }

  std::string _offerUid;

  STORED(OfferStartTimesCondition, BaseCondition, _offerUid);
};

// No offer runs, anywhere or where the player is.
class SingleOfferCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto provider = Session::Provider::TryGet<IOffersProvider>();
    if (!provider) co_return CheckResult{};
    const auto active = provider->ActiveOffers();
    if (_inAllLocations) co_return CheckResult{.Result = active.empty()};
    // An active offer blocks the condition here if it shows in the location and its config does
    // not force the icon hidden. An offer without a config counts as not hidden, so it blocks too.
    // With _inAllLocations set, neither test applies and one active offer is enough to fail.
    co_return CheckResult{.Result = std::ranges::none_of(active, [](const Ref<IOffer>& offer) {
                            return offer->ShowInLocation() && !(offer->Config() && offer->Config()->ForceHideIcon());
                          })};
  }

  bool _inAllLocations = false;

  STORED(SingleOfferCondition, BaseCondition, _inAllLocations);
};

// Asks the offers server again, maybe for one offer; met once the answer is in.
class OffersUpdatedCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto provider = Session::Provider::TryGet<IOffersProvider>();
    if (!provider) co_return CheckResult{};
    // The answer's content is not examined: once the wait ends normally the condition is met, even
    // if the target offer did not come back. An exception from the update leaves this method
    // before that result.
    co_await provider->UpdateOffers(
        InputOfferParameters{.IgnoreLastPurchase = _ignoreLastPurchase, .TargetOfferId = _targetOfferUid});
    co_return CheckResult{.Result = true};
  }

  bool _ignoreLastPurchase = false;
  std::string _targetOfferUid;

  STORED(OffersUpdatedCondition, BaseCondition, _ignoreLastPurchase, _targetOfferUid);
};

// An event of the schedule has run for a while, or has just begun. The location found goes into the shared data.
class OfferLocationScheduleCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    const auto* schedule = events && events->EventsScheduleData() ? &*events->EventsScheduleData() : nullptr;
    if (!schedule) co_return CheckResult{};
    const std::vector<EventScheduleData> scheduled = schedule->Events.value_or(std::vector<EventScheduleData>{});
    std::vector<std::string> ids;
    // No indices means the whole schedule. If the schedule has no events either, the list of ids
    // stays empty, no location matches, and the condition is unmet.
    if (_eventsScheduleIndex.empty()) {
      for (const auto& event : scheduled) ids.push_back(event.Id);
    } else {
      for (const int index : _eventsScheduleIndex) {
        // Indices count from 1: with three events, 1 picks the first and 3 the last, while 0 and 4
        // throw. The test for values below 1 must come before the cast, which would turn a
        // negative index into a huge one.
        if (index < 1 || static_cast<size_t>(index) > scheduled.size())
          throw NotFoundError("The events schedule has no event " + std::to_string(index));
        ids.push_back(scheduled[index - 1].Id);
      }
    }
    const auto service = LocationUtility::Service();
    if (!service) co_return CheckResult{};
    std::optional<LocationData> found;
    // Takes the first started location whose id is among the chosen events, in the order of the
    // location data and not of the indices.
    for (const auto& data : LocationUtility::GetLocationsData(service->LocationModels()))
      if (data.LocationModel && std::ranges::find(ids, data.LocationModel->Id()) != ids.end() &&
          data.LocationModel->EventState() == LocationState::Started) {
        found = data;
        break;
      }
    if (!found) co_return CheckResult{};
    const int64_t now = ITimeService::Now().UnixSeconds();
    const int64_t start = found->LocationModel->StartedTime().UnixSeconds();
    bool met = false;
    // The limit wins when both spans are set, and the other is then ignored. Both are in seconds
    // and include the boundary: for a start at 1000, a limit of 600 is met up to 1600, and an
    // after-span of 600 is met from 1600 on. With both at 0 the condition stays unmet.
    if (_timeLimitStartLocation != 0)
      met = now <= start + _timeLimitStartLocation;
    else if (_timeAfterStartLocation != 0)
      met = now >= start + _timeAfterStartLocation;
    // Written before the result is returned and whatever that result is, so the shared data can
    // hold a location although the time test failed.
    if (GetSharedData()) GetSharedData()->SetValue(_sharedKey, *found);
    co_return CheckResult{.Result = met};
  }

  std::vector<int> _eventsScheduleIndex;
  int64_t _timeAfterStartLocation = 0;
  int64_t _timeLimitStartLocation = 0;
  std::string _sharedKey;

  STORED(OfferLocationScheduleCondition, BaseCondition, _eventsScheduleIndex, _timeAfterStartLocation,
         _timeLimitStartLocation, _sharedKey);
};

// Whether a one-time offer may be shown to a player who pays, but not much: by purchases, their size and age, and a
// chance.
class OneTimeOfferAvailableCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    if (!state) co_return CheckResult{};
    if (static_cast<int64_t>(state->PurchaseCount()) < _minPurchaseCount) co_return CheckResult{};
    // A largest purchase equal to the limit already rules the player out, unlike the average
    // below, which must exceed its own limit.
    if (_maxRealSpent <= static_cast<float>(state->MaxPurchasePrice())) co_return CheckResult{};
    const auto consumptions = state->RealCurrencyConsumptions();
    const auto& records = *consumptions;
    // Guards the division by the number of records. Counts of 20 and 90 average 55, which is over
    // the default 49.99 and ends the check.
    if (!records.empty()) {
      double total = 0;
      for (const auto& record : records) total += record.Count;
      if (total / static_cast<double>(records.size()) > _maxAverageRealSpent) co_return CheckResult{};
    }
    int64_t reference = state->LastPurchaseDate();
    // With two or more records the age is measured from the last but one in the list; otherwise
    // the last purchase date from the state stands in.
    if (records.size() >= 2) reference = records[records.size() - 2].Date;
    // Whole days, rounded down: 13 days and 23 hours give 13, which is still below the default
    // period of 14 and so uses the fresh chance.
    const int64_t days = (ITimeService::Now().UnixSeconds() - reference) / 86400;
    const float chance = days >= _checkPeriodDays ? _oldChance : _freshChance;
    // Every check that gets this far rolls again, so repeated checks can differ for the same
    // player. At the default old chance of 1 a roll between 0 and 1 passes.
    co_return CheckResult{.Result = Engine::Current().GetRandom().Range(0.0f, 1.0f) <= chance};
  }

  int _minPurchaseCount = 3;
  int _checkPeriodDays = 14;
  float _freshChance = 0.3f;
  float _oldChance = 1;
  float _maxAverageRealSpent = 49.99f;
  float _maxRealSpent = 99.99f;

  STORED(OneTimeOfferAvailableCondition, BaseCondition, _minPurchaseCount, _checkPeriodDays, _freshChance, _oldChance,
         _maxAverageRealSpent, _maxRealSpent);
};

REGISTER_STORED(OfferTimeSinceStartCondition);
REGISTER_STORED(OfferStateCondition);
REGISTER_STORED(OfferSeenCondition);
REGISTER_STORED(OfferValidCondition);
REGISTER_STORED(OfferStartTimesCondition);
REGISTER_STORED(SingleOfferCondition);
REGISTER_STORED(OffersUpdatedCondition);
REGISTER_STORED(OfferLocationScheduleCondition);
REGISTER_STORED(OneTimeOfferAvailableCondition);

}  // namespace Tidewell
