#pragma once

#include "base/stored/asset_reference.h"
#include "base/time/time_span.h"
#include "engine/scene/component.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ChangeSkinButton;
class ConfirmButton;
class IBoosterModule;
class Image;
class INewMarketProvider;
class IUiElementPresenter;
class ListTarget;
class MarketSlot;
class ScrollRect;
class SceneObject;
class TextTarget;

// While an element of this model is on the screen, the market popup is open.
struct NewMarketPopupModel final : BaseUiElementModel {};

struct NewMarketInfoPopupModel final : BaseUiElementModel {};

// One cell of the market popup: a slot of goods, or the closed cell that sells another slot.
struct NewMarketPopupSlotModel final : BaseUiElementModel {
  Ref<MarketSlot> SlotData;
  bool IsClosed = false;
  bool IsSpecial = false;
  std::function<void(Ref<NewMarketPopupSlotModel>)> OnBuyItem;
  std::function<void(Ref<NewMarketPopupSlotModel>)> OnBuySlot;
  Action OnItemBuy;
  std::function<Vector3()> GetAnchor;
};

// Opens the market popup, unless it is open already.
struct ShowNewMarketPopupCommand {
  Task<> Execute(this ShowNewMarketPopupCommand self);
};

// Turns the market's spinner.
class Loading final : public Component {
  void OnEnable() override;
  void Turn() const;

  float _speed = -150;

  STORED(Loading, Component, _speed);
};

class NewMarketPopup final : public BaseUiElement<NewMarketPopupModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  void BuildGrid();
  Ref<NewMarketPopupSlotModel> CellFor(Ref<MarketSlot> slot);
  Ref<NewMarketPopupSlotModel> ClosedCell();
  Task<> CheckBooster();
  Task<> ShowTimeBooster();
  void OnTick(TimeSpan left);
  void OnEvent(const std::string& name);
  void SetSpinner(bool isOn);
  void OnSpeedUp();
  void OnBooster();
  Task<> Restock(bool byBooster);
  void OnInfo();
  void BuyItem(Ref<NewMarketPopupSlotModel> cell);
  Task<> BuyItemTask(Ref<NewMarketPopupSlotModel> cell);
  void BuySlot(Ref<NewMarketPopupSlotModel> cell);
  Task<> BuySlotTask(Ref<NewMarketPopupSlotModel> cell);
  void SetTimer(TimeSpan left);

  Ref<ListTarget> _listTarget;
  Ref<ScrollRect> _scrollRect;
  std::string _defaultCurrencyUid = "coin";
  Ref<SceneObject> _slotPrefab;
  Ref<TextTarget> _textSpeedUpPrice;
  Ref<ConfirmButton> _buttonSpeedUp;
  Ref<TextTarget> _textTimer;
  Ref<Button> _buttonInfo;
  AssetReference _infoPopup;
  Ref<Button> _booster;
  Ref<TextTarget> _boosterCount;
  Ref<ChangeSkinButton> _changeSkin;
  Ref<SceneObject> _timeBooster;
  Ref<TextTarget> _textTimeBooster;
  Ref<SceneObject> _loading;
  float _boosterTooltipLifetime = 4;

  Ref<INewMarketProvider> _marketProvider;
  std::vector<Ref<NewMarketPopupSlotModel>> _slotModels;
  Subscription _refreshEvent;
  Subscription _bankClosed;
  Subscription _boosterTooltipPresenter;
  Ref<IBoosterModule> _boosterModule;

  STORED(NewMarketPopup, BaseUiElement, _listTarget, _scrollRect, _defaultCurrencyUid, _slotPrefab, _textSpeedUpPrice,
         _buttonSpeedUp, _textTimer, _buttonInfo, _infoPopup, _booster, _boosterCount, _changeSkin, _timeBooster,
         _textTimeBooster, _loading, _boosterTooltipLifetime);
};

// A cell of the market popup.
class NewMarketPopupSlot final : public BaseUiElement<NewMarketPopupSlotModel> {
public:
  // One look of the cell: ordinary goods, goods for diamonds, or the closed cell.
  struct MarketSlotState {
    Ref<SceneObject> _container;
    Ref<Image> _itemImage;
    Ref<Image> _currencyImage;
    Ref<TextTarget> _itemCount;
    Ref<TextTarget> _currencyCount;
    std::vector<Ref<SceneObject>> _fullObjects;
    std::vector<Ref<SceneObject>> _emptyObjects;
    // The price of a look that spends diamonds, which asks on the first tap and pays on the second.
    Ref<ConfirmButton> _confirmButton;

    STORED_RECORD(_container, _itemImage, _currencyImage, _itemCount, _currencyCount, _fullObjects, _emptyObjects,
                  _confirmButton);
  };

private:
  Task<> OnCreateElement() override;
  void Redraw();
  static void Fill(const MarketSlotState& part, const MarketSlot& slot);
  void OnClick();
  void OnConfirmed();

  MarketSlotState _coinState;
  MarketSlotState _specialState;
  MarketSlotState _closeState;
  Ref<Button> _button;

  STORED(NewMarketPopupSlot, BaseUiElement, _coinState, _specialState, _closeState, _button);
};

class NewMarketInfoPopup final : public BaseUiElement<NewMarketInfoPopupModel> {
  STORED(NewMarketInfoPopup, BaseUiElement);
};

}  // namespace Tidewell
