#include "game/social/chat/ui/consumable_request_popup.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/get_available_by_level_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_kind.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// The cells of the request popup, apart from the storage popup's cells of the same names.
namespace Chat {

struct StorageItemModel final : BaseUiElementModel {
  std::function<void(Ref<ItemConsumableConfig>)> OnItemSelected;
  std::pair<Ref<ItemConsumableConfig>, int32_t> Consumable;
};

// One good with how many the player has; a tap picks it, and the picked one stands out. A held finger tells where it
// comes from.
class StorageItem final : public BaseUiElement<StorageItemModel>, public IPointerPressHandler {
public:
  const Ref<ItemConsumableConfig>& ConsumableConfig() const { return Model()->Consumable.first; }

  void SetPicked(bool isPicked) const {
    if (_pickedView) _pickedView->SetActive(isPicked);
  }

private:
  void OnShow() override {
    _iconImage->SetOverrideSprite(ConsumableConfig()->Icon());
    _countText->SetText(LocalizationUtility::ToGroupedString(Model()->Consumable.second));
    CreateTooltip().Forget();
  }

  void OnHide() override { _tooltipPresenter.Reset(); }

  Task<> CreateTooltip() {
    const std::string uid = ConsumableConfig()->Uid();
    if (!GetRect()) {
      Log::Error("[StorageItem] Transform is null");
      co_return;
    }
    const auto contract = co_await TryLoadContractConfigCommand<ContractConfig>(uid).Execute();
    if (!IsAlive()) co_return;
    _tooltipPresenter = ShowWhileHeld<ContractPierTooltipModel>(*this, [&](ContractPierTooltipModel& tooltip) {
      tooltip.TitleKey = Format("consumable.{0}.name", uid);
      tooltip.DescriptionKey = Format("consumable.{0}.earn", uid);
      tooltip.Duration = contract ? contract->Duration() : TimeSpan::zero();
    });
  }

  void OnPointerClick(const PointerEvent&) override {
    if (Model() && Model()->OnItemSelected) Model()->OnItemSelected(ConsumableConfig());
  }

  Ref<Image> _iconImage;
  Ref<TextTarget> _countText;
  Ref<SceneObject> _pickedView;
  Subscription _tooltipPresenter;

  STORED(StorageItem, BaseUiElement, _iconImage, _countText, _pickedView);
};

}  // namespace Chat

class ConsumableRequestTabModel final : public BaseUiElementModel {
public:
  std::function<void(Ref<ItemConsumableConfig>)> OnItemSelected;
  bool ShowZeroQuantityConsumables = false;
};

// The goods of one storage that the player may ask for, the most plentiful first.
class ConsumableRequestTab final : public BaseUiElement<ConsumableRequestTabModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const bool showZero = Model()->ShowZeroQuantityConsumables;
    const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
    const Ref<ConsumableRequestTab> self(this);
    const std::vector<ConsumableInfo> goods =
        co_await GetAvailableByLevelConsumablesCommand{
            .Level = level,
            .FilterZeroQuantity = !showZero,
            .Predicate = [self](const ItemConsumableConfig& config) { return self->SuitableForDisplayCheck(config); }}
            .Execute()
            .WithToken(Token());
    CreateStorageItems(goods);
    EngineEvents() +=
        _scrollRect->OnValueChanged.Subscribe(this, [](Vector2) { Message::Ui::Layout::Updated::Publish(); });
  }

  bool SuitableForDisplayCheck(const ItemConsumableConfig& consumable) const {
    return consumable.GetStorageKind().Intersect(_storageKind) &&
           (!_showConsumablesAllowedToChatRequestOnly || consumable.AllowForChatRequests());
  }

  void CreateStorageItems(std::vector<ConsumableInfo> goods) {
    SortWith(goods, [](const ConsumableInfo& one, const ConsumableInfo& other) { return one.Count > other.Count; });
    for (const ConsumableInfo& good : goods) {
      if (!Model()->ShowZeroQuantityConsumables && good.Count == 0) break;
      const Ref<Chat::StorageItem> cell = Instantiate(_storageItemTemplate, _itemRoot);
      cell->Owner()->SetName(_storageItemTemplate->Owner()->Name());
      const auto model = New<Chat::StorageItemModel>();
      model->Consumable = {good.ItemConsumableConfig, good.Count};
      model->OnItemSelected = Model()->OnItemSelected;
      cell->SetModel(model);
      RegisterElement(cell, _itemRoot);
    }
  }

  StorageKind _storageKind;
  Ref<SceneObject> _itemRoot;
  Ref<Chat::StorageItem> _storageItemTemplate;
  Ref<ScrollRect> _scrollRect;
  bool _showConsumablesAllowedToChatRequestOnly = true;

  STORED(ConsumableRequestTab, BaseUiElement, _storageKind, _itemRoot, _storageItemTemplate, _scrollRect,
         _showConsumablesAllowedToChatRequestOnly);
};

