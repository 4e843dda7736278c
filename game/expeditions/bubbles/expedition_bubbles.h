#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/pointers/pointer_overlap.h"

// The small bubbles over the items of an expedition map: what an obstacle costs (with smaller ones over its
// neighbours), what a dynamite or a premium chest asks for, and a chest that can be opened.
namespace Tidewell {

class Button;
class CanvasGroup;
class ConfirmButton;
class ILocationItem;
class ILocationItemModel;
class Image;
class Pivot;
class Sprite;
class TextTarget;

struct ConsumableInfo;

// What a bubble shows of what a tap pays: the good's icon and its count.
struct ExpeditionConsumableInfo {
  Ref<Sprite> Icon;
  int Count = 0;

  // The free booster of `boosterUid` while the player holds one, with how many he holds; else the price.
  static Task<ExpeditionConsumableInfo> BoosterOrPrice(std::string boosterUid, ConsumableInfo price);
};

struct ExpeditionDestroyableBubbleModel final : BaseUiElementModel {
  Ref<Sprite> ConsumableIcon;
  std::function<uint32_t()> TotalConsumableCount;
  std::function<std::vector<Ref<ILocationItem>>()> GetNeighborhoodItems;
  Ref<ILocationItemModel> LocationItemModel;
  std::function<bool()> IsHidable;
  Action ClickAction;
  std::function<void(const Ref<ILocationItem>&)> MiniBubbleClickAction;
};

struct ExpeditionDestroyableMiniBubbleModel final : BaseUiElementModel {
  Ref<Sprite> ConsumableIcon;
  std::function<uint32_t()> TotalConsumableCount;
  Ref<ILocationItem> LocationItem;
  std::function<void(const Ref<ILocationItem>&)> ClickAction;
};

struct ExpeditionConsumableBubbleModel final : BaseUiElementModel {
  std::function<Task<ExpeditionConsumableInfo>()> GetConsumableInfo;
  std::function<std::string()> DiscountText;
  Action ClickAction;
  std::function<bool()> IsAutoConfirmed;
};

struct ExpeditionChestBubbleModel final : BaseUiElementModel {
  Action ClickAction;
  bool Small = false;
};

// What an obstacle costs to clear. A tap on it clears the obstacle.
class ExpeditionDestroyableBubble final : public BaseUiElement<ExpeditionDestroyableBubbleModel>,
                                          public IPointerOverlap {
public:
  Ref<IPivot> PointerPivot() const override;

private:
  void OnShow() override;
  void OnClick();
  void RefreshCount();

  Ref<TextTarget> _consumableCount;
  Ref<Image> _consumableIcon;
  Ref<Button> _bubbleButton;
  Ref<Pivot> _pointerPivot;
  std::optional<uint32_t> _shownCount;

  STORED(ExpeditionDestroyableBubble, BaseUiElement, _consumableCount, _consumableIcon, _bubbleButton, _pointerPivot);
};

// The same, smaller, over a neighbour; a tap on it selects that neighbour.
class ExpeditionDestroyableMiniBubble final : public BaseUiElement<ExpeditionDestroyableMiniBubbleModel> {
  void OnShow() override;

  Ref<TextTarget> _consumableCount;
  Ref<Image> _consumableIcon;
  Ref<Button> _bubbleButton;

  STORED(ExpeditionDestroyableMiniBubble, BaseUiElement, _consumableCount, _consumableIcon, _bubbleButton);
};

// One consumable and its count, which it reads once as it is made.
class ExpeditionConsumableBubble final : public BaseUiElement<ExpeditionConsumableBubbleModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  Task<> SetUp();
  void OnClick();

  Ref<TextTarget> _consumableCount;
  Ref<Image> _consumableIcon;
  Ref<Button> _bubbleButton;
  Ref<SceneObject> _baseObject;
  Ref<ConfirmButton> _confirmButton;  // Optional: then a press must be confirmed.
  Ref<TextTarget> _discountText;      // Optional.
  Subscriptions _compositeDisposable;

  STORED(ExpeditionConsumableBubble, BaseUiElement, _consumableCount, _consumableIcon, _bubbleButton, _baseObject,
         _confirmButton, _discountText);
};

class ExpeditionChestBubble final : public BaseUiElement<ExpeditionChestBubbleModel> {
  void OnShow() override;

  Ref<CanvasGroup> _bodyCanvas;
  Ref<Button> _bubbleButton;

  STORED(ExpeditionChestBubble, BaseUiElement, _bodyCanvas, _bubbleButton);
};

// Shows an obstacle's cost bubble and, while it is shown, the small bubbles over its neighbours. Any popup takes a
// hidable one away.
class ExpeditionEnergyBubblePresenter final : public BaseUiElementPresenter<ExpeditionDestroyableBubbleModel> {
public:
  explicit ExpeditionEnergyBubblePresenter(Ref<ExpeditionDestroyableBubbleModel> model);

  void ShowTarget(ShowElementCallback callback = nullptr) override;
  void HideTarget() override;

  // Those shown now; empty while none are.
  const std::vector<Ref<ExpeditionDestroyableMiniBubbleModel>>& MiniBubbles() const { return _miniBubblesModels; }
  // Hides the small bubble over that item, if one shows: its own cost bubble has come up meanwhile.
  void HideMiniBubbleOf(uint32_t itemId);

private:
  void OnConstructed() override;
  void OnDispose() override { HideTarget(); }
  void OnChildClick(const Ref<ILocationItem>& item);
  bool IsHidable() const;

  std::vector<Ref<ExpeditionDestroyableMiniBubbleModel>> _miniBubblesModels;
};

}  // namespace Tidewell
