/*
 * Checks an offer as data: read from an XML item, written to a JSON record, read back, and made by
 * the factory from either form. The record tests fill a FakeOffer and look at its getters or at
 * the record's text, while the factory tests hand XML or JSON straight to OfferFactory. TakeErrors
 * also clears the count, so where it stands decides which calls it covers.
 */
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "base/xml/xml.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/simple_offers.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class OfferRecordsTest : public EngineTest {
protected:
  // The offer keeps the uid "uid" whatever id the item has. The result of TryDeserialize is
  // dropped, so a test judges a bad item by the offer's values and the logged errors.
  static Ref<BaseOffer> FromItem(std::string_view xml) {
    const auto offer = New<FakeOffer>("uid", "");
    offer->TryDeserialize(XmlElement::Parse(xml));
    return offer;
  }

  static Json RecordOf(const BaseOffer& offer) {
    Json record = Json::Object();
    EXPECT_TRUE(offer.TrySerialize(record));
    return record;
  }
};

TEST_F(OfferRecordsTest, ANewOfferWritesEveryKeyInOrderAndReadsBackTheSame) {
  const auto offer = New<FakeOffer>("gift", "CascadOffer");
  const Json record = RecordOf(*offer);
  std::vector<std::string> keys;
  for (const auto& member : record.Members()) keys.push_back(member.Key);
  // Vectors compare position by position, so a key that is renamed, added or moved fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"canShowLastChance",
                                            "lastChanceActiveTime",
                                            "lastChanceDurationTime",
                                            "className",
                                            "duration",
                                            "endTime",
                                            "start_time",
                                            "ignoreAddToStart",
                                            "localConsumablesMapUID",
                                            "locationToShowIn",
                                            "offerPackUID",
                                            "showInLocation",
                                            "showInUnderwater",
                                            "startedLocationUid",
                                            "showedLastChancePopup",
                                            "state",
                                            "uid",
                                            "skin",
                                            "subtype",
                                            "seen",
                                            "count_completed",
                                            "count_started",
                                            "type",
                                            "completed_time"}));
  // An offer that was given no end writes 2^31 - 1 seconds, the largest signed 32-bit number,
  // rather than zero or null.
  EXPECT_EQ(record["endTime"], Json(2147483647));
  EXPECT_EQ(record["state"], Json("idle"));
  EXPECT_TRUE(record["subtype"].IsNull());

  const auto item = FromItem(R"(<item id="x" type="cascade" sub_type="weekly" duration="3600">
      <skin>autumn</skin><platforms>android,,ios</platforms><start_time>1700000000</start_time>
      <locationToShowIn>^town$</locationToShowIn><showInUnderwater>True</showInUnderwater>
      <chosenOfferPack><uid>17</uid><slotsHard>t</slotsHard></chosenOfferPack></item>)");
  const Json written = RecordOf(*item);
  // The reader starts with another uid, so finding "uid" afterwards proves that the record
  // replaces it.
  const auto read = New<FakeOffer>("other", "");
  read->TryDeserialize(written);
  EXPECT_EQ(RecordOf(*read).ToText(), written.ToText());
  EXPECT_EQ(read->Uid(), "uid");
  // The empty entry between the two commas survives both the split and the record, giving three
  // platforms and not two.
  EXPECT_EQ(read->Platforms(), (std::vector<std::string>{"android", "", "ios"}));
  EXPECT_EQ(read->OfferPackUid(), "17");
  EXPECT_TRUE(read->CanShowLastChance());  // From the pack's "slotsHard".
  EXPECT_EQ(read->Duration(), TimeSpan(1h));
  EXPECT_EQ(written["type"], Json("cascade"));
}

