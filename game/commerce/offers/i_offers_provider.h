#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/commerce/offers/offer_parameters.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

class IOffer;
enum class LocationType;

// The offers of the offers server: the session's live set, and what the popups ask of it.
class IOffersProvider : public LogicProviderInterface<IOffersProvider> {
public:
  // Every live offer by its uid; empty until the live set exists.
  virtual const std::map<std::string, Ref<IOffer>>& Offers() const = 0;
  // Those that run now.
  virtual std::vector<Ref<IOffer>> ActiveOffers() const = 0;
  // Those that run now with an icon on the left side.
  virtual std::vector<Ref<IOffer>> OffersWithLeftIcon() const = 0;
  // Its offers have come from the server.
  virtual bool IsReady() const = 0;
  // The warning shown before a last chance is left: the offer's own, else the common one.
  virtual AssetReference GetLastChanceWarningPopup(const std::string& offerUid) const = 0;
  virtual Task<> UpdateOffers(InputOfferParameters parameters = {}) = 0;
  virtual Task<> ForceClear() = 0;
  // An offer's popup has opened in a location of this type during the session.
  virtual bool IsOpenedOfferPopupAtLocation(LocationType locationType) const = 0;
};

}  // namespace Tidewell
