/*
 * Checks how pipes read, change and publish a JSON document, and how the models above them turn
 * its parts into values. A write passes from a model or property to a pipe, which changes the
 * document and publishes the change through its broker; the tests compare the resulting document,
 * the published text, or both. Pointer comparisons tell a shared value, or a look at the document
 * in place, from a copy. Writes made straight to the lower pipe, behind a buffer or a property,
 * show which answers come from memory.
 */
#include <map>

#include "base/stored/stored_reader.h"
#include "game/core/time/time_utility.h"
#include "game/profile/items/location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/profile/models/model_property.h"
#include "game/profile/pipes/buffered_pipe.h"
#include "game/profile/pipes/json_number_converter.h"
#include "game/profile/pipes/json_pipe.h"
#include "game/profile/player/consumables_model.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_object_wrapper.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

// A document, and the changes that its pipe has published: "path=value" or "path-".
struct WatchedPipe {
  explicit WatchedPipe(const char* document) : Pipe(New<JsonPipe>(Json::Parse(document), Broker)) {}

  // The order of the members matters: Broker is made before Pipe, whose constructor takes it, and
  // Changes before Watch, whose callback appends to it. Watch comes last and so is destroyed
  // first, before the text it appends to. The callback holds this, so a WatchedPipe has to stay
  // where it was built.
  Ref<StateChangeBroker> Broker = New<StateChangeBroker>();
  Ref<IPipe> Pipe;
  std::string Changes;
  Subscription Watch = Broker->GetObserver().Subscribe([this](const StateRequestBuildingCommand& change) {
    Changes += change.Path + (change.Token ? "=" + change.Token->ToText() : "-") + ";";
  });
};

// A number directly above the key is replaced by an object, and the replacement is published
// before the write: 2 written to a.b over {"a":5} gives a={"b":2}, then a.b=2. Blank segments are
// skipped when a path is followed, so " a . .b" ends at a.b, yet it is published as it was given.
// A removal is published if the parent object exists, even when the key does not; with no parent
// there is nothing to publish.
TEST(JsonPipe, ChangesTheDocumentAndPublishesEachChange) {
  // A null Value asks for a removal, and an empty Path means the whole document. Documents are
  // compared as text, so the order of keys counts too: x keeps its place before y when it is
  // rewritten.
  const struct {
    const char *Before, *Path, *Value, *After, *Changes;
  } cases[] = {
      {"{}", "a.b.c", "1", R"({"a":{"b":{"c":1}}})", "a.b.c=1;"},
      {R"({"a":5})", "a.b", "2", R"({"a":{"b":2}})", R"(a={"b":2};a.b=2;)"},
      // An empty list is an empty record, as the legacy server writes one; the server's own way-making enters it too.
      {R"({"a":[]})", "a.b", "2", R"({"a":{"b":2}})", R"(a={"b":2};a.b=2;)"},
      {R"({"a":[]})", "a.b.c", "1", R"({"a":{"b":{"c":1}}})", "a.b.c=1;"},
      {R"({"a":[]})", "a.b", nullptr, R"({"a":[]})", ""},
      {R"({"x":0,"y":0})", "x", "1", R"({"x":1,"y":0})", "x=1;"},
      {"{}", " a . .b", "1", R"({"a":{"b":1}})", " a . .b=1;"},
      {R"({"a":1})", "", R"({"k":1})", R"({"k":1})", R"(={"k":1};)"},
      {"{}", "a.b", nullptr, "{}", ""},
      {R"({"a":{}})", "a.b", nullptr, R"({"a":{}})", "a.b-;"},
      {R"({"a":{"b":1,"c":2}})", "a.b", nullptr, R"({"a":{"c":2}})", "a.b-;"},
      {R"({"a":1})", "", nullptr, "{}", "-;"},
  };
  for (const auto& test : cases) {
    // A new document and broker for each row keep one row's changes out of the next.
    WatchedPipe watched(test.Before);
    test.Value ? watched.Pipe->Write(test.Path, Json::Parse(test.Value)) : watched.Pipe->Remove(test.Path);
    EXPECT_EQ(watched.Pipe->JToken().ToText(), test.After);
    EXPECT_EQ(watched.Changes, test.Changes);
  }
}

