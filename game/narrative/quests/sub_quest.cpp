#include "game/narrative/quests/sub_quest.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/narrative/conditional_actions/conditional_action.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

namespace {

template <class T>
void AppendRewards(std::vector<Ref<IQuestReward>>& rewards, const Actions& actions) {
  for (const auto& action : actions)
    if (const auto reward = As<IQuestReward>(action)) rewards.push_back(reward);
}

void AppendDescriptions(std::vector<Ref<IQuestDescription>>& descriptions, const Conditions& conditions) {
  for (const auto& condition : conditions)
    if (const auto description = As<IQuestDescription>(condition)) descriptions.push_back(description);
}

// The quests' model, through a profile service kept for the session: every raise of a quest asks for it.
Ref<IQuestsModel> QuestsModel() {
  static KeptService<IProfileService> kept;
  const auto profile = kept.TryGet();
  return profile ? profile->GetModel<IQuestsModel>() : ProfileServiceUtility::GetModel<IQuestsModel>();
}

}  // namespace

// The subquests that check again at the end of this frame, all behind one wait: a sweep raises every quest that
// follows goods, and a wait of each one's own would cost more than its check.
class QueuedSubQuestChecks final : public EngineModule {
public:
  void Stop() override { _state->SubQuests.clear(); }

  void Add(const Ref<SubQuest>& subQuest) {
    _state->SubQuests.emplace_back(subQuest);
    if (!std::exchange(_state->IsWaiting, true)) RunAtEndOfFrame(_state).Forget();
  }

private:
  struct State {
    std::vector<Weak<SubQuest>> SubQuests;
    bool IsWaiting = false;
    uint64_t Runs = 0;
  };

  static Task<> RunAtEndOfFrame(std::shared_ptr<State> state) {
    // The end of a session ends the wait, and drops what was queued with it. A wait that has come to its end leaves
    // alone the next one, which the checks it ran may have begun.
    const uint64_t run = ++state->Runs;
    const ScopeGuard cancelled([state, run] {
      if (state->Runs != run || !state->IsWaiting) return;
      state->IsWaiting = false;
      state->SubQuests.clear();
    });
    co_await WaitForStage(Stage::EndOfFrame);
    state->IsWaiting = false;
    const auto queued = std::exchange(state->SubQuests, {});
    if (queued.empty()) co_return;
    const Ref<IQuestsModel> model = QuestsModel();
    for (const auto& subQuest : queued)
      if (const auto alive = subQuest.Lock()) alive->CheckAgain(model);
  }

  std::shared_ptr<State> _state = std::make_shared<State>();
};

std::vector<Ref<IQuestDescription>> SubQuest::QuestDescriptions() const {
  std::vector<Ref<IQuestDescription>> descriptions;
  AppendDescriptions(descriptions, _completeConditions);
  AppendDescriptions(descriptions, _skipConditions);
  return descriptions;
}

Task<std::vector<Ref<IQuestReward>>> SubQuest::GetQuestsRewards() {
  std::vector<Ref<IQuestReward>> rewards;
  for (const Actions& actions : {_completeActions, _skipActions}) {
    AppendRewards<IQuestReward>(rewards, actions);
    for (const auto& action : actions)
      if (const auto conditional = As<ConditionalAction>(action))
        std::ranges::copy(co_await conditional->GetQuestsRewards(), std::back_inserter(rewards));
  }
  co_return rewards;
}

void SubQuest::Start() {
  _state = SubQuestState::Started;
  RunStart().Forget();
}

void SubQuest::Stop(bool skipped) {
  _state = skipped ? SubQuestState::Skipped : SubQuestState::Completed;
  TearDownRun();
}

void SubQuest::StopAlreadyRun() {
  for (const Actions& actions : {_completeActions, _skipActions})
    for (const auto& action : actions)
      if (const auto runOnlyOnStart = As<IRunOnlyOnStart>(action)) runOnlyOnStart->Stop();
}

void SubQuest::Deinit() {
  ReflexExtensions::DeinitRecursively(_startActions);
  ReflexExtensions::DeinitRecursively(_completeActions);
  ReflexExtensions::DeinitRecursively(_skipActions);
  ReflexExtensions::DeinitRecursively(_completeConditions);
  ReflexExtensions::DeinitRecursively(_skipConditions);
  Release();
}

void SubQuest::OnInitialize() {
  if (_state == SubQuestState::Started) RunStart().Forget();
  _disposable = Message::Quest::SkipCondition::Subscribe(this, [this](const Message::Quest::SkipCondition& message) {
    if (Contains(QuestDescriptions(), message.SkippedCondition)) HandleTrigger(true, true);
  });
}

