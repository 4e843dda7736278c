#pragma once

#include "base/events/subscription.h"
#include "game/core/providers/base_provider.h"
#include "game/location/lifecycle/location_state_transition.h"

namespace Tidewell {

class ILocationTransitionProvider : public LogicProviderInterface<ILocationTransitionProvider> {
public:
  // Empty until there is one.
  virtual const std::string& PreviousUid() const = 0;
  virtual const std::string& CurrentUid() const = 0;
};

// Knows where the player is and has come from, and which items were received away from the town.
class LocationTransitionProvider final : public BaseProvider, public ILocationTransitionProvider {
public:
  const std::string& PreviousUid() const override { return _previousUid; }
  const std::string& CurrentUid() const override { return _currentUid; }

private:
  Task<> OnRun() override;
  void OnRelease() override { _subscriptions.Clear(); }
  void OnTransition(const std::string& uid, LocationStateTransition transition);
  void OnItemReceived(const std::string& uid);

  std::string _previousUid;
  std::string _currentUid;
  bool _isLoadAnnounced = false;
  std::vector<std::string> _receivedItems;
  Subscriptions _subscriptions;

  STORED(LocationTransitionProvider, BaseProvider);
};

}  // namespace Tidewell
