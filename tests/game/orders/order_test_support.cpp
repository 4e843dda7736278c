/*
 * Prepares the content, the giver item and the controller data that the order tests run on. SetUp
 * writes the JSON content, StartWithGiver starts the game with it and creates the giver, and
 * StartBoat or StartTunnel then passes the result of FillData to a new controller. That sequence
 * matters, because the configs are loaded from the content and the data is read from the giver.
 * Grants and the gift counter end up in fixture members, so controllers started in the same test
 * share them.
 */
#include "tests/game/orders/order_test_support.h"

#include "base/text/format.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/used_predefined_orders_model.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

// Writes content without creating the giver, so a derived fixture calls StartWithGiver after this.
// The giver's type comes from the virtual GiverKind, which lets a derived fixture put another kind
// of item behind the same content path.
void OrdersTest::SetUp() {
  ItemsTest::SetUp();
  // The town's own pier and tunnel stand still here, so that the giver's orders are the only ones.
  for (const char* path :
       {"location_items/pier/LocationItems/wooden_pier.json", "location_items/tunnel/LocationItems/tunnel.json"})
    SetContent(
        path, R"({ "$type": "LocationItemConfig", "_startStateId": "idle", "_visualSettings": { "_dimensions": [2, 2] },
      "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern" }] })");
  // A kind that keeps its orders in the stored record.
  SetContent("test/LocationItems/giver.json", Format(R"({{
    "$type": "{0}", "_startStateId": "idle", "_visualSettings": {{ "_dimensions": [1, 1] }},
    "_stateConfigs": [{{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern" }}] }})",
                                                     GiverKind()));
  // Each minimum equals its maximum, so a generated order has nothing left to chance: one entry of
  // 3 wheat, with price and experience multiplied by 1.
  SetContent("test/Customers/test_shopper.json", R"({
    "$type": "CustomerConfig", "CustomerTypes": ["shopper", "shopper_b"], "OrdersToGetGift": 3, "_expirationTime": 600,
    "MinPriceMultiplier": 1, "MaxPriceMultiplier": 1, "MinExperienceMultiplier": 1, "MaxExperienceMultiplier": 1,
    "_orderItems": [{ "$type": "OrderItems", "_level": 1, "_minNumber": 1, "_maxNumber": 1,
                      "_itemsQuantities": [{ "_minNumber": 3, "_maxNumber": 3, "_types": ["Consumables/wheat"] }] }] })");
  // The rows differ in nothing but level and number of orders, 2 from the first and 3 from the
  // second, so a change in the number can be put down to the level.
  SetContent("test/Customers/test_levels.json", R"({
    "$type": "OrdersLevelConfig", "OrdersByLevels": [
      { "_level": 1, "_ordersNumber": 2, "_maxCost": 1000, "_recreateSkipedTime": 300, "_arriveDelay": 60 },
      { "_level": 3, "_ordersNumber": 3, "_maxCost": 1000, "_recreateSkipedTime": 300, "_arriveDelay": 60 }] })");
  // The single option has probability 1, which fixes the gift at 2 planks.
  SetContent("test/Customers/test_gifts.json", R"({
    "$type": "OrdersGiftConfig", "_giftByIdConfigs": [{ "_level": 1, "_giftByIdConfigs": [{ "$type": "GiftByIdConfig",
      "_dropOptionsRandom": [{ "$type": "DropOptionRandom", "_probability": 1,
                               "_items": [{ "ItemConsumableConfig": "Consumables/plank", "Count": 2 }] }] }] }] })");
  SetContent("test/Customers/test_costs.json",
             R"({ "$type": "TimeCostsConfig", "TimeIntervalCosts": [{ "Seconds": 60, "Cost": 2 }] })");
}

// Needs the content from SetUp, and must come before FillData, which dereferences _giver.
void OrdersTest::StartWithGiver() {
  StartGame();
  // The town's own pier and tunnel would serve the same order types.
  Await(RemoveLocationItemCommand{Town(), {Item("wooden_pier"), Item("tunnel")}}.Execute());
  _giver = CreateItem("giver", {30, 30});
}

// Sets the fields that both controller data types have in common; what belongs to one type is
// added by its start method. The callbacks capture the fixture, so they must not be called once
// the test object is gone.
template <class TData>
Ref<TData> OrdersTest::FillData() {
  const auto data = New<TData>();
  data->OrdersService = Provider();
  data->ProfileService = ProfileServiceUtility::Service();
  data->TimeService = Session::Service::Get<ITimeService>();
  data->LevelProvider = Session::Provider::Get<IUserLevelProvider>();
  data->ActiveOrders = _giver->Model()->Orders();
  // Asks the profile again at every call and does not hold on to the model found now.
  data->GetUsedPredefinedOrders = [] { return ProfileServiceUtility::GetModel<IUsedPredefinedOrdersModel>(); };
  // The name passed in is ignored: one number serves all customers, and a test can preset or read
  // it through _giftCounter.
  data->GetGiftCounter = [this](const std::string&) { return _giftCounter; };
  data->SetGiftCounter = [this](const std::string&, int count) { _giftCounter = count; };
  data->TimeCostsConfig = Await(LoadConfigCommand<TimeCostsConfig>("Customers/test_costs").Execute());
  data->CustomerConfigs = {Await(LoadConfigCommand<CustomerConfig>("Customers/test_shopper").Execute())};
  data->OrdersLevelConfig = Await(LoadConfigCommand<OrdersLevelConfig>("Customers/test_levels").Execute());
  data->OrdersGiftConfig = Await(LoadConfigCommand<OrdersGiftConfig>("Customers/test_gifts").Execute());
  // Notes the grant and pays nothing out. One call adds one reason but an entry for each
  // attachment, so _granted and _grantReasons need not line up by index.
  data->ProcessAttachments = [this](std::vector<Ref<IItemConsumableAttachment>> attachments, const std::string& reason,
                                    ConsumableChangeReason) {
    _grantReasons.push_back(reason);
    for (const auto& attachment : attachments)
      _granted.emplace_back(attachment->GetItemConsumableConfig()->Uid(), attachment->Count());
  };
  return data;
}

// The template's body is in this source file, so other test files link against these two
// instantiations. A further data type needs its own line here.
template Ref<BoatOrdersControllerData> OrdersTest::FillData<BoatOrdersControllerData>();
template Ref<TunnelOrdersControllerData> OrdersTest::FillData<TunnelOrdersControllerData>();

// Each call builds fresh data and a new controller on the current giver, so after a restart _giver
// has to be set again first. Start is awaited, and the caller gets a controller that has finished
// starting.
Ref<BoatOrdersController> OrdersTest::StartBoat() {
  const auto data = FillData<BoatOrdersControllerData>();
  data->BenefitBoosterKind = "boat_order_benefit";
  const auto boat = New<BoatOrdersController>(_giver, data);
  Await(boat->Start());
  return boat;
}

Ref<TunnelOrdersController> OrdersTest::StartTunnel() {
  const auto data = FillData<TunnelOrdersControllerData>();
  data->RestoreOrderTime = 1800;
  const auto tunnel = New<TunnelOrdersController>(_giver, data);
  Await(tunnel->Start());
  return tunnel;
}

// Adds up all entries of one good since the test began: after wheat 2, plank 2 and wheat 1, the
// result for wheat is 3. A good that was not granted gives 0.
int OrdersTest::Paid(const std::string& uid) const {
  int total = 0;
  for (const auto& [granted, count] : _granted)
    if (granted == uid) total += count;
  return total;
}

}  // namespace Tidewell