// Picks one good of the storages and how many of it to ask the clan for: half the most at first.
class ConsumableRequestPopup final : public BaseUiElement<ConsumableRequestPopupModel> {
  void OnShow() override {
    EngineEvents() += _requestButton->OnClick.Subscribe(this, &ConsumableRequestPopup::OnRequestButton);
    EngineEvents() += _closeButton->OnClick.Subscribe(this, &ConsumableRequestPopup::OnCloseButton);
    EngineEvents() += _plusButton->OnClick.Subscribe(this, &ConsumableRequestPopup::OnPlus);
    EngineEvents() += _minusButton->OnClick.Subscribe(this, &ConsumableRequestPopup::OnMinus);
    const auto tabModel = New<ConsumableRequestTabModel>();
    tabModel->OnItemSelected = Bind(this, &ConsumableRequestPopup::OnItemSelected);
    tabModel->ShowZeroQuantityConsumables = true;
    // The tabs stand in the popup's template, and are shown with it.
    for (const Ref<ConsumableRequestTab>& tab : _tabs) tab->SetModel(tabModel);
    _requestButton->Owner()->SetActive(false);
    _plusButton->Owner()->SetActive(false);
    _minusButton->Owner()->SetActive(false);
  }

  void OnItemSelected(Ref<ItemConsumableConfig> consumable) { UpdateSelectedItem(std::move(consumable)).Forget(); }

  Task<> UpdateSelectedItem(Ref<ItemConsumableConfig> consumable) {
    _requestButton->Owner()->SetActive(true);
    _selectedItemImage->Owner()->SetActive(true);
    _plusButton->Owner()->SetActive(true);
    _minusButton->Owner()->SetActive(true);
    _selectedItem = consumable;
    MarkPickedCell();
    _selectedItemImage->SetOverrideSprite(consumable->Icon());
    _selectedItemName->SetLocalizationKey(Format("consumable.{0}.name", consumable->Uid()));
    _maximumAmount = co_await NeighborhoodRequests::LoadMaximumRequestConsumablesAmount(consumable).WithToken(Token());
    _amount = std::max(1, _maximumAmount / 2);
    SetAmountText();
    UpdatePlusMinusButtons();
  }

  // Both tabs may list the good; each marks its own cell of it.
  void MarkPickedCell() const {
    for (const Ref<Chat::StorageItem>& cell : Owner()->GetComponentsInChildren<Chat::StorageItem>(Inactive::Include))
      cell->SetPicked(cell->Model() && _selectedItem && cell->ConsumableConfig()->Uid() == _selectedItem->Uid());
  }

  void SetAmountText() { _selectedItemRequestedCount->SetText(LocalizationUtility::ToTimesString(_amount)); }

  void UpdatePlusMinusButtons() {
    _plusButton->SetInteractable(_amount + 1 <= _maximumAmount);
    _minusButton->SetInteractable(_amount - 1 > 0);
  }

  void OnPlus() {
    _amount = std::min(_maximumAmount, _amount + 1);
    SetAmountText();
    UpdatePlusMinusButtons();
  }

  void OnMinus() {
    _amount = std::max(1, _amount - 1);
    SetAmountText();
    UpdatePlusMinusButtons();
  }

  void OnRequestButton() {
    Hide();
    if (Model()->OnRequest && _selectedItem) Model()->OnRequest(_selectedItem, _amount);
  }

  void OnCloseButton() { Hide(); }

  std::vector<Ref<ConsumableRequestTab>> _tabs;
  Ref<Button> _requestButton;
  Ref<Button> _closeButton;
  Ref<Button> _plusButton;
  Ref<Button> _minusButton;
  Ref<Image> _selectedItemImage;
  Ref<TextTarget> _selectedItemName;
  Ref<TextTarget> _selectedItemRequestedCount;

  Ref<ItemConsumableConfig> _selectedItem;
  int32_t _amount = 0;
  int32_t _maximumAmount = 0;

  STORED(ConsumableRequestPopup, BaseUiElement, _tabs, _requestButton, _closeButton, _plusButton, _minusButton,
         _selectedItemImage, _selectedItemName, _selectedItemRequestedCount);
};

REGISTER_STORED(Chat::StorageItem);
REGISTER_STORED(ConsumableRequestTab);
REGISTER_STORED(ConsumableRequestPopup);

}  // namespace Tidewell
