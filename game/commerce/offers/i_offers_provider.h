#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/containers/ordered_map.h"
#include "base/stored/asset_reference.h"
#include "game/commerce/offers/offer_parameters.h"
#include "game/core/providers/i_provider.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

class IOffer;

// The session's offers of the offers server. Ask IsReady before anything else: until the stored offers are in, there
// are none.
class IOffersProvider : public LogicProviderInterface<IOffersProvider> {
public:
  // Every live offer by uid, in the order they joined; empty until ready.
  virtual const OrderedMap<std::string, Ref<IOffer>>& Offers() const = 0;
  virtual std::vector<Ref<IOffer>> ActiveOffers() const = 0;
  virtual std::vector<Ref<IOffer>> OffersWithLeftIcon() const = 0;
  virtual bool IsReady() const = 0;
  virtual AssetReference GetLastChanceWarningPopup(const std::string& offerUid) const = 0;
  // Asks the server, merges its answer and starts what it can.
  virtual Task<> UpdateOffers(std::optional<InputOfferParameters> inputParameters = std::nullopt) = 0;
  virtual Task<> ForceClear() = 0;
  // Whether a start popup has opened in such a location this session.
  virtual bool IsOpenedOfferPopupAtLocation(LocationType locationType) const = 0;
};

}  // namespace Tidewell
