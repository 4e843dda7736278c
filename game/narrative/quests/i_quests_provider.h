#pragma once

#include <string>
#include <vector>

#include "game/core/providers/i_provider.h"
#include "game/narrative/quests/i_quests_service.h"

namespace Tidewell {

class IQuestConfig;

// The quests of one location: their definitions, the live quests and their stored table.
class IQuestsProvider : public virtual IDataProvider {
public:
  virtual const std::vector<Ref<IQuest>>& Quests() const = 0;
  virtual const std::vector<Ref<IQuestConfigReferenceInfo>>& QuestConfigReferenceInfos() const = 0;
  virtual Task<> TryForceCloseQuest(std::string questUid) = 0;
  virtual void TryForceCompleteQuest(const std::string& questUid) = 0;
  virtual void TryForceClearQuest(const std::string& questUid) = 0;
  // The live quest of that uid; when there is none and it must exist, that is logged.
  virtual Ref<IQuest> TryGetQuest(const std::string& questUid, bool mustExist) const = 0;
  // Loads the config of a listed quest.
  virtual Task<Ref<IQuestConfig>> TryGetQuestConfig(std::string questUid, bool mustExist) = 0;
  virtual Ref<IQuestConfigReferenceInfo> TryGetQuestConfig(const std::string& questUid) const = 0;
  // Made, not yet started, when it is listed and its required quests are closed here.
  virtual Task<Ref<IQuest>> TryCreateQuest(std::string questUid, bool ignoreRequiredQuests) = 0;
  virtual Ref<IQuest> FindParentQuest(const std::string& questUid, const QuestPredicate& predicate) const = 0;
  // Definitions whose uid is not listed yet.
  virtual void AddQuests(const std::vector<Ref<IQuestConfigReferenceInfo>>& definitions) = 0;
  // Whether the stored quests have been restored.
  virtual bool IsInitialized() const = 0;
  virtual bool IsLocationDependent(const std::string& locationUid) const = 0;
};

}  // namespace Tidewell