TEST(JsonPipe, PathsEnterOnlyObjects) {
  WatchedPipe watched(R"({"number":5,"list":[1],"empty":[],"holder":{"nothing":null}})");
  IPipe& pipe = *watched.Pipe;
  // A number or an empty list on the way counts as a missing value, so the default comes back. A
  // list with something in it is an error instead, as is a stored null read as an int, although
  // its path exists.
  EXPECT_EQ(pipe.Read("number.x", 7), 7);
  EXPECT_EQ(pipe.Read("empty.x", 7), 7);
  EXPECT_THROW(pipe.Read<int>("list.x"), FormatError);
  EXPECT_THROW(pipe.Read<int>("holder.nothing"), FormatError);
  EXPECT_TRUE(pipe.IsPathExist("holder.nothing"));
  EXPECT_FALSE(pipe.IsPathExist("number.x"));
  EXPECT_FALSE(pipe.TryRead<int>("holder"));
  // An empty list reads as an empty record, and a write enters it (see the table above); a list of anything does not.
  EXPECT_TRUE((pipe.Read<std::map<std::string, int>>("empty").empty()));
  EXPECT_THROW((pipe.Read<std::map<std::string, int>>("list")), FormatError);

  // TryWrite reports by its result what cannot be done. A number directly above the key would be
  // replaced, as in the table above, but not one two levels up, as in number.x.y. The empty path
  // takes an object as the new document but refuses the number 1.
  for (const char* path : {"list.x", "number.x.y", ""}) EXPECT_FALSE(pipe.TryWrite(path, 1)) << path;
  EXPECT_FALSE(pipe.TryRemove("number.x"));
  // Refused changes must leave no trace for the server, so nothing at all may have been published.
  EXPECT_EQ(watched.Changes, "");
}

// A look at a large part of the state sees the document itself; a pipe that cannot show it in place shows a copy.
TEST(JsonPipe, ShowsAStoredPartWhereItLies) {
  WatchedPipe watched(R"({"town":{"items":{"1":{"uid":"field"}}}})");
  const auto glance = [](const IPipe& pipe, const std::string& path) {
    // The optional tells a callback that was not called from one that was called with null: in the
    // first case value() throws. It also requires the callback to run before Inspect returns.
    std::optional<const Json*> seen;
    pipe.Inspect(path, typeid(Json), [&](const Json* stored) { seen = stored; });
    return seen.value();
  };
  // Equal addresses prove that the stored part itself was shown; equal contents would also pass
  // for a copy.
  EXPECT_EQ(glance(*watched.Pipe, "town.items"), watched.Pipe->JToken().Find("town")->Find("items"));
  EXPECT_EQ(glance(*watched.Pipe, "town.nothing"), nullptr);
  // A path that leads through a string finds nothing and gives null, as a missing key does.
  EXPECT_EQ(glance(*watched.Pipe, "town.items.1.uid.x"), nullptr);

  const auto buffered = New<BufferedPipe>(watched.Pipe);
  std::string copied;
  // The text is taken inside the callback, so the test does not depend on how long the copy lives
  // after it.
  buffered->Inspect("town.items", typeid(Json), [&](const Json* stored) { copied = stored ? stored->ToText() : ""; });
  EXPECT_EQ(copied, R"({"1":{"uid":"field"}})");
}

TEST(BufferedPipe, AnswersFromMemoryForTheSameTypeUntilARemoval) {
  const auto below = New<JsonPipe>();
  const auto pipe = New<BufferedPipe>(below);
  pipe->Write("a", 5);
  // This goes behind the buffer's back. The buffer still answers 5 for int, the type that was
  // written, but has no int64_t answer yet and fetches 6 from below.
  below->Write("a", 6);
  EXPECT_EQ(pipe->Read<int>("a"), 5);
  EXPECT_EQ(pipe->Read<int64_t>("a"), 6);
  pipe->Remove("a");
  // The default shows that the removal reached the pipe below and that the remembered int64_t
  // answer, 6, was dropped as well.
  EXPECT_EQ(pipe->Read<int64_t>("a", 9), 9);
}

