/*
 * Checks how the interface follows the player's goods: which anchor a good is sent to, and when a
 * bubble shows its check mark. Both tests start through StartWithGoods, which loads the global
 * config once the game runs, and fetch goods by uid. The first sets up goods and anchors of its
 * own before that start.
 */
#include "engine/assets/assets.h"
#include "engine/canvas/graphics/image.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/launch/global/global_config.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "tests/game/ui/framework/probe_element.h"

namespace Tidewell {
namespace {

class GoodsWidgetsTest : public UiFrameworkTest {
protected:
  void StartWithGoods() {
    StartGame();
    Await(Global::Initialize(Assets::Load<GlobalConfig>("GlobalConfig"), nullptr));
  }

  static Ref<ItemConsumableConfig> Good(const std::string& uid) {
    return Assets::Load<ItemConsumableConfig>("Consumables/" + uid);
  }
};

TEST_F(GoodsWidgetsTest, AGoodFliesToItsCounterThenItsStorageThenItsKind) {
  const auto anchor = [](const std::string& name, const std::string& members) {
    return R"({ "name": ")" + name + R"(", "components": [{ "$type": )" + members + " }] },";
  };
  const auto addGood = [this](const std::string& uid, int kind, int storage) {
    SetContent("test/Consumables/" + uid + ".json",
               R"({ "$type": "ItemConsumableConfig", "_itemConsumableKind": { "_flags": )" + std::to_string(kind) +
                   R"( }, "_storageKind": { "_flags": )" + std::to_string(storage) + " } }");
  };
  // Kinds and storages are sets of bits. Pearl and kelp differ only in that pearl has a counter,
  // shell has no storage, and potion is like kelp but for the booster bit, which alone sends it to
  // the default anchor.
  addGood("pearl", 1024, 1024);
  addGood("kelp", 1024, 1024);
  addGood("shell", 1024, 0);
  addGood("potion", 1024 | ItemConsumableKind::Booster().Flags(), 1024);
  addGood("stray", 0, 0);
  // The anchors stand in the reverse of the order in which they are preferred, so their place in
  // the popup cannot decide. One shared bit is enough for the store: 3072 is 2048 + 1024, and kelp
  // has 1024.
  AddPopup("Box", R"("$type": "SimplePopupBehaviour")",
           anchor("Kind", R"("ItemConsumableKindAnchorTarget", "_itemConsumableKind": { "_flags": 1024 })") +
               anchor("Store", R"("StorageAnchorTarget", "_storageKind": { "_flags": 3072 })") +
               anchor("Counter", R"("ConsumableAnchorTarget", "ItemConsumableConfig": "Consumables/pearl")"));
  StartWithGoods();
  Show("Box");

  const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
  for (const auto& [uid, name] : {std::pair{"pearl", "Counter"},
                                  {"kelp", "Store"},
                                  {"shell", "Kind"},
                                  {"potion", "DefaultAnchor"},
                                  {"stray", "DefaultAnchor"}})
    EXPECT_EQ(anchors->GetAnchor(Good(uid))->Owner()->Name(), name);
  EXPECT_EQ(anchors->GetAnchor(Ref<IItemConfig>(Good("stray")))->Owner()->Name(), "DefaultAnchor");
  // Stray is looked up twice, the second time as an IItemConfig, yet one error is expected.
  EXPECT_EQ(TakeErrors("Not found anchor by consumableConfig: stray"), 1);
}

TEST_F(GoodsWidgetsTest, TheCheckMarkFollowsWhatThePlayerHas) {
  StartWithGoods();
  const auto model = New<ClickableBubbleWithCheckmarkModel>();
  model->ShowCheckmark = true;
  model->Consumables = {{.ItemConsumableConfig = Good("booster_speedup"), .Count = 500}};
  const auto bubble = Await(ShowElementCommand(model, false).Execute())->View()->GetSceneObject();
  // The bubble is already open when the counts change, so the mark has to follow them: exactly 500
  // is enough, and one less takes it away.
  for (const auto& [count, isTicked] : {std::pair{500, true}, {499, false}}) {
    Await(SetConsumablesCommand{.Consumables = {{Good("booster_speedup"), count}}}.Execute());
    EXPECT_EQ(bubble->Find("Check")->GetComponent<Image>()->IsEnabled(), isTicked);
  }
}

}  // namespace

}  // namespace Tidewell
