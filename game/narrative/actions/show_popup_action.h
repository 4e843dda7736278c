#pragma once

#include "game/narrative/nodes/base_action.h"

namespace Tidewell {

// The base of actions that open a popup and may run actions once it closes.
class ShowPopupAction : public BaseAction, public virtual IReflexHolder {
public:
  void ForceStop() override;
  std::vector<AssetUid> GetAssets() const override;

protected:
  bool CanBeInterrupted() const override { return true; }
  // The popup's hide callback: each action gets this one's shared data, then runs.
  void RunOnHideActions() const;

  Actions _onHideActions;

  STORED(ShowPopupAction, BaseAction, _onHideActions);
};

}  // namespace Tidewell
