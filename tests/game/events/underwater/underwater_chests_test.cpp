#include "base/text/format.h"
#include "game/events/underwater/items/dravo_submarine_state.h"
#include "game/events/underwater/items/underwater_chest_states.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

// Opened for 30 coins; what it holds is each chest's own data.
constexpr char PREMIUM_CHEST[] =
    R"({ "$type": "LocationItemConfig", "_locationItemKind": "chest", "_startStateId": "idle",
  "_stateConfigs": [{ "$type": "UnderwaterPremiumChestStateConfig", "_stateId": "idle",
    "_viewReference": "Underwater/Views/PremiumChest",
    "_consumableInfo": { "ItemConsumableConfig": "Consumables/coin", "Count": 30 },
    "_popupReference": "GiveRewardsFromChestPopupModel", "_confirmPopupReference": "UnderwaterPremiumChestConfirm",
    "_bubblePrefabReference": "ExpeditionConsumableBubbleModel",
    "_exitPoints": [{ "_action": { "$type": "RemoveLocationItemAction" } }] }] })";

// Buried until a "marker" stands on the map, then shut with 150 coins, then opened.
constexpr char FINAL_CHEST[] =
    R"({ "$type": "LocationItemConfig", "_locationItemKind": "chest", "_startStateId": "buried",
  "_stateConfigs": [
    { "$type": "UnderwaterFinalChestStateConfig", "_stateId": "buried", "_viewReference": "Underwater/Views/SandChest",
      "_chestType": "Fake", "_appearItemUid": "marker",
      "_exitPoints": [{ "_exitPointId": 1, "_action": { "$type": "SwitchStateAction", "_newStateId": "closed" } }] },
    { "$type": "UnderwaterFinalChestStateConfig", "_stateId": "closed", "_viewReference": "Underwater/Views/FinalChest",
      "_attachmentContainer": { "_attachments": [
        { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/coin", "_count": 150 }] },
      "_exitPoints": [{ "_exitPointId": 0, "_action": { "$type": "SwitchStateAction", "_newStateId": "opened" } }] },
    { "$type": "UnderwaterFinalChestStateConfig", "_stateId": "opened", "_viewReference": "Underwater/Views/FinalChest",
      "_opened": true }] })";

// Mended for 50 coins, for a diamond; it sails off quickly and goes.
constexpr char BROKEN_SUBMARINE[] =
    R"({ "$type": "LocationItemConfig", "_locationItemKind": "obstacle", "_startStateId": "idle",
  "_visualSettings": { "_dimensions": [2, 1] },
  "_stateConfigs": [{ "$type": "DravoSubmarineStateConfig", "_stateId": "idle",
    "_viewReference": "Underwater/Views/BrokenSubmarine", "_overrideViewReference": "SpendConsumablePopupModel",
    "_speechBubbleReference": "ClickableSpeechBubbleModel",
    "_idleSpeechKey": "underwater.broken_submarine.help", "_finalSpeechKey": "underwater.broken_submarine.thanks",
    "_repairCostConsumables": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 50 }],
    "_attachmentContainer": { "_attachments": [
      { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/diamond", "_count": 1 }] },
    "_destroyDelay": 200,
    "_exitPoints": [{ "_action": { "$type": "RemoveLocationItemAction" } }] }] })";

constexpr char MARKER[] =
    R"({ "$type": "LocationItemConfig", "_startStateId": "idle", "_stateConfigs": [
  { "$type": "SimpleViewStateConfig", "_stateId": "idle", "_viewReference": "Views/bush" }] })";

