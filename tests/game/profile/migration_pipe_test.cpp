#include "game/profile/migration/migration_pipe.h"

#include "base/stored/stored_reader.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "game/core/processes/migration_exception.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/migration/location_item_uid_migration_config.h"
#include "game/profile/migration/migration_module.h"
#include "game/profile/migration/structure/migration_structure_config.h"
#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/profile/migration/structure/tree_model.h"
#include "game/profile/pipes/json_pipe.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

// A migration module that only counts its starts.
class CountingMigrationModule final : public BaseLogicModule, public IMigrationModule {
public:
  static inline int Starts = 0;

  Ref<IModelNodeProvider> RootProvider() const override { return nullptr; }
  Ref<IMigrationModel> GetMigrationModel() const override { return nullptr; }
  void UpdateLocationSettings(const Ref<IModelsProviderContainer>&) override {}
  void UpdateCompensationMigration(const Ref<IModelsProviderContainer>&) override {}
  Task<> CheckAuthMigrations(Ref<IStateModel>) override { co_return; }

private:
  Task<> OnInitialize() override {
    ++Starts;
    co_return;
  }

  STORED(CountingMigrationModule, Object);
};

REGISTER_STORED(CountingMigrationModule);

namespace {

// A legacy document that cannot be read or written at all.
class BrokenPipe final : public IPipe {
public:
  bool IsPathExist(const std::string&) const override { return true; }
  PipeReading ReadToken(const std::string&, const std::type_info&) const override { throw Error("disk gone"); }
  void WriteToken(const std::string&, const PipeValue&) override { throw Error("disk gone"); }
  void Remove(const std::string&) override { throw Error("disk gone"); }
  const Json& JToken() const override { return _document; }

private:
  Json _document = Json::Object();
};

class MigrationPipeTest : public EngineTest {
protected:
  Ref<TreeElement> BuildTree(const std::string& address, const std::string& elements) {
    AddAsset(address + ".json", R"({"$type": "MigrationStructureConfig", "_treeElements": [)" + elements + "]}");
    return TreeElement::ListToTree(Assets::Load<MigrationStructureConfig>(address)->TreeElements());
  }
};

TEST_F(MigrationPipeTest, MapsPathsByTheirMatchers) {
  AddAsset("Pairs.json", R"({"$type": "MultipleMigrationPathsConfig", "_pathPairs": [
      {"_modelNodeKey": "coins", "_pathMatcher": {"$type": "KeyOverridingPathMatcher", "_overrideKey": "gold"}}]})");
  const auto root = BuildTree("Tree", R"({"_depth": -1},
      {"_name": "places", "_modelNode": {"PathMatcher": {"$type": "KeyOverridingPathMatcher", "_overrideKey": "levels"}}},
      {"_depth": 1, "_name": "home", "_modelNode": {"PathMatcher": {"$type": "DefaultPathMatcher", "_migratedPath": "town"}}},
      {"_depth": 1, "_abstractName": true, "_modelNode": {"PathMatcher": {"$type": "MultiplePathMatcher", "_multipleMigrationPathsConfig": "Pairs"}}})");
  const auto pipe = New<MigrationPipe>(root, New<JsonPipe>(), nullptr);

  EXPECT_EQ(pipe->TryGetPath("a.b.c"), "a.b.c");
  EXPECT_EQ(pipe->TryGetPath("places.home.state"), "town.state");
  EXPECT_EQ(pipe->TryGetPath("places.coins.x"), "levels.gold.x");
  EXPECT_EQ(Assets::Load<MultipleMigrationPathsConfig>("Pairs")->GetPathsMap().at("gold"), "coins");

  pipe->Write("places.unmatched.x", 1);
  EXPECT_EQ(pipe->JToken(), Json::Object());
  EXPECT_EQ(TakeErrors("Can't migrate path from 'places.unmatched.x'"), 1);
  TakeErrors("Can't get migrated path");
}

