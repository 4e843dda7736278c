#pragma once

#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class IOffer;
class IOffersProvider;

namespace OffersLookup {

// The offer of that uid, else the one of that skin that ends last; null, and logged, when neither is there.
Ref<IOffer> FindOffer(const Ref<IOffersProvider>& provider, const std::string& offerUid, const std::string& skinUri);

}  // namespace OffersLookup

}  // namespace Tidewell
