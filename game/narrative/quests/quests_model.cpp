/*
 * Keeps a location's quests as stored forms by uid. On initialization the stored table is checked
 * for the expected kinds and then cleared of started quests that are also closed. The update
 * command saves a quest through the model and then announces the change, while a separate
 * migration turns the older lists into entries that carry a state.
 */
#include "base/containers/ordered_map.h"
#include "base/json/json.h"
#include "game/core/documents/serializable.h"
#include "game/core/log/log.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

namespace {

using QuestTable = OrderedMap<std::string, Json>;

// The older layout keeps the table at the root of the state.
constexpr char LegacyTablePath[] = "quests";

// A null result means that the quest is not serializable or that its serialization failed.
Json StoredFormOf(const IQuest& quest) {
  Json stored = Json::Object();
  const auto serializable = dynamic_cast<const ISerializable*>(&quest);
  if (!serializable || !serializable->TrySerialize(stored)) return nullptr;
  return stored;
}

}  // namespace

// A location's quests: uid to stored form.
class QuestsModel final : public BaseModel, public IQuestsModel {
public:
  QuestsModel(std::string modelPath, Ref<IPipe> pipe) : BaseModel(std::move(modelPath), std::move(pipe)) {}

  std::vector<std::pair<std::string, Json>> Entries() const override {
    std::vector<std::pair<std::string, Json>> entries;
    for (const auto& [uid, stored] : *_quests.GetValue(Pipe())) entries.emplace_back(uid, stored);
    return entries;
  }

  void RemoveQuest(const std::string& questUid) override { _quests.RemoveValue(Pipe(), questUid); }
  void RemoveQuest(const IQuest& quest) override { RemoveQuest(quest.Uid()); }

  void UpdateQuest(const IQuest& quest) override {
    Json stored = StoredFormOf(quest);
    // A quest without a stored form leaves its earlier entry untouched, where adding the null
    // would put it in the entry's place.
    if (!stored.IsNull()) _quests.AddValue(Pipe(), quest.Uid(), stored);
  }

  std::string GetLastClosedQuestUid() const override {
    if (!Pipe()->IsPathExist(PathOf("lastClosed"))) return {};
    return LegacyTable().Get<std::string>("lastClosed");
  }

private:
  Task<> OnInitialized() override {
    // The kinds are checked before anything is removed, so that a damaged table is reported before
    // the clean-up changes it. This method is no coroutine: an exception thrown here leaves the
    // call itself and is not kept in the returned task.
    ExpectStoredKinds();
    TryRemoveClosedQuestsFromStarted();
    return {};
  }

  // The closed and started quests of another kind than they are written would read as none, and the next save would
  // start the lesson over: that is damage to the farm. Nothing, or an empty list or table, is a farm without quests.
  void ExpectStoredKinds() const {
    const Json table = Pipe()->Read<Json>(LegacyTablePath);
    // The size is asked of arrays and objects only. An empty object passes even where a list is
    // expected, and an empty list where a table is.
    const auto isEmpty = [](const Json& stored) {
      return stored.IsNull() || ((stored.IsArray() || stored.IsObject()) && stored.Size() == 0);
    };
    if (isEmpty(table)) return;
    if (!table.IsObject()) Pipe()->ThrowDamage(LegacyTablePath, "the quests are no table");
    for (const char* list : {"closed", "skipped"})
      if (const Json* uids = table.Find(list); uids && !isEmpty(*uids) && !uids->IsArray())
        Pipe()->ThrowDamage(std::string(LegacyTablePath) + "." + list, "it is no list of quests");
    if (const Json* started = table.Find("started"); started && !isEmpty(*started) && !started->IsObject())
      Pipe()->ThrowDamage(std::string(LegacyTablePath) + ".started", "it is no table of quests");
  }

  Json LegacyTable() const {
    Json table = Pipe()->Read<Json>(LegacyTablePath);
    // Callers can look up keys without testing the kind again, since anything but an object reads
    // as an empty one.
    return table.IsObject() ? table : Json::Object();
  }

  // The older client could leave a closed quest among the started ones.
  void TryRemoveClosedQuestsFromStarted() const {
    if (!Pipe()->IsPathExist(PathOf("closed"))) return;
    const Json table = LegacyTable();
    const Json* started = table.Find("started");
    const Json* closed = table.Find("closed");
    if (!started || !started->IsObject() || !closed || !closed->IsArray()) return;
    // Both pointers lead into the local table, which has to outlive this loop. With a and b closed
    // and b and c started, b is removed and c stays.
    for (const Json& uid : closed->Items()) {
      if (!uid.IsString() || !started->Contains(uid.String())) continue;
      Pipe()->TryRemove(PathOf("started." + uid.String()));
      Log::Info("Quest with UID '" + uid.String() + "' was removed from started quests because it already closed");
    }
  }

  mutable ModelProperty<QuestTable> _quests{ModelPath()};
};

REGISTER_LOCATION_MODEL(QuestsModel, "quests");

std::optional<Json> QuestsModelV0ToV1::Migrate(const Json& rawQuestsV0) {
  if (!rawQuestsV0.IsObject() || rawQuestsV0.Size() == 0) return std::nullopt;
  Json result = Json::Object();
  // Creates the entry at its first use; later uses keep the fields that it already has.
  const auto entryOf = [&result](const std::string& uid) -> Json& {
    if (!result.Find(uid)) result.Set(uid, Json::Object());
    return *result.Find(uid);
  };
  // For example, a closed list with a and a started table with b holding step 2 become a with
  // state closed, and b with step 2 and state started.
  for (const auto& [key, value] : rawQuestsV0.Members()) {
    if (key == "closed" || key == "skiped") {
      if (!value.IsArray()) continue;
      for (const Json& uid : value.Items())
        if (uid.IsString()) entryOf(uid.String()).Set("state", key == "closed" ? "closed" : "skipped");
    } else if (key == "started") {
      if (!value.IsObject()) continue;
      for (const auto& [uid, quest] : value.Members()) result.Set(uid, quest.IsObject() ? quest : Json::Object());
      for (const auto& [uid, quest] : value.Members()) {
        Json& entry = entryOf(uid);
        entry.Set("state", "started");
        if (quest.IsObject())
          for (const auto& [field, fieldValue] : quest.Members()) entry.Set(field, fieldValue);
      }
    } else {
      // An unknown key is logged and leaves nothing in the result, and the other keys are still
      // migrated.
      LogUnknownArgumentError("Key", key);
    }
  }
  return result;
}

// The command is taken by value, so it lives in the coroutine's frame even if the caller's was a
// temporary. A model set on it takes precedence over the profile's.
Task<> UpdateQuestCommand::Execute(this UpdateQuestCommand self) {
  const Ref<IQuestsModel> model = self.Model ? self.Model : ProfileServiceUtility::GetModel<IQuestsModel>();
  if (model && self.Quest) model->UpdateQuest(*self.Quest);
  // Sent after the save, so that a subscriber reading the model finds the new form. It goes out
  // even when there was no model to save to. A lens waiting for its task to be done checks the
  // task again on this message.
  Message::Quest::Updated::Publish(self.Quest, self.Progress, self.Changes);
  co_return;
}

}  // namespace Tidewell
