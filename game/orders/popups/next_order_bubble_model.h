#pragma once

#include <functional>

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOrder;

// What the next customers will ask for, over a giver. An empty key leaves its line out.
struct NextOrderBubbleModel final : BaseUiElementModel {
  std::function<std::vector<Ref<IOrder>>()> GetOrders;
  std::string Text1Key;
  std::string Text2Key;
};

}  // namespace Tidewell
