/*
 * Chooses between two lists of actions by asking conditions, either once per run or again at
 * trigger raises and timed periods. The plain form asks and runs the chosen list in one coroutine;
 * the triggered form sets up subscriptions and triggers in OnRun, and its checks then go through
 * CheckAgain to Check while _active is set. Stop and restart orders arrive as bus messages matched
 * against _key, and a shared list of stopped keys is consulted when a run starts.
 */
#include "game/narrative/conditional_actions/conditional_action.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "engine/loop/waits.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/reflexes/i_reflex.h"

namespace Tidewell {

void ConditionalAction::OnInitialize() {
  NodeExtensions::Initialize(_positiveActions, GetSharedData());
  NodeExtensions::Initialize(_negativeActions, GetSharedData());
}

void ConditionalAction::OnRun(const Ref<SharedData>& sharedData) { RunSelected(sharedData).Forget(); }

// Takes the shared data by value because the coroutine may still be waiting on the conditions
// after OnRun has returned.
Task<> ConditionalAction::RunSelected(Ref<SharedData> sharedData) {
  const Actions selected = co_await GetSelectedActions().WithToken(Session::Token());
  ActionExtensions::Run(selected, sharedData);
}

Task<Actions> ConditionalAction::GetSelectedActions() {
  for (const auto& condition : _conditions)
    if (condition) condition->SetSharedData(GetSharedData());
  // A missing outcome picks the negative list here, while TriggeredConditionalAction::Check takes
  // it as holding.
  const auto outcome = co_await ConditionExtensions::CheckAll(_conditions, true);
  Actions selected = outcome && outcome->Result ? _positiveActions : _negativeActions;
  for (const auto& action : selected)
    if (action) action->SetSharedData(GetSharedData());
  co_return selected;
}

Task<std::vector<Ref<IQuestReward>>> ConditionalAction::GetQuestsRewards() {
  std::vector<Ref<IQuestReward>> rewards;
  for (const auto& action : co_await GetSelectedActions())
    if (const auto reward = As<IQuestReward>(action)) rewards.push_back(reward);
  co_return rewards;
}

void ConditionalAction::OnRelease() {
  BaseAction::OnRelease();
  NodeExtensions::Release(_positiveActions);
  NodeExtensions::Release(_negativeActions);
}

void ConditionalAction::ForceStop() {
  Release();
  ReflexExtensions::DeinitRecursively(_conditions);
  ReflexExtensions::DeinitRecursively(_negativeActions);
  ReflexExtensions::DeinitRecursively(_positiveActions);
}

std::vector<AssetUid> ConditionalAction::GetAssets() const {
  std::vector<Ref<INode>> nodes(_positiveActions.begin(), _positiveActions.end());
  nodes.insert(nodes.end(), _negativeActions.begin(), _negativeActions.end());
  nodes.insert(nodes.end(), _conditions.begin(), _conditions.end());
  return AssetsOf(nodes);
}

void TriggeredConditionalAction::OnRun(const Ref<SharedData>&) {
  if (!_runIfWasStopped && Contains(StoppedConditionalActionUids(), _key)) return;
  // Must be set before the first check below, which CheckAgain would otherwise drop.
  _active = true;
  _stopMessage =
      Message::Other::StopConditionAction::Subscribe(this, [this](const Message::Other::StopConditionAction& message) {
        if (message.ActionUid == _key) Stop();
      });
  _eventMessage = Message::Quest::ConditionActionEvent::Subscribe(
      this, [this](const Message::Quest::ConditionActionEvent& message) {
        OnEvent(message.ConditionUid, message.EventType);
      });
  for (const auto& condition : _conditions)
    if (condition) condition->Initialize();
  TriggerExtensions::Initialize(_triggers, GetSharedData(), Bind(this, [this] { CheckAgain(_runActionsAnyway); }));
  NodeExtensions::Initialize(_positiveActions, GetSharedData());
  NodeExtensions::Initialize(_negativeActions, GetSharedData());
  // Passing true runs a branch whatever the flags say and gives _result its value.
  if (_checkOnStart) CheckAgain(true);
}

void TriggeredConditionalAction::CheckAgain(bool runActionsAnyway) {
  if (_active) Check(runActionsAnyway).Forget();
}

Task<> TriggeredConditionalAction::Check(bool runActionsAnyway) {
  const auto pass = co_await ConditionExtensions::CheckAll(_conditions, false);
  // Stopped while its conditions answered: its actions have been released, and what they showed would stay.
  if (!_active) co_return;
  const bool outcome = !pass || pass->Result;
  // _result is empty until a branch has run, so the first answer counts as changed. With
  // _multiRunActions on and _runActionsAnyway off, the answers true, true, false run the positive
  // list, nothing, then the negative list. With _multiRunActions off, only a check that passes
  // runActionsAnyway runs anything.
  if (!runActionsAnyway && !(_multiRunActions && _result != outcome)) co_return;
  ActionExtensions::Run(outcome ? _positiveActions : _negativeActions);
  _result = outcome;
}

void TriggeredConditionalAction::OnEvent(const std::string& key, ConditionActionEventType eventType) {
  if (key != _key) return;
  switch (eventType) {
    case ConditionActionEventType::Pause:
    case ConditionActionEventType::Stop:
      return Stop();
    case ConditionActionEventType::Restart:
      return Run(GetSharedData());
  }
  throw Error("Argument out of range: eventType " + std::to_string(static_cast<int>(eventType)));
}

// Keeps _eventMessage, so that a Restart can still arrive, and _result, so that after one an
// unchanged answer runs nothing unless forced. The exchange makes a repeated call do nothing.
void TriggeredConditionalAction::Stop() {
  if (!std::exchange(_active, false)) return;
  _stopMessage.Reset();
  NodeExtensions::Release(_triggers);
  NodeExtensions::Release(_conditions);
  NodeExtensions::Release(_positiveActions);
  NodeExtensions::Release(_negativeActions);
}

void TriggeredConditionalAction::OnRelease() {
  ConditionalAction::OnRelease();
  // Virtual, so a StartComplexAction also cancels its loop here.
  Stop();
  _eventMessage.Reset();
}

std::vector<AssetUid> TriggeredConditionalAction::GetAssets() const {
  std::vector<AssetUid> assets = ConditionalAction::GetAssets();
  AppendAssetsOf(assets, _triggers);
  return assets;
}

void StartComplexAction::OnInitialize() {
  ConditionalAction::OnInitialize();
  _operation.emplace();
}

void StartComplexAction::OnRun(const Ref<SharedData>& sharedData) {
  // Stop empties _operation, and from then on a run does nothing until OnInitialize creates it
  // again.
  if (!_operation) return;
  // The captured Ref keeps the action alive while the loop waits, and taking the closure by value
  // puts the captures in the coroutine's frame, where they outlast the lambda.
  _operation
      ->Run([self = Ref<StartComplexAction>(this), sharedData](this auto, CancellationToken token) -> Task<> {
        co_await self->Loop(sharedData, token);
      })
      .Forget();
}

Task<> StartComplexAction::Loop(Ref<SharedData> sharedData, CancellationToken token) {
  TriggeredConditionalAction::OnRun(sharedData);
  while (!token.IsCancelled()) {
    // The wait comes before the check, so without _checkOnStart the first timed check falls a full
    // period after the start, 86400 seconds by default.
    co_await Delay(FromSeconds(_checkDelay), token);
    CheckAgain(RunActionsAnyway());
  }
}

void StartComplexAction::Stop() {
  if (_operation) _operation->Cancel();
  _operation.reset();
  TriggeredConditionalAction::Stop();
}

void StopComplexAction::OnRun(const Ref<SharedData>&) {
  Message::Other::StopConditionAction::Publish(_key);
  // The message reaches only actions already running; the list, holding each key once, turns away
  // later runs of those with _runIfWasStopped off.
  if (!Contains(StoppedConditionalActionUids(), _key)) StoppedConditionalActionUids().push_back(_key);
}

void ManageConditionAction::OnRun(const Ref<SharedData>&) {
  Message::Quest::ConditionActionEvent::Publish(_conditionUid, _eventType);
}

void TriggerReflexAction::OnRun(const Ref<SharedData>&) {
  const auto reflexes = Session::Service::TryGet<IReflexService>();
  if (reflexes)
    for (const auto& reflex : reflexes->Reflexes())
      if (reflex && reflex->Uid() == _reflexUid) return reflex->Trigger();
  // Logged as well when there is no reflex service at all.
  Log::Error("Reflex by Uid:" + _reflexUid + " was not found!");
}

void DelayedTriggerWrapper::OnInitialize() {
  TriggerExtensions::Initialize(_innerTriggers, nullptr, Bind(this, &DelayedTriggerWrapper::OnInnerTriggered));
}

void DelayedTriggerWrapper::OnInnerTriggered() {
  // Each inner raise drops the pending timer: with _delay 5, raises at seconds 0 and 3 give one
  // raise at second 8.
  TryReleaseTimer();
  _timer = Timer::Create(FromSeconds(_delay), Repeat::No, AutoStart::No);
  _timerCompletion = _timer->CompletedEvent.Subscribe(this, [this] { Raise(); });
  // Started by hand so that the subscription is in place before the timer can complete.
  _timer->Start();
}

void DelayedTriggerWrapper::TryReleaseTimer() {
  // Unsubscribed first, so that releasing the timer cannot lead to a Raise.
  _timerCompletion.Reset();
  if (_timer) _timer->Release();
  _timer = nullptr;
}

void DelayedTriggerWrapper::ForceStop() { NodeExtensions::Release(_innerTriggers); }

void DelayedTriggerWrapper::OnRelease() {
  NodeExtensions::Release(_innerTriggers);
  TryReleaseTimer();
}

REGISTER_STORED(ConditionalAction);
REGISTER_STORED(TriggeredConditionalAction);
REGISTER_STORED(StartComplexAction);
REGISTER_STORED(StopComplexAction);
REGISTER_STORED(ManageConditionAction);
REGISTER_STORED(TriggerReflexAction);
REGISTER_STORED(DelayedTriggerWrapper);

}  // namespace Tidewell
