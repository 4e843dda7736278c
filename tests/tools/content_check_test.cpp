#include <ranges>
#include <set>

#include "app/game_application.h"
#include "base/stored/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/content/bundle.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/auto_factories/producer_state.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/economy/energy/cafeteria/energy_factory_config.h"
#include "game/economy/energy/cafeteria/energy_factory_module.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/fruit_trees/fruit_tree_state_config.h"
#include "game/economy/insects/house/insect_house_state_config.h"
#include "game/economy/levels/level_config.h"
#include "game/economy/storage/storage_kind.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/order_items.h"
#include "server/state/bot_farms.h"
#include "tests/support/engine_test.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

class ContentCheckTest : public EngineTest {
protected:
  // Every bundle that the server publishes, those of event locations too.
  static std::set<std::string> MountPack() {
    std::set<std::string> addresses;
    for (const auto& [path, bytes] : ReadContentFolder(GameApplication::DefaultContentFolder())) {
      if (!path.ends_with(".bundle") || path.starts_with("builtin/")) continue;
      const auto bundle = New<Bundle>(bytes);
      Assets::Mount(bundle);
      for (const std::string& address : bundle->Addresses()) addresses.insert(address);
    }
    return addresses;
  }

  static std::set<std::string> TextKeys() {
    std::set<std::string> keys;
    for (const auto& [path, bytes] : ReadContentFolder("content")) {
      if (!path.ends_with(".texts")) continue;
      const Json texts = Json::Parse(bytes, Json::Syntax::WithComments);
      for (const JsonMember& text : texts.Members()) keys.insert(text.Key);
    }
    return keys;
  }

  // Each text in every language, by its key.
  static std::map<std::string, std::vector<std::string>> Texts() {
    std::map<std::string, std::vector<std::string>> texts;
    for (const auto& [path, bytes] : ReadContentFolder("content")) {
      if (!path.ends_with(".texts")) continue;
      const Json file = Json::Parse(bytes, Json::Syntax::WithComments);
      for (const JsonMember& text : file.Members())
        if (text.Value.IsArray())
          for (const Json& language : text.Value.Items()) texts[text.Key].push_back(language.String());
    }
    return texts;
  }

  // What of a kind shares its name in some language with another of that kind: each name maps to what it names.
  static std::vector<std::string> SharedNames(const std::map<std::string, std::vector<std::string>>& texts,
                                              const std::vector<std::string>& keys) {
    std::map<std::pair<size_t, std::string>, std::set<std::string>> named;
    for (const std::string& key : keys) {
      const auto text = texts.find(key);
      if (text == texts.end()) continue;
      for (size_t language = 0; language < text->second.size(); ++language)
        named[{language, text->second[language]}].insert(key);
    }
    std::vector<std::string> shared;
    for (const auto& [name, owners] : named)
      if (owners.size() > 1) {
        std::string line = "\"" + name.second + "\" names";
        for (const std::string& owner : owners) line += " " + owner;
        shared.push_back(line);
      }
    return shared;
  }

  static std::set<std::string> MistakesIn(const std::set<std::string>& addresses) {
    Assets::CheckReferences([keys = TextKeys()](const std::string& key) { return keys.contains(key); });

    // Below an inactive object no component wakes, so none needs a running game.
    const auto shelf = SceneObject::CreateRect("Shelf");
    shelf->SetActive(false);
    std::set<std::string> mistakes;
    for (const std::string& address : addresses) {
      try {
        if (const auto object = As<SceneObject>(Assets::Load(address))) object->Instantiate(shelf)->DestroyImmediate();
      } catch (const std::exception& error) {
        mistakes.insert(error.what());
      }
    }
    return mistakes;
  }
};

TEST_F(ContentCheckTest, EveryAssetLoadsAndEveryTemplateInstantiates) {
  const std::set<std::string> addresses = MountPack();
  ASSERT_TRUE(addresses.contains("Process/Launch"));
  for (const std::string& mistake : MistakesIn(addresses)) ADD_FAILURE() << mistake;
}

