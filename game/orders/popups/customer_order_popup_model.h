#pragma once

#include <functional>

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOrder;

// The one order of a customer who waits at a giver: the tunnel's or a paddler's.
struct CustomerOrderPopupModel final : BaseUiElementModel {
  std::function<Ref<IOrder>()> GetOrder;
  std::function<void(std::string orderId, Action onComplete, Action onFailure)> CompleteOrder;
  std::function<void(std::string orderId)> SkipOder;
};

}  // namespace Tidewell
