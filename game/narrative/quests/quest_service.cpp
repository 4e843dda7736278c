/*
 * Presents several quests providers as one: lookups walk the provider list in order, and commands
 * go to each provider in turn. The quests stay with their providers, and the service keeps nothing
 * but the list, which is emptied on run and on release. Starting a quest lets a provider create
 * it, prepares its nodes, starts its first subquest and then publishes the news. Methods that
 * wait, or that make providers or quests act, walk a copy of the list, because providers may be
 * added or removed meanwhile and that would invalidate the iterators.
 */
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_provider.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_messages.h"

namespace Tidewell {

// Asks the quests providers of the loaded locations, in the order in which they came, and starts the quests they
// make.
class QuestService final : public BaseService, public IQuestsService {
public:
  // Builds a new list at each call, so changing the result changes no provider.
  std::vector<Ref<IQuest>> Quests() const override {
    std::vector<Ref<IQuest>> quests;
    for (const auto& provider : _questProviders) std::ranges::copy(provider->Quests(), std::back_inserter(quests));
    return quests;
  }

  std::vector<Ref<IQuestConfigReferenceInfo>> QuestConfigReferenceInfos() const override {
    std::vector<Ref<IQuestConfigReferenceInfo>> infos;
    for (const auto& provider : _questProviders)
      std::ranges::copy(provider->QuestConfigReferenceInfos(), std::back_inserter(infos));
    return infos;
  }

  // The first provider that holds or lists the quest decides. A held quest gives its own state,
  // one that is only listed counts as Idle, and nullopt means that no provider knows it.
  Task<std::optional<QuestState>> GetQuestState(std::string questUid) override {
    for (const auto providers = _questProviders; const auto& provider : providers) {
      if (const auto quest = provider->TryGetQuest(questUid, false)) co_return quest->CurrentState();
      if (co_await provider->TryGetQuestConfig(questUid, true)) co_return QuestState::Idle;
    }
    co_return std::nullopt;
  }

  std::optional<SubQuestState> GetSubQuestState(const std::string& questUid,
                                                const std::string& subQuestUid) const override {
    for (const auto& provider : _questProviders)
      if (const auto quest = provider->TryGetQuest(questUid, false)) {
        const auto subQuest = quest->TryGetSubQuest(subQuestUid);
        // The search ends at the first provider that has the quest: if the subquest is unknown
        // there, later providers are not asked.
        return subQuest ? std::optional(subQuest->State()) : std::nullopt;
      }
    return std::nullopt;
  }

  // Every provider that lists the quest makes and starts one of its own.
  Task<> StartQuest(std::string questUid, bool ignoreRequiredQuests) override {
    Log::Info("StartQuest questUid:" + questUid, LogTag::Quests);
    for (const auto providers = _questProviders; const auto& provider : providers) {
      // A quest that has left Idle is not started again, so a repeated call leaves its progress
      // alone. Only this provider is passed over; the others still get their turn.
      if (const auto held = provider->TryGetQuest(questUid, false); held && held->CurrentState() != QuestState::Idle)
        continue;
      // A null result means that this provider made no quest, and the loop goes on. Each creation
      // is awaited before the next provider is asked, so quests start in provider order.
      if (const auto quest = co_await provider->TryCreateQuest(questUid, ignoreRequiredQuests)) StartQuest(quest);
    }
  }

  // The order matters: the nodes get their shared data before the first subquest starts, and
  // Started goes out last, so its receivers find a quest that is already under way. The shared
  // data is new for each start, so two quests do not mix theirs.
  void StartQuest(const Ref<IQuest>& quest) {
    NodeExtensions::Initialize(quest, New<SharedData>());
    StartSubQuest(quest, quest->StartSubQuestUid(), false);
    if (quest->ShowInPanel()) Message::Other::Event::Publish("QuestEvent.VISIBLE_QUEST_STARTED");
    Message::Quest::Started::Publish(quest);
  }

  // Both the start of a quest and the start by uid end here, so the message follows either way.
  void StartSubQuest(const Ref<IQuest>& quest, const std::string& subQuestUid, bool forceStart) {
    quest->StartSubQuest(subQuestUid, forceStart);
    Message::Quest::SubQuestStateSwitched::Publish(true, quest, subQuestUid);
  }

