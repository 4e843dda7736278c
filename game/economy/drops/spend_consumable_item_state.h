#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/drops/spend_consumable_state_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class IUiElementPresenter;

// Shows its price on a tap. Once that is paid it hands out its reward, once, and leaves.
class SpendConsumableItemState final : public BaseState<SpendConsumableStateConfig>, public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  // Cancelled when the player does not pay.
  Task<> TrySpendConsumables();

private:
  Task<> OnEnter() override;
  void OnExit() override;
  void CreatePopup();
  void CreateBubble();
  void UpdateBubble();
  void OnClick();
  std::optional<Task<>> StartPayment() const;
  void OnConsumableSpended();

  Ref<IUiElementPresenter> _spendConsumableWindowPresenter;  // Null while the state is not entered.
  Ref<IUiElementPresenter> _bubblePresenter;
  BusyFlag _paying;
  bool _isPaid = false;
};

}  // namespace Tidewell
