/*
 * Gives narrative scripts their actions, conditions and triggers for the battle pass. The
 * conditions read the active season or the map at the moment they are checked, while the triggers
 * turn game messages into Raise. The scroll action is the one with running state: OnInitialize
 * creates its cancellable operation, OnRun starts the camera's trip on it, and OnRelease cancels
 * it. The waiting condition and the pointer action find the reward through the same helper, so
 * both judge by the same rule.
 */
#include "game/battle_pass/ui/battle_pass_nodes.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_character.h"
#include "game/battle_pass/map/battle_pass_location_logic.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/narrative/actions/show_pointer_action.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(BattlePassTutorialAction);
REGISTER_STORED(BattlePassScrollAction);
REGISTER_STORED(BattlePassPremiumAvailableCondition);
REGISTER_STORED(BattlePassScoreCondition);
REGISTER_STORED(BattlePassScreenCondition);
REGISTER_STORED(BattlePassScreenChangedTrigger);
REGISTER_STORED(BattlePassStateChangedTrigger);
REGISTER_STORED(BattlePassRewardWaitingCondition);
REGISTER_STORED(ShowBattlePassRewardPointerAction);
REGISTER_STORED(BattlePassRewardsChangedTrigger);

namespace {

// The tasks popup marks itself with its class's name.
constexpr const char* TASKS_POPUP = "BattlePassTasksPopup";

void MoveCamera(Vector3 position) { Message::Camera::Position::UpdateImmediate::Publish(position, false, true); }

// Null when there is no location logic, when it is not the battle pass map's, or when the map has
// no reward to claim.
Ref<IPivot> RewardToClaimPivot() {
  const auto map = As<IBattlePassLocationLogic>(Session::Provider::TryGet<ILocationLogicProvider>());
  return map ? map->RewardToClaimPivot() : nullptr;
}

}  // namespace

void BattlePassTutorialAction::OnRun(const Ref<SharedData>&) {
  switch (_actionType) {
    case BattlePassTutorialActionType::Started:
      Message::BattlePass::Tutorial::Started::Publish();
      return;
    case BattlePassTutorialActionType::ScrollFinished:
      Message::BattlePass::Tutorial::ScrollFinished::Publish();
      return;
  }
}

// Two keys, (0, 0) and (1, 1), both with flat tangents. A quarter of the way in time gives 3 ·
// 0.0625 − 2 · 0.015625, about 0.16 of the distance.
AnimationCurve BattlePassScrollAction::DefaultCurve() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

// A lesson started again initialises its actions anew: a look still under way goes rather than run on beside the
// new one, out of reach of any cancel.
void BattlePassScrollAction::OnInitialize() {
  BaseAction::OnInitialize();
  if (_operation) _operation->Cancel();
  // A fresh operation replaces the cancelled one, so the next run does not start on a cancelled
  // token.
  _operation.emplace();
}

void BattlePassScrollAction::OnRelease() {
  if (_operation) _operation->Cancel();
  // With the operation gone, a later OnRun returns early until the action is initialised again.
  _operation.reset();
  BaseAction::OnRelease();
}

void BattlePassScrollAction::OnRun(const Ref<SharedData>&) {
  // The first one found is the character's: the pet's stands below it.
  const auto character = Scene::FindFirst<BattlePassCharacterView>();
  Ref<BattlePassCheckpointView> last;
  // The highest score marks the path's end, whatever order the scene returns the checkpoints in;
  // on a tie the first one found stays.
  for (const auto& checkpoint : Scene::FindAll<BattlePassCheckpointView>())
    if (!last || checkpoint->Score > last->Score) last = checkpoint;
  if (!character || !last || !_operation) return;
  // Both ends are fixed before the scroll starts, so a character that moves meanwhile does not
  // bend the trip.
  const Vector3 start = character->Owner()->Position();
  const Vector3 end = last->Owner()->Position();
  const Ref<BattlePassScrollAction> self(this);
  // The lambda holds a reference to the action, because Scroll goes on reading its fields across
  // frames.
  _operation->Run([self, start, end](CancellationToken token) { return self->Scroll(start, end, token); }).Forget();
}

Vector3 BattlePassScrollAction::Along(Vector3 start, Vector3 end, float timer, float oneWay) const {
  // With the default interval of 10, oneWay is 5, so a timer of 2.5 gives 0.5 and the midpoint.
  // The clamp keeps a curve that overshoots from taking the camera past either end.
  return start + (end - start) * std::clamp(_animationCurve.Evaluate(timer / oneWay), 0.0f, 1.0f);
}

