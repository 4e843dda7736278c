/*
 * Moves offers between the legacy table, grouped by state, and a table keyed by uid in which each
 * record carries its own state. The one-time migration loads the white-listed entries into a
 * collection, applies the skip and restart pairs and writes the groups back. After that, one
 * overrider presents the whole table and the other handles a single offer, finding its group from
 * the uid at the end of its path. A separate static conversion turns a raw legacy table into the
 * keyed form without touching a pipe.
 */
#include "game/commerce/offers/model/offers_migration.h"

#include <algorithm>

#include "game/commerce/offers/simple_offers.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {
namespace {

// A missing list, or a value that is not an array, holds nothing; items that are not strings are
// passed over.
bool ListHolds(const Json& table, std::string_view list, const std::string& uid) {
  const Json* items = table.Find(list);
  return items && items->IsArray() &&
         std::ranges::any_of(items->Items(), [&](const Json& item) { return item.IsString() && item.String() == uid; });
}

// The groups that keep records, each with the state its records have.
constexpr std::pair<const char*, const char*> RECORD_GROUPS[] = {
    {"started", "started"}, {"skipped_server", "skipped"}, {"pending", "pending"}, {"complete", "complete"}};

// The group decides the state, whatever the record itself says. The record comes by value, so the
// caller's legacy data stays unchanged, and a value that is not an object becomes a record with
// only its state.
Json WithState(Json record, const char* state) {
  if (!record.IsObject()) record = Json::Object();
  record.Set("state", state);
  return record;
}

}  // namespace

bool MigrationOffersWhiteListConfig::IsContains(const std::string& offerId) const {
  return Contains(_offersIds, offerId);
}

// Skipping goes first: a legacy uid named in both pair lists has then left the started group, so
// the restart pass does not find it there. Nothing reaches the pipe until the final save.
void OfferMigrationCollection::Migrate(const MigrationOffersWhiteListConfig& config) {
  SkipOffers(config);
  RestartOffers(config);
  Save();
}

// Only offers that were running are moved here: record and start time go, and the new uid joins
// the skipped list once. Pairs whose legacy uid is not among the started offers are passed over.
void OfferMigrationCollection::SkipOffers(const MigrationOffersWhiteListConfig& config) {
  ReplaceUidOldNotActiveOrders(config.SkipOrders());
  for (const auto& pair : config.SkipOrders()) {
    if (!OffersStarted.count(pair.FlashUid)) continue;
    OffersStarted.erase(pair.FlashUid);
    OffersStartTimes.erase(pair.FlashUid);
    if (!Contains(OffersSkipped, pair.ClientUid)) OffersSkipped.push_back(pair.ClientUid);
  }
}

void OfferMigrationCollection::RestartOffers(const MigrationOffersWhiteListConfig& config) {
  ReplaceUidOldNotActiveOrders(config.RestartOrders());
  for (const auto& pair : config.RestartOrders()) {
    const auto started = OffersStarted.find(pair.FlashUid);
    if (started == OffersStarted.end()) continue;
    // Copied first, so that the insert below does not read from an entry of the very map it
    // changes.
    const Json record = started->second;
    if (const auto time = OffersStartTimes.find(pair.FlashUid); time != OffersStartTimes.end()) {
      const int64_t startTime = time->second;
      OffersStartTimes.erase(pair.FlashUid);
      // A start time already kept under the new uid wins over the legacy one; the started record
      // below follows the same rule.
      OffersStartTimes.try_emplace(pair.ClientUid, startTime);
    }
    OffersStarted.try_emplace(pair.ClientUid, record);
  }
}

// Carries finished offers over to their new uids. Both server-skipped and completed records end up
// in the server-skipped group, so a completed legacy offer counts as skipped under its new uid.
void OfferMigrationCollection::ReplaceUidOldNotActiveOrders(const std::vector<OrderFlashUidToClientUid>& pairs) {
  for (const auto& pair : pairs)
    for (const auto* group : {&SkippedServer, &OffersCompleted}) {
      const auto found = group->find(pair.FlashUid);
      if (found == group->end()) continue;
      // The copy matters when the group is SkippedServer itself, since the assignment below may
      // insert into the map that the iterator points into.
      const Json record = found->second;
      // The first record found stays: with a legacy uid in both groups, the server-skipped one is
      // taken and the completed one is then refused. A new uid already in the skipped list gets no
      // record.
      if (!SkippedServer.count(pair.ClientUid) && !Contains(OffersSkipped, pair.ClientUid))
        SkippedServer[pair.ClientUid] = record;
    }
}

