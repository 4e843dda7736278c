/*
 * Feeds small JSON configs to LoadStored and checks both answers it can give: a broken config
 * throws a ContentError that names the file, the field and the rule, and a sound one loads. The
 * first test walks a table of broken configs, then loads sound neighbours of several of them, so
 * that a rule is held from both sides. The later tests view a loaded object through a class or an
 * interface and compare its getters or fields with the JSON, or with the defaults where the JSON
 * is silent. Each test builds its objects from its own literals, so the tests share no state and
 * need no order.
 */
#include <gtest/gtest.h>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "engine/render/sprite.h"
#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/economy/levels/level_config.h"
#include "game/economy/levels/level_unlocks.h"
#include "game/location/config/initial_location_data_config.h"
#include "game/location/config/location_config.h"
#include "game/services/content/loadable/leveled_resources_item.h"
#include "game/services/localization/localization_pack_reference.h"
#include "game/ui/popups/loading/loading_ui_config.h"
#include "game/ui/widgets/images/filter_effect.h"

namespace Tidewell {
namespace {

// Content that breaks a config's rules does not load, and the error names the file, the field and the rule.
TEST(ContentChecksTest, ConfigsThatBreakTheirRulesAreRefusedByFieldAndRule) {
  // The rows are filled by position, the JSON first and the expected fragments second, so the two
  // members must keep this order. The array takes its length from the rows, and a new row needs no
  // other change. Rows often sit just past a limit: an _arrivingHour of 24 where the hour must be
  // below 24, a _maxItemQuantity of -2 where -1 still means any number, a second _level of 4 after
  // a 4.
  const struct {
    // A whole config as a raw literal, so its quotes need no escapes and it may run over several
    // lines, whose breaks are mere whitespace to JSON. The literal ends at the first closing
    // parenthesis followed by a quote, so that pair cannot stand inside a row's text. A config may
    // break several rules at once: the BankItem row has a blank _uid, a _quantity of 0 and no
    // _skeletonData, and one error must report all three.
    const char* Json;
    // Fragments that the one error message must contain. Paths join fields with dots and count
    // list entries from 0, so the second map of a location is _maps[1]. A nested object that is
    // refused by its own check adds its type name after the path, as in "_attachments[0]:
    // LocationItemAttachment: _locationItemConfig". A fragment may stop partway through a
    // sentence. Further complaints in the message do not fail a row, so a row cannot show that
    // some other field was accepted.
    std::vector<std::string> Named;
  } cases[] = {
      {R"({"$type": "BalloonGiftStateConfig", "_stateId": "floating", "_period": 0})",
       {"_payerAttachmentContainer: the gift needs something to give", "_period: a balloon that comes every 0"}},
      {R"({"$type": "CollectableDecorItemStateConfig", "_stateId": "overgrown", "_count": 0})",
       {"_locationItemConfigReference: nothing to collect", "_count: a collected decoration gives at least 1"}},
      {R"({"$type": "TunnelStateConfig", "_stateId": "idle"})",
       {"_customersConfig", "_ordersLevelConfig", "_timeCostsConfig"}},
      {R"({"$type": "PaddlerStateConfig", "_stateId": "idle", "_orderType": "Paddler"})",
       {"_customersConfig: a paddler needs the customers whose orders it brings"}},
      // A beach customer asks its customers by type: the easy and hard orders, the guy's first ones as presets.
      {R"({"$type": "BeachCustomerStateConfig", "_stateId": "idle", "_orderType": "BeachGuy", "_customersConfigs": [
           {"$type": "CustomerConfig", "CustomerTypes": ["beach_guy_easy", "beach_guy_easy_preset"]}]})",
       {"_customersConfigs: no customer is a \"beach_guy_hard\"", "\"beach_guy_hard_preset\""}},
      {R"({"$type": "BeachCustomerStateConfig", "_stateId": "idle", "_orderType": "BeachGirl"})",
       {"\"beach_girl_easy\"", "\"beach_girl_hard\"", "_redSmileIcon is not set", "_greenSmileIcon is not set",
        "_customersConfigs is not set", "_ordersLevelConfig is not set", "_timeCostsConfig is not set",
        "_ordersGiftConfig is not set"}},
      {R"({"$type": "SubQuest", "_uid": "step", "_triggers": [null]})", {"_triggers[0]: a trigger that is null"}},
      {R"({"$type": "CompendiumSubQuest", "_uid": "page", "_triggers": [null]})",
       {"_triggers[0]: a trigger that is null"}},
      {R"({"$type": "Quest", "_uid": "sow", "_subQuests": [{"$type": "SubQuest", "_uid": "step"}, null]})",
       {"_subQuests[1]: a subquest that is null"}},
      {R"({"$type": "CompendiumQuest", "_uid": "book", "_subQuests": [null]})",
       {"_subQuests[0]: a subquest that is null"}},
      {R"({"$type": "CompendiumQuest", "_uid": "book", "_subQuests": [{"$type": "CompendiumSubQuest", "_uid": "page",
           "_completeConditions": [{"$type": "EmptyCondition"}]}]})",
       {"_subQuests: the task EmptyCondition earns no points in the book"}},
      {R"({"$type": "DecorationQuest", "_uid": "bar", "_subQuests": [null]})",
       {"_subQuests[0]: a subquest that is null"}},
      {R"({"$type": "OwnCounterCondition", "_serializeUid": " ", "_minCount": 3})",
       {"_serializeUid: a counter needs a uid to keep its count under"}},
      {R"({"$type": "ShowNpcPopupAction", "_descriptionKey": "npc.hello"})",
       {"_characterConfig: a character's popup needs the character who speaks"}},
      {R"({"$type": "AttachmentContainer", "_attachments": [{"$type": "LocationItemAttachment", "_probability": 0.5}]})",
       {"_attachments[0]: LocationItemAttachment: _locationItemConfig: an item to give needs the item's config"}},
      {R"({"$type": "AutoItemsConfig", "_level": 0, "_items": [{"_autoItemType": " ", "_delay": 0, "_autoItems": [],
           "_maxObjects": 0}, {"_autoItemType": "flotsam", "_delay": 60, "_autoItems": [null], "_maxObjects": 2}]})",
       {"_level: automatic items belong to a level of 1 or more", "_items[0]._autoItemType: a group needs its name",
        "_items[0]._delay: a group adds an item every 1 s or more", "_items[0]._autoItems: a group needs its items",
        "_items[0]._maxObjects: a group keeps at least 1 item", "_items[1]._autoItems[0]: an item that is null"}},
      {R"({"$type": "ShowLocationItemFoundPopupAction", "_quantity": 2})",
       {"_consumableConfig: a find needs the goods that were found"}},
      {R"({"$type": "ShowCapIncreasedNotificationPopupAction", "_localizationKey": "storage.grown"})",
       {"_consumable: a storage's notice needs the goods whose room has grown"}},
      {R"({"$type": "GiveConsumablesAction", "_consumableInfos": [{"_quantity": 3}], "_consumableAttachments": [null]})",
       {"_consumableInfos[0]._consumableConfig: a payment needs the goods it takes",
        "_consumableAttachments[0]: a gift that is null gives nothing"}},
      {R"({"$type": "AssetsChangesConfig", "_localAssets": ["Kit/Popup", " "]})",
       {"_localAssets[1]: a local asset needs its key"}},
      {R"({"$type": "Achievement", "_uid": "  "})", {"_uid: an achievement needs its uid"}},
      {R"({"$type": "QuestConfig", "_quest": {"$type": "Quest", "_uid": "  "}})", {"_quest: a quest config needs"}},
      {R"({"$type": "LocalizationKeysTrait", "_nameKey": " "})", {"_nameKey: LocalizationKeysTrait"}},
      {R"({"$type": "CharacterConfig", "_nameLocalizationKey": " "})",
       {"_nameLocalizationKey: a character needs its name", "_dialoguePortrait: a character needs its portrait"}},
      {R"({"$type": "ChapterConfig", "_locationDescriptionConfigReferences": []})", {"_mapIcon: a chapter needs"}},
      {R"({"$type": "LocationCharacterConfig"})", {"_viewPrefabReference: a character needs the figure that walks"}},
      // An override of an item uid names one end at least; one with only its new uid is sound.
      {R"({"$type": "InitialLocationDataConfig", "_overrideItemUids": [{"_from": "", "_to": "shed"},
           {"_from": " ", "_to": ""}]})",
       {"_overrideItemUids[1]: an override names the uid it replaces or the uid it gives"}},
      {R"({"$type": "AttachmentContainer", "_attachments": [null]})", {"_attachments[0]: an attachment that is null"}},
      {R"({"$type": "QuestDependentItemConsumableAttachmentPack", "_questUid": "sow", "_attachments": [null]})",
       {"_attachments[0]: an attachment that is null"}},
      {R"({"$type": "ReflexConfig", "_reflex": {"$type": "Reflex", "_uid": " "}})",
       {"_reflex: Reflex: _uid: a reflex"}},
      {R"({"$type": "AchievementStep", "_headerKey": "", "_descriptionKey": "achievement.step"})",
       {"_headerKey: a step needs its title"}},
      {R"({"$type": "BeginnerDiscountConfig", "_discountCommands": [null]})", {"_discountCommands: discountCommand"}},
      {R"({"$type": "BeginnerDiscountDiamondsApplyConfig", "_discount": 1.5, "_triggers": [null], "_conditions": [null],
           "_consumables": [null]})",
       {"Triggers can't be null!", "Conditions can't be null!", "_consumables: Consumables",
        "Discount must between 0 and 1!"}},
      {R"({"$type": "BeginnerDiscountDiamondsApplyConfig", "_discount": -0.1})", {"Discount must between 0 and 1!"}},
      {R"({"$type": "BankItem", "_uid": " ", "_quantity": 0})",
       {"_uid: a pack needs its uid", "_quantity: a pack brings at least 1",
        "_skeletonData: a pack needs its preview"}},
      {R"({"$type": "BankBundle", "_uid": "chest", "_quantity": -5})",
       {"_quantity: a pack brings at least 1", "_bundleNameLocalizationKey: a bundle needs its name"}},
      {R"({"$type": "BankCurrencyItemsInfo", "_commodityUid": "", "_titleLocalizationKey": " "})",
       {"_titleLocalizationKey: a bank needs its title", "_commodityUid: a bank needs the uid of what it sells"}},
      {R"({"$type": "BankConsumableItemsInfo", "_commodityUid": "energy"})",
       {"_titleLocalizationKey: a bank needs its title"}},
      {R"({"$type": "BankItemsConfig", "_bankCurrencyItemsInfos": [{"$type": "BankCurrencyItemsInfo",
           "_commodityUid": "diamond", "_titleLocalizationKey": "bank.title", "_bankItems": [{"$type": "BankItem"}]}]})",
       {"_bankCurrencyItemsInfos[0]._bankItems[0]", "_uid: a pack needs its uid"}},
      {R"({"$type": "BankConsumableOffer", "_count": 0, "_specialOfferCount": 0, "_price": 0})",
       {"_count: a pack brings at least 1", "_specialOfferCount: a special offer brings at least 1",
        "_price: a pack costs at least 1 diamond", "_offerImage: a pack needs its picture"}},
      {R"({"$type": "ConsumableTradingInfo", "_headerLocalizationKey": ""})",
       {"_headerLocalizationKey: a bank needs its header", "_consumableConfig: a bank needs what it sells",
        "_bankViewReference: a bank needs its view"}},
      {R"({"$type": "MarketStateConfig", "_stateId": "idle"})", {"_bubbleViewReference: the market needs its bubble"}},
      {R"({"$type": "LevelConfig", "_unlockedItems": [{"$type": "LevelUpUnlockedLocationItemInfo", "_count": -1}]})",
       {"_unlockedItems[0]", "_localizationKey: an unlock needs its name",
        "_count: an unlock makes at least 0 more available", "_locationItemConfig: an unlock needs the item it opens"}},
      {R"({"$type": "LevelUpUnlockedConsumableInfo", "_localizationKey": " "})",
       {"_localizationKey: an unlock needs its name"}},
      {R"({"$type": "LeveledResourcesItem", "_minPlayerLevel": 0})",
       {"_minPlayerLevel: a level content opens at is at least 1", "_labelReference: the content needs its label"}},
      {R"({"$type": "LeveledResourcesItem", "_minPlayerLevel": 4, "_labelReference": ""})",
       {"_labelReference: the content needs its label"}},
      {R"({"$type": "LoadingUiConfig"})",
       {"_backgroundReference: the loading screen needs its background",
        "_fallbackBackgroundReference: the loading screen needs a background to fall back on"}},
      {R"({"$type": "LoadingUiConfig", "_backgroundReference": "Kit/Popup"})",
       {"_fallbackBackgroundReference: the loading screen needs a background to fall back on"}},
      {R"({"$type": "ScreenRationsConfig", "_rations": [{"_layerType": "Popup"}]})",
       {"_otherRations: the layers without rations of their own need these"}},
      {R"({"$type": "LayerRationsConfig", "_defaultMultiplierValue": 0})",
       {"_defaultMultiplierValue: a layer's resolution is multiplied by more than 0"}},
      {R"({"$type": "UiElementsConfig", "_defaultGroup": "Default"})",
       {"_veilTemplateReference: the popups need their veil"}},
      {R"({"$type": "PopupsConfig", "_confirmBuyView": "Kit/Popup", "_confirmView": "Kit/Popup"})",
       {"_locationCloseView is not set", "_cantChangeLocationView is not set", "_requireQuestCompletionView is not set",
        "_setNicknameView is not set", "_requestJoinView is not set"}},
      // The root config names each of what the game cannot start without, in its order; a set one is not named.
      {R"({"$type": "GlobalConfig", "_shopItemsConfigReference": "Shop/Items", "_permanentLocationsUids": []})",
       {"_bankConsumableOffersConfigReference is not set", "_neighborhoodConfigReference is not set",
        "_oxygenItemConsumableConfig is not set", "_levelItemConsumableConfig is not set",
        "_experienceItemConsumableConfig is not set", "_coinItemConsumableConfig is not set",
        "_diamondItemConsumableConfig is not set", "_piggyBankDiamondItemConsumableConfigReference is not set",
        "_consumablesMigrationPathsConfigPath is not set", "_dummyLocationItemConfigReference is not set",
        "_locationDynamiteConsumableConfigReference is not set", "_permanentLocationsUids is not set"}},
      {R"({"$type": "PermanentExpeditionDescriptionConfig", "_locationUid": " ", "_nameLocalizationKey": ""})",
       {"_nameLocalizationKey: an expedition's entry needs its name",
        "_locationUid: an expedition's entry needs its location"}},
      {R"({"$type": "SpendConsumableStateConfig", "_stateId": "idle"})", {"_costConsumables has no entry"}},
      {R"({"$type": "CropConsumableConfig", "SkinNames": [{ "SkinName": "sprout" }, { "Size": "Big" }]})",
       {"SkinNames[1].SkinName: every stage of a crop names its skin"}},
      {R"({"$type": "UpdatedTutorialAbTestModule", "_shopItemsReplacementConfig": "AbTests/UpdatedTutorial/ShopItems"})",
       {"_assetReferenceReplacementConfig: the test needs its asset swaps"}},
      {R"({"$type": "UpdatedTutorialAbTestModule"})",
       {"_assetReferenceReplacementConfig: the test needs its asset swaps",
        "_shopItemsReplacementConfig: the test needs its shop items"}},
      {R"({"$type": "FruitTreeStateConfig", "_stateId": "growing", "_stages": 0})",
       {"_stages: a tree grows through at least 1 stage"}},
      {R"({"$type": "InsectPlantStateConfig", "_stateId": "idle", "_insectNum": 0})",
       {"_resource: a new plant holds something", "_insectNum: a plant has at least 1 landing place"}},
      {R"({"$type": "InsectHouseStateConfig", "_stateId": "idle"})",
       {"_contractConfigReference is not set", "_maxInsect: a house holds at least 1 insect",
        "_insectPrices: a house prices at least its first insect", "_insectIcon is not set",
        "_insectCollectIcon is not set", "_insectPlantIcon is not set", "_insectTitleName is not set"}},
      {R"({"$type": "StorageStateConfig", "_stateId": "idle", "_upgradeEffects": [null]})",
       {"_upgradeEffects: an upgrade effect is not set"}},
      {R"({"$type": "StorageBrokenStateConfig", "_stateId": "broken", "_repairEffects": [null]})",
       {"_repairEffects: a repair effect is not set", "_toolType: the repair needs its tool"}},
      {R"({"$type": "AnimatedViewStateConfig", "_stateId": "idle"})",
       {"_viewReference is not set", "_animationSound is not set"}},
      {R"({"$type": "DecorationStateConfig", "_stateId": "idle"})", {"_viewReference is not set", "_icon is not set"}},
      {R"({"$type": "LocationItemConfig", "_visualSettings": {"_dimensions": [0, 51]}, "_stateConfigs": [
           {"$type": "SimpleViewStateConfig", "_stateId": "idle", "_viewReference": "Kit/Popup"},
           {"$type": "SimpleViewStateConfig", "_stateId": "idle"}, {"$type": "AutoExitStateConfig", "_stateId": " ",
            "_viewReference": "Kit/Popup"}]})",
       {"_visualSettings._dimensions: an item covers 1 to 50 cells each way",
        "_stateConfigs[1]._stateId: idle is the id of another state",
        "_stateConfigs[1]._viewReference: a state needs its view", "_stateConfigs[2]._stateId: a state needs its id"}},
      // What a state takes or hands out by count names its goods.
      {R"({"$type": "LocationItemConfig", "_stateConfigs": [{"$type": "ExpeditionChestStateConfig", "_stateId": "shut",
           "_viewReference": "Kit/Popup", "_consumableInfo": {"Count": 2}}]})",
       {"_stateConfigs[0]._consumableInfo: a count above 0 needs the config of its goods"}},
      {R"({"$type": "FieldLocationItemConfig", "_stateConfigs": [{"$type": "SimpleViewStateConfig", "_stateId": "a"}]})",
       {"_stateConfigs[0]._viewReference: a state needs its view"}},
      {R"({"$type": "StateDecoratorConfig", "_stateDecorators": [{"StateConfig": {"$type": "FieldStateConfig"},
           "Decorator": {"$type": "PlayerFieldStateDecoratorConfig"}}, {"Decorator": null},
           {"StateConfig": {"$type": "YardStateConfig"}}]})",
       {"_stateDecorators[1].StateConfig: a pair needs the kind of state that it decorates",
        "_stateDecorators[1].Decorator: a pair needs the decorator that it makes",
        "_stateDecorators[2].Decorator: a pair needs the decorator that it makes",
        "_defaultDecorator: every other state needs the decorator that it gets"}},
      {R"({"$type": "StateDecoratorConfig", "_excludeStates": [{"$type": "ContractConfig"}],
           "_defaultDecorator": {"$type": "PlayerDefaultStateDecoratorConfig"}})",
       {"_excludeStates[0]: ContractConfig is no class of state config"}},
      {R"({"$type": "PlayerLocationItemManagerConfig"})", {"_decoratorConfig: a visited farm needs its decorators"}},
      {R"({"$type": "DummyStateConfig", "_stateId": "idle", "_size1x1": "Kit/Popup"})",
       {"_size2x2 is not set", "_size3x3 is not set", "_size4x4 is not set", "_clickClip is not set",
        "_popupReference is not set"}},
      {R"({"$type": "DovecoteStateConfig", "_stateId": "idle", "_animalsBubbleDescriptionKey": " "})",
       {"ClickClip is not set", "_dailyBubbleReference is not set", "_cooldownBubbleReference is not set",
        "_animalsBubbleReference is not set", "_dailyQuestsPopupReference is not set",
        "_cooldownBubbleDescriptionKey is blank", "_animalsBubbleDescriptionKey is blank"}},
      {R"({"$type": "DailyBoatStateConfig", "_stateId": "idle", "_period": 0, "_arrivingHour": 24, "_goAwayDelay": 0})",
       {"_period: a boat that comes every 0 days", "_arrivingHour: an hour of the day is below 24",
        "_goAwayDelay: the boat waits a while before it goes", "_awayDescriptionKey is empty",
        "_awayPopupDuration: the notice shows for a while"}},
      {R"({"$type": "YardStateConfig", "_stateId": "idle", "_animalCosts": []})",
       {"_contractConfigReference: a yard needs the contract of its animals",
        "_animalCosts: a yard prices at least its first animal"}},
      {R"({"$type": "FunicularStateConfig", "_stateId": "idle"})",
       {"_bubbleReference is not set", "_clickClip is not set"}},
      {R"({"$type": "FunicularStationStateConfig", "_stateId": "idle", "_clickClip": "Kit/Popup"})",
       {"_bubbleReference is not set"}},
      {R"({"$type": "ItemConsumableConfig", "_diamondPrice": -1, "_level": -2, "_sellPrice": -3,
           "_orderExperience": -4})",
       {"_diamondPrice: a good costs 0 diamonds or more", "_level: a good opens at level 0 or above",
        "_sellPrice: a good sells for 0 coins or more", "_orderExperience: an order pays 0 experience or more"}},
      {R"({"$type": "TokenConsumableConfig", "_sellPrice": -1})", {"_sellPrice: a good sells for 0 coins or more"}},
      // Every kind of good answers the rules of goods beside its own.
      {R"({"$type": "EnergyConsumableConfig", "_diamondPrice": -1})",
       {"_diamondPrice: a good costs 0 diamonds or more"}},
      {R"({"$type": "CropConsumableConfig", "_level": -1, "SkinNames": [{ "Size": "Big" }]})",
       {"_level: a good opens at level 0 or above", "SkinNames[0].SkinName: every stage of a crop names its skin"}},
      {R"({"$type": "ConsumableBoosterConfig", "_titleKey": "booster.title", "_descriptionKey": "booster.desc",
           "_kind": "speedup", "_sellPrice": -2})",
       {"_sellPrice: a good sells for 0 coins or more"}},
      {R"({"$type": "LeveledUidMatchConfig", "_leveledUidMatches": [{"_level": 3, "_configUid": "wheat"},
           {"_level": 0, "_configUid": " "}]})",
       {"_leveledUidMatches[1]._level: a good opens at level 1 or above",
        "_leveledUidMatches[1]._configUid: an entry needs the uid of its good"}},
      {R"({"$type": "ConsumablesToLocationConfig", "_consumablesToLocation": [{"_locationUid": ""}]})",
       {"_consumablesToLocation[0]._consumableConfig: an entry needs its good",
        "_consumablesToLocation[0]._locationUid: an entry needs the location it goes to"}},
      {R"({"$type": "LocationRewardTrait", "_tokensCostPerDrop": -1})",
       {"_tokensCostPerDrop: a token costs 0 goods or more", "_npcIconReference: the reward needs its character"}},
      {R"({"$type": "SkinTrait", "_uid": " ", "_nestedSkinTraits": [{"$type": "SkinTrait", "_uid": "boat",
           "_title": "skin.boat"}]})",
       {"_nestedSkinTraits[0]", "_icon: a skin needs its icon"}},
      {R"({"$type": "SkinTrait", "_uid": " "})",
       {"_uid: a skin needs its uid", "_icon: a skin needs its icon", "_title: a skin needs its title"}},
      {R"({"$type": "TemporaryChainRewardTrait", "_chainRewardCount": 10})",
       {"_itemConfig: the reward needs its good"}},
      {R"({"$type": "ConsumablesAttachmentTrait", "_attachments": [{"_count": 2}]})",
       {"_attachments[0]", "_consumableConfig: an attachment needs its good"}},
      {R"({"$type": "ConsumableAttachment", "_count": 2})", {"_consumableConfig: an attachment needs its good"}},
      {R"({"$type": "RandomItemConsumableAttachment", "_items": [{"_minCount": 0, "_maxCount": -1}]})",
       {"_items[0]._consumableConfig: an attachment needs its good", "_items[0]._minCount: a draw gives at least 1",
        "_items[0]._maxCount: a draw's most is no less than its least"}},
      {R"({"$type": "OrderedRandomItemConsumableAttachment", "_items": [{"_count": 0}]})",
       {"_items[0]._consumableConfig: an attachment needs its good", "_items[0]._count: a draw gives at least 1"}},
      {R"({"$type": "RandomItemConsumableAttachmentPack", "_randomConsumableAttachments": [{"_attachments": [],
           "_minimumCount": 3, "_maximumCount": 2}]})",
       {"_randomConsumableAttachments[0]._attachments: an entry needs its attachments",
        "_randomConsumableAttachments[0]._maximumCount: an entry's most is no less than its least"}},
      {R"({"$type": "RandomSmartAttachmentsPack", "_attachments": [{"_count": 0}]})",
       {"_attachments[0]._consumableConfig: an attachment needs its good",
        "_attachments[0]._count: an attachment gives at least 1"}},
      {R"({"$type": "ToolSearchConfig", "_consumables": [{"_searchNode": []}]})",
       {"_consumables[0]._consumable: an entry needs its good",
        "_consumables[0]._searchNode: an entry needs a node to search by"}},
      {R"({"$type": "ToolSearchActionNode"})",
       {"_searchAction: the node needs its action", "_searchCondition: the node needs its condition"}},
      {R"({"$type": "ToolSearchInfoNode", "_searchCondition": {"$type": "StorageIsFullCondition"}})",
       {"_searchCondition: the node's condition names no items"}},
      {R"({"$type": "LevelUpMaxItemsInfo", "Count": -1})",
       {"Count: a limit is at least 0", "ItemConfig: a limit needs the config it holds to",
        "ItemConfig: a limit of 0 leaves nothing to have"}},
      {R"({"$type": "LevelUpFakeItemTrait", "_localizationKey": "pier"})",
       {"_descriptionKey: the entry needs its description", "_icon: the entry needs its icon"}},
      {R"({"$type": "TemporaryBoosterConfig", "_titleKey": " ", "_duration": 60, "_strength": 2})",
       {"_titleKey: a booster needs its title", "_descriptionKey: a booster needs its description",
        "_kind: a booster needs its kind"}},
      {R"({"$type": "ConsumableBoosterConfig", "_titleKey": "booster.title", "_kind": ""})",
       {"_descriptionKey: a booster needs its description", "_kind: a booster needs its kind"}},
      {R"({"$type": "ConsumableBoosterTrait", "_uid": " "})", {"_uid: the trait needs the uid of its booster"}},
      {R"({"$type": "BoostersContainerConfig", "_boosters": [{"_uid": "booster_speedup", "_kind": "speedup",
           "_configReference": "Consumables/booster_speedup"}, {"_uid": "booster_max_energy", "_kind": "max_energy"}]})",
       {"_boosters[1]._configReference: a booster in the catalogue needs its config"}},
      {R"({"$type": "InGameSkinsConfig", "_inGameSkinData": [{"_uid": "silo_seaside", "_type": "seaside",
           "_group": "silo", "_targetItem": "silo", "_consumableID": "skin_silo_seaside",
           "_localizationId": "skin_silo_seaside", "_iconSkinReference": "Kit/Popup"}, {"_uid": " ", "_type": " ",
           "_localizationId": ""}, {"_uid": "silo_seaside", "_type": "seaside", "_group": "silo", "_targetItem": "silo",
           "_consumableID": "skin_silo_seaside", "_localizationId": "skin_silo_seaside",
           "_iconSkinReference": "Kit/Popup"}]})",
       {"_inGameSkinData[1]._uid: a skin needs its uid", "_inGameSkinData[1]._type: a skin needs its type",
        "_inGameSkinData[1]._group: a skin needs its family",
        "_inGameSkinData[1]._targetItem: a skin needs the item it dresses",
        "_inGameSkinData[1]._consumableID: a skin needs the consumable that unlocks it",
        "_inGameSkinData[1]._localizationId: a skin needs its name",
        "_inGameSkinData[1]._iconSkinReference: a skin needs its icon",
        "_inGameSkinData[2]._uid: silo_seaside is the uid of another skin"}},
      {R"({"$type": "TemporarySkinBoosterTrait", "_kind": " ", "_boostedSkinName": "cyber"})",
       {"_kind: the trait needs the kind of its booster"}},
      {R"({"$type": "OfferConfig", "_priority": 10})", {"_screenItem: an offer needs its icon"}},
      {R"({"$type": "OfferContainerConfig", "_infos": [{"_skinUri": "usual_offer", "_config": "OfferConfigs/usual_offer"},
           {"_skinUri": " ", "_config": "OfferConfigs/once_offer"}], "_idInfos": [{"_uid": "", "_config": "x"}]})",
       {"_infos[1]._skinUri: a look needs the skin it is for", "_idInfos[0]._uid: a look needs the offer it is for"}},
      {R"({"$type": "ShopItemInfo", "_uid": "bench"})",
       {"_shopItemPriceInfos: an entry needs a price row", "_shopItemQuantityInfos: an entry needs a limit row",
        "_shopItemView._locationItemConfigReference: an entry needs the item it sells"}},
      {R"({"$type": "ShopItemInfo", "_uid": "bench", "_shopItemView": {"_locationItemConfigReference": "Kit/Popup"},
           "_shopItemPriceInfos": [{"_requiredLevel": 0, "_prices": []}],
           "_shopItemQuantityInfos": [{"_requiredLevel": 0, "_maxItemQuantity": -2}]})",
       {"_shopItemPriceInfos[0]._requiredLevel: a row applies from level 1 at the lowest",
        "_shopItemPriceInfos[0]._prices: a price row needs a price",
        "_shopItemQuantityInfos[0]._requiredLevel: a row applies from level 1 at the lowest",
        "_shopItemQuantityInfos[0]._maxItemQuantity: a limit is -1 (any number) or more"}},
      {R"({"$type": "ShopTabInfo", "_groupType": 40, "_headerLocalizationKey": "shop.tab.decorations"})",
       {"_icon: a tab needs its icon"}},
      {R"({"$type": "ShopProductTrait"})", {"_icon: an item on sale needs its picture"}},
      {R"({"$type": "MarketConfig", "_slotsCountDefault": 6, "_slotsPrice": [], "_groups": [
           {"_slots": [{"_currentSlots": 7, "_maxSlots": 2}], "_defaultPriceMultiplierMin": 3,
            "_defaultPriceMultiplierMax": 2, "_consumables": [{"_uid": "egg", "_min": 4, "_max": 2, "_level": 1,
              "_levelCountsMod": [{"_min": 9, "_max": 8, "_level": 5}]}]},
           {"_slots": [{"_currentSlots": 0, "_maxSlots": 6}], "_consumables": [{"_uid": "milk", "_min": 1,
             "_max": 3, "_level": 4}]}]})",
       {"_slotsPrice: the market needs the price of a bought slot",
        "_groups[0]._slots: a group needs a row for the market's 6 slots",
        "_groups[0]._defaultPriceMultiplierMin: above _defaultPriceMultiplierMax",
        "_groups[0]._consumables[0]._min: above _max", "_groups[0]._consumables[0]._levelCountsMod[0]._min: above _max",
        "_groups[1]._consumables: the last group fills every other slot and needs a good from level 1"}},
      // The market finds a good by its uid, so the uid names the config that the good loads.
      {R"({"$type": "MarketConfig", "_slotsCountDefault": 1, "_slotsPrice": [5], "_groups": [{"_slots": [{}],
           "_consumables": [{"_uid": "egg", "_consumableReference": "Consumables/milk", "_min": 1, "_max": 2,
             "_level": 1}, {"_uid": "milk", "_min": 1, "_max": 2, "_level": 1},
             {"_uid": "bread", "_consumableReference": "Consumables/bread", "_min": 1, "_max": 2, "_level": 1}]}]})",
       {"_groups[0]._consumables[0]._uid: egg is not the good that _consumableReference loads",
        "_groups[0]._consumables[1]._uid: milk is not the good that _consumableReference loads"}},
      {R"({"$type": "AbTestShopItemsConfig", "_shopItemsReplacers": [{"_groupType": "Animals"},
           {"_groupType": 30, "_shopItemInfos": [{"$type": "ShopItemInfo", "_uid": "apple_tree",
             "_shopItemView": {"_locationItemConfigReference": "LocationItems/apple_tree"},
             "_shopItemPriceInfos": [{"_prices": [{"ItemConsumableConfig": null, "Count": 5}]}],
             "_shopItemQuantityInfos": [{"_maxItemQuantity": 1}]}, {"$type": "ShopItemInfo", "_uid": "apple_tree",
             "_shopItemView": {"_locationItemConfigReference": "LocationItems/apple_tree"},
             "_shopItemPriceInfos": [{"_prices": [{"ItemConsumableConfig": null, "Count": 9}]}],
             "_shopItemQuantityInfos": [{"_maxItemQuantity": 2}]}]}]})",
       {"_shopItemsReplacers[1]._shopItemInfos[1]: apple_tree is replaced twice"}},
      {R"({"$type": "CustomerConfig", "CustomerTypes": [],
           "_orderItems": [{"$type": "OrderItems", "_level": 4}, {"$type": "OrderItems", "_level": 4}],
           "MaxConsumableOrderLogic": {"_frequencyByLevel": [{"_minLevel": 1, "_maxLevel": 9, "_frequency": 1.5}]}})",
       {"CustomerTypes: a customer needs its type", "_orderItems[1]: the entries go up by level, 4 after 4",
        "MaxConsumableOrderLogic._frequencyByLevel[0]._frequency: a chance lies between 0 and 1"}},
      {R"({"$type": "CustomerConfig", "CustomerTypes": ["baker"], "_orderItems": [
           {"$type": "OrderItems", "_level": 3, "_itemsQuantities": [{"_minNumber": 1, "_maxNumber": 2, "_types": [
             {"$type": "ItemConsumableConfig", "_level": 5}]}]}]})",
       {"_orderItems[0]: an entry of level 3 asks for no good of its level"}},
      // A fixed order's goods are written as what it takes, and one drawn from its own entries needs one by the level
      // of the entry that holds it, or it could never be made there.
      {R"({"$type": "CustomerConfig", "CustomerTypes": ["baker"], "_orderItems": [{"$type": "OrderItems", "_level": 3,
           "_predefinedOrders": [{"_orders": [{"_item": null, "_count": -2}, {"_item": null, "_count": 3}]}]}]})",
       {"_orders[1]: PredefinedOrderItem: _count: a fixed order's goods are written as what it takes, 0 or below"}},
      {R"({"$type": "CustomerConfig", "CustomerTypes": ["baker"], "_orderItems": [{"$type": "OrderItems", "_level": 3,
           "_predefinedOrders": [{"_orderItems": [{"$type": "PredefinedOrderItems", "_level": 3}]},
                                 {"_orderItems": [{"$type": "PredefinedOrderItems", "_level": 5}]}]}]})",
       {"_orderItems[0]._predefinedOrders[1]: a fixed order drawn from its own entries has none by level 3"}},
      {R"({"$type": "OrdersLevelConfig", "OrdersByLevels": [{"_level": 2}, {"_level": 8}, {"_level": 5}]})",
       {"OrdersByLevels[0]: the first row starts at level 1",
        "OrdersByLevels[2]: the entries go up by level, 5 after 8"}},
      {R"({"$type": "OrdersLevelConfig"})", {"OrdersByLevels: a giver needs a row from level 1"}},
      {R"({"$type": "OrdersGiftConfig", "_giftByIdConfigs": [{"_level": 5}, {"_level": 1}]})",
       {"_giftByIdConfigs[1]: the entries go up by level, 1 after 5"}},
      {R"({"$type": "GivesProbabilityDependsFromQuantity", "_numberForMinProbability": 0})",
       {"_numberForMinProbability: the lowest chance comes from 1 held on at the earliest"}},
      {R"({"$type": "LocationFirstLaunchConfig", "_consumables": [null]})",
       {"_consumables[0]: a starting good that is null gives nothing"}},
      // A starting good that names no goods is refused by the attachment's own check, before its list's.
      {R"({"$type": "LocationFirstLaunchConfig", "_consumables": [{"_count": 1}]})",
       {"_consumables[0]: ConsumableAttachment: _consumableConfig: an attachment needs its good"}},
      {R"({"$type": "GlobalLocationsConfig"})",
       {"_closeObsoleteLocationRewards: the close of an outdated expedition needs its rewards"}},
      {R"({"$type": "AudioManagerConfig"})", {"_audioSystemReference: the audio needs its system's template"}},
      {R"({"$type": "AbTestLogicDataConfig"})", {"_abTestLogicCohorts: a test needs the modules of its cohorts"}},
      {R"({"$type": "AbTestLogicDataConfig", "_abTestLogicCohorts": [{"_cohort": 0,
           "_logicModule": {"$type": "StartLocationAbTestModule"}}, {"_cohort": 2}]})",
       {"_abTestLogicCohorts[0]._cohort: a cohort is numbered from 1",
        "_abTestLogicCohorts[1]._logicModule: a cohort's entry needs its module"}},
      {R"({"$type": "AbTestAssetReferenceReplacementConfig", "_assetReferenceReplacements": []})",
       {"_assetReferenceReplacements: a cohort's swaps need at least one asset"}},
      {R"({"$type": "AbTestsConsumablesMapping"})", {"_uids: the servers need at least one good to be told of"}},
      {R"({"$type": "LocationConfig", "_maps": [{"_uid": "town", "_locationPrefabReference": "Town/Map"},
           {"_uid": "bare"}]})",
       {"_maps[1]._locationPrefabReference: a map needs its scene"}},
      {R"({"$type": "TemporaryExpeditionLocationConfig", "_locationType": "TemporaryExpedition",
           "_maps": [{"_uid": "isle"}]})",
       {"_maps[0]._locationPrefabReference: a map needs its scene"}},
      {R"({"$type": "UnderwaterLocationConfig", "_maps": [{"_uid": "reef"}]})",
       {"_maps[0]._locationPrefabReference: a map needs its scene", "_underwaterConfig is not set"}},
      // A price or a reward below 0 would pay out when spent: the entry's own check refuses it in any owner.
      {R"({"$type": "MineContainerConfig", "_cost": {"ItemConsumableConfig": null, "Count": -5}})",
       {"_cost: ConsumableInfo: Count: an amount of goods is never below 0"}},
      {R"({"$type": "PhotoHuntTrait", "_priceConsumable": {"Count": -1}})",
       {"_priceConsumable: ConsumableInfo: Count"}},
      {R"({"$type": "FeedAnimalStateConfig", "_stateId": "hungry", "_spentConsumables": [{"Count": 2}, {"Count": -2}]})",
       {"_spentConsumables[1]: ConsumableInfo: Count"}},
      {R"({"$type": "CreateOrderAction", "_orderItems": [{"Count": -3}, {"Count": 2}]})",
       {"_orderItems[1]: OrderItemChange: Count: an order's goods are written as what it takes, 0 or below"}},
      {R"({"$type": "StorageUpgradesConfig", "UpgradesInfo": [{"_capacity": 250, "_upgradePriceInfos": [{"_count": 0}]}]})",
       {"UpgradesInfo[0]._upgradePriceInfos[0]: ConsumableQuantityInfo",
        "_itemConsumableConfig: a price needs the goods it asks for", "_count: a price asks for at least 1"}},
      // A level holds something, and every level after the first, which the storage starts at, has its price.
      {R"({"$type": "StorageUpgradesConfig", "UpgradesInfo": [{"_capacity": 100}, {"_capacity": 0}]})",
       {"UpgradesInfo[1]: StorageUpgradeInfo: _capacity: a storage's level holds at least 1"}},
      {R"({"$type": "StorageUpgradesConfig", "UpgradesInfo": [{"_capacity": 100}, {"_capacity": 150},
           {"_capacity": 200, "_upgradePriceInfos": [{"_itemConsumableConfig": "Consumables/plank", "_count": 1}]}]})",
       {"UpgradesInfo[1]._upgradePriceInfos: a level after the first has its price"}},
      {R"({"$type": "BattlePassLocationConfig", "_seasonViewOverrider": {}})",
       {"_battlePass: a season's location needs its season", "_seasonViewOverrider._bankItemOfferReference",
        "_seasonViewOverrider._premiumPopupReference"}},
      {R"({"$type": "BattlePassLocationConfig", "_battlePass": {"$type": "BattlePass", "_uid": "bp", "_battlePassUid": " ",
           "_startTime": 5, "_endTime": 5, "_realProductId": "premium", "_rewards": [{"_uid": "coin", "_score": 10}]}})",
       {"_battlePass._battlePassUid", "_battlePass._endTime", "_battlePass._count", "_battlePass._specialRewards"}},
      {R"({"$type": "BattlePassesConfig"})", {"_premiumBuyClipReference", "_seasonInfos"}},
      {R"({"$type": "BattlePassRewardsGeneratorConfig", "_tierRewards": [null]})",
       {"BattlePassRewardsGeneratorConfig: Rewards"}},
      {R"({"$type": "PrivacyPolicyConfig"})", {"_localizationPack: the consent needs the pack of its texts"}},
  };
  // Binding by const reference avoids a copy of each row's vector of strings. The checks in the
  // loop are non-fatal, so a row that fails is reported and the rows after it still run.
  for (const auto& [json, named] : cases) {
    // The two ways out of the block are the two outcomes of a row: a load that returns goes on to
    // the failure below, and a load that throws a ContentError jumps past it to the checks on the
    // message. An exception of another type is not caught here. It leaves the whole test, which
    // GoogleTest by default reports as a failure, and the remaining rows do not run.
    try {
      // The text is parsed first and the resulting value is what gets loaded, so the path here
      // serves as the name that the error has to carry. All rows share one path, which is why the
      // prefix check below can be a fixed string. The loaded object is dropped, since for these
      // rows only the refusal matters.
      LoadStored(Json::Parse(json), "trial/Config.json");
      // Reached only when nothing was thrown. Without this line a config that loads would pass
      // unnoticed, because every other check of the row sits in the catch block. Rows have no
      // names, so the JSON itself is printed to tell which one it was.
      ADD_FAILURE() << json << " loaded";
    } catch (const ContentError& error) {
      // Copied into a std::string because what() gives a plain character pointer, which has
      // neither starts_with nor find. The copy is also printed with each failed check, so the full
      // list of complaints can be read beside the missing one.
      const std::string message = error.what();
      // The file must come first and be followed by a colon and a space. A message that mentions
      // the path only further along fails here, even if it holds all the fragments. The check is
      // non-fatal, so the fragments are still looked for afterwards.
      EXPECT_TRUE(message.starts_with("trial/Config.json: ")) << message;
      // Each fragment gets a check of its own, so a message that lacks two of them reports two
      // failures. Only presence counts, and the order of the complaints is left open: the
      // FunicularStateConfig row would pass with _clickClip named before _bubbleReference.
      for (const std::string& part : named) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
  // The sound side of the SubQuest row in the table. There a _triggers list that holds null is
  // refused, and here an empty list loads, so the rule is about the entries and a step may well
  // have no trigger at all.
  EXPECT_NO_THROW(
      LoadStored(Json::Parse(R"({"$type": "SubQuest", "_uid": "step", "_triggers": []})"), "trial/Ok.json"));
  // Here _from is left out, while the table's first override gives it as an empty string. The
  // table also lists that override beside a broken one, and its row checks only that entry 1 is
  // named. This load is what shows that an override with only its new uid passes.
  EXPECT_NO_THROW(
      LoadStored(Json::Parse(R"({"$type": "InitialLocationDataConfig", "_overrideItemUids": [{"_to": "shed"}]})"),
                 "trial/Map.json"));
  // A girl with a customer of each type she asks for, whose icons (pictures, which load only in the game) are left out
  // here: only they are named.
  try {
    // Fills in the four configs that the bare BeachGirl row in the table reports as missing. She
    // needs an easy and a hard customer, and no presets, which the BeachGuy row does ask for. The
    // nested configs must be sound themselves: OrdersByLevels has its row at level 1 because an
    // OrdersLevelConfig without one is refused, and that would add a complaint that has nothing to
    // do with the icons.
    LoadStored(Json::Parse(R"({"$type": "BeachCustomerStateConfig", "_stateId": "idle", "_orderType": "BeachGirl",
      "_customersConfigs": [{"$type": "CustomerConfig", "CustomerTypes": ["beach_girl_easy"]},
                            {"$type": "CustomerConfig", "CustomerTypes": ["beach_girl_hard"]}],
      "_ordersLevelConfig": {"$type": "OrdersLevelConfig", "OrdersByLevels": [{"_level": 1}]},
      "_timeCostsConfig": {"$type": "TimeCostsConfig"}, "_ordersGiftConfig": {"$type": "OrdersGiftConfig"}})"),
               "trial/Girl.json");
    // As in the loop above, a load that returns has to be reported by hand, since the three checks
    // on the message run only after a throw.
    ADD_FAILURE() << "a girl without her icons loaded";
  } catch (const ContentError& error) {
    // Kept as a string for the searches below, two of which look for text that must be absent.
    // When one of those fails, the printed message shows which complaint was not expected.
    const std::string message = error.what();
    // This positive check gives the two below their meaning. An unrelated error would also lack
    // the customers and the configs, and the test would pass for the wrong reason if the missing
    // icon were not looked for as well.
    EXPECT_NE(message.find("_redSmileIcon is not set"), std::string::npos) << message;
    // Searches for the bare field name, so that any complaint about the customers fails: that the
    // list is not set, that a type such as "beach_girl_hard" has no customer, or that something is
    // wrong inside one of the entries, whose path starts with the same name.
    EXPECT_EQ(message.find("_customersConfigs"), std::string::npos) << message;
    // One search covers three fields, since "_ordersLevelConfig is not set", "_timeCostsConfig is
    // not set" and "_ordersGiftConfig is not set" all end in this text. "_customersConfigs is not
    // set" does not contain it, because of the s after Config, and so the customers have their own
    // check above. The icons' complaints do not match it either.
    EXPECT_EQ(message.find("Config is not set"), std::string::npos) << message;
  }
  // The lower end of the discount's range belongs to it: 0 loads, while the table refuses -0.1 and
  // 1.5. The config also leaves out its triggers, conditions and consumables. Lists that are
  // absent are accepted, and the table's complaints about them come from the null entries.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "BeginnerDiscountDiamondsApplyConfig", "_discount": 0})"),
                             "trial/Free.json"));
  // A location starts on maps of its list, which name their scenes there.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "LocationConfig", "_startMaps": [{"_uid": "town"}],
      "_maps": [{"_uid": "town", "_locationPrefabReference": "Town/Map"}]})"),
                             "trial/Town.json"));
  // The consent carries the keys of its other platforms' messages.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "TryShowGdprProcess",
      "_messageTextKeyIos": "accept.terms.message.io.tide", "_messageTextKey": "accept.terms.message.an"})"),
                             "trial/Process/Launch.json"));
  // The rewards read only the two keys of theirs, with no templates.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "IPopupsConfig"})"), "trial/Features/IPopupsConfig.json"));
  // Stands right on the limits that the table's "bench" row oversteps: a _requiredLevel of 1 where
  // 0 is refused, and a _maxItemQuantity of -1, for any number, where -2 is refused. The price
  // counts 40 of a null ItemConsumableConfig and still loads, so a price row asks for a price but
  // does not insist here on the config of its goods.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "ShopItemInfo", "_uid": "bench",
      "_shopItemView": {"_locationItemConfigReference": "Kit/Popup"},
      "_shopItemPriceInfos": [{"_requiredLevel": 1, "_prices": [{"ItemConsumableConfig": null, "Count": 40}]}],
      "_shopItemQuantityInfos": [{"_requiredLevel": 1, "_maxItemQuantity": -1}]})"),
                             "trial/Entry.json"));
  // The sound side of the two LeveledResourcesItem rows, which refuse a level of 0 and a label
  // that is missing or empty. The result is kept this time, because the values are read back
  // through the interface as well.
  const auto leveled = Cast<ILeveledResourcesItem>(LoadStored(
      Json::Parse(R"({"$type": "LeveledResourcesItem", "_minPlayerLevel": 7, "_labelReference": "farm_level_7"})"),
      "trial/Leveled.json"));
  // 7 is neither the refused 0 nor the lowest level allowed, 1, so a getter that returned a
  // fallback value instead of the stored _minPlayerLevel would be noticed.
  EXPECT_EQ(leveled->MinPlayerLevel(), 7);
  // The label comes back exactly as the JSON writes it. Its ending repeats the level only by
  // choice of the sample, and the two fields are given separately.
  EXPECT_EQ(leveled->LabelReference(), "farm_level_7");
  // Both references are required: the table has one row with neither and one with only
  // _backgroundReference, and each is refused. The two keys differ here, as a screen and its
  // fallback would.
  const auto loading =
      Cast<ILoadingUiConfig>(LoadStored(Json::Parse(R"({"$type": "LoadingUiConfig", "_backgroundReference": "Kit/Popup",
                      "_fallbackBackgroundReference": "Kit/Inset"})"),
                                        "trial/Loading.json"));
  // IsSet asks only whether a reference was given, so this shows that both fields reached the
  // object, and says nothing about the pictures behind the keys. The two are joined in one check,
  // so a failure has to be traced to one of them by hand.
  EXPECT_TRUE(loading->BackgroundReference().IsSet() && loading->FallbackBackgroundReference().IsSet());
  // The table refuses an offer that has a _priority and no _screenItem. This one has the icon and
  // no _priority, and loads, so the icon is the part that an offer cannot do without.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "OfferConfig", "_screenItem": "OfferIcons/usual_offer"})"),
                             "trial/Offer.json"));
  // Each part sits on the accepted side of a CustomerConfig row. The entry of level 1 lists goods
  // of levels 5 and 1, and the one within its level is enough, whereas the table's entry of level
  // 3 has only a good of level 5. The entry of level 4 lists no goods at all and is accepted. The
  // levels rise from 1 to 4, and a _frequency of 1 is still a chance, where 1.5 is not.
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "CustomerConfig", "CustomerTypes": ["baker"],
                      "_orderItems": [{"$type": "OrderItems", "_level": 1, "_itemsQuantities": [{"_types": [
                        {"$type": "ItemConsumableConfig", "_level": 5},
                        {"$type": "ItemConsumableConfig", "_level": 1}]}]},
                        {"$type": "OrderItems", "_level": 4}],
                      "MaxConsumableOrderLogic": {"_frequencyByLevel": [{"_minLevel": 1, "_frequency": 1}]}})"),
                             "trial/Customer.json"));
  // The rows have to start at level 1 and go up, but they may leave gaps: 1 and then 3 loads. The
  // table's 2, 8, 5 breaks both rules, the first with its 2 and the second with the 5 after the 8.
  EXPECT_NO_THROW(
      LoadStored(Json::Parse(R"({"$type": "OrdersLevelConfig", "OrdersByLevels": [{"_level": 1}, {"_level": 3}]})"),
                 "trial/Levels.json"));
}

