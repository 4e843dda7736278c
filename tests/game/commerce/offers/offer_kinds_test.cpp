/*
 * Checks how offers are built from a server's XML, saved as JSON records and matched to their
 * popups. The factory makes an offer from a class name and a uid, and the offer then fills itself
 * from an XML item or from a record it wrote earlier. Segmented offers hold slots with prices,
 * goods and a bonus pack; a piggy bank holds diamond amounts and rewards. Much of the cases is
 * about uneven input: repeated, missing, zero, negative or unreadable values, which are mostly
 * dropped or set to 0, but in one case refused.
 */
#include <gtest/gtest.h>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/xml/xml.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/popups/offer_popup_models.h"
#include "game/commerce/offers/segmented/segmented_offer.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using OfferKindsTest = EngineTest;

// Builds a segmented offer from an XML item by the same path as the game's factory. The default
// class name is one that makes a segmented offer; another name must do so too, or the cast has
// nothing to return.
Ref<SegmentedOffer> SegmentedFrom(std::string_view xml, std::string className = "ServerSlotsOfferCustomSkin") {
  const auto offer = Cast<SegmentedOffer>(OfferFactory::Create(className, "starter"));
  offer->TryDeserialize(XmlElement::Parse(xml));
  return offer;
}

// The first slot's uid is given as a and then b, and b stays. Its limit of x is no number and
// reads as 0. In the second slot the price entries come the other way round, 0 and then 12, so it
// does cost 12 diamonds.
TEST_F(OfferKindsTest, ASlotReadsTheLastOfARepeatedChildAndOnlyTheLastPriceEntry) {
  const auto offer = SegmentedFrom(R"(<item id="starter"><chosenOfferPack><uid>7</uid><slots>
    <offerSlot><uid>a</uid><uid>b</uid><buyLimit>x</buyLimit><realProductID>small</realProductID>
      <customPrice><entry><string>diamond</string><integer>30</integer></entry>
                   <entry><string>diamond</string><integer>0</integer></entry></customPrice>
      <consumables><entry><string>coin</string><integer>10</integer></entry>
                   <entry><string>wheat</string><integer>0</integer></entry><entry><integer>3</integer></entry></consumables>
      <consumables_for_storage><consumables><entry><string>plank</string><integer>2</integer></entry></consumables>
        <storageUid>barn</storageUid></consumables_for_storage></offerSlot>
    <offerSlot><uid>c</uid><buyLimit>3</buyLimit>
      <customPrice><entry><string>diamond</string><integer>0</integer></entry>
                   <entry><string>diamond</string><integer>12</integer></entry></customPrice></offerSlot></slots>
    <bonusPack><a><string>diamond</string><integer>50</integer></a><b><string>coin</string><integer>-4</integer></b>
      <c><string>energy</string></c></bonusPack></chosenOfferPack></item>)");
  ASSERT_EQ(offer->Slots().size(), 2u);
  const auto& first = *offer->Slots()[0];
  EXPECT_EQ(first.Uid, "b");
  EXPECT_EQ(first.BuyLimit(), 0);
  EXPECT_FALSE(first.HasCustomPrice());  // Its last entry is not positive: it is sold at the store.
  // Wheat with a count of 0 and the entry without a name are dropped, and the goods meant for the
  // storage are added to the slot's own.
  EXPECT_EQ(first.AllConsumables(), (ConsumableCounts{{"coin", 10}, {"plank", 2}}));
  EXPECT_EQ(first.StorageUid(), "barn");
  EXPECT_EQ(offer->Slots()[1]->CustomPrice(), (ConsumableCounts{{"diamond", 12}}));
  // The bonus pack follows other rules than a slot's goods: a negative count is kept, so coin
  // stays at -4, and only the energy entry without a number is left out.
  EXPECT_EQ(offer->BonusConsumables(), (ConsumableCounts{{"diamond", 50}, {"coin", -4}}));
  EXPECT_EQ(offer->OfferPackUid(), "7");

  // Of a pack's repeated lists, the last is the pack's.
  const auto repeated = SegmentedFrom(R"(<item id="starter"><chosenOfferPack>
    <slots><offerSlot><uid>old</uid></offerSlot></slots><bonusPack><a><string>coin</string><integer>1</integer></a>
    </bonusPack><slots><offerSlot><uid>new</uid></offerSlot></slots>
    <bonusPack><a><string>diamond</string><integer>2</integer></a></bonusPack></chosenOfferPack></item>)");
  ASSERT_EQ(repeated->Slots().size(), 1u);
  EXPECT_EQ(repeated->Slots()[0]->Uid, "new");
  EXPECT_EQ(repeated->BonusConsumables(), (ConsumableCounts{{"diamond", 2}}));
}

