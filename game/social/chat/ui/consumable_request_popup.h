#pragma once

#include <functional>

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ItemConsumableConfig;

// What the popup that asks the clan for a good hands back: the good and how many.
class ConsumableRequestPopupModel final : public BaseUiElementModel {
public:
  std::function<void(Ref<ItemConsumableConfig>, int32_t)> OnRequest;
};

}  // namespace Tidewell