  void StartSubQuest(const std::string& questUid, const std::string& subQuestUid, bool forceStart) override {
    Log::Info("StartSubQuest questUid:" + questUid + " subQuestUid:" + subQuestUid, LogTag::Quests);
    for (const auto providers = _questProviders; const auto& provider : providers)
      if (const auto quest = provider->TryGetQuest(questUid, true)) StartSubQuest(quest, subQuestUid, forceStart);
  }

  void StopSubQuest(const std::string& questUid, const std::string& subQuestUid, bool skipped, bool closed) override {
    Log::Info("StopSubQuest questUid:" + questUid + " subQuestUid:" + subQuestUid, LogTag::Quests);
    for (const auto providers = _questProviders; const auto& provider : providers)
      if (const auto quest = provider->TryGetQuest(questUid, true)) {
        quest->StopSubQuest(subQuestUid, skipped, closed);
        Message::Quest::SubQuestStateSwitched::Publish(false, quest, subQuestUid);
      }
  }

  Ref<IQuestConfigReferenceInfo> TryGetQuestConfig(const std::string& questUid) const override {
    for (const auto& provider : _questProviders)
      if (auto info = provider->TryGetQuestConfig(questUid)) return info;
    return nullptr;
  }

  void ForceCloseQuest(const std::string& questUid) override {
    // Closing is a task that nobody awaits here, so the quest may not be closed yet when this
    // method returns.
    for (const auto providers = _questProviders; const auto& provider : providers)
      provider->TryForceCloseQuest(questUid).Forget();
  }

  void ForceCompleteQuest(const std::string& questUid) override {
    for (const auto providers = _questProviders; const auto& provider : providers)
      provider->TryForceCompleteQuest(questUid);
  }

  void ForceClearQuest(const std::string& questUid) override {
    for (const auto providers = _questProviders; const auto& provider : providers)
      provider->TryForceClearQuest(questUid);
  }

  void DeinitQuest(const std::string& questUid) override {
    for (const auto providers = _questProviders; const auto& provider : providers)
      if (const auto quest = provider->TryGetQuest(questUid, false);
          quest && quest->CurrentState() == QuestState::Started)
        quest->Deinit();
  }

  void AddQuests(const std::vector<Ref<IQuestConfigReferenceInfo>>& definitions) override {
    for (const auto providers = _questProviders; const auto& provider : providers) provider->AddQuests(definitions);
  }

  Ref<IQuest> FindParentQuest(const std::string& questUid, const QuestPredicate& predicate) const override {
    for (const auto& provider : _questProviders)
      if (auto parent = provider->FindParentQuest(questUid, predicate)) return parent;
    return nullptr;
  }

  // False has two meanings: no provider depends on this location, or the first that does is not
  // initialized yet.
  bool LocationDependentProviderIsInitialized(const std::string& locationUid) const override {
    for (const auto& provider : _questProviders)
      if (provider->IsLocationDependent(locationUid)) return provider->IsInitialized();
    return false;
  }

  // Duplicates are not looked for: a provider added twice has its quests listed twice, and
  // RemoveProvider takes out both entries.
  Task<> AddProvider(Ref<IQuestsProvider> provider) override {
    _questProviders.push_back(std::move(provider));
    return {};
  }

  void RemoveProvider(const Ref<IQuestsProvider>& provider) override { std::erase(_questProviders, provider); }

private:
  // Providers added before the run are dropped here, so they have to be added after it.
  Task<> OnRun() override {
    _questProviders.clear();
    return {};
  }

  void OnRelease() override { _questProviders.clear(); }

  std::vector<Ref<IQuestsProvider>> _questProviders;

  STORED(QuestService, BaseService);
};

// If several providers hold a quest with this uid, the one from the earliest provider is returned.
Ref<IQuest> QuestServiceExtensions::TryGetQuest(const IQuestsService& service, const std::string& questUid) {
  for (const auto& quest : service.Quests())
    if (quest && quest->Uid() == questUid) return quest;
  return nullptr;
}

REGISTER_STORED(QuestService);

}  // namespace Tidewell
