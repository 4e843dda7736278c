/*
 * Loads content objects from JSON and deep-copies them, using sample types that list their stored
 * fields and base in a macro. A registered type can be named by "$type" in the text. The tests
 * pass fragments of fields to one loader, then look at the object, its copy or the error's
 * message.
 */
#include "base/stored/stored.h"

#include <gtest/gtest.h>

#include "base/containers/ordered_map.h"
#include "base/math/vector.h"
#include "base/stored/asset.h"
#include "base/time/time_span.h"

namespace Tidewell {

enum class SampleSoil { Sand = 1, Clay = 2 };
ENUM_NAMES(SampleSoil, Sand, Clay);
ENUM_FLAGS(SampleSoil);

struct SamplePlant : public virtual Object {
  int Height = 3;
  // Left out of the stored fields below, so a copy starts again from 0 whatever the original
  // holds.
  int RunState = 0;

  STORED(SamplePlant, Object, Height);
};

struct SampleTree final : SamplePlant {
  TimeSpan Growth{};

  STORED(SampleTree, SamplePlant, Growth);
};

struct SampleBed {
  Vector2Int Cell;
  // Without a "$type" the text makes a plain SamplePlant; with one, a class derived from it.
  Ref<SamplePlant> Plant;

  STORED_RECORD(Cell, Plant);
};

struct SampleGarden final : Asset {
  SampleSoil Soil{};
  std::vector<SampleBed> Beds;
  OrderedMap<std::string, std::optional<float>> Prices;
  AssetReference Icon;
  // A deep copy keeps pointing to the same neighbour, whereas a bed's plant is copied with the
  // bed.
  Ref<SampleGarden> Neighbour;

  STORED(SampleGarden, Asset, Soil, Beds, Prices, Icon, Neighbour);
};

REGISTER_STORED(SamplePlant);
REGISTER_STORED(SampleTree);
REGISTER_STORED(SampleGarden);

namespace {

Ref<SampleGarden> LoadGarden(const std::string& fields) {
  // The fields follow a comma, so at least one must be given. The file name is what error messages
  // begin with.
  return Cast<SampleGarden>(LoadStored(Json::Parse(R"({"$type": "SampleGarden", )" + fields + "}"), "garden.json"));
}

TEST(Stored, LoadsAndCopiesEveryKindOfField) {
  // Names and numbers mix in a list of flags: Sand is 1, and 1 | 2 gives 3, which reads back as
  // "Sand, Clay". Growth is in seconds, so 0.5 becomes 500ms, and Prices keeps "b" ahead of "a" as
  // written.
  const auto garden = LoadGarden(R"("Soil": ["Sand", 2], "Prices": {"b": 1.5, "a": null}, "Icon": "Icons/rose",
      "Beds": [{"Cell": [1, 2], "Plant": {"$type": "SampleTree", "Growth": 0.5}}, {"Plant": {"Height": 9}}],
      "Neighbour": {})");
  garden->Beds.at(0).Plant->RunState = 1;

  const auto copy = DeepCopy(garden);
  const auto tree = Cast<SampleTree>(copy->Beds.at(0).Plant);
  EXPECT_EQ(EnumName(copy->Soil), "Sand, Clay");
  EXPECT_EQ(copy->Prices.front(), std::pair(std::string("b"), std::optional(1.5f)));
  EXPECT_EQ(copy->Icon, AssetReference::FromAddress("Icons/rose"));
  EXPECT_EQ(copy->Beds.at(0).Cell, (Vector2Int{1, 2}));
  EXPECT_EQ(copy->Beds.at(1).Plant->Height, 9);
  EXPECT_EQ(tree->Growth, 500ms);
  EXPECT_EQ(tree->Height, 3);
  EXPECT_EQ(tree->RunState, 0);
  EXPECT_FALSE(tree == garden->Beds.at(0).Plant);
  EXPECT_TRUE(copy->Neighbour == garden->Neighbour);
}

// Content writes a reference as its asset's address; an empty one names no asset, as a null does.
TEST(Stored, AnEmptyAddressIsNoReference) {
  for (const char* icon : {R"("Icon": "")", R"("Icon": null)"}) EXPECT_FALSE(LoadGarden(icon)->Icon.IsSet()) << icon;
}

// Every copy after the first of a class follows what the first learnt of where its fields lie, base class and all.
TEST(Stored, EachCopyOfAClassTakesTheFieldsOfItsOwnOriginal) {
  // The heights differ so that a value kept from the first copy, 4, would show up in the later
  // ones.
  for (const int height : {4, 7, 11}) {
    const auto tree = New<SampleTree>();
    tree->Height = height;
    tree->Growth = height * 1s;
    const auto copy = DeepCopy(tree);
    EXPECT_EQ(copy->Height, height);
    EXPECT_EQ(copy->Growth, height * 1s);
  }
}

TEST(Stored, AMistakeNamesTheFileAndTheField) {
  // List positions count from 0: the empty first bed loads, so the unknown plant is reported at
  // Beds[1].
  const std::pair<const char*, const char*> cases[] = {
      {R"("Size": 1)", "garden.json: Size: SampleGarden has no such field"},
      {R"("Soil": "Mud")", R"(garden.json: Soil: expected Sand, Clay, or a number, found "Mud")"},
      {R"("Beds": [{}, {"Plant": {"$type": "Weed"}}])", R"(garden.json: Beds[1].Plant: unknown type "Weed")"},
      {R"("Beds": [{"Plant": {"Height": "2"}}])",
       R"(garden.json: Beds[0].Plant.Height: expected a whole number, found "2")"},
      {R"("Neighbour": {"$type": "SampleTree"})", "garden.json: Neighbour: expected SampleGarden, found SampleTree"},
  };
  for (const auto& [fields, message] : cases) {
    try {
      LoadGarden(fields);
      // Reached only when the mistake was accepted; the remaining cases still run.
      ADD_FAILURE() << fields;
    } catch (const ContentError& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace Tidewell