TEST_F(OfferRecordsTest, StatesHaveTheirTextsAndAnUnknownOneIsIdle) {
  const std::pair<OfferState, const char*> states[] = {{OfferState::Idle, "idle"},
                                                       {OfferState::Started, "started"},
                                                       {OfferState::Completed, "complete"},
                                                       {OfferState::Skipped, "skipped"},
                                                       {OfferState::Pending, "pending"}};
  for (const auto& [state, text] : states) {
    EXPECT_EQ(OfferStateConverter::ToString(state), text);
    EXPECT_EQ(OfferStateConverter::ToEnum(std::string(text)), state);
  }
  // "skipped_server" names a group in the saved table, not a state, so it falls back to Idle just
  // as an absent text does.
  EXPECT_EQ(OfferStateConverter::ToEnum(std::string("skipped_server")), OfferState::Idle);
  EXPECT_EQ(OfferStateConverter::ToEnum(std::nullopt), OfferState::Idle);
  // The count covers everything since the test began: the two fallbacks account for it, and the
  // five known texts log nothing.
  EXPECT_EQ(TakeErrors(), 2);

  const auto offer = New<FakeOffer>("a", "");
  // Platforms given as a string instead of a list leave the list empty, an unknown key is passed
  // over, and the absent state and end keep the values of a new offer.
  offer->TryDeserialize(Json::Parse(R"({"uid": "a", "className": "", "platforms": "x", "unknown": 1})"));
  EXPECT_EQ(offer->State(), OfferState::Idle);
  EXPECT_TRUE(offer->Platforms().empty());
  EXPECT_EQ(offer->EndTime(), DateTime::FromUnixSeconds(2147483647));
}

TEST_F(OfferRecordsTest, ItemFlagsReadByTheirFirstLetterAndNumbersThatDoNotParseAreZero) {
  // Only the first letter counts, in either case: "true" and "F" are read without complaint, while
  // "yes" and an empty element give false and one error each.
  const struct {
    const char* Child;
    bool AddToPending;
    int Errors;
  } flags[] = {{"<addToPending>true</addToPending>", true, 0},
               {"<addToPending>yes</addToPending>", false, 1},
               {"<addToPending></addToPending>", false, 1},
               {"<addToPending>F</addToPending>", false, 0}};
  for (const auto& flag : flags) {
    EXPECT_EQ(FromItem(std::string("<item>") + flag.Child + "</item>")->AddToPending(), flag.AddToPending)
        << flag.Child;
    EXPECT_EQ(TakeErrors(), flag.Errors) << flag.Child;
  }

  // The word that is no number gives zero and does not stop the reading: the element after it
  // still yields its 60 seconds.
  const auto offer = FromItem(
      "<item><lastChanceDuration>soon</lastChanceDuration><lastChanceActiveTime>60"
      "</lastChanceActiveTime></item>");
  EXPECT_EQ(offer->LastChanceTimerInterval(), TimeSpan::zero());
  EXPECT_EQ(offer->LastChanceActiveTime(), TimeSpan(60s));
}

TEST_F(OfferRecordsTest, TheFactoryNamesAClassForEachItemTypeAndPack) {
  // A null Pack means that the item has no pack. For cascades and segmented offers the pack
  // decides, and the subtype is looked at only without one: "once" alone names ServerOneTimeOffer,
  // but "once" beside the pack "unknown" names nothing. An empty ClassName means that no class
  // fits.
  const struct {
    const char* Type;
    const char* Pack;
    const char* SubType;
    const char* ClassName;
  } cases[] = {
      {"bank_items_offer", nullptr, nullptr, "bank_items_offer"},
      {"piggy_bank_offer", "usual", nullptr, "piggy_bank_offer"},
      {"cross_promo", nullptr, nullptr, "CrossPromoOffer"},
      {"segmented_offer", "sprinkler", nullptr, "ServerSprinklerOffer"},
      {"cascade", "cascad", nullptr, "CascadOffer"},
      {"segmented_offer", "slots", nullptr, "ServerSlotsOffer"},
      {"segmented_offer", "slots_new", nullptr, "ServerSlotsOfferCustomSkin"},
      {"cascade", "energy_sp", nullptr, "ServerEnergyStarterPackOffer"},
      {"segmented_offer", "air_dancer", nullptr, "ServerAirDancerOffer"},
      {"segmented_offer", "usual", nullptr, "ServerUsualOffer"},
      {"cascade", "cascad_repurchase", nullptr, "RepurchaseCascadOffer"},
      {"segmented_offer", "one_time", nullptr, "ServerOneTimeOffer"},
      {"cascade", "cascad_decor", nullptr, "CascadDecorOffer"},
      {"cascade", "battle_pass", nullptr, "BattlePassServerOffer"},
      {"segmented_offer", nullptr, "once", "ServerOneTimeOffer"},
      {"segmented_offer", nullptr, "weekly", ""},
      {"segmented_offer", "unknown", "once", ""},
      {"news", nullptr, nullptr, ""},
  };
  for (const auto& row : cases) {
    const std::string pack = row.Pack ? row.Pack : "";
    const std::string subType = row.SubType ? row.SubType : "";
    EXPECT_EQ(OfferFactory::ClassNameOfItem(row.Type, row.Pack ? &pack : nullptr, row.SubType ? &subType : nullptr),
              row.ClassName)
        << row.Type << " " << pack << " " << subType;
  }
}

