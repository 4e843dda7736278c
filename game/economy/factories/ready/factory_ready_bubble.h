#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ILocationItemModel;

// Floats over a factory, with one icon for each product that waits to be collected; a tap on one is a tap on the
// factory.
struct FactoryReadyBubbleModel final : BaseUiElementModel {
  Ref<ILocationItemModel> ItemModel;
  Action OnClick;
};

}  // namespace Tidewell
