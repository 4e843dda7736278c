/*
 * Lets quests kept in the older layout be read and changed as a table of uid to quest with a
 * state. One class reads the whole table; the other reads, writes and removes a single quest,
 * splitting its path into the table and the uid. As the older layout expresses a state by where
 * the uid stands, finishing a quest means moving it from the started forms into a list.
 */
#include <algorithm>

#include "base/json/json.h"
#include "game/core/collections/lists.h"
#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {

// The older layout keeps a location's quests as lists of closed and skipped uids, the started quests' forms without
// their state, and the uid of the quest closed last.
namespace {

// A missing list, or one of another kind, gives no uids, and entries that are empty or not strings
// are skipped. Changed lists are rebuilt from this result, so such entries are gone after the next
// write.
std::vector<std::string> UidsIn(const Json& table, std::string_view list) {
  std::vector<std::string> uids;
  if (const Json* items = table.Find(list); items && items->IsArray())
    for (const Json& uid : items->Items())
      if (uid.IsString() && !uid.String().empty()) uids.push_back(uid.String());
  return uids;
}

bool Lists(const Json& table, std::string_view list, const std::string& uid) {
  const auto uids = UidsIn(table, list);
  return Contains(uids, uid);
}

Json ListOf(const std::vector<std::string>& uids) {
  Json list = Json::Array();
  for (const auto& uid : uids) list.Add(uid);
  return list;
}

}  // namespace

// Translates the whole table between the two layouts.
class QuestsValueOverrider final : public BaseValueOverrider {
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info&) const override {
    const Json legacy = StoredObject(*place.Pipe, place.LegacyPath);
    Json table = Json::Object();
    for (const auto& uid : UidsIn(legacy, "closed")) table.Set(uid, Json::Object({{"state", "closed"}}));
    for (const auto& uid : UidsIn(legacy, "skipped")) table.Set(uid, Json::Object({{"state", "skipped"}}));
    if (const Json* started = legacy.Find("started"); started && started->IsObject())
      for (const auto& [uid, stored] : started->Members()) {
        Json quest = stored.IsObject() ? stored : Json::Object();
        quest.Set("state", "started");
        table.Set(uid, std::move(quest));
      }
    return table;
  }

  STORED(QuestsValueOverrider, Object);
};

// Translates one quest of the table.
class QuestValueOverrider final : public BaseValueOverrider {
  // The lists stand beside the quest's entry, under the table.
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info&) const override {
    const auto [parent, uid] = PipeUtility::SplitLast(place.LegacyPath);
    const Json legacy = StoredObject(*place.Pipe, parent);
    // The finished lists are asked before the started quests, so a uid that stands in both reads
    // as finished.
    if (Lists(legacy, "closed", uid)) return Json::Object({{"state", "closed"}});
    if (Lists(legacy, "skipped", uid)) return Json::Object({{"state", "skipped"}});
    if (const Json* started = legacy.Find("started"); started && started->IsObject())
      if (const Json* quest = started->Find(uid)) return *quest;
    return std::nullopt;
  }

  void Write(const OverriddenValue& place, const PipeValue& value) const override {
    const auto [parent, uid] = PipeUtility::SplitLast(place.LegacyPath);
    // A value that is no object has no state and ends up below as a started quest with an empty
    // form.
    const std::string state = value.Token.IsObject() ? value.Token.Get<std::string>("state") : std::string();
    // The older layout has no place for a completed quest, so it joins the closed list and reads
    // back as closed.
    if (state == "closed" || state == "completed") return Finish(place, parent, uid, "closed");
    if (state == "skipped") return Finish(place, parent, uid, "skipped");

    Json quest = value.Token.IsObject() ? value.Token : Json::Object();
    quest.Remove("state");
    place.Pipe->Write(PipeUtility::Join(parent, "started." + uid), quest);
  }

  void Remove(const OverriddenValue& place) const override {
    const auto [parent, uid] = PipeUtility::SplitLast(place.LegacyPath);
    RemoveStarted(place, parent, uid);
    const Json legacy = StoredObject(*place.Pipe, parent);
    for (const char* list : {"closed", "skipped"}) {
      auto uids = UidsIn(legacy, list);
      // A list is written back only if it held the uid, which spares a needless write.
      if (std::erase(uids, uid) > 0) place.Pipe->Write(PipeUtility::Join(parent, list), ListOf(uids));
    }
  }

  // If b is already closed and a closes now, the list becomes b, a, the last closed uid becomes a,
  // and the started form of a is removed. A skipped quest sets the last closed uid as well.
  static void Finish(const OverriddenValue& place, const std::string& parent, const std::string& uid,
                     std::string_view list) {
    auto uids = UidsIn(StoredObject(*place.Pipe, parent), list);
    // Saving a finished quest again writes nothing, so an old quest does not become the last
    // closed one once more.
    if (Contains(uids, uid)) return;
    uids.push_back(uid);
    place.Pipe->Write(PipeUtility::Join(parent, list), ListOf(uids));
    place.Pipe->Write(PipeUtility::Join(parent, "lastClosed"), uid);
    // Comes after the uid is in its list, so that the quest is at no moment missing from both
    // places.
    RemoveStarted(place, parent, uid);
  }

  static void RemoveStarted(const OverriddenValue& place, const std::string& parent, const std::string& uid) {
    const std::string started = PipeUtility::Join(parent, "started." + uid);
    if (place.Pipe->IsPathExist(started)) place.Pipe->Remove(started);
  }

  STORED(QuestValueOverrider, Object);
};

REGISTER_STORED(QuestsValueOverrider);
REGISTER_STORED(QuestValueOverrider);

}  // namespace Tidewell
