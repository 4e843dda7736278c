#include <algorithm>

#include "base/json/json.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/documents/serializable.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/providers/routine_provider.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config_holder.h"
#include "game/location/config/locations_config.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_provider.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

constexpr char LoadingTag[] = "QuestTesting";

void Step(const std::string& step, bool finished) {
  Message::Other::GameLoadingStep::Publish(LoadingTag, step, finished);
}

std::string AlreadyExists(const std::string& questUid) {
  return "Quest with \"questUid: " + questUid + "\" is already exist!";
}

}  // namespace

// The quests of one location: it restores them from the location's table before the location is entered, and makes
// new ones when the quest service asks.
class QuestsProvider final : public BaseProvider,
                             public IQuestsProvider,
                             public IAssetsHolder,
                             public ILocationConfigHolder {
public:
  const std::vector<Ref<IQuest>>& Quests() const override { return _quests; }
  const std::vector<Ref<IQuestConfigReferenceInfo>>& QuestConfigReferenceInfos() const override {
    return _questQuestConfigReferenceInfoReferenceInfos;
  }

  Task<> TryForceCloseQuest(std::string questUid) override {
    Ref<IQuest> quest = TryGetQuest(questUid, false);
    if (quest && quest->CurrentState() != QuestState::Completed) {
      quest->ForceClose();
      quest->Release();
    }
    if (!quest) quest = co_await TryCreateQuest(questUid, false, false);
    if (!quest) co_return;

    Drop(quest);
    if (const auto serializable = As<ISerializable>(quest))
      serializable->TryDeserialize(Json::Object({{"state", QuestStateConverter::ToString(QuestState::Closed)}}));
    UpdateQuestCommand{.Quest = quest}.Execute().Forget();
  }

  void TryForceCompleteQuest(const std::string& questUid) override {
    const auto quest = TryGetQuest(questUid, false);
    if (!quest || quest->CurrentState() == QuestState::Completed) return;
    // It stays held and is released with the provider: a release here would cancel the messages that store and
    // announce its completion.
    quest->ForceComplete();
  }

  void TryForceClearQuest(const std::string& questUid) override {
    const auto quest = TryGetQuest(questUid, false);
    if (!quest || quest->CurrentState() == QuestState::Idle) return;
    Drop(quest);
    quest->ForceClear();
    quest->Release();
  }

  Ref<IQuest> TryGetQuest(const std::string& questUid, bool mustExist) const override {
    if (const auto held = _questsByUid.find(questUid); held != _questsByUid.end()) return held->second;
    if (mustExist) Log::Error("Quest with \"questUid: " + questUid + "\" is not found!", LogTag::Quests);
    return nullptr;
  }

  Task<Ref<IQuestConfig>> TryGetQuestConfig(std::string questUid, bool) override {
    const auto info = TryGetQuestConfig(questUid);
    if (!info) co_return nullptr;
    co_return co_await Load<IQuestConfig>(info->QuestConfigReference());
  }

  Ref<IQuestConfigReferenceInfo> TryGetQuestConfig(const std::string& questUid) const override {
    const auto found = _questsConfigsDictionary.find(questUid);
    return found == _questsConfigsDictionary.end() ? nullptr : found->second;
  }

  Task<Ref<IQuest>> TryCreateQuest(std::string questUid, bool ignoreRequiredQuests) override {
    return TryCreateQuest(std::move(questUid), false, ignoreRequiredQuests);
  }

  // Held is tested again after the config has come: two starts of one quest during the load make one quest.
  Task<Ref<IQuest>> TryCreateQuest(std::string questUid, bool isExtra, bool ignoreRequiredQuests) {
    if (TryGetQuest(questUid, false)) {
      Log::Error(AlreadyExists(questUid), LogTag::Quests);
      co_return nullptr;
    }
    const auto config = co_await TryGetQuestConfig(questUid, !isExtra);
    if (!config) co_return nullptr;
    if (TryGetQuest(questUid, false)) {
      Log::Error(AlreadyExists(questUid), LogTag::Quests);
      co_return nullptr;
    }
    const auto quest = config->CreateQuest();
    if (!quest) co_return nullptr;
    if (!ignoreRequiredQuests)
      for (const auto& required : quest->RequiredCompletedQuests()) {
        const auto held = TryGetQuest(required, false);
        if (!held || held->CurrentState() != QuestState::Closed) co_return nullptr;
      }
    Hold(quest);
    co_return quest;
  }

  Ref<IQuest> FindParentQuest(const std::string& questUid, const QuestPredicate& predicate) const override {
    for (auto info = TryGetQuestConfig(questUid); info;) {
      const auto quest = TryGetQuest(info->QuestUid(), false);
      if (quest && predicate(quest)) return quest;
      if (info->ParentQuestUid().empty()) return nullptr;
      info = TryGetQuestConfig(info->ParentQuestUid());
    }
    return nullptr;
  }

  // An event adds its town quests when the player enters the town, after the town's stored quests have come back:
  // those of them that the player had begun come back now, from the same table.
  void AddQuests(const std::vector<Ref<IQuestConfigReferenceInfo>>& definitions) override {
    for (const auto& definition : definitions)
      if (Add(definition)) _addedQuestUids.push_back(definition->QuestUid());
    if (_isRestored && !_addedQuestUids.empty()) RestoreAddedQuests().Forget();
  }

  bool IsInitialized() const override { return _isInitialized; }

  bool IsLocationDependent(const std::string& locationUid) const override {
    return !IsBlank(_locationUid) && _locationUid == locationUid;
  }

  const AssetReference& LocationConfigReference() const override { return _questsConfigReference; }
  void SetLocationConfigReference(const AssetReference& reference) override { _questsConfigReference = reference; }
  const std::type_info& GetConfigReferenceType() const override { return typeid(IQuestManagerConfig); }

  std::vector<AssetUid> GetAssets() const override { return ValidAssets({_questsConfigReference}); }

private:
  Task<> OnRun() override {
    Step("OnRun", false);
    Step("ReferenceLoading", false);
    const auto config = co_await Load<IQuestManagerConfig>(_questsConfigReference, ReleaseTrigger());
    Step("ReferenceLoading", true);
    if (const auto trait = config->TryGetTrait<LocationDependedTrait>()) _locationUid = trait->LocationUid();

    _questQuestConfigReferenceInfoReferenceInfos.clear();
    _questsConfigsDictionary.clear();
    for (const auto& info : config->QuestConfigReferenceInfos()) {
      if (_questsConfigsDictionary.contains(info->QuestUid()))
        throw Error("The quest '" + info->QuestUid() + "' is listed twice in " + config->Uid());
      Add(info);
    }
    DropAll();
    _model = ProfileServiceUtility::GetModel<IQuestsModel>();

    Step("AddingProviderToService", false);
    const auto service = Session::Service::Get<IQuestsService>();
    _questService = service;
    co_await service->AddProvider(Ref<IQuestsProvider>(this));
    Step("AddingProviderToService", true);

    if (!_isExtraLocation) {
      Step("WaitingLocationLogicProvider", false);
      co_await Session::Provider::Run<ILocationLogicProvider>();
      Step("WaitingLocationLogicProvider", true);
      Step("WaitingLocationItemsProvider", false);
      co_await Session::Provider::Run<ILocationItemsProvider>();
      Step("WaitingLocationItemsProvider", true);
    }
    Step("WaitingRoutineProvider", false);
    co_await Session::Provider::TryRun<IRoutineProvider>();
    Step("WaitingRoutineProvider", true);
    // The pointers of tutorials may not be there yet; the quests go on without them.
    Step("WaitingPointerProvider", false);
    co_await Session::Provider::TryRun<IPointerProvider>();
    Step("WaitingPointerProvider", true);

    Step("CreateQuests", false);
    co_await CreateQuests();
    Step("CreateQuests", true);
    Message::Quest::QuestsProviderLoadedMessage::Publish();
    Step("OnRun", true);
    _isInitialized = true;
  }

  void OnRelease() override {
    if (const auto service = _questService.Lock()) service->RemoveProvider(Ref<IQuestsProvider>(this));
    _questQuestConfigReferenceInfoReferenceInfos.clear();
    _questsConfigsDictionary.clear();
    for (const auto quests = DropAll(); const auto& quest : quests)
      if (quest) quest->Release();
    _questService = nullptr;
    _model = nullptr;
    _isInitialized = false;
    _isRestored = false;
    _addedQuestUids.clear();
  }

  bool Add(const Ref<IQuestConfigReferenceInfo>& definition) {
    if (!definition || _questsConfigsDictionary.contains(definition->QuestUid())) return false;
    _questQuestConfigReferenceInfoReferenceInfos.push_back(definition);
    _questsConfigsDictionary.emplace(definition->QuestUid(), definition);
    return true;
  }

  // Every live quest is in both, and no two share a uid: a lookup by uid is what the restore does most.
  void Hold(const Ref<IQuest>& quest) {
    _quests.push_back(quest);
    _questsByUid.emplace(quest->Uid(), quest);
  }

  void Drop(const Ref<IQuest>& quest) {
    std::erase(_quests, quest);
    if (const auto held = _questsByUid.find(quest->Uid()); held != _questsByUid.end() && held->second == quest)
      _questsByUid.erase(held);
  }

  std::vector<Ref<IQuest>> DropAll() {
    _questsByUid.clear();
    return std::exchange(_quests, {});
  }

  Task<> CreateQuests() {
    DropAll();
    for (const auto& [questUid, stored] : _model ? _model->Entries() : std::vector<std::pair<std::string, Json>>())
      co_await RestoreQuest(questUid, stored);
    // Each its own, as a quest started later has: a quest's nodes keep what is theirs there, such as its priority.
    for (const auto restored = _quests; const auto& quest : restored)
      NodeExtensions::Initialize(quest, New<SharedData>());
    // Quests added while the table was being read may have been passed over.
    _isRestored = true;
    co_await RestoreAddedQuests();
    co_await TryFixQuestChain();
  }

  Task<Ref<IQuest>> RestoreQuest(std::string questUid, Json stored) {
    const bool isExtra = stored.IsObject() && ReadStoredFlag(stored, "isExtra");
    Step("TryCreateQuest: " + questUid, false);
    const auto quest = co_await TryCreateQuest(questUid, false, isExtra);
    Step("TryCreateQuest: " + questUid, true);
    const auto serializable = As<ISerializable>(quest);
    if (!serializable) co_return quest;
    Step("TryDeserialize: " + questUid, false);
    serializable->TryDeserialize(stored.IsObject() ? stored : Json::Object());
    Step("TryDeserialize: " + questUid, true);
    co_return quest;
  }

  // The stored quests of definitions added since the table was read, each initialised as it comes back.
  Task<> RestoreAddedQuests() {
    const Ref<QuestsProvider> held = this;
    for (const auto added = std::exchange(_addedQuestUids, {}); const auto& questUid : added) {
      if (!_model || TryGetQuest(questUid, false)) continue;
      const auto entries = _model->Entries();
      const auto stored = std::ranges::find(entries, questUid, &std::pair<std::string, Json>::first);
      if (stored == entries.end()) continue;
      const auto quest = co_await RestoreQuest(questUid, stored->second);
      if (!quest) continue;
      if (!_model) {  // released while its config loaded
        Drop(quest);
        quest->Release();
        co_return;
      }
      NodeExtensions::Initialize(quest, New<SharedData>());
    }
  }

  // A quest that was closed just before the game ended may not have started the quests after it.
  Task<> TryFixQuestChain() {
    const auto last = TryGetQuest(_model ? _model->GetLastClosedQuestUid() : std::string(), false);
    if (!last) co_return;
    for (const auto next = last->NextQuestUids(); const auto& uid : next) {
      const auto held = TryGetQuest(uid, false);
      if (!held || held->CurrentState() != QuestState::Started) co_await _questService->StartQuest(uid, false);
    }
  }

  AssetReference _questsConfigReference;
  bool _isExtraLocation = false;

  std::vector<Ref<IQuestConfigReferenceInfo>> _questQuestConfigReferenceInfoReferenceInfos;
  std::unordered_map<std::string, Ref<IQuestConfigReferenceInfo>> _questsConfigsDictionary;
  Weak<IQuestsService> _questService;  // The service holds this provider.
  std::vector<Ref<IQuest>> _quests;    // In creation order, which is the order in which they are walked.
  std::unordered_map<std::string, Ref<IQuest>> _questsByUid;
  Ref<IQuestsModel> _model;
  bool _isInitialized = false;
  bool _isRestored = false;                  // The stored table has been read.
  std::vector<std::string> _addedQuestUids;  // Added since, their stored quests not looked for yet.
  std::string _locationUid;

  STORED(QuestsProvider, BaseProvider, _questsConfigReference, _isExtraLocation);
};

REGISTER_STORED(QuestsProvider);

}  // namespace Tidewell
