#include "base/async/when.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/device/platform.h"
#include "engine/mobile/purchase_store.h"
#include "engine/storage/preferences.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/discount/beginner_discount_cheat.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/commerce/store/i_store_service.h"
#include "game/commerce/store/purchase_restore_record.h"
#include "game/commerce/store/purchase_utility.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

constexpr char RECORD_KEY[] = "PurchaseRestoreService.StoredRecord";
constexpr char WAITING_KEY[] = "PurchaseRestoreService.WaitingRecords";

class BankTest : public ProfileTest {
protected:
  void StartHolding(int diamonds, int level = 1) {
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": )" +
                   std::to_string(level) + R"(, "diamond": )" + std::to_string(diamonds) + "}}");
  }

  Ref<IBankProvider> Bank() { return Await(Session::Provider::RunAndGet<IBankProvider>()); }
  static Ref<IPurchaseRestoreService> Journal() { return Session::Service::Get<IPurchaseRestoreService>(); }
  Ref<IBankItem> DiamondPack(const std::string& uid) {
    return Bank()->GetCurrencyItemsInfo("diamond")->TryGetItem(uid);
  }
  std::vector<ConsumableAmount> Goods(const std::string& uid, int count) {
    return {{Await(ConsumableUtility::TryGetConsumableConfigByUid(uid)), count}};
  }
};

TEST_F(BankTest, SoldQuantitiesRiseToRoundFiguresButDiamondsAreCutToWholeOnes) {
  StartHolding(0);
  struct Case {
    int Quantity;
    float Coefficient;
    const char* Commodity;
    int Expected;
  };
  for (const auto& [quantity, coefficient, commodity, expected] : {Case{1500, 1.3f, "coin", 2000},
                                                                   {150, 1, "coin", 200},
                                                                   {100, 1.1f, "coin", 200},
                                                                   {19999, 1, "coin", 20000},
                                                                   {20000, 1, "coin", 20000},
                                                                   {20001, 1, "coin", 21000},
                                                                   {25, 1.5f, "diamond", 37}})
    EXPECT_EQ(BankCommodityModifierHelper::GetModifiedQuantityWithRounding(quantity, coefficient, commodity), expected)
        << quantity << " x " << coefficient;
}

TEST_F(BankTest, TheModifierIsThatOfTheHighestLevelReachedAndDiamondsHaveNone) {
  for (const auto& [level, expected] : {std::pair{1, 1.f}, {4, 1.f}, {5, 1.2f}, {12, 1.5f}, {15, 2.f}}) {
    StartHolding(0, level);
    EXPECT_FLOAT_EQ(Bank()->GetCommodityModifier("coin"), expected) << "at level " << level;
    EXPECT_FLOAT_EQ(Bank()->GetCommodityModifier("diamond"), 1);
    StopGame();
    RestartEngine();
  }
}

TEST_F(BankTest, TheJournalSumsAUidThatComesTwiceAndReadsWhatItWrote) {
  PurchaseRestoreRecord record;
  record.ProductId = "gem_hoard";
  AddConsumableCount(record.Consumables, "diamond", 60);
  AddConsumableCount(record.Consumables, "coin", 1500);
  AddConsumableCount(record.Consumables, "diamond", 300);
  record.TransactionId = "t1";
  const auto read = PurchaseRestoreRecord::FromJsonText(record.ToJsonText().value());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->PurchaseId(), record.PurchaseId());
  EXPECT_EQ(read->TransactionId, "t1");
  EXPECT_EQ(read->Consumables, (ConsumableCounts{{"diamond", 360}, {"coin", 1500}}));
  EXPECT_FALSE(read->Verified);
  EXPECT_EQ(record.PurchaseId().size(), 36u);
  EXPECT_NE(PurchaseRestoreRecord().PurchaseId(), record.PurchaseId());

  // "verified" may be missing; the other members may not.
  EXPECT_FALSE(PurchaseRestoreRecord::FromJsonText(
      R"({"id": "a", "productId": "p", "battlePassPremium": false, "sourceActionName": null,
          "sourceObjectName": null, "offerSlotUid": null})"));
  EXPECT_EQ(TakeErrors("JSON key 'offerUid' not found in object"), 1);
  EXPECT_FALSE(PurchaseRestoreRecord::FromJsonText("[1]"));
}