Task<> SubQuest::RunStart() {
  if (!_cancellationTokenSource) _cancellationTokenSource.emplace();
  const CancellationToken token = _cancellationTokenSource->Token();
  _completeActionsHaveRun = false;

  const Ref<SharedData> sharedData = GetSharedData();
  TriggerExtensions::Initialize(_triggers, sharedData, Bind(this, [this] { HandleTrigger(false, false); }));
  NodeExtensions::Initialize(_startActions, sharedData);
  NodeExtensions::Initialize(_completeActions, sharedData);
  NodeExtensions::Initialize(_skipActions, sharedData);
  NodeExtensions::Initialize(_completeConditions, sharedData);
  NodeExtensions::Initialize(_skipConditions, sharedData);
  TriggerExtensions::SetTriggersActivity(_triggers, true);

  _completedConditionsList = std::make_shared<Conditions>();
  const auto context = New<ConditionCheckContext>(_completedConditionsList, true);
  const auto completed = co_await ConditionExtensions::CheckAll(_completeConditions, true, true, context);
  if (token.IsCancelled()) co_return;
  if (completed && completed->Result) co_return Complete(false);

  const auto skipped = co_await ConditionExtensions::CheckAll(_skipConditions, true);
  if (token.IsCancelled()) co_return;
  if (skipped && skipped->Result)
    SkipSelf();
  else
    ActionExtensions::Run(_startActions);
}

// A sickle sweep changes the goods once for every field in a single frame. While an update still waits (a counter
// answers a frame later), further raises need no update each: one more check at the end of the frame sees them all.
// An update that ends at once is not waiting, so a subquest whose conditions answer at once checks at every raise.
void SubQuest::HandleTrigger(bool passive, bool skippedTask) {
  if (_state == SubQuestState::Completed || _state == SubQuestState::Skipped) return;
  if (!passive && !skippedTask && _updatesWaiting > 0) {
    if (_cancellationTokenSource && !std::exchange(_checkAgainQueued, true))
      Engine::Module<QueuedSubQuestChecks>().Add(Ref<SubQuest>(this));
    return;
  }
  Update(passive, skippedTask, QuestsModel()).Forget();
}

// A run that has ended since the check was queued checks nothing.
void SubQuest::CheckAgain(const Ref<IQuestsModel>& model) {
  _checkAgainQueued = false;
  if (_state == SubQuestState::Completed || _state == SubQuestState::Skipped) return;
  if (!_cancellationTokenSource || _cancellationTokenSource->Token().IsCancelled()) return;
  Update(false, false, model).Forget();
}

// A task bought for diamonds is stored at once, though it changes no count: else the skip would be lost, and could be
// paid for again. A run that ends while the update waits for its conditions stores it then, though a counter answers
// only a frame later.
Task<> SubQuest::Update(bool passive, bool skippedTask, Ref<IQuestsModel> model) {
  if (!_cancellationTokenSource || !_completedConditionsList) co_return;
  ++_updatesWaiting;
  const ScopeGuard ended([this] { --_updatesWaiting; });
  bool changes = skippedTask;
  bool stored = false;
  const Ref<IQuest> quest = Quest();
  const ScopeGuard store([&] {
    if (!stored) Store(quest, changes, model);
  });
  uint64_t run = 0;
  const auto beginWait = [&] {
    run = _runsEnded;
    ++_checksWaiting;
    _changedChecksWaiting += changes;
  };
  const auto endWait = [&] {
    --_checksWaiting;
    _changedChecksWaiting -= changes;
    stored |= _runsEnded != run;
  };

  const CancellationToken token = _cancellationTokenSource->Token();
  const auto context = New<ConditionCheckContext>(_completedConditionsList, false);
  beginWait();
  const auto completedOrNone =
      co_await ConditionExtensions::CheckAll(_completeConditions, passive, std::nullopt, context, token);
  endWait();
  const CheckResult completed = completedOrNone.value_or(CheckResult{.Result = true});
  if (token.IsCancelled()) co_return;
  if (context->HasChanges()) PublishChanges(*context);
  changes |= completed.Changes;
  if (completed.Result) co_return Complete(false);

  // Most subquests have no skip conditions.
  if (_skipConditions.empty()) co_return;
  beginWait();
  const auto skippedOrNone =
      co_await ConditionExtensions::CheckAll(_skipConditions, passive, std::nullopt, nullptr, token);
  endWait();
  const CheckResult skipped = skippedOrNone.value_or(CheckResult{});
  if (token.IsCancelled()) co_return;
  changes |= skipped.Changes;
  if (skipped.Result) SkipSelf();
}