TEST_F(OfferKindsTest, ASegmentedRecordWritesItsSlotsBeforeTheBaseAndReadsBackTheSame) {
  const auto offer = SegmentedFrom(R"(<item id="starter"><chosenOfferPack><slots>
    <offerSlot><uid>one</uid><buyLimit>3</buyLimit><discountText>50%</discountText>
      <consumables><entry><string>coin</string><integer>10</integer></entry></consumables></offerSlot></slots>
    <bonusPack><a><string>diamond</string><integer>5</integer></a></bonusPack></chosenOfferPack></item>)");
  Json record = Json::Object();
  ASSERT_TRUE(offer->TrySerialize(record));
  // The order of keys is part of the record's format, so it is checked by position and not just by
  // name.
  EXPECT_EQ(record.Members()[0].Key, "slotsHard");
  EXPECT_EQ(record.Members()[1].Key, "bonusPack");
  EXPECT_EQ(record.Members()[2].Key, "slots");
  // Slots are stored as an object keyed by their uid, not as an array. A price that a slot does
  // not have is left out rather than written as empty.
  EXPECT_EQ(record["slots"]["one"]["state"], Json("initial"));
  EXPECT_EQ(record["slots"]["one"]["buyLimit"], Json(3));
  EXPECT_FALSE(record["slots"]["one"].Contains("customPrice"));

  const auto copy = Cast<SegmentedOffer>(OfferFactory::Create("ServerSlotsOfferCustomSkin", "starter"));
  copy->TryDeserialize(record);
  Json again = Json::Object();
  copy->TrySerialize(again);
  // Comparing whole records catches a field that is written but not read back, which checks of
  // single fields could miss.
  EXPECT_EQ(again, record);

  // A record bought up to its limit but not marked complete stays open until the next purchase.
  Json bought = record;
  bought.Find("slots")->Find("one")->Set("buyCount", 3);
  copy->TryDeserialize(bought);
  // Three bought of three allowed would look finished, but loading takes completion from the
  // stored mark and does not work it out from the counts.
  EXPECT_FALSE(copy->Slots()[0]->Completed);

  const auto bare = Cast<SegmentedOffer>(OfferFactory::Create("ServerUsualOffer", "plain"));
  Json plain = Json::Object();
  bare->TrySerialize(plain);
  // Without slots or a bonus those keys are absent, while slotsHard is written even for a bare
  // offer.
  EXPECT_TRUE(plain.Contains("slotsHard"));
  EXPECT_FALSE(plain.Contains("slots"));
  EXPECT_FALSE(plain.Contains("bonusPack"));
}

TEST_F(OfferKindsTest, EachSkinsClassNameMakesItsOwnPopupAndAnyOtherNone) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"ServerUsualOffer", "UsualOfferPopupModel"},
      {"ServerSlotsOffer", "SlotsDefaultOfferPopupModel"},
      {"ServerSlotsOfferCustomSkin", "SlotsCustomOfferPopupModel"},
      {"ServerOneTimeOffer", "OneTimeOfferPopupModel"},
      {"ServerSprinklerOffer", "SprinklerOfferPopupModel"},
      {"ServerAirDancerOffer", "AirDancerOfferPopupModel"},
      {"ServerEnergyStarterPackOffer", "EnergyOfferPopupModel"},
      {"CascadOffer", "BaseCascadOfferPopupModel"},
      {"CascadDecorOffer", "DecorCascadOfferPopupModel"},
      {"RepurchaseCascadOffer", "RepurchaseCascadOfferPopupModel"},
      {"piggy_bank_offer", "PiggyBankOfferPopupModel"}};
  for (const auto& [className, model] : table) {
    const auto offer = OfferFactory::Create(className, "x");
    ASSERT_TRUE(offer) << className;
    const auto popup = offer->CreatePopupModel();
    ASSERT_TRUE(popup) << className;
    EXPECT_EQ(popup->TypeName(), model);
    // The popup has to point back at the very offer that made it, since it shows that offer's
    // data.
    EXPECT_EQ(popup->Offer(), Ref<IOffer>(offer));
  }
  // Made directly, so the class name reaches the offer without passing through the factory's own
  // choice. Each of the two offers then returns no popup and logs one error about its class name,
  // which makes 2.
  const auto stray = New<SegmentedOffer>("x", "SomethingElse");
  EXPECT_FALSE(stray->CreatePopupModel());
  EXPECT_FALSE(New<PiggyBankOffer>("x", "SomethingElse")->CreatePopupModel());
  EXPECT_EQ(TakeErrors("ClassName"), 2);
}

