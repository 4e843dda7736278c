#pragma once

#include <vector>

#include "base/events/subscription.h"
#include "engine/loop/engine.h"
#include "engine/tween/tween.h"

namespace Tidewell {

// Holds the living tweens that are in no sequence, and moves them on in every frame, oldest first.
class TweenRunner final : public EngineModule {
public:
  TweenRunner();

  static TweenRunner& Current() { return Engine::Module<TweenRunner>(); }

  void Add(Ref<Tween> tween) { _tweens.push_back(std::move(tween)); }
  std::vector<Ref<Tween>> Find(const TweenId& idOrTarget) const;
  std::vector<Ref<Tween>> All() const { return _tweens; }
  void Stop() override;

private:
  static bool IsOnItsOwn(const Ref<Tween>& tween);
  void Update();

  std::vector<Ref<Tween>> _tweens;
  Subscription _frames;
};

}  // namespace Tidewell
