/*
 * Runs the submarine in town as the entrance to the dive: it shows an oxygen bubble while a run is
 * open and answers taps. `OnEnter` gathers the configs, builds the presenters and subscribes to
 * module and consumable messages; `UpdateUi` then decides whether the bubble stands. Module
 * starts, dive stops and the run's deadline all lead back to `UpdateUi`, while a change in
 * consumables just refreshes the bubble's figures. The dive is looked up afresh at each use, so no
 * pointer to it is kept between calls.
 */
#include "game/events/underwater/items/submarine_state.h"

#include <algorithm>

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/oxygen_bubble.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/framework/presenters/delayed_hide_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(SubmarineStateConfig);
REGISTER_STORED(SubmarineView);

Ref<IState> SubmarineStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<SubmarineState>(model, item);
}

std::vector<AssetUid> SubmarineStateConfig::GetConfigAssets() const {
  return SetAssets({_bubblePrefabReference, _clickClip});
}

void SubmarineView::OnInitialize() {
  ClickableView::OnInitialize();
  if (!_animator || !_animator->State()) return;
  // The surfacing animation plays once, and the looping idle is queued behind it on the same track
  // 0. Setting the idle instead of adding it would replace the surfacing at once.
  _animator->State()->SetAnimation(0, _upTrigger, false);
  _animator->State()->AddAnimation(0, _idleTrigger, true, 0);
}

void SubmarineView::TriggerIdle() {
  // Replaces whatever track 0 is playing, unlike the queued idle in the other two methods.
  if (_animator && _animator->State()) _animator->State()->SetAnimation(0, _idleTrigger, true);
}

void SubmarineView::TriggerDown() {
  if (!_animator || !_animator->State()) return;
  _animator->State()->SetAnimation(0, _downTrigger, false);
  _animator->State()->AddAnimation(0, _idleTrigger, true, 0);
}

namespace {

// The town's items may enter before the events provider has come: it is asked for each time.
Ref<IUnderwaterLocationModule> RunningDive(Ref<IEventLocationsProvider> provider) {
  // The provider found here goes into the by-value parameter, not back to the state, so a state
  // that entered too early repeats this lookup on later calls.
  if (!provider) provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return nullptr;
  return EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider, {});
}

}  // namespace

// The pair is held count first, maximum second: 3 oxygen in a running dive with a maximum of 5
// gives {3, 5}. Without a dive the second number is `_maxOxygen`, which is 0 until a dive has been
// seen to stop. Without an oxygen config the count is 0.
std::pair<int, int> SubmarineState::GetCapacity() const {
  const int count = _oxygenConfig ? ConsumableUtility::GetConsumableCount(_oxygenConfig->Uid()) : 0;
  const auto dive = RunningDive(_eventLocationsProvider);
  return {count, dive ? dive->MaxOxygen() : _maxOxygen};
}

bool SubmarineState::IsBubbleVisible() const { return _bubblePresenter && _bubblePresenter->IsVisible(); }

bool SubmarineState::IsComingSoonVisible() const { return _tooltipPresenter && _tooltipPresenter->IsVisible(); }

// `OnEnter` uses `_view` without a null check, so the view has to be in place before entering.
Task<> SubmarineState::OnPrepare() { _view = co_await CreateView<SubmarineView>(Config().ViewReference()); }

Task<> SubmarineState::OnEnter() {
  _oxygenConfig = Global::Config::Consumable::GetOxygenConfig();
  // Loading is not waited for, so entering isn't held up by it. The oxygen config has to be set
  // first, because the loader gives up without one.
  SafeAwait(LoadOxygenBooster(), Session::Token()).Forget();
  _eventLocationsProvider = Session::Provider::TryGet<IEventLocationsProvider>();
  _click = _view->ClickEvent().Subscribe(this, &SubmarineState::OnViewClick);
  // Presenters come before the first `UpdateUi`, which returns early, without starting the
  // deadline watch, when there is no bubble presenter.
  CreatePresenters();
  UpdateUi();
  using namespace Message;
  CompositeDisposable += Location::Event::ModuleStarted::Subscribe(this, [this] { UpdateUi(); }, 0);
  CompositeDisposable += Location::Event::ModuleStopped::Subscribe(
      this,
      [this](const Location::Event::ModuleStopped& stopped) {
        if (const auto dive = As<IUnderwaterLocationModule>(stopped.LocationModule)) {
          // The maximum is taken from the stopped module in the message, because `GetCapacity` can
          // no longer ask for it once the lookup finds no dive. Other kinds of module fail the
          // cast and are ignored.
          _maxOxygen = dive->MaxOxygen();
          UpdateUi();
        }
      },
      0);
  CompositeDisposable += Other::UpdateConsumables::Subscribe(
      this,
      [this](const Other::UpdateConsumables& update) {
        // Two consumables matter: oxygen changes the count, and the booster changes the maximum.
        // Until `LoadOxygenBooster` has finished the booster's name is empty, and the check skips
        // that half.
        const bool oxygen = std::ranges::any_of(update.Consumables, [this](const auto& change) {
          return change.Config && ((_oxygenConfig && change.Config->Uid() == _oxygenConfig->Uid()) ||
                                   (!_oxygenBoosterName.empty() && change.Config->Uid() == _oxygenBoosterName));
        });
        if (oxygen && _bubbleModel && _bubbleModel->OnUpdate) _bubbleModel->OnUpdate();
      },
      0);
  return {};
}

