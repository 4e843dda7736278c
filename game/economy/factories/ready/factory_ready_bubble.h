#pragma once

#include "base/events/bind.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ILocationItemModel;

// Floats over a factory, with one icon for each product that waits to be collected. A tap on an icon is a tap on the
// factory, also where the icon stands over something else.
struct FactoryReadyBubbleModel final : BaseUiElementModel {
  Ref<ILocationItemModel> ItemModel;
  Action OnClick;
};

}  // namespace Tidewell