TEST_F(BankTest, AStoredPaidRecordIsGrantedOnceAtTheFirstScreenAndNotAgainOnceMarked) {
  PurchaseRestoreRecord record;
  record.ProductId = "diamonds_tier1";
  record.Verified = true;
  record.SourceActionName = "bank";
  AddConsumableCount(record.Consumables, "diamond", 20);
  Preferences::SetString(RECORD_KEY, record.ToJsonText().value());
  StartHolding(5);
  RunFor(15s);
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), 25);

  // The grant and its mark reached the server, but the record was not cleared: nothing more is given.
  Preferences::SetString(RECORD_KEY, record.ToJsonText().value());
  Await(UpdateModelCommand<IStateModel>([&](const auto& state) {
          state->SetLastStoredPurchaseId(record.PurchaseId());
        }).Execute());
  RestartGame();
  RunFor(15s);
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));
  EXPECT_TRUE(Model<IStateModel>()->LastStoredPurchaseId().empty());
}

TEST_F(BankTest, ARecordOfNothingKnownStaysAndAnotherProductIsNoRestore) {
  PurchaseRestoreRecord record;
  record.ProductId = "diamonds_tier1";
  record.Verified = true;
  Preferences::SetString(RECORD_KEY, record.ToJsonText().value());
  StartHolding(5);
  RunFor(10s);
  EXPECT_TRUE(Preferences::HasKey(RECORD_KEY));
  EXPECT_FALSE(Journal()->RestorePurchase("diamonds_tier2", "t2"));
  EXPECT_EQ(Count("diamond"), 5);
  EXPECT_EQ(TakeErrors("Unknown restore type"), 1);
  EXPECT_EQ(TakeErrors("productId does not match"), 1);
}

// Stored texts of the journal that cannot be read are logged and passed over: the game starts, and what can be read is
// granted.
TEST_F(BankTest, AJournalWhoseWaitingRecordsCannotBeReadStillStartsAndGrants) {
  PurchaseRestoreRecord record;
  record.ProductId = "diamonds_tier1";
  record.Verified = true;
  record.SourceActionName = "bank";
  AddConsumableCount(record.Consumables, "diamond", 20);
  for (const std::string waiting : {"not json at all", R"({"id": "r1"})", R"([7, "{", null])"}) {
    Preferences::SetString(RECORD_KEY, record.ToJsonText().value());
    Preferences::SetString(WAITING_KEY, waiting);
    StartHolding(5);
    RunFor(15s);
    EXPECT_EQ(Count("diamond"), 25) << waiting;
    EXPECT_FALSE(Preferences::HasKey(RECORD_KEY)) << waiting;
    EXPECT_FALSE(Preferences::HasKey(WAITING_KEY)) << waiting;
    EXPECT_EQ(TakeErrors("Error deserializing waiting records"), 1) << waiting;
    TakeErrors("JSON");
    StopGame();
    RestartEngine();
  }
}

// A new purchase first settles a paid one whose grant has not reached the server; it is never replaced unpaid. The
// first buyer, back late, can touch only its own record, which is gone.
TEST_F(BankTest, ANewRecordSettlesAPaidPurchaseThatTheServerLacks) {
  StartHolding(5);
  const std::string first =
      Await(Journal()->CreateConsumablesRecord("diamonds_tier1", Goods("diamond", 20), "bank", "diamonds_pouch"));
  Journal()->SetVerified(first);
  // Its buyer gave up before the grant.
  Journal()->GiveUp(first);
  const Task<std::string> next =
      Journal()->CreateConsumablesRecord("diamonds_tier2", Goods("diamond", 110), "bank", "diamonds_handful");
  RunFor(31s);
  const std::string second = Await(next);
  EXPECT_NE(second, first);
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), 25);
  const auto stored = PurchaseRestoreRecord::FromJsonText(Preferences::GetString(RECORD_KEY));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ProductId, "diamonds_tier2");
  EXPECT_EQ(stored->PurchaseId(), second);

  EXPECT_THROW(Journal()->SetVerified(first), NotFoundError);
  Await(Journal()->WriteToState(first));
  EXPECT_EQ(TakeErrors("marks nothing"), 1);
  Journal()->Clear(first);
  RunFor(10s);
  EXPECT_NE(Model<IStateModel>()->LastStoredPurchaseId(), second);
  EXPECT_FALSE(PurchaseRestoreRecord::FromJsonText(Preferences::GetString(RECORD_KEY))->Verified);
  EXPECT_FALSE(Journal()->WaitForFinish().IsDone());
}

