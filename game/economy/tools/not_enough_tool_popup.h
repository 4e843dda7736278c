#pragma once

#include "base/async/task_source.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class Image;
class ItemConsumableConfig;
class ListTarget;
class SceneObject;
class TextTarget;

using ToolLensCallback = std::function<void(Ref<ItemConsumableConfig>)>;

struct NotEnoughToolItemModel final : BaseUiElementModel {
  Ref<ItemConsumableConfig> ToolConfig;
  int ToolCount = 0;
  Action BuyClick;
  ToolLensCallback LensClick;
};

// One pack of a tool, with its price.
class NotEnoughToolItem final : public BaseUiElement<NotEnoughToolItemModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void CreateTooltipPresenter();
  void SetUpLens();

  Ref<Image> _iconImage;
  Ref<TextTarget> _countText;
  Ref<ConfirmButton> _buyButton;
  Ref<TextTarget> _diamondPriceText;
  Ref<Button> _lensButton;
  Subscription _tooltip;

  STORED(NotEnoughToolItem, BaseUiElement, _iconImage, _countText, _buyButton, _diamondPriceText, _lensButton);
};

struct NotEnoughToolPopupModel final : BaseUiElementModel {
  Ref<ItemConsumableConfig> ToolConfig;
  int OffersCount = 3;
  TaskSource<int> BuySource;  // Gets the chosen count once the popup has closed; else it is cancelled.
  ToolLensCallback LensClick;
  // Where the tool comes from, said by whoever asks; empty: a tool of the barn is found in gifts, anything else made.
  std::string SourceTextKey;
};

// Offers a missing tool in packs. It only chooses: whoever opened it does the buying.
class NotEnoughToolPopup final : public BaseUiElement<NotEnoughToolPopupModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void CreateItems();
  Task<> Choose(int count);
  void OnLens(Ref<ItemConsumableConfig> tool);
  Task<> ShowSource();
  void NameSource(const std::string& itemUid);

  Ref<ListTarget> _notEnoughToolItemsTarget;
  Ref<NotEnoughToolItem> _itemTemplate;
  Ref<TextTarget> _titleText;
  // For a good that is made, as feed at the feed mill: the maker's name, which leads there at a tap, as a lacking good
  // of a price names it.
  Ref<SceneObject> _source;
  Ref<TextTarget> _sourceName;
  Ref<Button> _sourceButton;
  bool _success = false;

  STORED(NotEnoughToolPopup, BaseUiElement, _notEnoughToolItemsTarget, _itemTemplate, _titleText, _source, _sourceName,
         _sourceButton);
};

}  // namespace Tidewell
