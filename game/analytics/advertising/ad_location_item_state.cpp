/*
 * Runs the life of an energy sphere on the map, with the item's end time as its record: zero means
 * available, any other time dormant until then. A watched video opens the sphere, after which it
 * is either destroyed or given an end time and hidden. A timer at that time starts a respawn run,
 * which looks at all items with the same Uid and wakes some of those due. The view is made in
 * OnPrepare and used from OnEnter on. On tiled maps the state also follows the item's visibility,
 * and shows the bubble once the item comes fully into view.
 */
#include "game/analytics/advertising/ad_location_item_state.h"

#include <algorithm>

#include "base/math/random.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

REGISTER_STORED(AdLocationItemStateConfig);

Ref<IState> AdLocationItemStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<AdLocationItemState>(model, item);
}

namespace {

// A zero end time is not due but available already, so it must not be picked for a respawn.
bool IsDue(const Ref<ILocationItem>& item, DateTime now) {
  const DateTime end = item->Model()->EndTime();
  return !IsZero(end) && end <= now;
}

}  // namespace

// An item only partly faded in counts as hidden.
bool AdLocationItemState::IsVisible() const { return VisibleAlpha() >= 1; }

Task<> AdLocationItemState::OnPrepare() {
  _view = co_await CreateView<AdLocationEnergySphereView>(Config().ViewReference());
}

Task<> AdLocationItemState::OnEnter() {
  _tiledLocationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  _disposable = Message::Location::Loaded::Subscribe(this, [this] { OnLocationLoaded(); }, 0);
  UpdateVisibility();
  UpdateRespawnStatus();
  _click = _view->ClickEvent().Subscribe(this, &AdLocationItemState::OnViewClick);
  _afterAdShow = _view->AfterAdShow.Subscribe(this, &AdLocationItemState::OnAfterAdShow);
  return {};
}

void AdLocationItemState::OnExit() {
  _click = {};
  _afterAdShow = {};
  _tiledLocationLogicProvider = nullptr;
}

// These outlive OnExit, which drops only the view's events and the tile logic; a load heard after
// the exit finds no tile logic and does nothing.
void AdLocationItemState::OnDispose() {
  ReleaseRespawnTimer();
  _disposable = {};
  _postRemove = {};
}

void AdLocationItemState::UpdateVisibility() {
  if (_tiledLocationLogicProvider) SetVisibleAlpha(_tiledLocationLogicProvider->GetLocationItemVisibility(Parent()));
}

void AdLocationItemState::OnViewClick() { PlaySound(Config().ClickClip()); }

void AdLocationItemState::OnAfterAdShow() {
  // Holds from the first watched video until Respawn clears it, so that a sphere opens once in
  // each life.
  if (_inOpening) return;
  _inOpening = true;
  _view->TriggerOpen(Bind(this, &AdLocationItemState::OnOpened));
}

void AdLocationItemState::OnOpened() {
  // The opening takes time, and the state may have been left meanwhile.
  if (!IsEntered()) return;
  if (Config().RespawnDelay() == 0 || Config().RespawnNumber() == 0) return Destroy();
  // The dormant sphere stays on the map, out of reach: its outline goes as a removed item's would.
  if (const auto interaction = Session::Provider::TryGet<IInteractionProvider>())
    interaction->Deselect(Model()->ItemId());
  // Has to come before the status update, which reads the end time and would bring the sphere back
  // if it were still zero.
  ScheduleRespawn();
  UpdateRespawnStatus();
}

void AdLocationItemState::ScheduleRespawn() {
  const int64_t now = ITimeService::Now().UnixSeconds();
  UpdateLocationItemEndTimeCommand{Parent(), DateTime::FromUnixSeconds(now + Config().RespawnDelay())}
      .Execute()
      .Forget();
}

void AdLocationItemState::Destroy() {
  // The exit point's actions decide what becomes of the item; without any it leaves the map, and this state with it.
  if (HasExitStatePoint()) return InvokeExit(AdLocationItemExitPoint::Destroyed);
  RemoveLocationItemCommand{GetContext(), {Parent()}}.Execute().Forget();
}

void AdLocationItemState::UpdateRespawnStatus() {
  if (IsZero(Model()->EndTime())) return _view->SetIsActive(true);
  // Not through the collider: the sphere only hides.
  _view->SetIsActive(false);
  // An armed timer is kept, so a repeated update does not start a second one.
  if (_respawnTimer) return;
  CreateRespawnTimer();
}