// A buyer may be slow between the store's payment and its grant, as one whose reward box stays open is: a purchase
// begun meanwhile is refused, and the payment is granted once, by its buyer.
TEST_F(BankTest, APaidPurchaseWhoseBuyerIsSlowIsGrantedOnceByItsBuyer) {
  StartHolding(5);
  const std::string first =
      Await(Journal()->CreateConsumablesRecord("diamonds_tier1", Goods("diamond", 20), "bank", "diamonds_pouch"));
  Journal()->SetVerified(first);
  const Task<std::string> next =
      Journal()->CreateConsumablesRecord("diamonds_tier2", Goods("diamond", 110), "bank", "diamonds_handful");
  RunFor(31s);
  EXPECT_EQ(TakeErrors("The last purchase is still under way"), 1);
  TakeErrors("Purchase failed");
  Player::Tap("\"OK\"");
  ASSERT_TRUE(next.IsDone());
  EXPECT_THROW(Await(next), Error);
  EXPECT_EQ(Count("diamond"), 5);

  {
    const auto blocker = New<StateWriteBlocker>("BankTest");
    Await(AddConsumablesCommand{.Consumables = Goods("diamond", 20), .SourceActionName = "bank"}.Execute());
    Await(Journal()->WriteToState(first));
    blocker->Dispose();
  }
  Journal()->GiveUp(first);
  RunFor(10s);
  EXPECT_EQ(Count("diamond"), 25);
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), 25);
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));
}

// A purchase that waited for one under way keeps its own record when that one is refused, and its own finish.
TEST_F(BankTest, APurchaseThatWaitedForARefusedOneKeepsItsRecord) {
  StartHolding(5);
  const std::string first =
      Await(Journal()->CreateConsumablesRecord("diamonds_tier1", Goods("diamond", 20), "bank", "diamonds_pouch"));
  const Task<std::string> next =
      Journal()->CreateConsumablesRecord("diamonds_tier2", Goods("diamond", 110), "bank", "diamonds_handful");
  RunFor(1s);
  EXPECT_FALSE(next.IsDone());
  Journal()->Clear(first);
  RunFor(1s);
  Await(next);
  const auto stored = PurchaseRestoreRecord::FromJsonText(Preferences::GetString(RECORD_KEY));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ProductId, "diamonds_tier2");
  EXPECT_FALSE(Journal()->WaitForFinish().IsDone());
}

// Two purchases that waited for the same one go in turn: the second waits for the first's, and neither loses its
// record.
TEST_F(BankTest, TwoPurchasesThatWaitedForTheSameOneGoInTurn) {
  StartHolding(5);
  const std::string first =
      Await(Journal()->CreateConsumablesRecord("diamonds_tier1", Goods("diamond", 20), "bank", "diamonds_pouch"));
  const Task<std::string> second =
      Journal()->CreateConsumablesRecord("diamonds_tier2", Goods("diamond", 110), "bank", "diamonds_handful");
  const Task<std::string> third =
      Journal()->CreateConsumablesRecord("diamonds_tier3", Goods("diamond", 240), "bank", "diamonds_chest");
  RunFor(1s);
  Journal()->Clear(first);
  RunFor(1s);
  ASSERT_TRUE(second.IsDone());
  EXPECT_FALSE(third.IsDone()) << "the second's purchase is under way";
  Journal()->Clear(Await(second));
  RunFor(1s);
  ASSERT_TRUE(third.IsDone());
  const auto stored = PurchaseRestoreRecord::FromJsonText(Preferences::GetString(RECORD_KEY));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->PurchaseId(), Await(third));
}

TEST_F(BankTest, ARecordClearedAtTheEndOfItsSessionIsKept) {
  StartHolding(5);
  const std::string purchase =
      Await(Journal()->CreateConsumablesRecord("diamonds_tier1", Goods("diamond", 20), "bank", "diamonds_pouch"));
  const auto journal = Journal();
  ReloadGame();
  journal->Clear(purchase);
  EXPECT_TRUE(Preferences::HasKey(RECORD_KEY));
  Journal()->Clear(purchase);
  RunFor(1s);
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));
}

