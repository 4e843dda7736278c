#pragma once

#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class IShopPointerInfoProvider;
class IView;
class RequeredContractBubbleModel;

// Names the item that a house or a plant lacks, and leads to the shop for it.
Ref<RequeredContractBubbleModel> NewNeededItemBubbleModel(const Ref<IView>& view, const std::string& neededUid,
                                                          const Ref<IShopPointerInfoProvider>& config);

}  // namespace Tidewell
