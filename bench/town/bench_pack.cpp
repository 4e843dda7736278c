/*
 * Builds the content packs that the town benchmarks run on, by editing the starter pack in memory
 * and writing the result to a temporary folder. The content is a map from file path to text, and
 * each helper changes it in place: it parses a file, edits the tree and stores the text back.
 * PackWithoutLimits picks the helpers by the kind of pack, applies the changes that the kinds
 * share and keeps the folder, so a later call for the same kind does no work but to hand back the
 * path. The edits must come before the pack is made, since that step takes the content over.
 */
#include "bench/town/bench_pack.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"
#include "bench/content_folder.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {
namespace {

// The counts of a million lie far beyond what a bench town reaches, so a running quest keeps
// listening and checking its conditions instead of completing during the run. The contract trigger
// stands both on the subquest and inside its own counter, so one collected contract reaches the
// quest by two ways.
std::string BenchQuest(const std::string& uid) {
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "Quest", "_uid": ")" + uid +
         R"(", "_startSubQuestUid": "main",
    "_subQuests": [{ "$type": "SubQuest", "_uid": "main",
      "_triggers": [{ "$type": "ConsumableChangeTrigger", "_anyConsumable": true },
                    { "$type": "CollectedContractTrigger" }, { "$type": "LocationItemCreatedTrigger" }],
      "_completeConditions": [
        { "$type": "ConsumableCountCondition", "_serializeId": "goods", "_consumableConfigs": ["Consumables/wheat"],
          "_minCount": 1000000 },
        { "$type": "OwnCounterCondition", "_serializeId": "cut", "_serializeUid": "cut_count", "_minCount": 1000000,
          "_triggers": [{ "$type": "CollectedContractTrigger" }] },
        { "$type": "LocationItemCountCondition", "_serializeId": "fields", "_locationItemConfigs": ["LocationItems/field"],
          "_minCount": 1000000 }] }] } })";
}

// Each achievement counts collected contracts towards a million, so that it is still unfinished,
// and still counting, at the end of a run.
std::string BenchAchievement(int index) {
  return R"({ "$type": "AchievementConfig", "_achievement": { "$type": "Achievement", "_uid": "bench_)" +
         std::to_string(index) + R"(", "_triggers": [{ "$type": "CollectedContractTrigger" }],
    "_achievementSteps": [{ "$type": "AchievementStep", "_headerKey": "achievement.crops_cut.desc",
      "_descriptionKey": "achievement.crops_cut.desc", "_condition": { "$type": "OwnCounterCondition",
        "_serializeId": "condition", "_serializeUid": "count", "_minCount": 1000000,
        "_triggers": [{ "$type": "CollectedContractTrigger" }] } }] } })";
}

// Whether the bench's quests, with a long history of closed ones, come in place of the town's own, which would start at
// the bench town's level, or only its running quests come beside them.
enum class TownQuests { Replaced, Kept };