// Its popup shows a single gift, so a second one would be paid unseen.
TEST_F(ContentCheckTest, EveryExperienceThresholdGivesOneGift) {
  int thresholds = 0;
  for (const std::string& address : MountPack())
    if (const auto level = As<LevelConfig>(Assets::Load(address)))
      for (const auto& gifts : level->ExperienceThresholdRewardContainers()) {
        EXPECT_EQ(gifts->GetAttachments().size(), 1) << address;
        ++thresholds;
      }
  EXPECT_GT(thresholds, 0);
}

// The level provider counts levels by their place in its list, and the total experience by each level's sum of those
// before it: a level put in or taken out must renumber the ones after it.
TEST_F(ContentCheckTest, EachLevelIsNumberedByItsPlaceAndCountsTheExperienceBeforeIt) {
  MountPack();
  const std::string provider = ReadContentFolder("content/economy/levels/Levels").at("Provider.json");
  const Json stored = Json::Parse(provider, Json::Syntax::WithComments);
  const Json* levels = stored.Find("_levelConfigReferences");
  ASSERT_TRUE(levels && levels->IsArray());
  int place = 0;
  int before = 0;
  for (const Json& address : levels->Items()) {
    const auto level = As<LevelConfig>(Assets::Load(address.String()));
    ASSERT_TRUE(level) << address.String();
    EXPECT_EQ(level->Count(), ++place) << address.String();
    EXPECT_EQ(level->PreviousLevelTotalExperience(), before) << address.String();
    before += level->LevelUpExperience();
  }
  EXPECT_EQ(place, BotFarms::TopLevel);
}

// The server's own players keep within the game's levels, whose top the server knows without reading the content.
TEST_F(ContentCheckTest, TheLevelTableEndsAtTheServersTopLevel) {
  int top = 0;
  for (const std::string& address : MountPack())
    if (const auto level = As<LevelConfig>(Assets::Load(address))) top = std::max(top, level->Count());
  EXPECT_EQ(top, BotFarms::TopLevel) << "a level was added or taken away: move BotFarms::TopLevel with it";
}

// A player tells goods and dishes apart by their names: in the barn, an order, a reward or the cafeteria.
TEST_F(ContentCheckTest, NoTwoGoodsAndNoTwoDishesShareAName) {
  const auto texts = Texts();
  std::vector<std::string> goods;
  int menus = 0;
  for (const std::string& address : MountPack()) {
    const auto asset = Assets::Load(address);
    if (const auto good = As<ItemConsumableConfig>(asset)) goods.push_back(good->GetNameDescriptionKey());
    const auto menu = As<EnergyFactoryConfig>(asset);
    if (!menu) continue;
    ++menus;
    std::set<std::string> sizes;
    for (const auto& level : menu->LevelsConfigs())
      for (const auto& dish : level._levelItems) sizes.insert(dish._uid);
    // Two dishes of one ingredient and size on the board take two of its names. A level that offers fewer
    // ingredients than the board has orders repeats some, and its picks can then put three of one dish there.
    std::set<std::pair<std::string, std::string>> threefold;
    for (const auto& level : menu->LevelsConfigs()) {
      const auto offered = menu->CreateLevelsData(level._level);
      if (!offered || offered->RandomItems.size() >= EnergyFactoryModule::ORDERS_COUNT) continue;
      for (const auto& ingredient : offered->RandomItems | std::views::keys)
        for (const auto& size : offered->LevelItems | std::views::keys) threefold.insert({ingredient, size});
    }
    EXPECT_FALSE(threefold.empty());
    std::vector<std::string> dishes;
    for (const auto& picture : menu->DishPictures()) {
      for (const std::string& size : sizes) {
        const TextKey key = menu->GetDishNameKey(picture._ingredient, size);
        const TextKey second = menu->GetDishNameKey(picture._ingredient, size, {key});
        EXPECT_NE(key, second) << address << ": the " << size << " dish of " << picture._ingredient << " has one name";
        if (!threefold.contains({picture._ingredient, size})) continue;
        const TextKey third = menu->GetDishNameKey(picture._ingredient, size, {key, second});
        EXPECT_NE(third, key) << address << ": the " << size << " dish of " << picture._ingredient
                              << " has two names, and can stand three times on the board";
      }
      for (const auto& name : picture._names) {
        EXPECT_TRUE(texts.contains(name._nameKey)) << address << ": " << name._nameKey << " has no text";
        dishes.push_back(name._nameKey);
      }
    }
    for (const std::string& shared : SharedNames(texts, dishes)) ADD_FAILURE() << address << ": " << shared;
  }
  EXPECT_EQ(menus, 1);
  EXPECT_GT(goods.size(), 50);
  for (const std::string& shared : SharedNames(texts, goods)) ADD_FAILURE() << shared;
}