TEST_F(BankTest, APurchaseIsNamedByTheKindOfWhatWasBought) {
  StartHolding(0);
  EXPECT_EQ(PurchaseUtility::GetPurchaseReason(DiamondPack("diamonds_pouch")), "bank_item=diamonds_pouch");
  EXPECT_EQ(PurchaseUtility::GetPurchaseReason(DiamondPack("starter_pack")), "bank_bundle=starter_pack");
  EXPECT_EQ(PurchaseUtility::GetPurchaseReason(nullptr), std::nullopt);
}

// The phones have no store here: theirs sells everything after three seconds, and counts it as 1.
TEST_F(BankTest, OnThePhonesTheStandInStoreSellsEverythingAfterThreeSeconds) {
  Platform::SetCurrent(RuntimePlatform::Android);
  StartHolding(0);
  const auto store = Session::Service::Get<IStoreService>();
  EXPECT_EQ(store->GetLocalizedPrice("diamonds_tier1"), "-");
  const Task<> first = store->Purchase("diamonds_tier1", nullptr);
  const Task<> second = store->Purchase("diamonds_tier1", nullptr);
  RunFor(2900ms);
  EXPECT_FALSE(first.IsDone());
  RunFor(200ms);
  Await(WhenAll({first, second}));
  RunFor(100ms);
  const auto state = Model<IStateModel>();
  EXPECT_EQ(state->PurchaseCount(), 2u);
  EXPECT_EQ(state->AcquisitionTotalCost(), 2u);
  EXPECT_EQ(state->MaxPurchasePrice(), 1u);
  EXPECT_EQ(state->GetPurchases().size(), 1u);
}

TEST_F(BankTest, TheDiscountHoldsUntilTheFirstPurchaseOrLevelSix) {
  StartHolding(0);
  const auto discounts = Await(Session::Provider::RunAndGet<IBeginnerDiscountProvider>());
  RunFor(1s);
  EXPECT_FLOAT_EQ(GetConsumablesPurchaseDiscount("wheat"), 0.5f);
  EXPECT_FLOAT_EQ(GetConsumablesPurchaseDiscount("coin"), 0);
  Await(UpdateModelCommand<IStateModel>([](const auto& state) { state->SetPurchaseCount(1); }).Execute());
  Message::Bank::BuyComplete::Publish(BankBuyResult{.ConsumableUid = "diamond", .Success = true});
  RunFor(1s);
  EXPECT_TRUE(discounts->GetConsumablesByType(BeginnerDiscountType::ConsumablesPurchase).empty());
}

// A share of the price is the share of whole diamonds, rounded up: the float that holds 0.3 must not add one.
TEST(DiscountedPriceTest, TheShareOfThePriceIsRoundedUpToAWholeDiamond) {
  const auto good =
      As<ItemConsumableConfig>(LoadStored(Json::Parse(R"({ "$type": "ItemConsumableConfig", "_diamondPrice": 7 })")));
  const auto dear =
      As<ItemConsumableConfig>(LoadStored(Json::Parse(R"({ "$type": "ItemConsumableConfig", "_diamondPrice": 50 })")));
  const struct {
    const Ref<ItemConsumableConfig>& Good;
    int Quantity;
    float Discount;
    int Price;
  } cases[] = {
      {good, 3, 0.3f, 7},  {good, 3, 0, 21},     {good, 3, 1, 21},    {good, 3, 1.5f, 21},
      {dear, 1, 0.3f, 15}, {dear, 2, 0.3f, 30},  {dear, 1, 0.7f, 35}, {dear, 1, 0.5f, 25},
      {good, 10, 0.1f, 7}, {dear, 7, 0.9f, 315}, {good, 1, 0.01f, 1},
  };
  for (const auto& each : cases)
    EXPECT_EQ(each.Good->GetDiamondPrice(each.Quantity, each.Discount), each.Price)
        << each.Quantity << " x " << each.Good->GetDiamondPrice(1, 0) << " diamonds at " << each.Discount;
}

