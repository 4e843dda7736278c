/*
 * Fills in the services, the orders provider and the stored records, leaving configs, gift
 * counters and reward callbacks for the giver to set.
 */
#include "game/orders/controllers/base_order_controller_data.h"

#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/orders/model/used_predefined_orders_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

void BaseOrderControllerData::ConnectServices(Ref<IOrdersProvider> orders, std::vector<Ref<Order>> activeOrders) {
  OrdersService = std::move(orders);
  ProfileService = ProfileServiceUtility::Service();
  TimeService = Session::Service::Get<ITimeService>();
  LevelProvider = Session::Provider::Get<IUserLevelProvider>();
  ActiveOrders = std::move(activeOrders);
  // Looks the model up at each call instead of keeping the one that exists now.
  GetUsedPredefinedOrders = [] { return ProfileServiceUtility::GetModel<IUsedPredefinedOrdersModel>(); };
}

}  // namespace Tidewell