// A picture filter's settings load as a template gives them, and start from their defaults.
TEST(ContentChecksTest, AFilterEffectsSettingsStartFromTheirDefaults) {
  // Only three settings are given, so whatever else is read below is a default. The cast goes to
  // the class itself rather than to an interface, since the checks read its public fields.
  const auto filter = Cast<FilterEffect>(LoadStored(
      Json::Parse(R"({"$type": "FilterEffect", "blur": 2.5, "tintColor": "#ff0000", "redrawEveryFrame": true})"),
      "trial/Filter.json"));
  // Absent from the JSON, so the loader must leave the value that the object was built with. A
  // loader that cleared missing fields would give an empty text here.
  EXPECT_EQ(filter->elementType, "animation");
  // The type is not worked out from the other settings. A blur of 2.5 is given and the type still
  // reads as its default, so a template that wants another type has to name it.
  EXPECT_EQ(filter->filterType, "Colorize");
  // The first of the numeric defaults. A whole number such as 4 has an exact floating-point form,
  // so plain equality is enough here, unlike for the angle below.
  EXPECT_EQ(filter->distance, 4);
  // 0.785 has no exact binary form, so the comparison allows the few units of rounding that
  // EXPECT_FLOAT_EQ tolerates. The f suffix keeps the expected value at the precision of a float.
  EXPECT_FLOAT_EQ(filter->angle, 0.785f);
  // Five defaults of 0 are checked through their sum. If one of them gets another default, the sum
  // moves away from 0 and the check fails, but the output shows the sum and not the field, so the
  // five have to be looked at in turn.
  EXPECT_EQ(filter->contrast + filter->brightness + filter->saturation + filter->hue + filter->quality, 0);
  EXPECT_EQ(filter->matrixString, "");
  // From here on the values come from the JSON and replace the defaults. 2.5 is exact in binary,
  // so exact equality holds after parsing.
  EXPECT_EQ(filter->blur, 2.5f);
  // The colour is compared as the text that was written, with its leading sign, so loading leaves
  // it in that form for whoever uses it later.
  EXPECT_EQ(filter->tintColor, "#ff0000");
  EXPECT_TRUE(filter->redrawEveryFrame);
  // An unlocked consumable that names none loads, and its entry shows no icon.
  EXPECT_FALSE(Cast<LevelUpUnlockedConsumableInfo>(
                   LoadStored(Json::Parse(R"({"$type": "LevelUpUnlockedConsumableInfo", "_localizationKey": "coin"})"),
                              "trial/Goods.json"))
                   ->Icon());
}

// The settings of all locations are read through what they promise: the rewards for closing an outdated expedition.
TEST(ContentChecksTest, TheLocationsSettingsAnswerThroughTheirInterface) {
  // The empty object is enough to load, because the rule asks only that the rewards are set: the
  // table's GlobalLocationsConfig, which leaves the field out, is refused. The JSON names the
  // concrete type, and the test sees only the interface.
  const auto settings = Cast<IGlobalLocationsConfig>(
      LoadStored(Json::Parse(R"({"$type": "GlobalLocationsConfig", "_closeObsoleteLocationRewards": {}})"),
                 "trial/Locations.json"));
  // Fatal on purpose. The next line goes through this reference, and a non-fatal check would let
  // the test run on into a null one.
  ASSERT_TRUE(settings);
  // An empty object in the JSON becomes a container that exists and holds nothing, not a null. The
  // two differ for a caller that tests the reference before it hands the rewards out.
  EXPECT_TRUE(settings->CloseObsoleteLocationRewards());
}

// The entries that a tab appends come with their texts, and an entry's price rows and picture are read as the shop
// asks: the last row that the level has reached, none below the first.
TEST(ContentChecksTest, AShopGroupAndAnEntryAnswerThroughWhatTheShopAsksOfThem) {
  // The result is left uncast, because the same object is viewed below through two interfaces, one
  // for its entries and one for its texts. The numbers are chosen so that the rows can be told
  // apart: the row of level 3 has two prices, 40 and 60, and the row of level 9 has one, 90. The
  // view says it has an animal but gives no icon for it.
  const auto group =
      LoadStored(Json::Parse(R"({"$type": "ShopGroupItemsConfig", "_localizationPackReference": "Kit/Popup",
      "_shopItems": [{"$type": "ShopItemInfo", "_uid": "bench",
        "_shopItemView": {"_locationItemConfigReference": "Kit/Popup", "_hasAnimal": true},
        "_shopItemPriceInfos": [{"_requiredLevel": 3, "_prices": [{"ItemConsumableConfig": null, "Count": 40},
          {"ItemConsumableConfig": null, "Count": 60}]}, {"_requiredLevel": 9, "_prices": [
          {"ItemConsumableConfig": null, "Count": 90}]}],
        "_shopItemQuantityInfos": [{"_requiredLevel": 3, "_maxItemQuantity": -1}]}]})"),
                 "trial/Group.json");
  // The first of the two views of the group. It shares the loaded object with the second one, so
  // nothing is loaded twice.
  const auto entries = Cast<IShopGroupItemsConfig>(group);
  ASSERT_TRUE(entries);
  // Has to stop the test when the size is wrong, since the lines below index entry 0. The u suffix
  // keeps both sides of the comparison unsigned.
  ASSERT_EQ(entries->ShopItems().size(), 1u);
  // The uid is read from the entry as the list hands it out, before the cast further down, so a
  // caller can find an entry by uid without knowing its class.
  EXPECT_EQ(entries->ShopItems()[0]->ShopItemUid(), "bench");
  // The second view. A group of the shop is asked for its texts through the same interface that a
  // location answers in the next test, so the code that loads packs needs to know neither class.
  const auto texts = Cast<ILocalizationPackReferenceConfig>(group);
  ASSERT_TRUE(texts);
  // Must come before the reset below. It shows that the pack was really read from the JSON,
  // without which the unset answer afterwards would prove nothing.
  EXPECT_TRUE(texts->LocalizationPack().IsSet());
  // The empty braces build a default reference, and setting it takes the pack away from the loaded
  // config. The change is made on the object in memory, and the JSON it came from is untouched.
  texts->SetLocalizationPack({});
  EXPECT_FALSE(texts->LocalizationPack().IsSet());

  // The rest of the test works on the entry as ShopItemInfo, the class that the JSON names in its
  // $type, to reach its view and its price rows.
  const auto entry = Cast<ShopItemInfo>(entries->ShopItems()[0]);
  // Bound by reference to the interface, so only what a shop view promises can be read through it.
  // The entry stays in scope to the end of the test and keeps what the reference points at alive.
  const IShopItemView& view = entry->GetShopItemView();
  // A view may say that it has an animal and still have no icon for it, and such an entry loads.
  // Code that draws the icon therefore has to ask IsSet itself and cannot conclude it from
  // HasAnimal.
  EXPECT_TRUE(view.LocationItemConfigReference().IsSet() && view.HasAnimal() && !view.AnimalIconReference().IsSet());
  // The first row starts at level 3, so level 2 has reached none and the answer is empty. It does
  // not fall back to the first row, which means a caller has to test the result before reading a
  // price from it.
  EXPECT_FALSE(entry->GetPriceInfo(2));
  // Level 8 lies between the rows of 3 and 9 and must find one. The check is fatal because the
  // next two lines read through the result.
  ASSERT_TRUE(entry->GetPriceInfo(8));
  // The lookup goes down to the last row reached and not to the nearest one: 8 is closer to 9, but
  // 9 has not been reached, so the row of level 3 still applies.
  EXPECT_EQ(entry->GetPriceInfo(8)->RequiredLevel(), 3);
  // The number of prices confirms the choice independently of the level, since the row of level 3
  // lists two and the row of level 9 lists one.
  EXPECT_EQ(entry->GetPriceInfo(8)->Prices().size(), 2u);
  // A row counts from its own level on. At exactly 9 the later row takes over, so the comparison
  // behind the lookup includes equality.
  ASSERT_TRUE(entry->GetPriceInfo(9));
  // 90 is found only in the row of level 9, so this tells the rows apart by content. With at(), an
  // empty list of prices would throw and be reported, where plain indexing would be undefined
  // behaviour.
  EXPECT_EQ(entry->GetPriceInfo(9)->Prices().at(0).Count, 90);
}