// The compact bank shows the two heaviest bundles whose sorting conditions hold, in their order, and its ribbon tells
// of a new one left out; the full bank shows them all.
TEST_F(BankTest, TheCompactBankShowsTheHeaviestBundlesAndTellsOfANewOneLeftOut) {
  const auto bundle = [](const std::string& uid, int index, int weight, const std::string& sorting) {
    return R"({ "$type": "BankBundle", "_uid": ")" + uid + R"(", "_priceCurrencyUid": "gem_hoard", "_quantity": 10,
      "_animationName": "idle",
      "_index": )" +
           std::to_string(index) + R"(, "_weight": )" + std::to_string(weight) +
           R"(, "_skeletonData": "Bank/Previews/GemHoard", "_bundleNameLocalizationKey": ")" + uid + R"(",
      "_sortingConditions": [)" +
           sorting + "] }";
  };
  const std::string never = R"({ "$type": "UserLevelCondition", "_level": 99, "_andMore": true })";
  SetContent("commerce/bank/Bank/Items.json",
             R"({ "$type": "BankItemsConfig", "_bankCurrencyItemsInfos": [{ "$type": "BankCurrencyItemsInfo",
      "_commodityUid": "diamond", "_titleLocalizationKey": "bank.diamonds.title", "_bankViewReference": "OfferBankPopupModel",
      "_bankBundles": [)" +
                 bundle("Alpha", 2, 10, "") + ", " + bundle("Beta", 1, 30, "") + ", " + bundle("Gamma", 0, 20, "") +
                 ", " + bundle("Delta", 3, 90, never) + R"(] },
      { "$type": "BankCurrencyItemsInfo", "_commodityUid": "coin", "_titleLocalizationKey": "bank.coins.title" }] })");
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 1, "diamond": 5},
                     "bank_diamonds_bundle_seen": ["Beta", "Gamma", "Delta"]})");
  const Task<> bank = BuyBankCurrencyCommand{.CommodityUid = "diamond"}.Execute();
  Player::Reach("\"More offers\"");
  Player::Expect("\"Gamma\"");
  Player::Expect("\"Beta\"");
  Player::ExpectNo("\"Alpha\"");
  Player::ExpectNo("\"Delta\"");
  Player::Expect("OfferBankPopupModel/Body/Scroll/Viewport/Offers/More/Ribbon");

  Player::Tap("\"More offers\"");
  Player::Expect("\"Alpha\"");
  Player::Expect("\"Delta\"");
  Player::ExpectNo("\"More offers\"");
  Player::Back();
  EXPECT_TRUE(Await(WasCancelled(bank)));
}

// The bank's template must colour its "More offers" label; one that does not is told as it is built.
TEST_F(BankTest, ABankTemplateWithoutTheMoreButtonsLabelColourIsTold) {
  AddAsset("Plain.json", R"({ "size": [10, 10], "components": [{ "$type": "OfferBankPopup" }] })");
  StartHolding(0);
  Assets::Load<SceneObject>("Plain")->Instantiate();
  EXPECT_EQ(TakeErrors("MoreButtonItem font material is null"), 1);
  Assets::Load<SceneObject>("OfferBankPopupModel")->Instantiate();
  EXPECT_EQ(TakeErrors("MoreButtonItem font material is null"), 0);
}

// Clicks made while the free pack is being granted are not free too: the pack's price asks first, as every diamond
// price does, and the next click pays it.
TEST_F(BankTest, TheFreeEnergyPackIsFreeOnceHoweverFastItIsClicked) {
  StartHolding(20);
  const int energy = Count("energy");
  const Task<> bank = BuyBankConsumableCommand{Global::Config::Consumable::GetEnergyConfig()}.Execute();
  Player::Reach("\"Free\"");
  Player::Click("\"Free\"");
  Player::Click("EnergyBank/Body/Packs/EnergyPack/Buy");
  RunFor(1s);
  EXPECT_EQ(Count("energy"), energy + 20);
  EXPECT_EQ(Count("diamond"), 20);
  Player::Click("EnergyBank/Body/Packs/EnergyPack/Buy");
  RunFor(1s);
  EXPECT_EQ(Count("energy"), energy + 40);
  EXPECT_EQ(Count("diamond"), 15);
  EXPECT_TRUE(Model<IStateModel>()->FreeEnergyPackBought());
  Player::Back();
  EXPECT_FALSE(Await(WasCancelled(bank)));

  // Closed at once, the bank refuses its caller.
  const Task<> closed = BuyBankConsumableCommand{Global::Config::Consumable::GetEnergyConfig()}.Execute();
  Player::Reach("EnergyBank");
  Player::Back();
  EXPECT_TRUE(Await(WasCancelled(closed)));
}