void SubQuest::Store(const Ref<IQuest>& quest, bool changes, Ref<IQuestsModel> model) {
  if (quest && (changes || quest->SerializeOnEveryTriggerActivation()))
    UpdateQuestCommand{.Quest = quest, .Progress = true, .Changes = changes, .Model = std::move(model)}
        .Execute()
        .Forget();
}

void SubQuest::PublishChanges(const ConditionCheckContext& context) const {
  const Ref<IQuest> quest = Quest();
  if (!quest || !quest->ShowInPanel()) return;
  for (const auto& condition : context.GetChanges()) {
    const auto description = As<IQuestDescription>(condition);
    if (!description || !description->IsVisible()) continue;
    try {
      Message::Quest::ConditionCompleted::Publish(quest, condition);
    } catch (const std::exception& error) {
      Log::Error(std::string("Error on ConditionCompleted handling: ") + error.what());
    }
  }
}

// With manual completion the subquest stays started once its tasks hold, and its complete actions run once for the
// run; only a forced completion runs them again.
void SubQuest::Complete(bool force) {
  if (_state == SubQuestState::Completed || _state == SubQuestState::Skipped) return;
  if (_manualCompletion && !force && _completeActionsHaveRun) return;
  _completeActionsHaveRun = true;
  TriggerExtensions::SetTriggersActivity(_triggers, false);
  ActionExtensions::Run(_completeActions);
  const Ref<IQuest> quest = Quest();
  if ((!_manualCompletion || force) && quest && quest->CurrentState() != QuestState::Closed)
    quest->StopSubQuest(_uid, false, false);
}

void SubQuest::SkipSelf() {
  ActionExtensions::Run(_skipActions);
  if (const Ref<IQuest> quest = Quest()) quest->StopSubQuest(_uid, true, false);
}

// The updates still waiting for their conditions are stored here, once for all of them, as if each had ended now.
void SubQuest::TearDownRun() {
  ++_runsEnded;
  if (_checksWaiting > 0) Store(Quest(), _changedChecksWaiting > 0, QuestsModel());
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  _cancellationTokenSource.reset();
  TriggerExtensions::SetTriggersActivity(_triggers, false);
  NodeExtensions::Release(_completeConditions);
  NodeExtensions::Release(_skipConditions);
  NodeExtensions::Release(_startActions);
  NodeExtensions::Release(_completeActions);
  NodeExtensions::Release(_skipActions);
  _completedConditionsList.reset();
  _checkAgainQueued = false;
}

void SubQuest::OnRelease() {
  NodeExtensions::Release(_triggers);
  _triggers.clear();
  TearDownRun();
  _disposable.Reset();
}

bool SubQuest::TrySerialize(Json& output) const {
  output.Set("state", SubQuestStateConverter::ToString(_state));
  for (const Conditions& conditions : {_completeConditions, _skipConditions})
    for (const auto& condition : conditions)
      if (const auto serializable = As<ISerializable>(condition)) serializable->TrySerialize(output);
  return true;
}

bool SubQuest::TryDeserialize(const Json& input) {
  if (const Json* state = input.Find("state"); state && state->IsString())
    _state = SubQuestStateConverter::ToEnum(state->String());
  for (const Conditions& conditions : {_completeConditions, _skipConditions})
    for (const auto& condition : conditions)
      if (const auto serializable = As<ISerializable>(condition)) serializable->TryDeserialize(input);
  return true;
}

std::vector<AssetUid> SubQuest::GetAssets() const {
  std::vector<Ref<INode>> nodes(_triggers.begin(), _triggers.end());
  for (const Actions& actions : {_startActions, _completeActions, _skipActions})
    nodes.insert(nodes.end(), actions.begin(), actions.end());
  for (const Conditions& conditions : {_completeConditions, _skipConditions})
    nodes.insert(nodes.end(), conditions.begin(), conditions.end());
  return AssetsOf(nodes);
}

std::vector<std::string> SubQuest::Validate() const {
  for (size_t index = 0; index < _triggers.size(); ++index)
    if (!_triggers[index]) return {Format("_triggers[{}]: a trigger that is null wakes nothing", index)};
  return {};
}

REGISTER_CHECKED_STORED(SubQuest);

}  // namespace Tidewell
