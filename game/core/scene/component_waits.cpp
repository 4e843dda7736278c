#include "game/core/scene/component_waits.h"

#include "engine/loop/waits.h"
#include "game/core/scene/scene_objects.h"

namespace Tidewell {

// Ends the waits of an object's components when the object is switched off.
class WaitScope final : public Component {
public:
  static CancellationSource Open(const Ref<Component>& component) {
    if (Alive(component) && component->Owner()->IsActiveInHierarchy()) {
      const auto scope = GetOrAddComponent<WaitScope>(component->Owner());
      return CancellationSource::Linked(scope->_whileActive.Token(), component->Lifetime());
    }
    const CancellationSource ended;
    ended.Cancel();
    return ended;
  }

private:
  void OnDisable() override { _whileActive.CancelAndRenew(); }

  CancellationSource _whileActive;

  STORED(WaitScope, Component);
};

REGISTER_STORED(WaitScope);

namespace {

// The token is held so that its links stay.
Task<> CallAfter(Task<> wait, Action callback, CancellationToken token) {
  co_await wait;
  if (callback && !token.IsCancelled()) callback();
}

}  // namespace

CancellationSource WaitForFrames(const Ref<Component>& component, int frames, Action onComplete) {
  if (frames <= 0) {
    // Nothing to wait for, so whether the object is on does not matter.
    if (onComplete) onComplete();
    return {};
  }
  const CancellationSource source = WaitScope::Open(component);
  CallAfter(DelayFrames(frames, source.Token()), std::move(onComplete), source.Token()).Forget();
  return source;
}

CancellationSource WaitForSeconds(const Ref<Component>& component, float seconds, Action onComplete) {
  const CancellationSource source = WaitScope::Open(component);
  WaitForSecondsAsync(seconds, std::move(onComplete), source.Token()).Forget();
  return source;
}

Task<> WaitForSecondsAsync(float seconds, Action onComplete, CancellationToken token) {
  return CallAfter(Delay(FromSeconds(seconds), token), std::move(onComplete), token);
}

}  // namespace Tidewell