class UnderwaterChestsTest : public ItemsTest {
protected:
  void Start(const std::string& items, const std::string& consumables) {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    process = WithTownLogic(process, R"("$type": "TestUnderwaterItemsLogic")");
    SetContent(path, process);
    for (const auto& [name, config] : std::initializer_list<std::pair<const char*, const char*>>{
             {"premium", PREMIUM_CHEST}, {"final", FINAL_CHEST}, {"broken", BROKEN_SUBMARINE}, {"marker", MARKER}})
      SetContent(std::string("events/underwater/LocationItems/") + name + ".json", config);
    SetLayout(items);
    StartWithState(R"({ "consumables": )" + consumables + R"(, "locations": { "town": { "state": "started" } } })");
    Player::Wait(2s);
  }

  // An item whose corner stands on (id - 880, 20), with its own data for its state.
  static std::string Record(const std::string& uid, uint32_t id, const std::string& state = "idle",
                            const std::string& data = {}) {
    return Format(R"({{ "Uid": "{0}", "ItemId": {1}, "Column": {2}, "Row": 20, "State": "{3}"{4} }})", uid, id,
                  id - 880, state, data.empty() ? std::string() : ", \"Data\": " + data);
  }
  static std::string Give(const std::string& state, const std::string& items, const std::string& kind = "DataGive") {
    return Format(R"([{{ "$type": "{0}", "_stateKey": "{1}", "_items": [{2}] }}])", kind, state, items);
  }

  static Ref<ILocationItem> Live(uint32_t id) { return Items()->TryGetLocationItem(id); }
  template <class T>
  static Ref<T> StateOf(uint32_t id) {
    const auto item = Live(id);
    return item ? As<T>(item->ActiveState()) : nullptr;
  }
  template <class TModel>
  static Ref<IUiElementHandler> Shown() {
    Ref<IUiElementHandler> found;
    Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([&](const Ref<IUiElementHandler>& handler) {
      if (As<TModel>(handler->Model())) found = handler;
      return found != nullptr;
    });
    return found;
  }
};

}  // namespace

TEST_F(UnderwaterChestsTest, APremiumChestShowsItsKeysNearTheSubmarineAndTakesThemOnlyAsItsContentsArePickedUp) {
  Start(Record("premium", 901, "idle", Give("idle", R"({ "_uid": "diamond", "_count": 3 })")) + "," +
            Record("premium", 902),
        R"({ "level": 8, "coin": 100, "diamond": 0 })");
  const auto chest = StateOf<UnderwaterPremiumChestState>(901);
  ASSERT_TRUE(chest);

  // Two tiles away on both axes, ends included, shows the bubble; a third tile either way hides it.
  for (const auto& [offset, shown] : {std::pair{Vector2Int{2, 2}, true},
                                      {Vector2Int{3, 0}, false},
                                      {Vector2Int{-2, 0}, true},
                                      {Vector2Int{0, -3}, false}}) {
    chest->UpdateBubble(Vector2Int{21, 20} + offset);
    Player::Wait(500ms);
    EXPECT_EQ(chest->IsBubbleVisible(), shown) << offset.X << "," << offset.Y;
  }

  // A chest with nothing in its data ignores taps.
  StateOf<UnderwaterPremiumChestState>(902)->OnClick();
  Player::Wait(500ms);
  EXPECT_FALSE(Shown<AlertPopupModel>());

  // A tap asks first; the yes shows the contents, and nothing is paid yet.
  chest->OnClick();
  Player::Wait(500ms);
  ASSERT_TRUE(Shown<AlertPopupModel>());
  Await(HideElementCommand(Shown<AlertPopupModel>()).Execute());
  Await(chest->TryPresentReward());
  Player::Wait(1s);
  ASSERT_TRUE(Shown<GiveRewardsFromChestPopupModel>());
  EXPECT_FALSE(chest->IsBubbleVisible());
  EXPECT_EQ(Count("coin"), 100);
  EXPECT_EQ(Count("diamond"), 0);
  // A second opening meanwhile does nothing.
  Await(chest->TryPresentReward());

  // Closed, the price goes and the contents come, once; the chest leaves.
  Await(HideElementCommand(Shown<GiveRewardsFromChestPopupModel>()).Execute());
  Player::Wait(2s);
  EXPECT_EQ(Count("coin"), 70);
  EXPECT_EQ(Count("diamond"), 3);
  EXPECT_FALSE(Live(901));
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_FALSE(Live(901));
  EXPECT_EQ(Count("coin"), 70);
}