// The counts are known once read; a location stored under its former key is read as the location it became, and one
// stored under its own uid stays that location's, so that what was earned there is still there after a restart.
TEST(ConsumablesModel, ReadsEachLocationUnderItsCurrentUid) {
  // Counts of the town lie directly under consumables, next to objects that hold the counts of
  // other locations. Here old_isle is the former key of isle, and both are present.
  const auto pipe = New<JsonPipe>(
      Json::Parse(R"({"consumables":{"coin":5,"level":null,"old_isle":{"token":2},"isle":{"shell":4}}})"));
  const auto paths =
      As<MultipleMigrationPathsConfig>(LoadStored(Json::Parse(R"({"$type": "MultipleMigrationPathsConfig",
      "_pathPairs": [{"_modelNodeKey": "isle",
                      "_pathMatcher": {"$type": "KeyOverridingPathMatcher", "_overrideKey": "old_isle"}}]})")));
  const auto loaded = [&] {
    const auto model = New<ConsumablesModel>("consumables", pipe);
    model->FillCache(*paths);
    return model;
  };
  // Before FillCache the answer is nullopt, meaning not known, which differs from a count of 0.
  const auto unfilled = New<ConsumablesModel>("consumables", pipe);
  EXPECT_EQ(unfilled->TryGetConsumableCount("town", "coin"), std::nullopt);

  const auto model = loaded();
  EXPECT_EQ(model->TryGetConsumableCount("town", "coin"), 5);
  // A stored null counts as 0.
  EXPECT_EQ(model->TryGetConsumableCount("town", "level"), 0);
  // The two records are joined: token comes from old_isle and shell from isle. The former key
  // itself then has no counts.
  EXPECT_EQ(model->GetConsumables("isle"), (ConsumableCounts{{"token", 2}, {"shell", 4}}));
  EXPECT_EQ(model->GetConsumables("old_isle"), ConsumableCounts{});

  // A change is written under the current uid. The second model, filled afresh from the same pipe,
  // must find it there even though old_isle is still in the document.
  model->SetConsumableCount("isle", "coin", 3);
  EXPECT_EQ(pipe->Read<int>("consumables.isle.coin"), 3);
  EXPECT_EQ(loaded()->TryGetConsumableCount("isle", "coin"), 3);
}

TEST(StateModel, ReadsDefaultsWithoutWritingAndRemovesWhatIsSetToNothing) {
  WatchedPipe watched(R"({"consumables":{"level":4},"redirectedFrom":"old"})");
  const auto state = New<StateModel>(watched.Pipe);
  EXPECT_TRUE(state->MusicOn());
  EXPECT_EQ(state->EnergyLastUpdateTime(), DateTime::UnixEpoch());
  EXPECT_EQ(state->GetRawLevelCount(), 4);
  EXPECT_EQ(state->GetRawExperience(), 0);
  EXPECT_TRUE(state->GetPlayerId().Equals("old"));
  EXPECT_FALSE(state->GetPlayerId().Equals(""));
  // All the reads above, defaults included, must leave the document alone; a getter that stored
  // its default would show up here.
  EXPECT_EQ(watched.Changes, "");

  // The text Null is stored with a tab after it, as the expected changes show. For the locale, an
  // empty string is a value and is written, while nullopt removes the key. DateTime::Min()
  // likewise removes the time, where ToDateTime(10) is stored as the number 10.
  state->SetFirstName("Null");
  state->SetLocale("");
  state->SetLocale(std::nullopt);
  state->SetEnergyLastUpdateTime(ToDateTime(10));
  state->SetEnergyLastUpdateTime(DateTime::Min());
  EXPECT_EQ(watched.Changes, R"(firstName="Null\t";locale="";locale-;energyLastUpdateTime=10;energyLastUpdateTime-;)");
}

// Missing, null and empty parts are new, and start from their defaults; a part of another kind is damage.
TEST(BaseModel, TellsANewPartFromOneOfTheWrongKind) {
  // A null pointer leaves the part out of town, while the text null stores a JSON null there.
  // Items have to be an object and removed items a list, but an empty one of either kind passes
  // for both: [1] is damage as items and fine as removed items.
  const struct {
    const char *Items, *Removed;
    bool IsDamaged;
  } cases[] = {
      {nullptr, nullptr, false},     {"null", "null", false}, {"{}", "[]", false},       {"[]", "{}", false},
      {R"({"1":{}})", "[1]", false}, {"7", "[1]", true},      {R"("none")", "[]", true}, {"[1]", "[]", true},
      {"{}", R"({"1":2})", true},    {"{}", "true", true},
  };
  for (const auto& test : cases) {
    Json town = Json::Object();
    if (test.Items) town.Set("location_items", Json::Parse(test.Items));
    if (test.Removed) town.Set("removed_location_items", Json::Parse(test.Removed));
    const auto pipe = New<JsonPipe>(Json::Object({{"town", town}}));
    const Task<> initialized = InitializeAll(
        std::vector<Ref<ILogicModule>>{New<LocationItemsModel>("town", "town.location_items", pipe),
                                       New<RemovedLocationItemsModel>("town", "town.removed_location_items", pipe)});
    // The task is finished as soon as it is returned, with no frame run in between. A failure
    // stays inside it until Result() throws it.
    EXPECT_TRUE(initialized.IsDone());
    EXPECT_EQ(initialized.Failure() != nullptr, test.IsDamaged) << town.ToText();
    if (test.IsDamaged) EXPECT_THROW(initialized.Result(), FormatError);
  }
}

// A glance at a model's part sees the stored document, or an empty object for a new part (an empty list among them);
// the wrong kind is damage, which `look` never sees, and what `look` throws reaches the caller.
TEST(BaseModel, ShowsItsPartWhereItLies) {
  const auto pipe =
      New<JsonPipe>(Json::Parse(R"({"town":{"location_items":{"1":{"uid":"field"}},"bad":7,"listed":[],"long":[1]}})"));
  // The pointer is used after the model and the call are gone, so the empty object shown for a new
  // part has to outlive both.
  const auto glance = [&](const std::string& path) {
    const auto model = New<LocationItemsModel>("town", path, pipe);
    const Json* seen = nullptr;
    model->InspectModelToken([&](const Json& stored) { seen = &stored; });
    return seen;
  };
  EXPECT_EQ(glance("town.location_items"), pipe->JToken()["town"].Find("location_items"));
  EXPECT_EQ(glance("town.nothing")->ToText(), "{}");
  EXPECT_EQ(glance("town.listed")->ToText(), "{}");
  EXPECT_THROW(glance("town.bad"), StateDamageError);
  EXPECT_THROW(glance("town.long"), StateDamageError);
  // The refused look must not mend or reset the damaged value.
  EXPECT_EQ(pipe->JToken()["town"]["bad"], Json(7));

  const auto model = New<LocationItemsModel>("town", "town.location_items", pipe);
  EXPECT_THROW(model->InspectModelToken([](const Json&) { throw NotFoundError("looked"); }), NotFoundError);
  // A record is read from where it lies; one that is no such record is damage to the state.
  EXPECT_EQ((pipe->Read<std::map<std::string, Json>>("town.location_items").at("1")["uid"]), "field");
  EXPECT_THROW(pipe->Read<std::vector<int>>("town.location_items"), StateDamageError);
}

TEST(ModelProperty, WritesOneEntryAtATimeAndKeepsWhatItWrote) {
  WatchedPipe watched(R"({"map":{"a":1}})");
  ModelProperty<std::map<std::string, int>> property("map");
  // Only the entry is published, as map.b, and not the whole map; a property that rewrote its map
  // would send the other entries again.
  property.AddValue(watched.Pipe, "b", 2);
  property.RemoveValue(watched.Pipe, "a");
  EXPECT_EQ(watched.Changes, "map.b=2;map.a-;");
  // The pipe now holds 3, but the property answers 2, the value it wrote itself: entries it knows
  // are not read again.
  watched.Pipe->Write("map.b", 3);
  EXPECT_EQ(property.GetEntry(watched.Pipe, "b"), 2);
}

TEST(ModelProperty, SharesACachedListAndCopiesAStoredOne) {
  WatchedPipe watched(R"({"open_regions":[1]})");
  const auto state = New<StateModel>(watched.Pipe);

  const auto stored = state->OpenRegions();
  // A list read from the document is a fresh copy until one has been set, so this push changes
  // neither the next read nor the document.
  stored->push_back(2);
  EXPECT_NE(state->OpenRegions(), stored);
  EXPECT_EQ(*state->OpenRegions(), std::vector<int>{1});

  // Setting keeps the very list that was passed. A later push through the same pointer is seen by
  // readers but is not published: the pipe has [1,2] while the state answers 1, 2, 3.
  state->SetOpenRegions(stored);
  EXPECT_EQ(state->OpenRegions(), stored);
  stored->push_back(3);
  EXPECT_EQ(*state->OpenRegions(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(watched.Changes, "open_regions=[1,2];");
  // Setting the list again, even the same one, is what writes the pushed 3.
  state->SetOpenRegions(state->OpenRegions());
  EXPECT_EQ(watched.Pipe->JToken().Find("open_regions")->ToText(), "[1,2,3]");

  // A plain vector becomes a new list instead of overwriting the shared one, so holders of the
  // former list keep 1, 2, 3.
  state->SetOpenRegions(std::vector<int>{7});
  EXPECT_EQ(*stored, (std::vector<int>{1, 2, 3}));
  state->SetOpenRegions(nullptr);
  EXPECT_EQ(*state->OpenRegions(), std::vector<int>{});
  EXPECT_FALSE(watched.Pipe->IsPathExist("open_regions"));
}

TEST(ModelProperty, AMissingMapIsMadeOnceAndTheEntriesJoinIt) {
  WatchedPipe watched("{}");
  ModelProperty<std::map<std::string, int>> property("map");
  // The missing map is made in memory without being written, since the only change published below
  // is that of the entry. Later reads share it, so the added entry appears in it.
  const auto made = property.GetValue(watched.Pipe);
  EXPECT_EQ(property.GetValue(watched.Pipe), made);
  property.AddValue(watched.Pipe, "a", 1);
  EXPECT_EQ(*made, (std::map<std::string, int>{{"a", 1}}));
  EXPECT_EQ(watched.Changes, "map.a=1;");

  // The map in memory does not know b, so GetEntry asks the pipe and keeps the answer in the
  // shared map. An entry that is missing there too, such as c, is not recorded.
  watched.Pipe->Write("map.b", 2);
  EXPECT_EQ(property.GetEntry(watched.Pipe, "b"), 2);
  EXPECT_EQ(made->at("b"), 2);
  EXPECT_EQ(property.GetEntry(watched.Pipe, "c"), std::nullopt);
  EXPECT_FALSE(made->contains("c"));
}

TEST(StateExport, StripsBindingsAndTurnsDigitsIntoNumbers) {
  Json state = Json::Parse(R"({"_id":"1","session":2,"n":["007","12a","9223372036854775808"],
      "event_locations":{"isle":{"competitionRoomID":1,"counter":2}}})");
  // The wrapper changes state in place, so the calls are made for their effect.
  StateObjectWrapper(state).RemoveId().RemoveSessionFields().RemoveEventLocationBindings();
  // The text 007 becomes 7. 12a is not all digits, and 9223372036854775808 is one more than a
  // signed 64-bit integer can hold, so both stay text. Of the event location only the room binding
  // goes; its counter stays.
  EXPECT_EQ(JsonNumberConverter::Convert(state).ToText(),
            R"({"n":[7,"12a","9223372036854775808"],"event_locations":{"isle":{"counter":2}}})");
}

}  // namespace

}  // namespace Tidewell
