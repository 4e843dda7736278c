/*
 * Declares the bus messages of the energy factory; its popup publishes Open and Close, and listens
 * to ForceCreate and to both order messages.
 */
#pragma once

#include <string>
#include <vector>

#include "game/core/bus/base_message.h"

namespace Tidewell {
class IEnergyFactoryOrderModel;
}  // namespace Tidewell

// The energy factory and its orders.
namespace Tidewell::Message::Cafeteria {

struct Open : BaseMessage<Open> {};
struct Close : BaseMessage<Close> {};
struct Create : BaseMessage<Create> {
  int EnergyAmount = 0;
  std::string Ingredient;
  int IngredientCount = 0;
};
struct Take : BaseMessage<Take> {
  int Power = 0;
};
// The popup answers this like a press of the cook button, for the selected order, and does not
// read Bonus.
struct ForceCreate : BaseMessage<ForceCreate> {
  int Bonus = 0;
};

namespace Orders {
struct Changed : BaseMessage<Changed> {
  Ref<IEnergyFactoryOrderModel> Order;
};
struct Update : BaseMessage<Update> {
  std::vector<Ref<IEnergyFactoryOrderModel>> Orders;
};
}  // namespace Orders

}  // namespace Tidewell::Message::Cafeteria