// A location brings its texts as the shop's groups do: whoever loads a config's pack asks it through the same
// reference.
TEST(ContentChecksTest, ALocationNamesItsTextsThroughThePackReference) {
  // Besides the pack, the location gives what its own rules need: the map "town" has its scene in
  // _maps, and _startMaps refers to it by uid. The result is again left uncast, to be viewed
  // through two interfaces below.
  const auto location = LoadStored(Json::Parse(R"({"$type": "LocationConfig", "_localizationPackReference": "Kit/Popup",
      "_startMaps": [{"_uid": "town"}], "_maps": [{"_uid": "town", "_locationPrefabReference": "Town/Map"}]})"),
                                   "trial/Town.json");
  // The pack is reached without naming the location's class or its own interface, which is all
  // that a general loader of texts would know about a config.
  const auto texts = As<ILocalizationPackReferenceConfig>(location);
  ASSERT_TRUE(texts);
  // Read before the reset, so that the unset answer at the end is known to come from the reset and
  // not from a pack that never loaded.
  EXPECT_TRUE(texts->LocalizationPack().IsSet());
  texts->SetLocalizationPack({});
  // Written through one interface and read through the other. The two views must lead to one
  // stored reference: if the location kept a pack of its own beside the shared one, it would still
  // answer as set here.
  EXPECT_FALSE(Cast<ILocationConfig>(location)->LocalizationPack().IsSet());
}

