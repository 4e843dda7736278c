/*
 * Runs a building site from a finishing date kept in the item's model. Entering fixes that date if
 * it has none, prepares the bubbles and subscriptions, and then starts the timer. The state is
 * left either when the timer completes, without rewards, or when a paid speed-up succeeds, with
 * them. Clicks, drags and the payment can still come in after leaving, so their handlers ask
 * HasLeft before they act.
 */
#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location_items/build/base_build_state.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"

namespace Tidewell {

// A building site that counts down, also while the game is closed.
class BuildProcessState final : public BaseBuildState<BuildProcessStateConfig> {
  Task<> OnEnter() override {
    Model()->SetFlashUid(Config().OverridenUid());
    _buildTime = Config().GetBuildTime(Model()->Uid());
    // A date already stored is kept. With 60 s to build, a site entered at 12:00:00 gets 12:01:00,
    // and entering it again at 12:00:40 leaves 20 s.
    if (ToServerTime(Model()->ConstructionTime()) == 0) Model()->SetConstructionTime(ITimeService::Now() + _buildTime);
    SaveModel();
    // Not started yet: a date that has passed could complete the timer before anyone listens.
    _timer = Timer::Create(Model()->ConstructionTime(), AutoStart::No);

    CreateBubbles();
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &BuildProcessState::OnClick);
    CompositeDisposable +=
        Message::Input::Drag::Begin::Subscribe(this, [this](const auto& drag) { OnDrag(drag.SceneObject, true); });
    CompositeDisposable +=
        Message::Input::Drag::End::Subscribe(this, [this](const auto& drag) { OnDrag(drag.SceneObject, false); });
    CompositeDisposable += _timer->CompletedEvent.Subscribe(this, &BuildProcessState::OnTimerCompleted);
    PlayConstructClip();
    // The extra reference holds the timer through Start, in case completion ends this state
    // meanwhile.
    Ref(_timer)->Start();
    // If the start has already finished the building, there is no site left to click.
    if (!HasLeft()) PerformClickCommand{_view}.Execute().Forget();
    co_return;
  }

  void OnExit() override {
    if (_timer) _timer->Release();
    // The list is emptied before the bubbles are disposed, so anything that runs during their
    // disposal finds no half-disposed list.
    for (const auto& bubble : std::exchange(_bubbles, {})) bubble->Dispose();
  }

  void CreateBubbles() {
    const auto speedUp = New<SpeedUpTimeBubbleModel>();
    speedUp->GetPivot = Bind(this, [this] { return _view->GetPivot(PivotType::Bottom); });
    // This and the next two capture values instead of the state, and the timer reference they
    // share keeps it alive for the bubble.
    speedUp->TotalTime = [time = _buildTime] { return time; };
    speedUp->TimeToFinish = [timer = _timer] { return timer->TimeLeft(); };
    speedUp->Timer = [timer = _timer] { return timer; };
    speedUp->SpeedUpCost = Bind(this, &BuildProcessState::GetSpeedUpCost);
    speedUp->SpeedUpAction = Bind(this, &BuildProcessState::OnSpeedUp);
    speedUp->GetTitleLocalizationKey = [uid = Model()->Uid()] {
      return Global::Localization::Masks::GetKey("town_item.{0}_buildsite.name", uid);
    };
    speedUp->BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());

    const auto empty = New<EmptyBubbleModel>();
    empty->GetPivot = Bind(this, [this] { return _view->GetPivot(PivotType::Center); });
    _bubbles = {New<BaseBubblePresenter>(speedUp), New<BaseBubblePresenter>(empty)};
  }

  void OnClick() {
    if (HasLeft()) return;
    PlayConstructClip();
    for (const auto& bubble : _bubbles) bubble->ShowTarget();
  }

  // The view must not be swapped under the player's finger.
  void OnDrag(const Ref<SceneObject>& dragged, bool isDragged) {
    // Drag messages come for any object, so those about others are dropped.
    if (dragged != _view->Owner()) return;
    _dragged = isDragged;
    // Makes up for a completion that came during the drag and was held back below.
    if (!isDragged && _timerCompleted) OnTimerCompleted();
  }

  void OnTimerCompleted() {
    // Recorded even when leaving has to wait, both for the end of the drag and for the condition
    // passed to the payment.
    _timerCompleted = true;
    if (!_dragged && !HasLeft()) Leave(BuildProcessExitPoints::BuildComplete);
  }

  // Read from the time left at the moment of the call, so the price follows the countdown.
  int GetSpeedUpCost() const { return Config().GetTimeCostsConfig().GetCost(_timer->TimeLeft()); }

  Task<> OnSpeedUp() {
    if (HasLeft()) co_return;
    // Held until this coroutine ends, so a second tap during the payment returns without another
    // charge.
    const auto paying = _paying.TryHold();
    if (!paying) co_return;
    // The site may finish by itself while the player is in the bank for the diamonds.
    const ChargeSpeedUpCommand charge{Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                      GetSpeedUpCost(),
                                      BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                      "speedup",
                                      Model()->Uid(),
                                      Bind(this, [this] { return !HasLeft() && !_timerCompleted; })};
    try {
      co_await charge.Execute();
      // The site may have been left or disposed during the payment.
      if (HasLeft()) co_return;
      _timer->Release();
      // Rewards come before Leave, since they still need this state's view and config, and the
      // exit may bring in the next state.
      GrantRewards();
      Leave(BuildProcessExitPoints::BuildSpeedUp);
      PlayConstructClip();
      Message::Other::Event::Publish("TownEvent.SPEED_UP");
    } catch (const CancelledError&) {
      co_return;
    } catch (const std::exception& error) {
      Log::Error(Format("{0} OnSpeedUp: {1}", "BuildProcessState", error.what()));
    }
  }

  Ref<Timer> _timer;
  TimeSpan _buildTime{};
  std::vector<Ref<BaseBubblePresenter>> _bubbles;
  bool _dragged = false;
  bool _timerCompleted = false;
  BusyFlag _paying;
};

Ref<IState> BuildProcessStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<BuildProcessState>(model, item);
}

}  // namespace Tidewell
