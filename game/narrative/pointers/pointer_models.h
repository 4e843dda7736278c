#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

// A hint pointer over something on the map, or over any pivot. Shown and hidden by its alias.
class PointerModel : public BaseUiElementModel {};

// A hint pointer over a part of the interface. It stands above the other elements of its layer.
class UiPointerModel : public BaseUiElementModel {
public:
  std::optional<UiElementLayer> PlacementLayer() const override { return Layer; }

  UiElementLayer Layer = UiElementLayer::Default;
};

}  // namespace Tidewell