TEST_F(OfferKindsTest, APiggyBankReadsItsAmountsAndRefusesAnItemThatNamesACustomerTwice) {
  const auto piggy = Cast<PiggyBankOffer>(OfferFactory::Create("piggy_bank_offer", "piggy"));
  piggy->TryDeserialize(XmlElement::Parse(R"(<item id="piggy"><chosenOfferPack><uid>301</uid><slots><offerSlot>
      <realProductID>piggy_bank</realProductID></offerSlot></slots>
    <piggyBankOfferPackInfo><minHard>60</minHard><maxHard>240</maxHard><boatOrdersReward>12</boatOrdersReward>
      <beachOrdersReward>-1</beachOrdersReward><tunnelOrdersReward>9</tunnelOrdersReward>
      <rewardByCustomer><entry><string>granny</string><integer>7</integer></entry></rewardByCustomer>
    </piggyBankOfferPackInfo></chosenOfferPack></item>)"));
  EXPECT_EQ(piggy->RealProductUid(), "piggy_bank");
  EXPECT_EQ(piggy->OfferPackUid(), "301");
  EXPECT_EQ(piggy->MinHard(), 60u);
  EXPECT_EQ(piggy->MaxHard(), 240u);
  EXPECT_EQ(piggy->BoatOrdersReward(), 12u);
  // The amounts are unsigned, so the -1 has to be stopped at 0; a plain conversion would turn it
  // into a huge reward.
  EXPECT_EQ(piggy->BeachOrdersReward(), 0u);
  EXPECT_EQ(piggy->TunnelOrdersReward(), 9u);
  EXPECT_EQ(piggy->RewardByCustomer().at("granny"), 7u);

  Json record = Json::Object();
  piggy->TrySerialize(record);
  EXPECT_EQ(record.Members()[0].Key, "realProductUID");
  EXPECT_EQ(record["currentHard"], Json(0));
  // A negative count put into the saved record by hand comes back as 0, so loading limits it just
  // as it does the XML amounts.
  record.Set("consumables", Json::Object({{"x", -5}}));
  const auto copy = Cast<PiggyBankOffer>(OfferFactory::Create("piggy_bank_offer", "piggy"));
  copy->TryDeserialize(record);
  Json again = Json::Object();
  copy->TrySerialize(again);
  EXPECT_EQ(again["consumables"]["x"], Json(0));
  EXPECT_EQ(again["maxHard"], Json(240));

  // Elsewhere the last of repeated values wins, but here two rewards for one customer raise an
  // error, and the item is refused.
  const auto twice = XmlElement::Parse(R"(<item id="p"><chosenOfferPack><piggyBankOfferPackInfo><rewardByCustomer>
      <entry><string>a</string><integer>1</integer></entry><entry><string>a</string><integer>2</integer></entry>
    </rewardByCustomer></piggyBankOfferPackInfo></chosenOfferPack></item>)");
  EXPECT_THROW(copy->TryDeserialize(twice), FormatError);
}

// A pack that names no minimum would sell an empty piggy bank for money and hand over nothing.
TEST_F(OfferKindsTest, AnEmptyPiggyBankIsNotForSaleWhateverItsMinimum) {
  const auto piggy = Cast<PiggyBankOffer>(OfferFactory::Create("piggy_bank_offer", "piggy"));
  piggy->TryDeserialize(XmlElement::Parse(R"(<item id="piggy"><chosenOfferPack><slots><offerSlot>
      <realProductID>piggy_bank</realProductID></offerSlot></slots>
    <piggyBankOfferPackInfo><maxHard>240</maxHard></piggyBankOfferPackInfo></chosenOfferPack></item>)"));
  // With no minimum given it reads as 0, and the amount held is 0 as well. Comparing the two alone
  // would find the minimum reached, so the sale also needs something in the bank.
  EXPECT_EQ(piggy->MinHard(), 0u);
  EXPECT_EQ(piggy->CurrentHard(), 0u);
  EXPECT_EQ(piggy->GetPiggyBankState(), PiggyBankState::NotStarted);
  EXPECT_FALSE(piggy->PurchaseAvailable());
}

}  // namespace
}  // namespace Tidewell
