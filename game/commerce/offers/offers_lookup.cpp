/*
 * Finds an offer in a provider's collection by uid, and by skin when the uid has no usable entry.
 * A null provider is treated as a failed search.
 */
#include "game/commerce/offers/offers_lookup.h"

#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/core/log/log.h"

namespace Tidewell {

Ref<IOffer> OffersLookup::FindOffer(const Ref<IOffersProvider>& provider, const std::string& offerUid,
                                    const std::string& skinUri) {
  if (provider) {
    const auto& offers = provider->Offers();
    if (const auto found = offers.find(offerUid); found != offers.end() && found->second) return found->second;
    if (!skinUri.empty()) {
      Ref<IOffer> latest;
      // The strict comparison keeps the first offer met when end times are equal: of ends 10, 30
      // and 30, the earlier-visited 30 is returned.
      for (const auto& [uid, offer] : offers)
        if (offer && offer->SkinUri() == skinUri && (!latest || offer->EndTime() > latest->EndTime())) latest = offer;
      if (!latest) Log::Warning("Collection is empty - returning default value.");
      if (latest) return latest;
    }
  }
  Log::Error("Couldn't find offer with such uid: " + offerUid);
  return nullptr;
}

}  // namespace Tidewell
