#include "game/analytics/advertising/ad_calm_moment.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/place_loads.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/popups/loading/game_loading_ui.h"

namespace Tidewell {
namespace {

// Being made, shown or waiting its turn in the queue. A tooltip counts too: the player reads it, or is about to tap
// its button, as a friend's Visit beside the people bar.
bool IsOpenPopupOrBubble(const Ref<IUiElementHandler>& handler) {
  using enum UiElementState;
  const UiElementState state = handler->State();
  if (state != Creating && state != Visible && state != Invisible) return false;
  return handler->RootType() == UiElementRootType::Popup || handler->RootType() == UiElementRootType::Tooltip ||
         IsBubbleWorkedIn(*handler);
}

bool IsShownArrow(const Ref<IUiElementHandler>& handler) {
  return handler->RootType() == UiElementRootType::Pointer && handler->State() == UiElementState::Visible;
}

// Of the elements shown, those that the calm looks at in every frame: the open popups and bubbles, and the arrows. A
// town shows a bubble over many of its items, so they are sought again only once the elements have changed.
class CalmElements final : public EngineModule {
public:
  struct Found {
    std::vector<Weak<IUiElementHandler>> Popups;
    std::vector<Weak<IUiElementHandler>> Arrows;
  };

  // Empty while there is no interface.
  static const Found& Now() {
    const auto ui = Session::Service::TryGet<IUiService>();
    return Engine::Module<CalmElements>()._found.Of(
        ui ? ui->ElementsModule() : nullptr, [](IUiElementsModule& elements) {
          const auto weak = [](const std::vector<Ref<IUiElementHandler>>& handlers) {
            return std::vector<Weak<IUiElementHandler>>(handlers.begin(), handlers.end());
          };
          return Found{weak(elements.GetHandlers(IsOpenPopupOrBubble)), weak(elements.GetHandlers(IsShownArrow))};
        });
  }

  void Stop() override { _found.Clear(); }

private:
  HandlersMemo<Found> _found;
};

// The level's popups wait in a queue of their own.
bool IsPopupOrBubbleOpen(const AdCalmMoment::PopupTest& leaveOut) {
  for (const auto& found : CalmElements::Now().Popups)
    if (const auto handler = found.Lock(); handler && !(leaveOut && leaveOut(*handler))) return true;
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return levels && levels->IsPopupDelayed();
}

// A hint arrow or a lesson's finger shown that is drawn. One that waits its turn out of sight keeps its element hidden;
// one whose pivot is put away, or scrolled out of its list's view, puts away its picture.
bool IsDrawnArrow(const IUiElementHandler& handler) {
  const auto view = handler.View();
  const auto object = view ? view->GetSceneObject() : nullptr;
  if (!Alive(object) || !object->IsActiveInHierarchy() || !view->IsVisible()) return false;
  const auto& parts = object->Children();
  return parts.empty() || std::ranges::any_of(parts, [](const auto& part) { return part->IsActiveSelf(); });
}

bool IsOnScreen(const IUiElementHandler& handler) {
  const auto view = handler.View();
  const auto object = view ? view->GetSceneObject() : nullptr;
  const auto rect = view ? view->ScreenRect() : nullptr;
  if (!Alive(object) || !rect) return true;
  const Rect local = rect->LocalRect();
  const Vector2 one = LocalToScreenPoint(*object, local.Min());
  const Vector2 other = LocalToScreenPoint(*object, local.Max());
  return Rect::FromMinMax({std::min(one.X, other.X), std::min(one.Y, other.Y)},
                          {std::max(one.X, other.X), std::max(one.Y, other.Y)})
      .Overlaps(Screen::Area());
}

// When each arrow that is drawn was first found so. It outlives the places, as the arrows of the town do not.
class ArrowsSeen final : public EngineModule {
public:
  // An arrow holds the video while it stands on the screen, and for its first moments wherever it points: the player
  // is on his way to what has just been pointed out (the eco park's dovecote, beyond the screen's edge as the
  // announcement closes, whose arrow stands eight seconds), and a lesson's arrow that stands on beyond the screen
  // keeps no video away for good.
  bool AnyHolds() {
    const TimeSpan now = Time::RealTime();
    std::vector<Seen> still;
    bool holds = false;
    for (const auto& shown : CalmElements::Now().Arrows) {
      const auto handler = shown.Lock();
      if (!handler || !IsDrawnArrow(*handler)) continue;
      const auto found = std::ranges::find_if(_seen, [&](const Seen& seen) { return seen.Handler.Lock() == handler; });
      const TimeSpan since = found == _seen.end() ? now : found->Since;
      still.push_back({handler, since});
      holds = holds || now - since < FRESH || IsOnScreen(*handler);
    }
    _seen = std::move(still);
    return holds;
  }

  void Stop() override { _seen.clear(); }

private:
  // Long enough to find what an arrow points at beyond the screen's edge.
  static constexpr TimeSpan FRESH = 10s;

