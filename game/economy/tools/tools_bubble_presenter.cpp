#include "game/economy/tools/tools_bubble_presenter.h"

#include "game/core/messages/location_item_messages.h"

namespace Tidewell {

void ToolsBubblePresenter::OnConstructed() {
  BaseBubblePresenter::OnConstructed();
  _compositeDisposable += Message::LocationItem::ToolApplied::Subscribe(this, &ToolsBubblePresenter::HideTarget);
}

}  // namespace Tidewell
