#pragma once

#include "engine/scene/component.h"
#include "game/economy/tools/tool_target.h"

namespace Tidewell {

// Lets a bubble take drops on behalf of its item.
class ProxyToolTarget final : public Component, public IToolTarget {
public:
  InteractionMask GetInteractionMask() const override;
  Ref<IView> View() override;

  Ref<IToolTarget> ToolTarget;  // May be null.

  STORED(ProxyToolTarget, Component);
};

}  // namespace Tidewell