// Each path is worked out once and then remembered, past a removal and past the bound of what is remembered; one that
// cannot be mapped is tried, and logged, every time.
TEST_F(MigrationPipeTest, APathMapsAlikeEachTimeAndAnUnmappedOneIsLoggedEachTime) {
  AddAsset("Pairs.json", R"({"$type": "MultipleMigrationPathsConfig", "_pathPairs": []})");
  const auto root = BuildTree("Tree", R"({"_depth": -1},
      {"_name": "places", "_modelNode": {"PathMatcher": {"$type": "KeyOverridingPathMatcher", "_overrideKey": "levels"}}},
      {"_depth": 1, "_name": "home", "_modelNode": {"PathMatcher": {"$type": "DefaultPathMatcher", "_migratedPath": "town"}}},
      {"_depth": 1, "_name": "lost", "_modelNode": {"PathMatcher": {"$type": "MultiplePathMatcher", "_multipleMigrationPathsConfig": "Pairs"}}})");
  const auto pipe = New<MigrationPipe>(root, New<JsonPipe>(), nullptr);

  for (int time = 0; time < 2; ++time) {
    pipe->Write("places.home.state", time);
    EXPECT_EQ(pipe->JToken(), Json::Object({{"town", Json::Object({{"state", time}})}}));
    pipe->Remove("places.home.state");
    EXPECT_EQ(pipe->JToken(), Json::Object({{"town", Json::Object()}}));
    EXPECT_EQ(pipe->TryGetPath("places.lost.x"), std::nullopt);
    EXPECT_EQ(TakeErrors("Can't migrate path from 'places.lost.x'"), 1);
    TakeErrors("Can't get migrated path");
  }
  for (int item = 0; item < 10'000; ++item) pipe->TryGetPath("places.items." + std::to_string(item));
  EXPECT_EQ(pipe->TryGetPath("places.items.7"), "levels.items.7");
  EXPECT_EQ(pipe->TryGetPath("places.home.state"), "town.state");
}

// The checks run in a fixed order, so a tree with several faults is refused for the first of them: a leap anywhere
// before a second root.
TEST_F(MigrationPipeTest, RefusesAMalformedTreeForItsFirstFault) {
  const struct {
    const char* name;
    const char* elements;
    const char* error;
  } cases[] = {
      {"Empty", "", "count is 0"},
      {"Rootless", R"({"_depth": 0})", "index 0 should have a depth of -1"},
      {"Leap", R"({"_depth": -1}, {"_depth": 0}, {"_depth": 2})", "Index 1 has depth 0 while index 2 has depth 2"},
      {"TwoRoots", R"({"_depth": -1}, {"_depth": -1})", "item at index 1. Only the first item"},
      {"LeapAfterARoot", R"({"_depth": -1}, {"_depth": 0}, {"_depth": -2}, {"_depth": 0})", "Depth cannot increase"},
  };
  for (const auto& c : cases) {
    try {
      BuildTree(c.name, c.elements);
      ADD_FAILURE() << c.name << " was taken";
    } catch (const FormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

// A failure under the pipe is reported as an error of the migration and reaches the caller; whether the migration
// failed is for whoever gives up on it to say, not the pipe: a caller may carry on without that one value.
TEST_F(MigrationPipeTest, AFailureBelowIsPublishedAndThrownWithWhereItHappenedAndWriteKeepsItsCause) {
  const auto root = BuildTree("Tree", R"({"_depth": -1},
      {"_name": "places", "_modelNode": {"PathMatcher": {"$type": "KeyOverridingPathMatcher", "_overrideKey": "levels"}}})");
  const auto pipe = New<MigrationPipe>(root, New<BrokenPipe>(), nullptr);
  std::vector<std::string> errors;
  int failures = 0;
  const auto listening = Message::Location::Migration::ErrorOccured::Subscribe(
      [&](const Message::Location::Migration::ErrorOccured& message) { errors.push_back(message.Error); });
  const auto failing = Message::Location::Migration::Failed::Subscribe([&](const auto&) { ++failures; });

  const std::string expected = "[Migration failed] path = 'places.coins', migratedPath='levels.coins', disk gone\n";
  const auto thrown = [&](auto operation, bool hasCause) {
    try {
      operation();
    } catch (const MigrationException& error) {
      EXPECT_EQ(error.what(), expected);
      bool causeKept = false;
      try {
        std::rethrow_if_nested(error);
      } catch (const Error& cause) {
        causeKept = std::string(cause.what()) == "disk gone";
      }
      EXPECT_EQ(causeKept, hasCause);
      return true;
    }
    return false;
  };
  EXPECT_TRUE(thrown([&] { pipe->Read<int>("places.coins"); }, false));
  EXPECT_TRUE(thrown([&] { pipe->Write("places.coins", 3); }, true));
  EXPECT_TRUE(thrown([&] { pipe->Remove("places.coins"); }, true));
  EXPECT_EQ(errors, std::vector<std::string>(3, expected));
  EXPECT_EQ(failures, 0);
}

// A tool's view of the structure asks it by ids: the ancestors nearest first, and the elements with children below one,
// each child's subtree after its later siblings'.
TEST_F(MigrationPipeTest, AToolsTreeModelFindsAncestorsAndTheElementsWithChildrenBelow) {
  std::vector<Ref<TreeElement>> list;
  for (const auto& [name, depth] :
       std::vector<std::pair<std::string, int>>{{"", -1}, {"places", 0}, {"home", 1}, {"offers", 0}, {"closed", 1}})
    list.push_back(New<TreeElement>(name, depth, static_cast<int>(list.size())));
  const TreeModel<TreeElement> model(list);

  EXPECT_EQ(model.Root, list[0]);
  EXPECT_EQ(model.Root->Children(), (std::vector<Ref<TreeElement>>{list[1], list[3]}));
  EXPECT_EQ(list[4]->Parent(), list[3]);
  EXPECT_EQ(model.Find(3), list[3]);
  EXPECT_EQ(model.Find(9), nullptr);
  EXPECT_EQ(model.GetAncestors(4), (std::vector<int>{3, 0}));
  EXPECT_EQ(model.GetAncestors(9), std::vector<int>{});
  EXPECT_EQ(model.GetDescendantsThatHaveChildren(0), (std::vector<int>{0, 3, 1}));
  EXPECT_EQ(model.GetDescendantsThatHaveChildren(2), std::vector<int>{});
  EXPECT_EQ(TreeModel<TreeElement>({New<TreeElement>("", -1, 0)}).Root->HasChildren(), false);
}

// The item uids that the legacy client knew by other names: those of expeditions only away from the town. The matches
// are authored as they stand, so bringing them up to date changes none.
TEST_F(MigrationPipeTest, TheItemUidMatchesLeaveTheExpeditionsOnesOutOfTheTown) {
  AddAsset("Uids.json", R"({"$type": "LocationItemUidMigrationConfig", "_valueMigrationMatches": [
      {"_migratedValue": "bakery", "_migratingValue": "bakehouse"},
      {"_migratedValue": "cove_chest", "_migratingValue": "chest", "_expeditionItemOnly": true}]})");
  const auto config = Assets::Load<LocationItemUidMigrationConfig>("Uids");
  const Ref<IValueMigrationConfig> asMatches = config;
  asMatches->UpdateMigrationMatches();
  using Matches = std::unordered_map<std::string, std::string>;
  EXPECT_EQ(config->GetUidMatches(false), (Matches{{"bakehouse", "bakery"}}));
  EXPECT_EQ(config->GetUidMatches(true), (Matches{{"bakehouse", "bakery"}, {"chest", "cove_chest"}}));
}

// The sample component starts the module it is given once, when its object starts, and with none does nothing.
TEST_F(MigrationPipeTest, TheSampleStartsItsModuleWhenItsObjectStarts) {
  AddAsset("Sample.json", R"({ "children": [
      { "components": [{ "$type": "Example", "_migrationModule": { "$type": "CountingMigrationModule" } }] },
      { "components": [{ "$type": "Example" }] }] })");
  const auto sample = Assets::Load<SceneObject>("Sample")->Instantiate();
  EXPECT_EQ(CountingMigrationModule::Starts, 0);
  Step(3);
  EXPECT_EQ(CountingMigrationModule::Starts, 1);
}

// Each pair of a table names its key and its matcher: content that lacks either does not load.
TEST_F(MigrationPipeTest, APairOfMatchersNeedsItsKeyAndItsMatcher) {
  const auto refusal = [](const std::string& pairs) {
    try {
      LoadStored(Json::Parse(R"({"$type": "MultipleMigrationPathsConfig", "_pathPairs": [)" + pairs + "]}"), "Pairs");
    } catch (const ContentError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(refusal(R"({"_modelNodeKey": "coins", "_pathMatcher": {"$type": "InheritancePathMatcher"}})"), "");
  for (const char* pair : {R"({"_modelNodeKey": "coins"})",
                           R"({"_modelNodeKey": "", "_pathMatcher": {"$type": "InheritancePathMatcher"}})"}) {
    const std::string refused = refusal(pair);
    EXPECT_NE(refused.find("_pathPairs"), std::string::npos) << pair << ": " << refused;
  }
}

}  // namespace

}  // namespace Tidewell