  struct Seen {
    Weak<IUiElementHandler> Handler;
    TimeSpan Since;
  };
  std::vector<Seen> _seen;
};

// A place that a tap asked for (the season's map from its button, a friend's farm) is on its way from the tap on,
// before its loading screen has come up.
bool IsBetweenPlaces() {
  if (LoadingScreenShows() || PlaceLoads::Runs()) return true;
  const auto locations = LocationUtility::Service();
  if (!locations || !locations->Location()) return true;
  const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto loading = events ? events->ActiveLocationLoading() : nullptr;
  return loading && !loading->IsCompleted();
}

// When the map's camera last moved with no finger on the screen: a camera that moves by itself shows the player
// something, as the look along the season's path does as its map opens, or a flight to what a lens shows, and the
// player watches it as he follows an arrow. A glide after a swipe ends it as well. It outlives the places.
class CameraMoves final : public EngineModule {
public:
  bool HaveJustMoved() {
    Look();
    return _movedAt && Time::RealTime() - *_movedAt < STILL;
  }

  void Stop() override { _last.reset(); }

private:
  static constexpr TimeSpan STILL = 500ms;

  void Look() {
    if (std::exchange(_frame, Time::FrameCount()) == _frame) return;
    const auto camera = CameraUtility::WorldCamera();
    const Ref<SceneObject> object = camera ? camera->Owner() : nullptr;
    if (!Alive(object)) {
      _last.reset();
      return;
    }
    const Vector3 position = object->Position();
    if (_last && Distance(position, *_last) > 0.001f && !Input::IsAnyPressed()) _movedAt = Time::RealTime();
    _last = position;
  }

  int64_t _frame = -1;
  std::optional<Vector3> _last;
  std::optional<TimeSpan> _movedAt;  // In real time.
};

// A press on the loading screen is none in the town; one while it fades away reaches the town beneath.
bool IsLoadingScreenUp() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  return elements && elements->HasHandler([](const Ref<IUiElementHandler>& handler) {
    return Is<GameLoadingUIModel>(handler->Model());
  });
}

// Whether the player has pressed, turned the wheel or gone back in the town since the game started. It outlives the
// places, with each of which the videos' driver is made anew.
class FirstGesture final : public EngineModule {
public:
  bool HasPlayed() const { return _hasPlayed; }

private:
  void OnGesture() {
    if (!_hasPlayed && LocationUtility::IsInTown() && !IsLoadingScreenUp()) _hasPlayed = true;
  }

  bool _hasPlayed = false;
  Subscriptions _gestures = [this] {
    Subscriptions gestures;
    gestures += Input::OnPointerButton().Subscribe([this](int, bool isPressed) {
      if (isPressed) OnGesture();
    });
    gestures += Input::OnWheel().Subscribe([this](Vector2) { OnGesture(); });
    gestures += Input::OnBack().Subscribe([this] { OnGesture(); });
    return gestures;
  }();
};

}  // namespace

void AdCalmMoment::OnConstructed() {
  Engine::Module<FirstGesture>();
  _touches = Input::OnPointerButton().Subscribe(this, [this](int, bool) { _lastTouch = Time::RealTime(); });
}

bool AdCalmMoment::HasPlayed() { return Engine::Module<FirstGesture>().HasPlayed(); }

Task<> AdCalmMoment::WaitForFirstGesture(CancellationToken token) { co_await WaitUntil(HasPlayed, token); }

bool AdCalmMoment::IsUndisturbed(const PopupTest& leaveOut, bool arrowsCount) {
  return !Input::IsAnyPressed() && !Input::IsCaptured() && !IsBetweenPlaces() && !IsPopupOrBubbleOpen(leaveOut) &&
         !ArmedPress::AnyArmed() &&
         !(arrowsCount && (Engine::Module<ArrowsSeen>().AnyHolds() || Engine::Module<CameraMoves>().HaveJustMoved()));
}

bool AdCalmMoment::HasRested() const { return !_lastTouch || Time::RealTime() - *_lastTouch >= QUIET; }

bool AdCalmMoment::IsCalm() const { return HasRested() && IsUndisturbed({}, true); }

Task<> AdCalmMoment::WaitForCalm(CancellationToken token) { return WaitUntilUndisturbed(std::move(token), {}, true); }

Task<> AdCalmMoment::WaitForCalm(CancellationToken token, PopupTest leaveOut) {
  return WaitUntilUndisturbed(std::move(token), std::move(leaveOut), false);
}

Task<> AdCalmMoment::WaitUntilUndisturbed(CancellationToken token, PopupTest leaveOut, bool arrowsCount) {
  const auto stillSince = std::make_shared<TimeSpan>(Time::RealTime());
  co_await WaitUntil(
      [self = Ref<AdCalmMoment>(this), stillSince, leaveOut, arrowsCount] {
        const TimeSpan now = Time::RealTime();
        if (!IsUndisturbed(leaveOut, arrowsCount)) *stillSince = now;
        return now - *stillSince >= QUIET && self->HasRested();
      },
      token);
}

}  // namespace Tidewell