// The time may have passed before the state was entered; the run then starts at once.
void AdLocationItemState::CreateRespawnTimer() {
  const DateTime end = Model()->EndTime();
  if (end > ITimeService::Now())
    ArmRespawnTimer(end);
  else
    StartRespawn().Forget();
}

void AdLocationItemState::ArmRespawnTimer(DateTime at) {
  ReleaseRespawnTimer();
  _respawnTimer = Timer::Create(at, AutoStart::No);
  _respawnTimer->CompletedEvent.Subscribe(this, [this] { StartRespawn().Forget(); }).Detach();
  _respawnTimer->Start();
}

void AdLocationItemState::ReleaseRespawnTimer() {
  if (_respawnTimer) std::exchange(_respawnTimer, nullptr)->Release();
}

// A timer of one sphere may bring back another of its kind: whichever are due, at random, up to the number allowed.
Task<> AdLocationItemState::StartRespawn() {
  const Ref<AdLocationItemState> self = this;
  // The timer that fired is spent; a sphere that keeps one would never be armed again.
  ReleaseRespawnTimer();
  const DateTime now = ITimeService::Now();
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!provider || IsDisposed()) co_return;
  const auto items = provider->TryGetLocationItems(Model()->Uid());
  // With 3 allowed and 1 available, 2 may come back. With 4 available the signed result is -1, and
  // this sphere stays dormant but due, to be picked when another's timer fires.
  const auto available =
      std::ranges::count_if(items, [](const Ref<ILocationItem>& item) { return IsZero(item->Model()->EndTime()); });
  int toSpawn = static_cast<int>(Config().RespawnNumber()) - static_cast<int>(available);
  if (toSpawn <= 0) co_return;

  // Asked anew after each respawn, as the items can change during the wait. The time stays that of
  // the start, so spheres that fall due during the run are left out.
  const auto dueItems = [&] {
    std::vector<Ref<ILocationItem>> due;
    for (const auto& item : provider->TryGetLocationItems(Model()->Uid()))
      if (IsDue(item, now)) due.push_back(item);
    return due;
  };
  auto due = dueItems();
  if (due.empty()) {
    // Woken a little before its time: look again once the time has surely come.
    const DateTime end = Model()->EndTime();
    // With an end at 1600 and the clock at 1599, the next look comes at 1601.
    if (!IsZero(end) && end > now) ArmRespawnTimer(end + FromSeconds(1));
    co_return;
  }
  Random& random = Engine::Current().GetRandom();
  // With toSpawn at 2 the body runs at most twice: the count falls to 1 after the first respawn
  // and to 0 after the second.
  do {
    const auto picked = due[static_cast<size_t>(random.Range(0, static_cast<int>(due.size())))];
    const auto state = As<AdLocationItemState>(picked->ActiveState());
    if (!state) co_return;
    co_await state->Respawn();
    // This state may have been disposed of during the wait, and the next search needs its model.
    if (IsDisposed()) co_return;
    due = dueItems();
  } while (!due.empty() && --toSpawn >= 1);
}

// Runs on the sphere picked, which need not be the one whose timer fired; hence its own timer is
// released here, or it would start another run later.
Task<> AdLocationItemState::Respawn() {
  const Ref<AdLocationItemState> self = this;
  _inOpening = false;
  ReleaseRespawnTimer();
  _view->SetIsActive(true);
  co_await UpdateLocationItemEndTimeCommand{Parent(), DateTime::UnixEpoch()}.Execute();
}

void AdLocationItemState::OnLocationLoaded() {
  // Only a sphere still hidden at loading needs to watch the tiles.
  if (IsVisible() || !_tiledLocationLogicProvider) return;
  const auto tiles = _tiledLocationLogicProvider->LocationTilesModule();
  if (!tiles) return;
  _postRemove = tiles->OnPostRemoveLocationItemsEvent().Subscribe(this, [this] { HandleLocationItemUpdate(); });
}

void AdLocationItemState::HandleLocationItemUpdate() {
  UpdateVisibility();
  if (!IsVisible()) return;
  // The watch ends at the first full view, so the bubble is offered by it only once.
  _postRemove = {};
  ShowBubbleNextFrame().Forget();
}

Task<> AdLocationItemState::ShowBubbleNextFrame() {
  const Ref<AdLocationItemState> self = this;
  co_await NextFrame();
  // The state may have been left during the frame waited.
  if (IsEntered() && _view) _view->UpdateBubbleVisible(true);
}

}  // namespace Tidewell
