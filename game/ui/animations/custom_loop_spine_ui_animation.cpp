/*
 * Replays a skeleton clip on a timer. Show starts the Repeat coroutine and returns at once, and
 * Hide or the object's end stops it through the shared cancellation source.
 */
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/ui/animations/ui_animation.h"

namespace Tidewell {

// Starts one clip of a skeleton again and again, `_interval` from start to start.
class CustomLoopSpineUIAnimation final : public Component, public virtual IUIAnimation {
  Ref<SceneObject> GetSceneObject() const override { return Owner(); }
  bool IsControllable() const override { return _isControllable; }

  Task<> Show(bool) override {
    // Ends an earlier loop first, so two never restart the clip in turns.
    _loop.CancelAndRenew();
    Repeat(_loop.Token()).Forget();
    return {};
  }

  Task<> Hide(bool) override {
    _loop.Cancel();
    _skeletonGraphic->State()->ClearTracks();
    return {};
  }

  void OnStart() override {
    if (_autoPlayOnEnable) Show(false).Forget();
  }

  void OnDestroy() override { _loop.Cancel(); }

  Task<> Repeat(CancellationToken token) {
    while (true) {
      // Played once, not looped, on track 0. With an interval of 3 s, a clip of 1 s rests for 2 s,
      // while one of 4 s is cut off by its next start.
      _skeletonGraphic->State()->SetAnimation(0, _animation, false);
      // The token is the way out of this endless loop.
      co_await Delay(_interval, token);
    }
  }

  Ref<SkeletonGraphic> _skeletonGraphic;
  std::string _animation;
  TimeSpan _interval{};
  bool _autoPlayOnEnable = false;
  bool _isControllable = false;
  CancellationSource _loop;

  STORED(CustomLoopSpineUIAnimation, Component, _skeletonGraphic, _animation, _interval, _autoPlayOnEnable,
         _isControllable);
};

REGISTER_STORED(CustomLoopSpineUIAnimation);

}  // namespace Tidewell