// Writes each collected group whole, even when empty, so what was not collected is not in the
// written values. The pending group is neither collected nor written.
void OfferMigrationCollection::Save() {
  const auto objectOf = [](const auto& map) {
    Json object = Json::Object();
    for (const auto& [uid, value] : map) object.Set(uid, Json::From(value));
    return object;
  };
  _pipe->Write(_migratedPath + ".start_times", objectOf(OffersStartTimes));
  _pipe->Write(_migratedPath + ".skipped", Json::From(OffersSkipped));
  _pipe->Write(_migratedPath + ".skipped_server", objectOf(SkippedServer));
  _pipe->Write(_migratedPath + ".complete", objectOf(OffersCompleted));
  _pipe->Write(_migratedPath + ".started", objectOf(OffersStarted));
  _pipe->Write(_migratedPath + ".smartDrop", objectOf(OffersSmartDrop));
}

// Builds the keyed table from the groups and returns an object even when there are no offers. For
// example, started {"a": {"endTime": 5}} gives {"a": {"endTime": 5, "state": "started"}}.
std::optional<Json> OffersValueOverrider::Read(const OverriddenValue& place, const std::type_info&) const {
  const Json legacy = StoredObject(*place.Pipe, place.LegacyPath);
  Json table = Json::Object();
  if (const Json* skipped = legacy.Find("skipped"); skipped && skipped->IsArray())
    for (const Json& uid : skipped->Items())
      if (uid.IsString()) table.Set(uid.String(), Json::Object({{"state", "skipped"}}));
  // Groups are applied in the order of RECORD_GROUPS and after the plain skipped list, so a uid in
  // both "started" and "complete" comes out as complete.
  for (const auto& [group, state] : RECORD_GROUPS) {
    const Json* records = legacy.Find(group);
    if (!records) continue;
    if (records->IsObject()) {
      for (const auto& [uid, record] : records->Members()) table.Set(uid, WithState(record, state));
    } else if (std::string_view(group) == "complete" && records->IsArray()) {
      // Uids without records, which the one-time clean-up has not turned into records.
      place.Pipe->Remove(place.LegacyPath + ".complete");
    }
  }
  return table;
}

// Reads the legacy table once, then fills the collection from that snapshot. The place is taken by
// value, so it lives in the coroutine's own frame.
Task<> OffersValueOverrider::OnInitializeFirstTimeMigration(OverriddenValue place) {
  const Json legacy = StoredObject(*place.Pipe, place.LegacyPath);
  OfferMigrationCollection collection(place.LegacyPath, place.Pipe);
  // Without a white list no uid is listed, and the collection stays empty.
  const auto listed = [this](const std::string& uid) { return _whiteList && _whiteList->IsContains(uid); };
  const auto uidsOf = [&](std::string_view group) {
    std::vector<std::string> uids;
    if (const Json* list = legacy.Find(group); list && list->IsArray())
      for (const Json& uid : list->Items()) uids.push_back(uid.IsString() ? uid.String() : std::string());
    return uids;
  };
  const auto recordsOf = [&](std::string_view group, OrderedMap<std::string, Json>& into) {
    if (const Json* records = legacy.Find(group); records && records->IsObject())
      for (const auto& [uid, record] : records->Members())
        if (listed(uid)) into.try_emplace(uid, record);
  };

  for (const auto& uid : uidsOf("skipped"))
    if (listed(uid) && !Contains(collection.OffersSkipped, uid)) collection.OffersSkipped.push_back(uid);
  recordsOf("skipped_server", collection.SkippedServer);
  for (const auto& uid : uidsOf("complete"))
    if (listed(uid) && !collection.OffersCompleted.count(uid)) {
      // The legacy list holds bare uids, while the collection needs records, so a FakeOffer with
      // that uid writes one.
      Json record = Json::Object();
      New<FakeOffer>(uid, "")->TrySerialize(record);
      collection.OffersCompleted[uid] = record;
    }
  recordsOf("started", collection.OffersStarted);
  recordsOf("smartDrop", collection.OffersSmartDrop);
  if (const Json* times = legacy.Find("start_times"); times && times->IsObject())
    for (const auto& [uid, time] : times->Members())
      if (listed(uid) && time.IsNumber()) collection.OffersStartTimes.try_emplace(uid, time.As<int64_t>());

  // This guard keeps the legacy groups: without a white list the collection is empty, and saving
  // it would write empty groups over them.
  if (_whiteList) collection.Migrate(*_whiteList);
  co_return;
}

// For the path "offers.a" the table is "offers" and the uid "a". An offer found in no group gives
// nullopt, unlike the whole-table read, which gives an empty object.
std::optional<Json> OfferValueOverrider::Read(const OverriddenValue& place, const std::type_info&) const {
  // The groups stand in the table, beside the record's own place.
  const auto [table, uid] = PipeUtility::SplitLast(place.LegacyPath);
  const Json legacy = StoredObject(*place.Pipe, table);
  if (ListHolds(legacy, "skipped", uid)) return Json::Object({{"state", "skipped"}});
  // The first group that holds the uid answers, in the order of RECORD_GROUPS.
  for (const auto& [group, state] : RECORD_GROUPS)
    if (const Json* records = legacy.Find(group); records && records->IsObject())
      if (const Json* record = records->Find(uid)) return WithState(*record, state);
  return std::nullopt;
}