// The quests and achievements of the bench beside the town's own achievements.
void AddBenchQuests(ContentFiles& content, TownQuests townQuests = TownQuests::Replaced) {
  const std::string managerPath = "narrative/quests/Quests/town.json";
  Json manager = Json::Object({{"$type", "QuestManagerConfig"}});
  Json infos = Json::Array();
  // The town's own manager and its list are the starting point here, so the bench quests are
  // appended after the entries that it already has.
  if (townQuests == TownQuests::Kept) {
    manager = ParseContentFile(managerPath, content.at(managerPath));
    infos = *manager.Find("_questConfigReferenceInfos");
  } else {
    // The fresh list still names the lesson quests, because the stored towns refer to them as
    // closed.
    for (const std::string uid : LessonQuests)
      infos.Add(Json::Object({{"_questUid", uid}, {"_questConfigReference", "Quests/FirstSteps/" + uid}}));
  }
  for (const int count : {RunningQuests, ClosedQuests}) {
    // The running quests come first in the loop, so this break leaves them in and skips just the
    // closed ones. The two sets are told apart by their counts, which must therefore differ.
    if (count == ClosedQuests && townQuests == TownQuests::Kept) break;
    const std::string prefix = count == RunningQuests ? "bench_" : "bench_closed_";
    for (int index = 0; index < count; ++index) {
      const std::string uid = prefix + std::to_string(index);
      // The reference in the list is this path without the leading narrative/bench/ and the
      // ending: bench_0 is stored at narrative/bench/Quests/Bench/bench_0.json and listed as
      // Quests/Bench/bench_0. The two must change together.
      content["narrative/bench/Quests/Bench/" + uid + ".json"] = BenchQuest(uid);
      infos.Add(Json::Object({{"_questUid", uid}, {"_questConfigReference", "Quests/Bench/" + uid}}));
    }
  }
  manager.Set("_questConfigReferenceInfos", std::move(infos));
  content[managerPath] = manager.ToText();

  Json achievements = Json::Array();
  for (int index = 0; index < 10; ++index) {
    content["narrative/bench/Achievements/Bench/" + std::to_string(index) + ".json"] = BenchAchievement(index);
    achievements.Add("Achievements/Bench/" + std::to_string(index));
  }
  // This file is edited as text and not parsed, through a reference into the content, so nothing
  // has to be stored back.
  std::string& town = content.at("location/town/Process/Town.json");
  const std::string listed = R"("_achievementConfigReferences": [)";
  // The array's text loses its outer brackets and goes in right after the opening bracket of the
  // town's list. The closing comma counts on an entry of the town's own coming next. The searched
  // text must match to the space: when it is not found, replace throws std::out_of_range.
  town.replace(town.find(listed), listed.size(),
               listed + achievements.ToText().substr(1, achievements.ToText().size() - 2) + ",");
}

// The order givers and the shore's customers and gifts, which a new town has. The first layout brings them into every
// stored town, so the bench pack leaves them out of it and only the towns that ask for them have them.
const std::vector<std::string> AskedForUids{"wooden_pier", "tunnel",     "paddler",      "paddler_2",
                                            "beach_guy",   "beach_girl", "balloon_gift", "funicular"};

void RemoveAskedForFromFirstLayout(ContentFiles& content) {
  const std::string path = "location/town/Town/InitialItems.json";
  Json layout = ParseContentFile(path, content.at(path));
  std::vector<Json>& infos = layout.Find("_locationItemInfos")->Items();
  // Entries are matched by Uid alone, so each entry of the layout with a listed uid goes, however
  // many there are.
  std::erase_if(infos, [](const Json& info) {
    return std::ranges::find(AskedForUids, info["Uid"].String()) != AskedForUids.end();
  });
  content[path] = layout.ToText();
}

// The features' analytics providers, which only the pack that measures them keeps: the other benchmarks measure the
// game as it was before them.
void RemoveFeatureAnalytics(ContentFiles& content) {
  const std::string path = "core/Process/Launch.json";
  Json launch = ParseContentFile(path, content.at(path));
  bool removed = false;
  // Process lists can nest, so the walk calls itself for the entries of both kinds of list; a
  // lambda can do that through the std::function that holds it.
  const std::function<void(Json&)> visit = [&](Json& node) {
    for (const char* list : {"_processes", "_observedProcesses"}) {
      Json* const processes = node.Find(list);
      if (!processes) continue;
      std::vector<Json>& items = processes->Items();
      // The erase stands to the right of |=, which always evaluates it, so later lists are still
      // searched once a first match is found. It also comes before the descent, so that no time
      // goes into entries that are leaving and the loop walks a vector that no longer changes.
      removed |= std::erase_if(items, [](const Json& process) {
                   return process.Find("_editorName") && process["_editorName"] == Json("FeatureAnalytics");
                 }) > 0;
      for (Json& process : items) visit(process);
    }
  };
  visit(launch);
  // Without this check a renamed provider would stay in the pack unnoticed and add its cost to the
  // other benchmarks.
  if (!removed) throw Error("The launch list has no feature analytics to take away");
  content[path] = launch.ToText();
}