// The lesson starts with the map, while the loading screen still covers it; the look waits for the map to be seen, or
// a slow load would show the player the path's far end first, and the captain only once the look came back.
Task<> BattlePassScrollAction::Scroll(Vector3 start, Vector3 end, CancellationToken token) const {
  // A cancel during this wait comes before the lock, so no lock or unlock message is sent.
  co_await WaitUntil([] { return !LoadingScreenShows(); }, token);
  Message::BattlePass::LockScreen::Publish(true);
  // A scroll that is cut short leaves the camera where it got to, and the screen free.
  const ScopeGuard unlock([] { Message::BattlePass::LockScreen::Publish(false); });
  // Half the interval goes out and half comes back. At zero both loops are skipped, so Along never
  // divides by zero and the camera just jumps to the end and back to the start.
  const float oneWay = _scrollInterval * 0.5f;
  float timer = 0;
  while (timer < oneWay) {
    MoveCamera(Along(start, end, timer, oneWay));
    co_await NextFrame(token);
    timer += Time::DeltaTime();
  }
  // The last step of the loop falls short of the end, so the camera is set there exactly.
  MoveCamera(end);
  // The timer runs back down from where it stopped, so the return retraces the same curve. It may
  // begin a little above oneWay, say 5.02 of 5, where the clamp still applies.
  while (timer > 0) {
    MoveCamera(Along(start, end, timer, oneWay));
    co_await NextFrame(token);
    timer -= Time::DeltaTime();
  }
  MoveCamera(start);
}

Task<CheckResult> BattlePassPremiumAvailableCondition::OnCheck(bool) {
  const auto season = BattlePassLocation::ActiveSeason();
  // False without an active season as well as with a premium one.
  co_return CheckResult{.Result = season && !season->IsPremium()};
}

Task<CheckResult> BattlePassScoreCondition::OnCheck(bool) {
  const auto season = BattlePassLocation::ActiveSeason();
  // No active season counts as a score of 0, so an exact check against 0 passes then too.
  const int score = season ? season->Score() : 0;
  // For a season score of 120 and _score 100, _andMore passes, _andLess fails, and with neither
  // set the exact comparison fails.
  const bool result = _andMore ? score >= _score : _andLess ? score <= _score : score == _score;
  co_return CheckResult{.Result = result};
}

Task<CheckResult> BattlePassScreenCondition::OnCheck(bool) {
  // Off the map the popup is not looked up at all; otherwise its absence there would match a check
  // for the closed popup.
  if (!BattlePassLocation::IsMapLoaded()) co_return CheckResult{};
  const auto marks = MarkHandler::Current();
  // Without a live mark handler the popup counts as closed.
  const bool shown = Alive(marks) && marks->TryGetAny(TASKS_POPUP);
  co_return CheckResult{.Result = shown == _tasksScreen};
}

Task<CheckResult> BattlePassRewardWaitingCondition::OnCheck(bool) {
  co_return CheckResult{.Result = RewardToClaimPivot() != nullptr};
}

void ShowBattlePassRewardPointerAction::OnRun(const Ref<SharedData>&) {
  const auto pivot = RewardToClaimPivot();
  if (!pivot) return;
  // The turn is claimed before the pointer is shown, and not at all when no reward waits.
  ClaimPointerTurn(GetSharedData(), _elementAlias);
  BasePointerModule::ShowPointer(pivot, _elementAlias).Forget();
}

// Raises on each of the three messages without checking whether a reward now waits;
// BattlePassRewardWaitingCondition answers that.
void BattlePassRewardsChangedTrigger::OnInitialize() {
  _disposable += Message::BattlePass::Score::Seen::Subscribe(this, [this] { Raise(); }, 0);
  _disposable += Message::BattlePass::Reward::Claimed::Subscribe(this, [this] { Raise(); }, 0);
  _disposable += Message::BattlePass::Premium::Toggle::Subscribe(this, [this] { Raise(); }, 0);
}

void BattlePassScreenChangedTrigger::OnInitialize() {
  _disposable += Message::Ui::ScreenShown::Subscribe(
      this,
      [this] {
        // The message does not say which screen came up, so screens shown while the map is not
        // loaded are filtered out here.
        if (BattlePassLocation::IsMapLoaded()) Raise();
      },
      0);
  // One filter serves both opening and closing. The handlers below copy it, since this local is
  // gone once OnInitialize returns.
  const auto onPopup = [this](const Ref<IUiElement>& element) {
    if (element && element->Layer() == UiElementLayer::Popup && element->TypeName() == TASKS_POPUP) Raise();
  };
  _disposable += Message::Ui::Element::Shown::Subscribe(
      this, [onPopup](const Message::Ui::Element::Shown& message) { onPopup(message.Element); }, 0);
  _disposable += Message::Ui::Element::Hid::Subscribe(
      this, [onPopup](const Message::Ui::Element::Hid& message) { onPopup(message.Element); }, 0);
}

void BattlePassStateChangedTrigger::OnInitialize() {
  // A single subscription, so it is assigned rather than added: initialising again replaces the
  // old one.
  _disposable = Message::BattlePass::StateUpdated::Subscribe(this, [this] { Raise(); }, 0);
}

}  // namespace Tidewell
