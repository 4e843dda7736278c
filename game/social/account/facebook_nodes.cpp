#include "game/core/session/session.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/social/account/facebook_service.h"

namespace Tidewell {

// Met while the player is logged in to the social network.
class FacebookConnectedCondition final : public BaseCondition {
  void OnInitialize() override { _facebookService = Session::Service::Get<IFacebookService>(); }

  Task<CheckResult> OnCheck(bool) override {
    co_return CheckResult{.Result = _facebookService && _facebookService->IsUserLoggedIn()};
  }

  Ref<IFacebookService> _facebookService;

  STORED(FacebookConnectedCondition, BaseCondition);
};

// At every change of the connection: a login that succeeded or failed, and a logout.
class FacebookConnectedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _facebookService = Session::Service::Get<IFacebookService>();
    if (_facebookService)
      _subscription =
          _facebookService->ConnectedStateChanged.Subscribe(this, &FacebookConnectedTrigger::FacebookConnected);
  }

  void OnRelease() override {
    _subscription.Reset();
    _facebookService = nullptr;
  }

  void FacebookConnected(bool) { Raise(); }

  Ref<IFacebookService> _facebookService;
  Subscription _subscription;

  STORED(FacebookConnectedTrigger, BaseTrigger);
};

REGISTER_STORED(FacebookConnectedCondition);
REGISTER_STORED(FacebookConnectedTrigger);

}  // namespace Tidewell
