#pragma once

#include <functional>
#include <map>

namespace Tidewell {

// The running movements of one tween asset, so that they can be killed together. Each is ended exactly once.
class TweensDisposer {
public:
  using DisposeAction = std::function<void(bool kill)>;

  int AddTweenDisposer(DisposeAction action);
  void DisposeTween(int id, bool kill = false);
  void KillAll();

private:
  int _id = 0;
  std::map<int, DisposeAction> _disposeActions;
};

}  // namespace Tidewell
