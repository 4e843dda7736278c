#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/quests/quest_state.h"

namespace Tidewell {

class ICharacterConfig;
class IItemConsumableAttachment;
class IQuestDescription;
class ISubQuest;

// What a quest pays when it is claimed: collected from the actions of its subquests.
class IQuestReward : public virtual Object {
public:
  virtual std::vector<Ref<IItemConsumableAttachment>> ConsumableAttachments() const = 0;
};

// A quest that the player follows: subquests whose tasks they fulfil, and the quests that come after it.
class IQuest : public virtual INode {
public:
  virtual QuestState PreviousState() const = 0;
  virtual QuestState CurrentState() const = 0;
  virtual const std::string& Uid() const = 0;
  // Null, and logged, when it has no subquest of that uid.
  virtual Ref<ISubQuest> TryGetSubQuest(const std::string& subQuestUid) const = 0;
  virtual const std::string& StartSubQuestUid() const = 0;
  virtual const std::vector<std::string>& QuestChainUids() const = 0;
  virtual const std::string& TitleLocalizationKey() const = 0;
  virtual const std::string& DescriptionLocalizationKey() const = 0;
  // The tasks of all its subquests, in order.
  virtual std::vector<Ref<IQuestDescription>> QuestDescriptions() const = 0;
  virtual int Priority() const = 0;
  virtual Ref<ICharacterConfig> GetCharacterConfig() const = 0;
  virtual bool ShowInPanel() const = 0;
  virtual bool ShowImportantMarker() const = 0;
  virtual bool Watched() const = 0;
  virtual void SetWatched(bool watched) = 0;
  virtual const std::vector<std::string>& NextQuestUids() const = 0;
  virtual const std::vector<std::string>& RequiredCompletedQuests() const = 0;
  virtual Task<std::vector<Ref<IQuestReward>>> GetRewards() = 0;
  // Pays the rewards once; with a position, they fly from there.
  virtual Task<> ClaimRewards(std::optional<Vector3> effectPosition = std::nullopt) = 0;
  virtual bool SerializeOnEveryTriggerActivation() const = 0;
  virtual bool SkipClaimReward() const = 0;
  virtual bool IsEmptyCloseActions() const = 0;
  // Whether closing it completes the current location.
  virtual bool IsFinalQuest() const = 0;
  virtual void StartSubQuest(const std::string& subQuestUid, bool forceStart) = 0;
  virtual void StopSubQuest(const std::string& subQuestUid, bool skipped, bool forceQuestClose) = 0;
  // Closes a completed quest: its close actions run, and its next quests start.
  virtual Task<> Close() = 0;
  // Closed at once, with no close actions and no next quests.
  virtual void ForceClose() = 0;
  // Every subquest completes.
  virtual void ForceComplete() = 0;
  // Idle again.
  virtual void ForceClear() = 0;
  // Ends the effects that last only while a subquest runs.
  virtual void StopAlreadyRun() = 0;
  // Tears a running quest down without finishing it.
  virtual void Deinit() = 0;
};

// One step of a quest, with its own triggers, tasks and actions.
class ISubQuest : public virtual INode {
public:
  virtual Ref<IQuest> Quest() const = 0;
  virtual void SetQuest(const Ref<IQuest>& quest) = 0;
  virtual SubQuestState State() const = 0;
  virtual const Actions& StartActions() const = 0;
  virtual const std::string& Uid() const = 0;
  // Its complete conditions that are tasks, then its skip conditions that are.
  virtual std::vector<Ref<IQuestDescription>> QuestDescriptions() const = 0;
  virtual Task<std::vector<Ref<IQuestReward>>> GetQuestsRewards() = 0;
  virtual bool SerializeOnEveryTrigger() const = 0;
  virtual void Start() = 0;
  virtual void Stop(bool skipped) = 0;
  virtual void ForceComplete() = 0;
  virtual void StopAlreadyRun() = 0;
  virtual void Deinit() = 0;
};

class BaseAttachment;
class ICompendiumQuestDescription;

// A reward of an event's compendium, earned by points.
class ICompendiumReward : public virtual Object {
public:
  virtual int CompendiumPoints() const = 0;
  virtual std::vector<Ref<BaseAttachment>> Attachments() const = 0;
  virtual bool Claimed() const = 0;
  virtual void SetClaimed(bool claimed) = 0;
};

// The quest of an event's compendium, whose tasks earn points towards its rewards.
class ICompendiumQuest : public virtual IQuest {
public:
  virtual std::vector<Ref<ICompendiumReward>> CompendiumRewards() const = 0;
  virtual std::vector<Ref<ICompendiumQuestDescription>> CompendiumConditions() const = 0;
  virtual Task<int> EarnedPoints() = 0;
};

// Marks the subquests of a compendium quest.
class ICompendiumSubQuest : public virtual Object {};

struct QuestExtensions {
  static bool IsCompleted(const IQuest& quest) { return QuestStateExtensions::IsCompleted(quest.CurrentState()); }
  static bool IsClosed(const IQuest& quest) { return QuestStateExtensions::IsClosed(quest.CurrentState()); }
  // Those shown in the panel that are started or completed, in order.
  static std::vector<Ref<IQuest>> GetStartedOrCompletedQuests(const std::vector<Ref<IQuest>>& quests);
};

}  // namespace Tidewell
