#include <gtest/gtest.h>

#include "base/stored/stored_reader.h"
#include "engine/assets/assets.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/eco_park/animals/animal_object.h"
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
  AnimalsWalkArea area({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{3, 0}}, 2);
  EXPECT_FALSE(area.IsWalkable(5, 5));  // off the area
  area.SetCovered({1, 0}, true);
  EXPECT_FALSE(area.IsWalkable(1, 0));  // under another item
  area.SetCovered({3, 0}, true);
  EXPECT_TRUE(area.IsWalkable(3, 0));  // the house's own cell
  const auto slot = area.TakeSlot();
  ASSERT_TRUE(slot);
  area.SetAnimalCell(*slot, {2, 0});
  EXPECT_FALSE(area.IsWalkable(2, 0));  // an animal stands there
  area.FreeSlot(*slot);
  EXPECT_TRUE(area.IsWalkable(2, 0));
  EXPECT_TRUE(area.TakeSlot());
  EXPECT_TRUE(area.TakeSlot());
  EXPECT_FALSE(area.TakeSlot());
}

class AnimalConfigTest : public EngineTest {};

// An animal's content needs the price of its rescue: a consumable and a count above 0.
TEST_F(AnimalConfigTest, ARescuePriceNeedsItsConsumableAndACount) {
  struct Links : StoredLinks {
    Ref<Object> Resolve(const std::string& reference, Fits fits) override {
      if (Ref<Object> goods = New<ItemConsumableConfig>(); fits(*goods)) return goods;
      return Assets::Load(reference);
    }
  };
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
  const auto lacks = [](const std::string& problem, std::string_view field) {
    return problem.find(std::string(field) + ":") != std::string::npos;
  };
  const std::string none = problems("");
  EXPECT_TRUE(lacks(none, "ItemConsumableConfig") && lacks(none, "Count")) << none;
  const std::string free = problems(R"(, "_rescueCostConsumable": {"ItemConsumableConfig": "Consumables/happiness"})");
  EXPECT_TRUE(lacks(free, "Count") && !lacks(free, "ItemConsumableConfig")) << free;
  EXPECT_EQ(problems(R"(, "_rescueCostConsumable": {"ItemConsumableConfig": "Consumables/happiness", "Count": 30})"),
            "");
}

}  // namespace
}  // namespace Tidewell
