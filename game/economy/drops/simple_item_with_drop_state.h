#pragma once

#include "game/economy/drops/simple_item_with_drop_state_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class ClickableBubbleModel;
class IUiElementPresenter;

// Waits for a tap on the item or its bubble, drops what it holds, once, and leaves.
class SimpleItemWithDropState : public BaseState<SimpleItemWithDropStateConfig>, public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

protected:
  Task<> OnEnter() override;
  void OnExit() override;
  virtual void OnViewClick();
  virtual Ref<ClickableBubbleModel> CreateCollectBubbleModel();
  void Drop();
  bool HasDropped() const { return _hasDropped; }

private:
  void UpdateBubble();

  Ref<IUiElementPresenter> _collectBubblePresenter;
  bool _hasDropped = false;
};

}  // namespace Tidewell
