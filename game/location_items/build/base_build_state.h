#pragma once

#include "engine/scene/scene_object.h"
#include "game/location_items/build/build_state_configs.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// A state stays active until the next has been prepared, so it has to remember that it has already left.
template <class TConfig>
class BaseBuildState : public BaseState<TConfig> {
protected:
  bool HasLeft() const { return _hasLeft || this->IsDisposed(); }

  void GrantRewards() {
    const Ref<SceneObject> view = this->_view->Owner();
    this->CreateEffect(this->Config().EffectReference(), view->Position(), view->LocalScale()).Forget();
    if (const auto& rewards = this->Config().GetAttachmentContainer()) this->ProcessAttachments(rewards, "build");
  }

  template <class ExitPoint>
  void Leave(ExitPoint exitPoint) {
    _hasLeft = true;
    this->Model()->SetFlashUid("");
    this->InvokeExit(exitPoint);
  }

  void PlayConstructClip() const { this->PlaySound(this->Config().ConstructClip()); }

private:
  bool _hasLeft = false;
};

}  // namespace Tidewell
