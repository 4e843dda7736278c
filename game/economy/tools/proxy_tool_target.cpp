/*
 * Answers a tool's questions with those of the target behind it; with none set, the mask is a
 * default one and the view null.
 */
#include "game/economy/tools/proxy_tool_target.h"

#include "game/location_items/views/view.h"

namespace Tidewell {

REGISTER_STORED(ProxyToolTarget);

InteractionMask ProxyToolTarget::GetInteractionMask() const {
  return ToolTarget ? ToolTarget->GetInteractionMask() : InteractionMask{};
}

Ref<IView> ProxyToolTarget::View() { return ToolTarget ? ToolTarget->View() : nullptr; }

}  // namespace Tidewell
