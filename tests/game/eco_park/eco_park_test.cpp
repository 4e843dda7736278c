/*
 * Checks the park's animal rules directly, without loading a location: the facing and path length
 * computed by static functions, the bookkeeping of a walk area, and the content checks made while
 * a config is read from JSON. The content tests build small JSON texts, load them through a local
 * link resolver and turn a ContentError into a string. An empty string therefore means that the
 * content passed, and a field counts as lacking when its name followed by a colon stands in the
 * error.
 */
#include <gtest/gtest.h>

#include "base/stored/stored_reader.h"
#include "engine/assets/assets.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/eco_park/animals/animal_object.h"
#include "game/eco_park/eco_field_destroyable_state.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using enum AnimalDirection;

TEST(EcoParkAnimalsTest, FacingFollowsTheStepAndHoldsNearABorder) {
  struct Case {
    AnimalDirection Current;
    Vector2Int From, To;
    AnimalDirection Expected;
  };
  // The angles noted are atan2(dx, dy), with a full turn added to a negative one: the step {-1, 0}
  // gives -pi/2, which becomes 3 pi / 2. The last two cases take the same step from different
  // facings, so they show that the current facing matters only close to a border.
  const Case cases[] = {
      {None, {0, 0}, {1, 0}, DownRight},        // atan2(1, 0): between the down and the right borders
      {None, {0, 0}, {0, -1}, UpRight},         // pi
      {None, {0, 0}, {0, 1}, DownLeft},         // 0
      {None, {0, 0}, {-1, 0}, UpLeft},          // 3 pi / 2
      {UpRight, {0, 0}, {1, -1}, DownRight},    // 2.356 lies near no border: its sector decides
      {DownRight, {0, 0}, {5, -6}, DownRight},  // 2.447, just past the right border: a right facing is held
      {UpLeft, {0, 0}, {5, -6}, UpRight},       // the same step turns a facing that the border does not hold
  };
  for (const Case& each : cases)
    EXPECT_EQ(AnimalObject::CalculateDirection(each.Current, each.From, each.To), each.Expected)
        << each.To.X << "," << each.To.Y;
}