// Two purchases that both need the bank take it in turn: the second one's bank opens once the first has closed.
TEST_F(BankTest, TwoCallersThatNeedTheBankTakeItInTurn) {
  StartHolding(0);
  const auto diamonds = Global::Config::Consumable::GetDiamondConfig()->Uid();
  const Task<> first = BuyBankCurrencyCommand{diamonds}.Execute();
  const Task<> second = BuyBankCurrencyCommand{diamonds}.Execute();
  RunFor(2s);
  Player::Back();
  RunFor(2s);
  EXPECT_TRUE(first.IsDone()) << "the first bank closed";
  EXPECT_TRUE(Await(WasCancelled(first)));
  EXPECT_FALSE(second.IsDone());
  Player::Back();
  RunFor(2s);
  EXPECT_TRUE(Await(WasCancelled(second)));
}

// A purchase that waits for one the store has not confirmed yet, when the game quits, leaves that one's record in
// place: the payment the store confirms at the next start is granted.
TEST_F(BankTest, APurchaseWaitingAtAQuitLeavesTheRecordOfTheOneTheStoreHolds) {
  StartHolding(0);
  const auto buy = [&](const std::string& uid) {
    return BuyBankItemCommand{.CommodityUid = "diamond", .BankItem = DiamondPack(uid), .CommodityModifer = 1}.Execute();
  };
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Hold);
  const Task<> held = buy("diamonds_pouch");
  RunFor(1s);
  const Task<> waiting = buy("diamonds_handful");
  RunFor(1s);
  RestartGame();
  RunFor(10s);
  EXPECT_EQ(TakeErrors("productId does not match"), 0);
  EXPECT_EQ(TakeErrors("the journal has no record of it"), 0);
  EXPECT_EQ(Count("diamond"), 20);
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), 20);
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));
}

// The game quits while a second caller waits for its turn at the bank: both end with the session, and the second shows
// no bank of its own, which would find no interface.
TEST_F(BankTest, ACallerWaitingForItsTurnEndsQuietlyWithTheSession) {
  StartHolding(0);
  const auto diamonds = Global::Config::Consumable::GetDiamondConfig()->Uid();
  const Task<> first = BuyBankCurrencyCommand{diamonds}.Execute();
  const Task<> second = BuyBankCurrencyCommand{diamonds}.Execute();
  RunFor(2s);
  StopGame();
  EXPECT_TRUE(first.IsCancelled());
  EXPECT_TRUE(second.IsCancelled());
}

// A bank that cannot open in its own popup ends its caller at once: the energy bar inside the energy bank opens no
// second one, and a diamond bank whose view is missing leaves its counter usable again.
TEST_F(BankTest, ABankThatCannotShowEndsItsCallerAsCancelled) {
  SetContent("commerce/bank/Bank/Items.json",
             R"({ "$type": "BankItemsConfig", "_bankCurrencyItemsInfos": [
      { "$type": "BankCurrencyItemsInfo", "_commodityUid": "diamond", "_titleLocalizationKey": "bank.diamonds.title",
        "_bankViewReference": "Bank/NoSuchView" },
      { "$type": "BankCurrencyItemsInfo", "_commodityUid": "coin", "_titleLocalizationKey": "bank.coins.title" }] })");
  StartHolding(20);
  const auto energy = Global::Config::Consumable::GetEnergyConfig();
  const Task<> first = BuyBankConsumableCommand{energy}.Execute();
  Player::Reach("EnergyBank");
  const Task<> second = BuyBankConsumableCommand{energy}.Execute();
  RunFor(500ms);
  ASSERT_TRUE(second.IsDone());
  EXPECT_TRUE(Await(WasCancelled(second)));
  Player::Back();
  EXPECT_TRUE(Await(WasCancelled(first)));

  const Task<> diamonds = BuyBankCurrencyCommand{.CommodityUid = "diamond"}.Execute();
  RunFor(2s);
  EXPECT_EQ(TakeErrors("the template of OfferBankPopupModel"), 1);
  ASSERT_TRUE(diamonds.IsDone());
  EXPECT_TRUE(Await(WasCancelled(diamonds)));
}