TEST_F(OfferRecordsTest, TheFactoryMakesOffersOfItemsWithAStorableIdOnly) {
  Ref<IOffer> offer;
  EXPECT_TRUE(OfferFactory::TryCreateOffer(XmlElement::Parse(R"(<item id="7" type="cross_promo"/>)"), offer));
  EXPECT_EQ(offer->ClassName(), "CrossPromoOffer");
  EXPECT_EQ(offer->Uid(), "7");
  EXPECT_TRUE(Is<CrossPromoOffer>(offer));

  // A pack without a type makes nothing and says nothing; the battle pass's pack makes its sale.
  EXPECT_FALSE(OfferFactory::TryCreateOffer(
      XmlElement::Parse(R"(<item id="7" type="cascade"><chosenOfferPack/></item>)"), offer));
  // The variable still held the cross promo from the call above, so a failed call must also clear
  // it.
  EXPECT_FALSE(offer);
  EXPECT_TRUE(OfferFactory::TryCreateOffer(
      XmlElement::Parse(
          R"(<item id="7" type="cascade"><chosenOfferPack><type>battle_pass</type></chosenOfferPack></item>)"),
      offer));
  EXPECT_EQ(offer->ClassName(), "BattlePassServerOffer");
  EXPECT_EQ(TakeErrors(), 0);

  // Each of these is refused with exactly one error: no id, no type, and ids that are empty or
  // hold a dot, "!" or ")-(". A dot separates the steps of a storage path such as "offers.a".
  for (const char* item : {R"(<item type="cross_promo"/>)", R"(<item id="7"/>)",
                           R"(<item id="a.b" type="cross_promo"/>)", R"(<item id="" type="cross_promo"/>)",
                           R"(<item id="a!b" type="cross_promo"/>)", R"(<item id="a)-(b" type="cross_promo"/>)"}) {
    EXPECT_FALSE(OfferFactory::TryCreateOffer(XmlElement::Parse(item), offer)) << item;
    EXPECT_EQ(TakeErrors(), 1) << item;
  }
}

TEST_F(OfferRecordsTest, TheFactoryRebuildsARecordByItsClassName) {
  Ref<IOffer> offer;
  // This flag tells apart two ways of getting no offer. A record whose class name is null or
  // unknown is well formed but yields nothing, whereas one whose class name is an object or absent
  // is not valid.
  bool valid = false;
  const struct {
    const char* Record;
    bool Created;
    bool Valid;
  } cases[] = {
      {R"({"className": "bank_items_offer", "uid": "sale", "state": "started", "endTime": 5})", true, true},
      {R"({"className": null})", false, true},
      {R"({"className": "NoSuchOffer"})", false, true},
      {R"({"className": {"a": 1}})", false, false},
      {R"({"uid": "x"})", false, false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(OfferFactory::TryCreateOffer("key", Json::Parse(row.Record), offer, valid), row.Created) << row.Record;
    EXPECT_EQ(valid, row.Valid) << row.Record;
  }
  // The loop ended on a failing row, so the first record is built again. Its uid comes from the
  // record, not from the key passed in.
  OfferFactory::TryCreateOffer("key", Json::Parse(cases[0].Record), offer, valid);
  EXPECT_EQ(offer->Uid(), "sale");
  EXPECT_EQ(offer->State(), OfferState::Started);
  EXPECT_TRUE(Is<BankOffer>(offer));

  // A value of the wrong kind is an error for the caller to handle.
  EXPECT_THROW(OfferFactory::TryCreateOffer(
                   "key", Json::Parse(R"({"className": "CrossPromoOffer", "endTime": "late"})"), offer, valid),
               FormatError);
}

}  // namespace
}  // namespace Tidewell
