#pragma once

#include "game/commerce/bank/popups/bank_widget_models.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/predefined_effect_element.h"

namespace Tidewell {

class Button;
class Image;
class ListTarget;
class SceneObject;
class SkeletonGraphic;
class TextTarget;

// The looping animation that previews a pack.
class BankPreviewIcon final : public BaseUiElement<BankPreviewIconModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  Ref<Image> _previewIcon;
  Ref<SkeletonGraphic> _skeletonGraphic;

  STORED(BankPreviewIcon, BaseUiElement, _previewIcon, _skeletonGraphic);
};

// The button of a compact currency bank that opens the full list; its ribbon tells of bundles left out that are new.
class MoreButtonItem final : public BaseUiElement<MoreButtonItemModel> {
  Task<> OnCreateElement() override;
  void OnModelUpdated() override;
  void OnClick();

  Ref<Image> _arrowIcon;
  Ref<SceneObject> _ribbon;
  Ref<TextTarget> _label;
  Ref<Button> _button;

  STORED(MoreButtonItem, BaseUiElement, _arrowIcon, _ribbon, _label, _button);
};

namespace Bank {

// One consumable of a bank purchase, as an icon and "x3", which can fly to its counter.
class AttachmentViewElement final : public BaseUiElement<AttachmentViewElementModel>, public IPredefinedEffectElement {
public:
  Ref<IUiElement> Parent() const override { return Model()->Parent.Lock(); }
  void OnEffectPlayed() override;

private:
  void OnShow() override { OnModelUpdated(); }
  void OnModelUpdated() override;

  Ref<Image> _consumableIcon;
  Ref<TextTarget> _consumableCount;

  STORED(AttachmentViewElement, BaseUiElement, _consumableIcon, _consumableCount);
};

}  // namespace Bank

}  // namespace Tidewell