// The lesson's holds on the factories, which are a tenth of the bench town's items, in place of those on the fields,
// and each kept past the bench town's level; the town's own quests run, the first of them started.
void AddLessonHolds(ContentFiles& content) {
  const std::string field = "economy/fields/LocationItems/field.json";
  std::string& fieldConfig = content.at(field);
  const std::string decorated = R"("_decoratorConfigs": [{ "$type": "FieldHardTutorialDecoratorConfig")";
  // Stops the bench when the field's configuration has changed, as the lesson would otherwise be
  // measured with holds other than the intended ones.
  if (fieldConfig.find(decorated) == std::string::npos) throw Error("The field has no lesson's hold to take away");
  Json fieldJson = ParseContentFile(field, fieldConfig);
  // Just the states that already list decorators are emptied; the others stay without the key.
  for (Json& state : fieldJson.Find("_stateConfigs")->Items())
    if (state.Find("_decoratorConfigs")) state.Set("_decoratorConfigs", Json::Array());
  fieldConfig = fieldJson.ToText();
  for (const char* factory : {"bakery", "dairy", "feed_mill"}) {
    const std::string path = std::string("economy/factories/LocationItems/") + factory + ".json";
    Json config = ParseContentFile(path, content.at(path));
    // Unlike the fields above, each state gets the hold, whether or not it had decorators, and the
    // hold replaces those it had.
    for (Json& state : config.Find("_stateConfigs")->Items())
      state.Set("_decoratorConfigs", Json::Array({Json::Object({{"$type", "HardTutorialDecoratorConfig"},
                                                                {"_unblockingQuestUid", "build_feed_mill"},
                                                                {"_undecoratingQuestUid", "fill_order"},
                                                                {"_undecoratingLevel", 20}})}));
    content[path] = config.ToText();
  }
}

void AddBenchEvents(ContentFiles& content) {
  const std::string path = "core/IGlobalFeaturesConfig.json";
  Json features = ParseContentFile(path, content.at(path));
  // A reference into the parsed tree, so the records added below are part of what is written back
  // at the end.
  Json& events = *features.Find("_eventsConfiguration")->Find("_events");
  for (int index = 0; index < ClosedEventRecords; ++index)
    events.Add(Json::Object({{"$type", "EventConfiguration"},
                             {"_uid", "bench_event_" + std::to_string(index)},
                             {"_locationType", "TemporaryExpedition"}}));
  for (int index = 0; index < PermanentRecords; ++index)
    events.Add(Json::Object({{"$type", "EventConfiguration"},
                             {"_uid", "bench_location_" + std::to_string(index)},
                             {"_locationType", "PermanentExpedition"}}));
  content[path] = features.ToText();
}

}  // namespace

const std::string& PackWithoutLimits(BenchPack kind) {
  // The folders and flags are static and indexed by the kind, so both arrays need as many places
  // as BenchPack has values. The folders last until the process ends, which keeps a returned path
  // usable by each town launched later.
  static const TemporaryFolder folders[6];
  static bool isWritten[6] = {};
  const auto index = static_cast<size_t>(kind);
  const TemporaryFolder& folder = folders[index];
  if (!std::exchange(isWritten[index], true)) {
    ContentFiles content = ReadContentFolder(ContentFolder());
    if (kind == BenchPack::Quests) AddBenchQuests(content);
    if (kind == BenchPack::LessonHolds) AddLessonHolds(content);
    if (kind == BenchPack::Events) AddBenchEvents(content);
    if (kind == BenchPack::Season) {
      // A season joins both loads: the running bench quests beside the town's own, without the 280
      // closed ones, and the events with 30 past islands and 8 permanent expeditions.
      AddBenchQuests(content, TownQuests::Kept);
      AddBenchEvents(content);
    }
    RemoveAskedForFromFirstLayout(content);
    if (kind != BenchPack::FeatureAnalytics) RemoveFeatureAnalytics(content);
    for (auto& [path, bytes] : content) {
      if (!path.ends_with(".shop")) continue;
      Json shop = ParseContentFile(path, bytes);
      // The uids are copied out first, so that no entry is changed while the members are being
      // walked.
      std::vector<std::string> uids;
      for (const auto& entry : shop.Members()) uids.push_back(entry.Key);
      // The whole limits object is replaced, so no limit for a later level survives from the
      // starter pack.
      for (const auto& uid : uids) shop.Find(uid)->Set("limits", Json::Object({{"1", -1}}));
      bytes = shop.ToText();
    }
    WritePack(MakePack(std::move(content)), folder.Path());
  }
  return folder.Path();
}

}  // namespace Tidewell
