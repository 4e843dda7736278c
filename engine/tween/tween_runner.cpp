/*
 * Moves every free-standing tween once a frame from a single subscription, and afterwards drops
 * those that were killed or nested. A failing tween is reported and killed without holding up the
 * others.
 */
#include "engine/tween/tween_runner.h"

#include "base/diagnostics/console.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace Tidewell {

TweenRunner::TweenRunner() : _frames(Loop::On(Stage::Animation).Subscribe([this] { Update(); })) {}

std::vector<Ref<Tween>> TweenRunner::Find(const TweenId& idOrTarget) const {
  std::vector<Ref<Tween>> found;
  for (const auto& tween : _tweens)
    if (IsOnItsOwn(tween) && (idOrTarget.Matches(tween->_id) || idOrTarget.Matches(tween->Target())))
      found.push_back(tween);
  return found;
}

// The game is over, so nobody is called back.
void TweenRunner::Stop() {
  // Marked by hand, since Kill would call OnKill.
  for (const auto& tween : std::exchange(_tweens, {})) {
    tween->_isKilled = true;
    tween->_on = {};
    tween->Release();
  }
}

bool TweenRunner::IsOnItsOwn(const Ref<Tween>& tween) { return tween->IsAlive() && !tween->_isNested; }

void TweenRunner::Update() {
  // By index: callbacks add tweens, which wait for the next frame.
  for (size_t index = 0, count = _tweens.size(); index < count; ++index) {
    // A reference of its own: a callback may add a tween, and the growing vector would move its
    // elements during the update.
    const Ref<Tween> tween = _tweens[index];
    try {
      if (IsOnItsOwn(tween)) tween->Update(Time::DeltaTime());
    } catch (...) {
      Console::ReportUnobserved(std::current_exception());
      RunReporting([&] { tween->Kill(); });
    }
  }
  std::erase_if(_tweens, [](const auto& tween) { return !IsOnItsOwn(tween); });
}

}  // namespace Tidewell