// The contracts that a state of an item runs, where that state makes goods.
std::vector<AssetReference> ContractsOf(const Ref<BaseStateConfig>& state) {
  if (const auto field = As<FieldStateConfig>(state)) return field->ContractConfigReferences();
  if (const auto factory = As<FactoryStateConfig>(state)) return factory->ContractConfigReferences();
  if (const auto yard = As<YardStateConfig>(state)) return {yard->ContractConfigReference()};
  if (const auto tree = As<FruitTreeStateConfig>(state)) return {tree->ContractConfigReference()};
  if (const auto house = As<InsectHouseStateConfig>(state)) return {house->ContractConfigReference()};
  if (const auto producer = As<ProducerStateConfig>(state)) return {producer->ContractConfigReference()};
  return {};
}

// A lens or a missing good's name leads to the building that makes the good only where the building says that it
// makes it. Buildings are what the shop sells; the wild trees of an island are picked by the explorer at a selection,
// for energy, so no lens leads there.
TEST_F(ContentCheckTest, EveryItemThatMakesAGoodNamesItForTheLens) {
  const std::set<std::string> addresses = MountPack();
  std::map<std::string, Ref<ContractConfig>> contracts;
  for (const std::string& address : addresses)
    if (const auto contract = As<ContractConfig>(Assets::Load(address))) contracts[AssetIdOf(address)] = contract;
  int makers = 0;
  for (const std::string& address : addresses) {
    const auto item = As<BaseLocationItemConfig>(Assets::Load(address));
    if (!item || !item->TryGetTrait<IShopProductTrait>()) continue;
    std::set<std::string> named;
    if (const auto trait = item->TryGetTrait<ConsumablesAttachmentTrait>())
      for (const auto& attachment : trait->Attachments()) named.insert(attachment->GetConsumableConfig()->Uid());
    for (const auto& state : item->GetStateConfigs<BaseStateConfig>())
      for (const AssetReference& reference : ContractsOf(state)) {
        const auto contract = contracts.find(reference.AssetGuid());
        if (contract == contracts.end()) continue;
        // What it makes is the first of what it gives that goes into a storage.
        for (const auto& reward :
             contract->second->GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>()) {
          const auto good = reward->GetItemConsumableConfig();
          if (!good->GetStorageKind().Intersect(StorageKind::Products().Flags() | StorageKind::Silo().Flags()))
            continue;
          ++makers;
          EXPECT_TRUE(named.contains(good->Uid())) << address << " makes " << good->Uid() << " and does not name it";
          break;
        }
      }
  }
  EXPECT_GT(makers, 25);
}

