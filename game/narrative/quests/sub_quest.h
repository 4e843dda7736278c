#pragma once

#include <memory>

#include "base/events/subscription.h"
#include "game/core/documents/serializable.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/quests/i_quest.h"

namespace Tidewell {

class ConditionCheckContext;
class IQuestsModel;

// A step of a quest. While it runs, each raise of its triggers checks its tasks again; when they all hold it asks its
// quest to stop it, and when its skip conditions hold it is skipped.
class SubQuest : public Node, public virtual ISubQuest, public virtual ISerializable {
public:
  Ref<IQuest> Quest() const override { return _quest.Lock(); }
  void SetQuest(const Ref<IQuest>& quest) override { _quest = quest; }
  SubQuestState State() const override { return _state; }
  const Actions& StartActions() const override { return _startActions; }
  const std::string& Uid() const override { return _uid; }
  std::vector<Ref<IQuestDescription>> QuestDescriptions() const override;
  Task<std::vector<Ref<IQuestReward>>> GetQuestsRewards() override;
  bool SerializeOnEveryTrigger() const override { return _serializeOnEveryTrigger; }
  void Start() override;
  void Stop(bool skipped) override;
  void ForceComplete() override { Complete(true); }
  void StopAlreadyRun() override;
  void Deinit() override;
  // The check that raises of this frame queued while an update waited; `model` is the quests' model of the session.
  void CheckAgain(const Ref<IQuestsModel>& model);

  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

protected:
  void OnInitialize() override;
  void OnRelease() override;

private:
  Task<> RunStart();
  void HandleTrigger(bool passive, bool skippedTask);
  Task<> Update(bool passive, bool skippedTask, Ref<IQuestsModel> model);
  void PublishChanges(const ConditionCheckContext& context) const;
  void Complete(bool force);
  void SkipSelf();
  void TearDownRun();
  static void Store(const Ref<IQuest>& quest, bool changes, Ref<IQuestsModel> model);

  Weak<IQuest> _quest;
  Subscription _disposable;
  std::string _uid;
  bool _manualCompletion = false;
  Actions _startActions;
  Actions _completeActions;
  Conditions _completeConditions;
  Actions _skipActions;
  Conditions _skipConditions;
  Triggers _triggers;
  bool _serializeOnEveryTrigger = false;

  SubQuestState _state = SubQuestState::Idle;
  std::optional<CancellationSource> _cancellationTokenSource;
  std::shared_ptr<Conditions> _completedConditionsList;
  bool _completeActionsHaveRun = false;
  int _updatesWaiting = 0;
  // The updates that wait for their conditions' answers, and of them the ones with changes to store; a run that ends
  // stores them.
  int _checksWaiting = 0;
  int _changedChecksWaiting = 0;
  uint64_t _runsEnded = 0;
  bool _checkAgainQueued = false;

  STORED(SubQuest, Node, _uid, _manualCompletion, _startActions, _completeActions, _completeConditions, _skipActions,
         _skipConditions, _triggers, _serializeOnEveryTrigger);
};

}  // namespace Tidewell
