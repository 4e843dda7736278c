/*
 * Script actions that start, show or skip an offer. Each finds its offer by uid and skin through
 * OffersLookup and does nothing when none is found. Starting goes in a fixed order: work out the
 * end time, check the offer's layer, start, then maybe show the popup. Both actions that open
 * popups first ask the provider whether one is already open for the current location type.
 */
#include <algorithm>

#include "base/text/text.h"
#include "game/battle_pass/season/battle_pass_requests.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offers_lookup.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

// The type of the location being played; the town's between locations.
LocationType CurrentLocationType() {
  const auto service = LocationUtility::Service();
  const auto config = service ? service->GetCurrentLocationConfig() : nullptr;
  return config ? config->GetLocationType() : LocationType::Town;
}

}  // namespace

// Starts an offer, unless another one holds its layer where it shows; maybe to end with an event location, and maybe
// with its popup.
class StartOfferAction final : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override {
    const auto provider = Session::Provider::TryGet<IOffersProvider>();
    const auto offer = OffersLookup::FindOffer(provider, _offerUid, _offerSkinUri);
    // The code below uses the provider without its own check, relying on an offer being found only
    // when there is a provider.
    if (!offer) return;
    const DateTime now = ITimeService::Now();
    // Stays at its default value, and is passed to Start so, unless a location or the battle pass
    // sets it below.
    DateTime endTime{};
    if (!IsBlank(_sharedKey) && sharedData)
      if (const auto* location = sharedData->TryGetValue<LocationData>(_sharedKey); location && location->LocationModel)
        endTime = location->LocationModel->EndTime();
    // An offer that ends with the battle pass ends by its own duration at the latest; with no season running, its
    // end lies in the past.
    if (_endWithBattlePass) {
      // Counted in whole server seconds, and it replaces an end time taken from the location. With
      // now at 1000 and a duration of 600, the offer's own end is 1600; a season ending at 1300
      // gives 1300, and one that ended at 900 gives 900. Without a season model the own end
      // stands.
      const int64_t own =
          int64_t{ToServerTime(now)} + std::chrono::duration_cast<std::chrono::seconds>(offer->Duration()).count();
      const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
      const int64_t season = seasons ? BattlePassRequests::GetLastStartedBattlePassEndTime(*seasons, now) : own;
      endTime = ToDateTime(std::min(own, season));
    }
    // The first active offer on the same layer decides, and the loop stops there. It blocks the
    // start only if it shows in the location and the new offer may not use a busy slot; a new
    // offer without a config counts as one that may not.
    for (const auto& active : provider->ActiveOffers()) {
      if (active->SlotLayer() != offer->SlotLayer()) continue;
      if (active->CheckShowInLocation() && !(offer->Config() && offer->Config()->CanUseBusySlot())) {
        Log::Warning("Can't start offer: " + offer->Uid() + ", because slot is busy.");
        return;
      }
      break;
    }
    offer->Start(now, endTime);
    // Comes after the start, so an already open popup only suppresses this one; the offer runs all
    // the same.
    if (_showPopup && !provider->IsOpenedOfferPopupAtLocation(CurrentLocationType()))
      offer->ShowPopup(OfferShowReason::Start);
  }

  std::string _offerUid;
  std::string _offerSkinUri;
  bool _showPopup = false;
  // Key of a LocationData in the shared data; when blank, no location sets the end.
  std::string _sharedKey;
  bool _endWithBattlePass = false;

  STORED(StartOfferAction, BaseAction, _offerUid, _offerSkinUri, _showPopup, _sharedKey, _endWithBattlePass);
};

// Opens an offer's popup, unless one is already open in this location.
class ShowOfferPopupAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    const auto provider = Session::Provider::TryGet<IOffersProvider>();
    const auto offer = OffersLookup::FindOffer(provider, _offerUid, _offerSkinUri);
    // Testing the offer first keeps a missing provider from being used. The offer is not started
    // here.
    if (offer && !provider->IsOpenedOfferPopupAtLocation(CurrentLocationType())) offer->ShowPopup(_showReason);
  }

  std::string _offerUid;
  std::string _offerSkinUri;
  OfferShowReason _showReason = OfferShowReason::Start;

  STORED(ShowOfferPopupAction, BaseAction, _offerUid, _offerSkinUri, _showReason);
};

// Skips the offer without looking at its layer or at open popups.
class SkipOfferAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    if (const auto offer =
            OffersLookup::FindOffer(Session::Provider::TryGet<IOffersProvider>(), _offerUid, _offerSkinUri))
      offer->Skip();
  }

  std::string _offerUid;
  std::string _offerSkinUri;

  STORED(SkipOfferAction, BaseAction, _offerUid, _offerSkinUri);
};

REGISTER_STORED(StartOfferAction);
REGISTER_STORED(ShowOfferPopupAction);
REGISTER_STORED(SkipOfferAction);

}  // namespace Tidewell