TEST_F(UnderwaterChestsTest, TheFinalChestWaitsForItsItemThenOpensOnceWithItsOwnGoodsAndOffersTheNextMap) {
  Start(Record("final", 901, "buried") + "," +
            Record("final", 903, "closed", Give("closed", R"({ "_uid": "diamond", "_count": 3 })")),
        R"({ "level": 8, "coin": 100, "diamond": 0 })");
  ASSERT_TRUE(StateOf<UnderwaterFinalChestState>(901));

  // Another item appearing leaves it buried; its own one uncovers it.
  CreateItem("premium", {40, 20});
  Player::Wait(1s);
  EXPECT_EQ(Live(901)->Model()->State(), "buried");
  CreateItem("marker", {42, 20});
  Player::Wait(1s);
  EXPECT_EQ(Live(901)->Model()->State(), "closed");

  // The closed chest reports what it gives once: the config's coins, then the item's diamonds.
  const auto chest = StateOf<UnderwaterFinalChestState>(903);
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->GetAttachments().size(), 2u);
  chest->OnViewClick();
  chest->OnViewClick();
  Player::Wait(3s);
  EXPECT_EQ(Count("coin"), 250);
  EXPECT_EQ(Count("diamond"), 3);
  EXPECT_EQ(Live(903)->Model()->State(), "opened");

  // Opened, a tap only asks about the next map, which the town has none of.
  StateOf<UnderwaterFinalChestState>(903)->OnViewClick();
  Player::Wait(1s);
  EXPECT_EQ(Count("coin"), 250);
  SaveAndRestart();
  Player::Wait(2s);
  EXPECT_EQ(Live(903)->Model()->State(), "opened");
  EXPECT_EQ(Live(901)->Model()->State(), "closed");
}

// The item's price replaces the config's; its rewards come on top of the config's, less a count below zero.
TEST_F(UnderwaterChestsTest, TheBrokenSubmarineIsRepairedOnceForItsOwnPriceAndSailsOff) {
  Start(Record("broken", 901), R"({ "level": 8, "coin": 100, "diamond": 0 })");
  // As a stored record may hold it: a negative count never passes the content's check.
  Live(901)->Model()->Data() =
      Json::Parse(R"({ "idleDataRequire": { "coin": 20 }, "idleDataGive": { "diamond": 2, "xp": -1 } })");
  Await(StoreLocationItemModel(Live(901)->Model()));
  SaveAndRestart();
  Player::Wait(2s);
  const auto submarine = StateOf<DravoSubmarineState>(901);
  ASSERT_TRUE(submarine);
  EXPECT_EQ(TakeErrors("Negative reward count, item: broken, reward: xp, count: -1"), 1);
  ASSERT_EQ(submarine->Requirements().size(), 1u);
  EXPECT_EQ(submarine->Requirements()[0].Count, 20);
  EXPECT_EQ(submarine->GetAttachments().size(), 2u);

  submarine->OnClick();
  Player::Wait(500ms);
  EXPECT_TRUE(submarine->IsPopupVisible());
  submarine->TryRepair();
  // Taps while it is paid and while it sails off do nothing more.
  submarine->TryRepair();
  Player::Wait(100ms);
  submarine->OnClick();
  submarine->TryRepair();
  Player::Wait(500ms);
  EXPECT_FALSE(submarine->IsPopupVisible());
  EXPECT_EQ(Count("coin"), 80);
  EXPECT_EQ(Count("diamond"), 3);
  Player::Wait(4s);
  EXPECT_FALSE(Live(901));
  EXPECT_EQ(Count("coin"), 80);
  EXPECT_EQ(Count("diamond"), 3);
}

}  // namespace Tidewell
