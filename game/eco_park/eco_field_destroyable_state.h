#pragma once

#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/ui/bubbles/clickable_bubble.h"

namespace Tidewell {

class CompleteBuildBubbleModel;
class IUiElementPresenter;

// A field of the eco park that two taps clear: reeds, litter, a fallen log. Its drop is paid as it goes.
class EcoFieldDestroyableStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

  const Ref<Tidewell::AttachmentContainer>& AttachmentContainer() const { return _attachmentContainer; }
  const AssetReference& ClickClip() const { return _clickClip; }
  // An empty container clears the field without a payout; a missing one is a slip of the content.
  std::vector<std::string> Validate() const;

private:
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;
  AssetReference _clickClip;

  STORED(EcoFieldDestroyableStateConfig, BaseStateConfig, _attachmentContainer, _clickClip);
};

// The second bubble of a field, whose tap clears it.
class EcoFieldBubbleModel final : public ClickableBubbleModel {};

// Held, it says what its tap does, as the town's clearing bubbles do.
class EcoFieldBubble final : public ClickableBubble<EcoFieldBubbleModel> {
  void OnShow() override;

  static constexpr std::string_view TOOLTIP_TEXT = "ecopark.field.tooltip";

  STORED(EcoFieldBubble, ClickableBubbleCore);
};

// Shows a ready bubble; a tap on the field or on that bubble opens the field's own bubble in its place, and a tap on
// that one removes the field and pays its drop.
class EcoFieldDestroyableState final : public BaseState<EcoFieldDestroyableStateConfig>,
                                       public virtual IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

private:
  Task<> OnEnter() override;
  void OnExit() override;

  Ref<CompleteBuildBubbleModel> CreateCompleteBuildBubble();
  Ref<EcoFieldBubbleModel> CreateEcoFieldBubbleModel();
  void OnViewClick();
  void OnFieldBubbleHid();
  void Destroy();

  static constexpr std::string_view CLEAR_TEXT = "ecopark.field.clear";

  Ref<IUiElementPresenter> _completeBuildBubble;
  Ref<IUiElementPresenter> _ecoFieldBubblePresenter;
  bool _isCleared = false;
};

}  // namespace Tidewell