TEST(EcoParkAnimalsTest, PathLengthCountsStraightAndDiagonalSteps) {
  EXPECT_FLOAT_EQ(AnimalObject::GetPathLength({{0, 0}, {1, 0}}), 1.0f);
  EXPECT_FLOAT_EQ(AnimalObject::GetPathLength({{0, 0}, {1, 1}}), 1.23f);
  EXPECT_FLOAT_EQ(AnimalObject::GetPathLength({{0, 0}, {1, 0}, {2, 1}}), 1.23f);
  EXPECT_FLOAT_EQ(AnimalObject::GetPathLength({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 1.5f);
}

TEST(EcoParkAnimalsTest, TheWalkAreaKeepsAnimalsOffItemsAndOffEachOther) {
  // Four cells to walk on, the last of them the house's own, and slots for two animals.
  AnimalsWalkArea area({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{3, 0}}, 2);
  EXPECT_FALSE(area.IsWalkable(5, 5));  // off the area
  area.SetCovered({1, 0}, true);
  EXPECT_FALSE(area.IsWalkable(1, 0));  // under another item
  area.SetCovered({3, 0}, true);
  EXPECT_TRUE(area.IsWalkable(3, 0));  // the house's own cell
  const auto slot = area.TakeSlot();
  // The slot is dereferenced below, so the test has to stop here if none was given.
  ASSERT_TRUE(slot);
  area.SetAnimalCell(*slot, {2, 0});
  EXPECT_FALSE(area.IsWalkable(2, 0));  // an animal stands there
  // Freeing a slot also releases the cell its animal stood on, as the next check shows.
  area.FreeSlot(*slot);
  EXPECT_TRUE(area.IsWalkable(2, 0));
  // Both slots can be taken again only because the first was given back; the third request finds
  // none left.
  EXPECT_TRUE(area.TakeSlot());
  EXPECT_TRUE(area.TakeSlot());
  EXPECT_FALSE(area.TakeSlot());
}

class AnimalConfigTest : public EngineTest {};

// An animal's content needs the price of its rescue: a consumable and a count above 0.
TEST_F(AnimalConfigTest, ARescuePriceNeedsItsConsumableAndACount) {
  // Hands out a new consumable config wherever the field accepts one, so the price's reference
  // does not depend on a stored consumable. Other references go to the assets.
  struct Links : StoredLinks {
    Ref<Object> Resolve(const std::string& reference, Fits fits) override {
      if (Ref<Object> goods = New<ItemConsumableConfig>(); fits(*goods)) return goods;
      return Assets::Load(reference);
    }
  };
  // Returns the text of the content error, or an empty string when the animal loads. The price is
  // spliced in after the last field, so it has to bring its own leading comma.
  const auto problems = [](std::string_view price) {
    Links links;
    const std::string text = R"({"$type": "AnimalConfig", "_avatar": "emoji:🦊", "_bigAvatar": "emoji:🦊",
                                 "_viewReference": "EcoPark/Animals/fox")" +
                             std::string(price) + "}";
    try {
      LoadStored(Json::Parse(text), "fox", links);
    } catch (const ContentError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  // The colon keeps a field's name from matching where the error merely mentions it without one.
  const auto lacks = [](const std::string& problem, std::string_view field) {
    return problem.find(std::string(field) + ":") != std::string::npos;
  };
  const std::string none = problems("");
  EXPECT_TRUE(lacks(none, "ItemConsumableConfig") && lacks(none, "Count")) << none;
  // With the consumable set and the count left out, the error must name the count alone.
  const std::string free = problems(R"(, "_rescueCostConsumable": {"ItemConsumableConfig": "Consumables/happiness"})");
  EXPECT_TRUE(lacks(free, "Count") && !lacks(free, "ItemConsumableConfig")) << free;
  EXPECT_EQ(problems(R"(, "_rescueCostConsumable": {"ItemConsumableConfig": "Consumables/happiness", "Count": 30})"),
            "");
}

// The content checks of a wish, a clearable field, a region and an animals house: what each needs set, as the check
// names it, and what passes.
TEST_F(AnimalConfigTest, TheParksContentNamesWhatItLacks) {
  // Here each reference is loaded from the assets, whatever type the field accepts.
  struct Links : StoredLinks {
    Ref<Object> Resolve(const std::string& reference, Fits) override { return Assets::Load(reference); }
  };
  const auto problems = [](const std::string& text) {
    Links links;
    try {
      LoadStored(Json::Parse(text), "content", links);
    } catch (const ContentError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  // The second argument goes inside the single wish and the first after the list, on the config
  // itself. Swapping them would put the fields on the wrong object.
  const auto wish = [](std::string_view fields, std::string_view entry) {
    return R"({"$type": "AnimalWishConfig", "_wishes": [{"_level": 1)" + std::string(entry) + "}]" +
           std::string(fields) + "}";
  };
  const auto field = [](std::string_view fields) {
    return R"({"$type": "EcoFieldDestroyableStateConfig", "_stateId": "ready")" + std::string(fields) + "}";
  };
  const auto region = [](std::string_view fields) {
    return R"({"$type": "EcoRegionConfig")" + std::string(fields) + "}";
  };
  const auto house = [](std::string_view fields) {
    return R"({"$type": "AnimalsHouseStateConfig", "_stateId": "idle")" + std::string(fields) + "}";
  };
  struct Case {
    std::string Text;
    std::vector<std::string> Lacks;  // Empty: it passes.
  };
  const std::string named = R"(, "_nameLocalizationKey": "wish.carrot", "_iconSprite": "emoji:🥕")";
  const std::string pool = R"(, "_rewardPoolConfigReference": "EcoPark/Pools/small")";
  // An empty list is enough: the check asks for the container to be set, not for attachments in
  // it.
  const std::string cleared = R"(, "_attachmentContainer": {"_attachments": []})";
  // Each kind is tried bare first, then, except for the house, with enough set to pass. A name
  // made of a single space counts as missing, while the region's empty list of tags is accepted.
  const Case cases[] = {
      {wish("", ""), {"_nameLocalizationKey", "_iconSprite", "_rewardPoolConfigReference"}},
      {wish(R"(, "_nameLocalizationKey": " ", "_iconSprite": "emoji:🥕")", pool), {"_nameLocalizationKey"}},
      {wish(named, ""), {"_rewardPoolConfigReference"}},
      {wish(named, pool), {}},
      {field(""), {"_attachmentContainer", "_clickClip"}},
      {field(cleared), {"_clickClip"}},
      {field(cleared + R"(, "_clickClip": "Sounds/Click")"), {}},
      {region(""),
       {"_headerLocalizationKey", "_unavailableLocalizationKey", "_unlockBubbleReference", "_unlockPopupReference",
        "_clickClip", "_buyClip"}},
      {region(
           R"(, "_headerLocalizationKey": "ecopark.region.pond", "_unavailableLocalizationKey": "ecopark.region.unavailable",
                 "_unlockBubbleReference": "EcoPark/UnlockBubble", "_unlockPopupReference": "RegionUnlockPopupModel",
                 "_clickClip": "Sounds/Click", "_buyClip": "Sounds/Coin", "_unavailableLocalizationTags": [])"),
       {}},
      {house(""),
       {"_animalsFamilyConfigReference", "_clickClip", "_buyClip", "_animalsHousePopupReference",
        "_animalsRescueEffectReference"}},
  };
  for (const Case& test : cases) {
    const std::string found = problems(test.Text);
    // A passing case must give no error at all. A failing one is searched for each listed field,
    // so further problems in the same error do not fail the test.
    if (test.Lacks.empty()) EXPECT_EQ(found, "") << test.Text;
    for (const std::string& lack : test.Lacks)
      EXPECT_NE(found.find(lack + ":"), std::string::npos) << test.Text << " names " << lack << ": " << found;
  }
}

}  // namespace
}  // namespace Tidewell
