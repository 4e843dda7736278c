#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/providers/provider_container.h"
#include "game/core/services/i_service.h"
#include "game/narrative/quests/quest_state.h"

namespace Tidewell {

class IQuest;
class IQuestConfigReferenceInfo;
class IQuestsProvider;

using QuestPredicate = std::function<bool(const Ref<IQuest>&)>;

// Where the game asks about quests and drives them. It holds none itself: it asks the quests providers of the
// loaded locations, the town's first.
class IQuestsService : public ServiceInterface<IQuestsService>, public IProviderContainer<IQuestsProvider> {
public:
  // Every provider's quests, in the order in which the providers came.
  virtual std::vector<Ref<IQuest>> Quests() const = 0;
  virtual std::vector<Ref<IQuestConfigReferenceInfo>> QuestConfigReferenceInfos() const = 0;
  // Idle for a quest that is listed but not made yet; nothing for one that nobody lists.
  virtual Task<std::optional<QuestState>> GetQuestState(std::string questUid) = 0;
  virtual std::optional<SubQuestState> GetSubQuestState(const std::string& questUid,
                                                        const std::string& subQuestUid) const = 0;
  virtual Task<> StartQuest(std::string questUid, bool ignoreRequiredQuests = false) = 0;
  virtual void StartSubQuest(const std::string& questUid, const std::string& subQuestUid, bool forceStart) = 0;
  virtual void StopSubQuest(const std::string& questUid, const std::string& subQuestUid, bool skipped, bool closed) = 0;
  // The definition, without loading the quest's config.
  virtual Ref<IQuestConfigReferenceInfo> TryGetQuestConfig(const std::string& questUid) const = 0;
  virtual void ForceCloseQuest(const std::string& questUid) = 0;
  virtual void ForceCompleteQuest(const std::string& questUid) = 0;
  virtual void ForceClearQuest(const std::string& questUid) = 0;
  virtual void DeinitQuest(const std::string& questUid) = 0;
  virtual void AddQuests(const std::vector<Ref<IQuestConfigReferenceInfo>>& definitions) = 0;
  // The quest itself, or the nearest of its parents, that the predicate accepts.
  virtual Ref<IQuest> FindParentQuest(const std::string& questUid, const QuestPredicate& predicate) const = 0;
  // Whether that location's quests have been restored.
  virtual bool LocationDependentProviderIsInitialized(const std::string& locationUid) const = 0;
};

struct QuestServiceExtensions {
  // The first of its quests of that uid, or null.
  static Ref<IQuest> TryGetQuest(const IQuestsService& service, const std::string& questUid);

  // Its quests that are a T and pass.
  template <class T>
  static std::vector<Ref<T>> FindQuests(const IQuestsService& service, const std::function<bool(const Ref<T>&)>& test) {
    std::vector<Ref<T>> found;
    for (const auto& quest : service.Quests())
      if (const auto typed = As<T>(quest); typed && test(typed)) found.push_back(typed);
    return found;
  }
};

}  // namespace Tidewell