void OfferValueOverrider::Write(const OverriddenValue& place, const PipeValue& value) const {
  const auto [table, uid] = PipeUtility::SplitLast(place.LegacyPath);
  // A value that is not an object counts as an empty record, whose state is then empty and matches
  // none of the groups.
  const Json record = value.Token.IsObject() ? value.Token : Json::Object();
  const std::string state = record["state"].IsString() ? record["state"].String() : std::string();

  const std::string closedPath = PipeUtility::Join(table, "closed");
  Json closed = place.Pipe->IsPathExist(closedPath) ? place.Pipe->Read<Json>(closedPath) : Json::Array();
  if (!closed.IsArray()) closed = Json::Array();
  const bool wasClosed = std::erase_if(closed.Items(), [&](const Json& item) { return item == Json(uid); }) > 0;

  // A skipped offer with an end time keeps a full record, which a list of uids could not hold; it
  // goes to "skipped_server", the group whose state is "skipped".
  if (state != "skipped" || record.Contains("endTime")) {
    // "closed" is a list of uids, so the record's uid comes out of it.
    if (wasClosed) place.Pipe->Write(closedPath, closed);
    // Writing to one group also clears the others, so that a uid has one record among them. When
    // "a" goes from started to pending, "pending.a" is written and "started.a" removed.
    for (const auto& [group, groupState] : RECORD_GROUPS) {
      const std::string path = PipeUtility::Join(table, std::string(group) + "." + uid);
      if (state == groupState)
        place.Pipe->Write(path, record);
      else if (place.Pipe->IsPathExist(path))
        place.Pipe->Remove(path);
    }
    return;
  }

  for (const auto& [group, groupState] : RECORD_GROUPS) {
    const std::string path = PipeUtility::Join(table, std::string(group) + "." + uid);
    if (place.Pipe->IsPathExist(path)) place.Pipe->Remove(path);
  }
  closed.Add(uid);  // Once, however often it is written.
  place.Pipe->Write(closedPath, closed);
}

void OfferValueOverrider::Remove(const OverriddenValue& place) const {
  // The record lives in the group of its state, not at its own path.
  const auto [table, uid] = PipeUtility::SplitLast(place.LegacyPath);
  for (const auto& [group, state] : RECORD_GROUPS) {
    const std::string path = PipeUtility::Join(table, std::string(group) + "." + uid);
    if (place.Pipe->IsPathExist(path)) place.Pipe->Remove(path);
  }
  // A value stored directly at the offer's own path goes too.
  if (place.Pipe->IsPathExist(place.LegacyPath)) place.Pipe->Remove(place.LegacyPath);
}

// Merges all groups by uid, in whatever order they come: started {"a": {"endTime": 5}} with
// start_times {"a": 3} gives {"a": {"state": "started", "endTime": 5, "start_time": 3}}. Input
// that is not an object gives an empty table.
Json OffersModelV0ToV1::Migrate(const Json& rawOffersV0) {
  Json result = Json::Object();
  if (!rawOffersV0.IsObject()) return result;
  // Finds or creates the offer's record, so that a later group adds fields to it rather than
  // replacing it.
  const auto entry = [&](const std::string& uid) -> Json& {
    if (Json* found = result.Find(uid)) return *found;
    return result.Set(uid, Json::Object());
  };
  for (const auto& [group, value] : rawOffersV0.Members()) {
    if (group == "started" || group == "pending" || group == "skipped_server") {
      for (const auto& [uid, record] : value.Members()) {
        Json& offer = entry(uid);
        offer.Set("state", group);
        // The record's fields are copied after the state, so a "state" field of its own takes
        // precedence over the group's name.
        for (const auto& [key, field] : record.Members()) offer.Set(key, field);
      }
    } else if (group == "skipped" || group == "complete") {
      for (const Json& uid : value.Items()) entry(uid.As<std::string>()).Set("state", group);
    } else if (group == "smartDrop") {
      for (const auto& [uid, drop] : value.Members()) entry(uid).Set("smartDrop", drop);
    } else if (group == "start_times") {
      for (const auto& [uid, time] : value.Members()) entry(uid).Set("start_time", time);
    } else {
      // An unknown group is logged and left out; the rest is still converted.
      LogUnknownArgumentError("Key", group);
    }
  }
  return result;
}

REGISTER_STORED(MigrationOffersWhiteListConfig);
REGISTER_STORED(OffersValueOverrider);
REGISTER_STORED(OfferValueOverrider);

}  // namespace Tidewell