// A level, and the entry that a level-up shows beside an item, are read through what they promise; an entry left unset
// is new and counts none.
TEST(ContentChecksTest, ALevelAndALevelUpsShownEntryAnswerThroughTheirInterfaces) {
  // The numbers all differ, so a getter that reads a neighbouring field gives a wrong value and is
  // caught. The reward containers are empty objects, which shows that a level needs no rewards to
  // load, and the unlocked entry gives only its name, so its other answers are defaults.
  const auto level = Cast<ILevelConfig>(LoadStored(Json::Parse(R"({"$type": "LevelConfig", "_index": 3,
      "_resetExperienceOnLevelUp": true, "_levelUpExperience": 45, "_buyLocationDropCoefficient": 1.5,
      "_inflationCoefficient": 2, "_previousLevelTotalExperience": 34,
      "_unlockedItems": [{"$type": "LevelUpUnlockedConsumableInfo", "_localizationKey": "coin"}],
      "_experienceThresholdRewardContainers": [{}, {}], "_levelUpRewardAttachmentContainer": {}})"),
                                                   "trial/Level.json"));
  ASSERT_TRUE(level);
  // On a level, Count answers with _index. It does not count anything in the config: there is one
  // unlocked item and there are two threshold containers, so 3 can only come from the index.
  EXPECT_EQ(level->Count(), 3);
  EXPECT_TRUE(level->ResetExperienceOnLevelUp());
  // Compared with the 34 of the previous level's total further down. The two are written
  // separately in the JSON, and swapping the fields would fail both checks.
  EXPECT_EQ(level->LevelUpExperience(), 45);
  EXPECT_FLOAT_EQ(level->BuyLocationDropCoefficient(), 1.5f);
  // The JSON writes a whole number here and a fraction for the coefficient above. Both have to
  // load into a floating-point value, so content need not write 2 as 2.0.
  EXPECT_FLOAT_EQ(level->InflationCoefficient(), 2);
  // The total of the previous level is taken as the JSON states it. Whoever changes the experience
  // of one level has to keep the total in the next level's config in step, since this single level
  // is loaded with no other to compare it with.
  EXPECT_EQ(level->PreviousLevelTotalExperience(), 34);
  // Fatal, because the next line indexes entry 0.
  ASSERT_EQ(level->UnlockedItems().size(), 1u);
  // Neither the flag nor the count is in the JSON, so both are defaults: an unlock shows as new
  // unless content says otherwise, and a count of 0 means that it makes no more available. On an
  // unlocked entry Count is such an amount, unlike the Count of a level.
  EXPECT_TRUE(level->UnlockedItems()[0]->IsNew() && level->UnlockedItems()[0]->Count() == 0);
  // Two empty objects stay two entries. Containers without content are not dropped on loading, so
  // positions in the list keep matching the JSON.
  EXPECT_EQ(level->ExperienceThresholdRewardContainers().size(), 2u);
  EXPECT_TRUE(level->LevelUpRewardAttachmentContainer());
  // Built directly instead of loaded. The table shows that a LevelUpFakeItemTrait without its
  // description and icon is refused on loading, so an entry with nothing set can be had only this
  // way, and creating it runs no such checks.
  const Ref<ILevelUpFakeItemTrait> fake = New<LevelUpFakeItemTrait>();
  // The same default as for the unlocked consumable above, here on a class that stands beside an
  // item and not for one, so both kinds of entry start out as new.
  EXPECT_TRUE(fake->IsNew());
  EXPECT_EQ(fake->Count(), 0);
  // An entry with nothing set answers with empty texts and no icon, and does not throw. Code that
  // shows an entry made in this way has to cope with those answers itself, since the rules that
  // require the texts and the icon apply when content is loaded.
  EXPECT_TRUE(fake->LocalizationKey().empty() && fake->DescriptionKey().empty() && !fake->Icon());
}

}  // namespace
}  // namespace Tidewell