// The consumable that raises the oxygen's capacity is the upgrade of its storage.
Task<> SubmarineState::LoadOxygenBooster() {
  // Keeps the state alive across the wait below, since the result is written to its member after
  // the coroutine resumes.
  const Ref<SubmarineState> held = this;
  if (!_oxygenConfig) co_return;
  const auto container = co_await StorageUtility::GetStorageConfigsContainer(_oxygenConfig->GetStorageKind());
  if (container) _oxygenBoosterName = container->ConsumableCapacityUpgradeId();
}

void SubmarineState::CreatePresenters() {
  const auto bubble = NewBubbleModel<OxygenBubbleModel>(_view, PivotType::Top);
  // The bubble gets a function and not a fixed pair, so a refresh reads the current count and
  // maximum.
  bubble->GetCapacity = Bind(this, [this] { return GetCapacity(); });
  bubble->ClickAction = Bind(this, &SubmarineState::OnViewClick);
  _bubbleModel = bubble;
  _bubblePresenter = New<SimpleUiElementPresenter<OxygenBubbleModel>>(bubble, Config().BubblePrefabReference());

  const auto soon = NewBubbleModel<NpcBubbleModel>(_view, PivotType::Top);
  soon->Alias = "SubmarineState";
  soon->DescriptionKey = Config().ComingSoonDescriptionKey();
  // This presenter hides itself after the configured time, 3 seconds unless the config sets
  // another, so nothing here hides the tooltip after a tap.
  _tooltipPresenter = New<DelayedHideElementPresenter>(soon, FromSeconds(Config().ComingSoonPopupDuration()));
}

// The oxygen bubble stands while the dive runs, past the joining deadline too, where a tap says that joining has
// closed; it goes once the run has ended, while its close still tells how it went.
void SubmarineState::UpdateUi() {
  if (!_bubblePresenter) return;
  const auto dive = RunningDive(_eventLocationsProvider);
  const bool open = dive && dive->IsStarted() && !dive->IsRunOver();
  if (open)
    _bubblePresenter->ShowTarget();
  else
    _bubblePresenter->HideTarget();
  // An open run arms the timer for its end; in the other case the least time merely cancels the
  // old one. When the timer fires, `UpdateUi` runs again and finds whether the run is over.
  WatchDeadline(open ? dive->RunEnd() : DateTime::Min());
}

void SubmarineState::WatchDeadline(DateTime deadline) {
  // The subscription goes first, so releasing the old timer can't call back into this state.
  // Calling this repeatedly is fine: one timer at most is held.
  _deadlineDone = {};
  if (_deadlineTimer) std::exchange(_deadlineTimer, nullptr)->Release();
  if (deadline == DateTime::Min()) return;
  _deadlineTimer = Timer::Create(deadline);
  _deadlineDone = _deadlineTimer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { UpdateUi(); });
}

void SubmarineState::OnViewClick() {
  PlaySound(Config().ClickClip());
  // The way down is the dive's board, opened here as the dive's round button opens it, with the submarine for the
  // notice of a deadline passed.
  if (const auto dive = RunningDive(_eventLocationsProvider); dive && dive->IsStarted()) {
    // The board is opened for any started dive, even when the run is over and the bubble hidden;
    // `UpdateUi` has the stricter test.
    ShowUnderwaterLeaderboardCommand(false, nullptr, _view ? _view->Owner() : nullptr).Execute().Forget();
    return;
  }
  // A tooltip already in sight is left alone, so repeated taps do not show it again.
  if (_tooltipPresenter && !_tooltipPresenter->IsVisible()) _tooltipPresenter->ShowTarget();
}

void SubmarineState::OnExit() {
  // The least time stops the timer before the presenters it would update are disposed of.
  WatchDeadline(DateTime::Min());
  DisposeAll(_tooltipPresenter, _bubblePresenter);
  _bubbleModel = nullptr;
  _click = {};
  _eventLocationsProvider = nullptr;
}

}  // namespace Tidewell