// A bundle bought while a box of another purchase is still open shows its own box once that one has gone.
TEST_F(BankTest, ABoughtBundleWaitsForAnOpenBoxBeforeShowingItsOwn) {
  StartHolding(100);
  const auto other = New<GiveRewardsFromBoxPopupModel>();
  other->BoxAnimationName = "box_blue_active";
  Await(ShowElementCommand(other, true).Execute());
  const Task<> bought =
      BuyBankItemCommand{.CommodityUid = "coin",
                         .PriceCurrencyUid = "diamond",
                         .BankItem = Bank()->GetCurrencyItemsInfo("coin")->TryGetItem("builder_bundle"),
                         .CommodityModifer = 1}
          .Execute();
  RunFor(1s);
  EXPECT_EQ(Count("diamond"), 40);
  Await(HideElementCommand(other).Execute());
  RunFor(1s);
  Player::Reach("GiveRewardsFromBoxPopupModel");
  EXPECT_FALSE(bought.IsDone());
  Player::Tap("GiveRewardsFromBoxPopupModel");
  RunFor(3s);
  Player::Tap("GiveRewardsFromBoxPopupModel");
  RunFor(1s);
  ASSERT_TRUE(bought.IsDone());
  EXPECT_FALSE(Await(WasCancelled(bought)));
  EXPECT_EQ(Count("plank"), 5);
}

// A second purchase for real money begun while the store still confirms the first waits for the first to be granted:
// it would otherwise replace the first one's record, and the first payment would be granted by nothing.
TEST_F(BankTest, APurchaseBegunWhileAnotherIsConfirmedWaitsForIt) {
  StartHolding(0);
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Cancel);
  const auto buy = [&](const std::string& uid) {
    return BuyBankItemCommand{.CommodityUid = "diamond", .BankItem = DiamondPack(uid), .CommodityModifer = 1}.Execute();
  };
  const Task<> first = buy("diamonds_pouch");
  RunFor(1s);
  const Task<> second = buy("diamonds_handful");
  RunFor(1s);
  EXPECT_FALSE(second.IsDone());
  Player::Tap("BankBoughtItemPopupModel");
  RunFor(10s);
  ASSERT_TRUE(first.IsDone());
  EXPECT_FALSE(Await(WasCancelled(first)));
  EXPECT_TRUE(Await(WasCancelled(second)));
  EXPECT_EQ(Count("diamond"), 20);
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), 20);
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));

  // A store that never confirms the first: the second gives up with the alert, and nothing is paid.
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Hold);
  const Task<> held = buy("diamonds_pouch");
  RunFor(1s);
  const Task<> refused = buy("diamonds_handful");
  RunFor(31s);
  EXPECT_EQ(TakeErrors("The last purchase is still under way"), 1);
  TakeErrors("Purchase failed");
  Player::Tap("\"OK\"");
  ASSERT_TRUE(refused.IsDone());
  EXPECT_THROW(Await(refused), Error);
  EXPECT_FALSE(held.IsDone());
  EXPECT_EQ(PurchaseRestoreRecord::FromJsonText(Preferences::GetString(RECORD_KEY))->ProductId, "diamonds_tier1");
  EXPECT_EQ(Count("diamond"), 20);
}

// A purchase that the store has not confirmed when the game reloads, and a second of the same pack bought before the
// store confirms the first, at the next start: the first's record waits beside the second's instead of being replaced,
// and each payment is granted once, by its own record.
TEST_F(BankTest, TwoPurchasesOfOnePackPendingAtOnceAreEachGrantedOnce) {
  StartHolding(0);
  const auto buy = [&] {
    return BuyBankItemCommand{
        .CommodityUid = "diamond", .BankItem = DiamondPack("diamonds_pouch"), .CommodityModifer = 1}
        .Execute();
  };
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  const Task<> first = buy();
  RunFor(1s);
  ReloadGame();
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  const Task<> second = buy();
  RunFor(1s);
  EXPECT_TRUE(Preferences::HasKey(WAITING_KEY));
  RunFor(4s);
  Player::Tap("BankBoughtItemPopupModel");
  RunFor(5s);
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(Count("diamond"), 20);

  RestartGame();
  RunFor(20s);
  EXPECT_EQ(TakeErrors("the journal has no record of it"), 0);
  EXPECT_EQ(Count("diamond"), 40);
  const Json state = SavedState();
  EXPECT_EQ(state["consumables"]["diamond"].As<int>(), 40);
  EXPECT_EQ(state["purchases"].Size(), 2u);
  EXPECT_EQ(state.Get<int>("realSpentTimes"), 2);
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());
  EXPECT_FALSE(Preferences::HasKey(RECORD_KEY));
  EXPECT_FALSE(Preferences::HasKey(WAITING_KEY));

  RestartGame();
  RunFor(10s);
  EXPECT_EQ(SavedState()["consumables"]["diamond"].As<int>(), 40);
}