// A customer asks for a good only from the good's own level, and by then the shop has offered an item that makes it:
// an order never waits for a tree or an animal that the player cannot have yet.
TEST_F(ContentCheckTest, EveryGoodAnOrderAsksForHasAMakerOfferedByItsLevel) {
  const std::set<std::string> addresses = MountPack();
  std::map<std::string, std::string> byId;
  for (const std::string& address : addresses) byId[AssetIdOf(address)] = address;
  std::map<std::string, int> offeredAt;  // By good, the lowest unlock level of a shop entry that makes it.
  for (const std::string& address : addresses) {
    const auto shop = As<ShopItemsConfig>(Assets::Load(address));
    if (!shop) continue;
    for (const auto& tab : shop->CreateTabs()) {
      Await(tab->Initialize({}));
      for (const auto& entry : tab->GetShopItemInfos()) {
        const auto config = byId.find(entry->GetShopItemView().LocationItemConfigReference().AssetGuid());
        const auto item = config == byId.end() ? nullptr : As<BaseLocationItemConfig>(Assets::Load(config->second));
        const auto trait = item ? item->TryGetTrait<ConsumablesAttachmentTrait>() : nullptr;
        if (!trait) continue;
        for (const auto& attachment : trait->Attachments()) {
          const auto [at, fresh] = offeredAt.emplace(attachment->GetConsumableConfig()->Uid(), entry->UnlockLevel());
          if (!fresh) at->second = std::min(at->second, entry->UnlockLevel());
        }
      }
    }
  }
  ASSERT_TRUE(offeredAt.contains("apple"));
  int asked = 0;
  for (const std::string& address : addresses) {
    const auto customer = As<CustomerConfig>(Assets::Load(address));
    if (!customer) continue;
    for (int level = 1; level <= 20; ++level) {
      const auto entry = customer->GetOrderItemsByLevel(level);
      if (!entry) continue;
      for (const OrderItemsQuantity& group : entry->ItemsQuantities()) {
        std::vector<Ref<ItemConsumableConfig>> goods = group.Types();
        for (const OrderItemRate& rate : group.Rates())
          if (rate.Item() && rate.Rate() > 0) goods.push_back(rate.Item());
        for (const auto& good : goods) {
          const auto maker = offeredAt.find(good->Uid());
          if (good->Level() > level || maker == offeredAt.end()) continue;  // Not asked yet, or no shop makes it.
          ++asked;
          EXPECT_LE(maker->second, level) << address << " asks for " << good->Uid() << " at level " << level
                                          << ", but the shop offers what makes it from level " << maker->second;
        }
      }
    }
  }
  EXPECT_GT(asked, 100);
}

TEST_F(ContentCheckTest, ADanglingReferenceIsNamedByFileAndField) {
  AddAsset("farm/Root.json", R"({"$type": "ShowScreenProcess", "_screenViewReference": "Nowhere"})");
  const std::set<std::string> mistakes = MistakesIn({"Root"});
  ASSERT_EQ(mistakes.size(), 1);
  for (const char* part : {"farm/Root.json", "_screenViewReference", "Nowhere"})
    EXPECT_TRUE(mistakes.begin()->contains(part)) << *mistakes.begin();
}

// A config with rules of its own besides its fields is refused when it breaks them, by file, place and rule.
TEST_F(ContentCheckTest, AConfigThatBreaksItsOwnRulesIsRefusedWithTheRule) {
  struct Case {
    const char* Address;
    const char* Text;
    const char* Rule;
  };
  const Case cases[] = {
      {"MaplessCove", R"({"$type": "ExpeditionLocationConfig", "_locationType": "PermanentExpedition"})",
       "no map to start on"},
      {"UpsideDownRewards", R"({"$type": "ExpeditionLocationConfig", "_locationType": "PermanentExpedition",
          "_maps": [{"_uid": "cove", "_locationPrefabReference": "CoveMap"}],
          "_locationRewards": {"$type": "LocationFinishRewards",
            "_locationFinishRewards": [{"_minimumLevel": 9, "_maximumLevel": 1}]}})",
       "_locationFinishRewards: a row's minimum level must be below its maximum"},
      {"UnpricedDynamite", R"({"$type": "ExpeditionDynamiteStateConfig", "_consumableInfo": {"Count": 1}})",
       "_consumableInfo: a tool count above 0 needs the tool's config"},
      {"NegativeGift", R"({"$type": "DataGive", "_stateKey": "broken", "_items": [{"_uid": "xp", "_count": -5}]})",
       "brokenDataGive: the count of xp is below 0"}};
  AddAsset("farm/CoveMap.json", R"({"name": "Cove"})");
  for (const auto& [address, text, rule] : cases) AddAsset(std::string("farm/") + address + ".json", text);
  for (const auto& [address, text, rule] : cases) {
    const std::set<std::string> mistakes = MistakesIn({address});
    ASSERT_EQ(mistakes.size(), 1) << address;
    for (const std::string& part : {std::string("farm/") + address + ".json", std::string(rule)})
      EXPECT_TRUE(mistakes.begin()->contains(part)) << *mistakes.begin();
  }
}

}  // namespace
}  // namespace Tidewell