// Two packs of one price, each bought before the store answered: a payment is claimed by the record of the pack it
// was bought for, not by the other pack's; only a payment that names no pack goes by the price's product alone.
TEST_F(BankTest, APaymentIsClaimedByTheRecordOfItsPackAmongPacksOfOnePrice) {
  const auto record = [](const std::string& pack, const std::string& uid, int count) {
    PurchaseRestoreRecord made;
    made.ProductId = "diamonds_tier1";
    made.SourceActionName = "bank";
    made.SourceObjectName = pack;
    AddConsumableCount(made.Consumables, uid, count);
    return made;
  };
  struct Case {
    const char* Named;  // The pack that the store's payment names.
    int Diamonds;
    int Coins;
    const char* StillWaiting;
  };
  for (const auto& [named, diamonds, coins, stillWaiting] :
       {Case{"diamonds_pouch", 20, 0, "harbour_pack"}, {"", 0, 300, "diamonds_pouch"}}) {
    SCOPED_TRACE(named);
    RestartEngine();
    const PurchaseRestoreRecord waiting = record("diamonds_pouch", "diamond", 20);
    Preferences::SetString(WAITING_KEY, Json::Array({Json(waiting.ToJsonText().value())}).ToText());
    Preferences::SetString(RECORD_KEY, record("harbour_pack", "coin", 300).ToJsonText().value());
    WriteFileAtomically(DataFolder() + "/store_journal.json",
                        Format(R"({{"transactions": [{{"id": "paid", "storeId": "{}.diamonds.tier1", "pack": "{}",
                               "state": "purchased", "time": 1}}]}})",
                               Global::APPLICATION_IDENTIFIER, named));
    StartHolding(0);
    RunFor(20s);
    const Json state = SavedState();
    EXPECT_EQ(state["consumables"].Get<int>("diamond", 0), diamonds);
    EXPECT_EQ(state["consumables"].Get<int>("coin", 0), coins);
    EXPECT_EQ(state["purchases"].Size(), 1u);
    EXPECT_TRUE(PurchaseStore::Unfinished().empty());
    EXPECT_NE(Preferences::GetString(WAITING_KEY).find(stillWaiting), std::string::npos) << "the other pack waits";
    StopGame();
  }
}

// The testers' list shows the discounts of the moment, not those of its first use.
TEST_F(BankTest, TheDiscountListShowsEachConsumableWithItsShareAndPricesAtEveryUse) {
  StartHolding(0);
  const auto discounts = Await(Session::Provider::RunAndGet<IBeginnerDiscountProvider>());
  RunFor(1s);
  discounts->ClearConsumableDiscountByType(BeginnerDiscountType::ConsumablesPurchase);
  discounts->SetConsumableDiscountByType("plank", 0.125f, BeginnerDiscountType::ConsumablesPurchase);
  discounts->SetConsumableDiscountByType("wheat", 0.375f, BeginnerDiscountType::ConsumablesPurchase);
  Await(BeginnerDiscountCheatCommand().Execute());
  Player::Expect("\"1. Plank - 12%\"");
  Player::Expect("\"plank - 2 => 1\"");
  Player::Expect("\"2. Wheat - 38%\"");
  Player::Back();
  Player::ExpectNo("BeginnerDiscountPopupModel");

  discounts->ClearConsumableDiscountByType(BeginnerDiscountType::ConsumablesPurchase);
  Await(BeginnerDiscountCheatCommand().Execute());
  Player::Reach("BeginnerDiscountPopupModel");
  Player::ExpectNo("\"1. Plank - 12%\"");
}

// The game quits just after a pick in the bank, while the bank closes: the purchase ends with the session, and nothing
// more is shown, which would find no interface.
TEST_F(BankTest, AQuitWhileTheBankClosesForAPickEndsItQuietly) {
  StartHolding(5);
  const Task<> bank = BuyBankCurrencyCommand{.CommodityUid = "diamond"}.Execute();
  Player::Tap("\"More offers\"");
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  Player::Click("OfferBankPopupModel/Scroll/Viewport/Offers/Items/ItemOffer/Buy");
  StopGame();
  EXPECT_TRUE(bank.IsCancelled());
}

// A bundle's tooltip names the part whose layout it settles before it places itself beside the bundle.
TEST(BankTooltipTest, ABundleTooltipTakesThePartWhoseLayoutItSettles) {
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "BankBundleTooltip", "_layoutRoot": null})")));
}

}  // namespace
}  // namespace Tidewell
