/*
 * Shows the market popup, its cells and its restock controls, and passes the player's taps to the
 * market provider. The popup builds one model per slot, adds a closed cell while another slot can
 * be bought, and hands the list to the list target. A cell draws itself from its model and calls
 * back through it, and the popup then awaits the provider and has the cell or the grid redrawn.
 * Restocking hides the grid behind a spinner until the booster check has finished. Since many
 * steps run as forgotten tasks, the popup's token decides whether they may still touch it.
 */
#include "game/commerce/market/market_popup.h"

#include <cmath>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_slot.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/interface/booster_tooltip_models.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/skins/popups/change_skin_button.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_helpers.h"

namespace Tidewell {

REGISTER_STORED(Loading);
REGISTER_STORED(NewMarketPopup);
REGISTER_STORED(NewMarketPopupSlot);
REGISTER_STORED(NewMarketInfoPopup);

Task<> ShowNewMarketPopupCommand::Execute(this ShowNewMarketPopupCommand) {
  const auto ui = Session::Service::TryGet<IUiService>();
  // A handler for this model type means that the popup is already up, so a second request ends
  // here instead of stacking another one.
  if (ui && ui->ElementsModule()->HasHandler(typeid(NewMarketPopupModel))) {
    Log::Warning("[Market] ShowNewMarketPopupCommand was discarded because NewMarketPopup is already on the screen.");
    co_return;
  }
  co_await ShowElementCommand(New<NewMarketPopupModel>(), true).Execute();
}

void Loading::OnEnable() { WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &Loading::Turn)); }

void Loading::Turn() const {
  const float angle = Owner()->LocalEulerAngles().Z + _speed * Time::DeltaTime();
  // The remainder keeps the angle within one turn: 350 degrees plus a step of 20 gives 10.
  Owner()->SetLocalEulerAngles({0, 0, std::fmod(angle, 360.0f)});
}

Task<> NewMarketPopup::OnCreateElement() {
  _slotModels.clear();
  _marketProvider = Session::Provider::Get<INewMarketProvider>();
  _refreshEvent =
      Message::Other::Event::Subscribe(this, [this](const Message::Other::Event& event) { OnEvent(event.EventName); });
  _bankClosed = Message::Bank::Closed::Subscribe(this, [this] { SetSpinner(false); });

  if (_buttonSpeedUp) _buttonSpeedUp->OnPressed = Bind(this, &NewMarketPopup::OnSpeedUp);
  if (_buttonInfo) EngineEvents() += _buttonInfo->OnClick.Subscribe(this, &NewMarketPopup::OnInfo);
  if (_booster) EngineEvents() += _booster->OnClick.Subscribe(this, &NewMarketPopup::OnBooster);
  // The provider now holds a callback into this popup, which OnDestroyElement has to clear.
  _marketProvider->SetOnTimerTick(Bind(this, &NewMarketPopup::OnTick));

  BuildGrid();
  SetTimer(_marketProvider->RefreshLeftTime());
  if (_textSpeedUpPrice)
    _textSpeedUpPrice->SetText(LocalizationUtility::ToGroupedString(_marketProvider->RefreshPrice()));
  // These checks await the provider or a command, so they are left to run on their own and the
  // popup does not wait for them to open.
  CheckBooster().Forget();
  if (_changeSkin) _changeSkin->Setup();
  ShowTimeBooster().Forget();
  return BaseUiElement::OnCreateElement();
}

Task<> NewMarketPopup::OnDestroyElement() {
  // The provider is the session's and not the popup's own, so a tick handler left behind could be
  // called on a destroyed popup.
  if (_marketProvider) _marketProvider->SetOnTimerTick(nullptr);
  if (_buttonSpeedUp) _buttonSpeedUp->ClearOnPressed();
  _refreshEvent.Reset();
  _bankClosed.Reset();
  _boosterTooltipPresenter.Reset();
  return {};
}

Task<> NewMarketPopup::ShowTimeBooster() {
  // The module is kept in a field because OnTick reads its remaining time on later ticks.
  _boosterModule = co_await _marketProvider->GetTimeBooster().WithToken(Token());
  const bool active = _boosterModule && _boosterModule->HasEffect();
  if (_timeBooster) _timeBooster->SetActive(active);
  // Without a running effect the badge stays hidden, and neither the boost nor the tooltip is set
  // up.
  if (!active) co_return;
  co_await _marketProvider->ApplyTimeBooster().WithToken(Token());
  if (_textTimeBooster)
    _textTimeBooster->SetText(
        LocalizationUtility::Durations().ToTimeStringLocalized(_boosterModule->EffectExpirationInterval()));
  // The countdown turns yellow while the boost is in effect.
  if (_textTimer) _textTimer->SetColor({1, 0.92157f, 0.01569f, 1});
  if (!_timeBooster) co_return;
  const auto tooltip = New<BoosterTooltipModel>();
  tooltip->TitleKey = _boosterModule->TitleKey();
  tooltip->DescriptionKey = _boosterModule->DescriptionKey();
  tooltip->Label = _boosterModule->Label();
  tooltip->TargetTransform = _timeBooster->GetRect();
  tooltip->SnapType = BoundSnapType::Top;
  tooltip->ShowArrows = true;
  // The presenter is stored so that the tooltip's hook lives as long as the popup, and is released
  // with it.
  _boosterTooltipPresenter = ShowOnTap(tooltip, *_timeBooster->GetRect(), _boosterTooltipLifetime);
}

Ref<NewMarketPopupSlotModel> NewMarketPopup::CellFor(Ref<MarketSlot> slot) {
  const auto cell = New<NewMarketPopupSlotModel>();
  cell->SlotData = slot;
  const auto& currency = slot->Price().ItemConsumableConfig;
  // A price without a currency config counts as special too, so an unknown currency never gets the
  // plain coin look.
  cell->IsSpecial = !currency || currency->Uid() != _defaultCurrencyUid;
  cell->OnBuyItem = Bind(this, &NewMarketPopup::BuyItem);
  cell->OnBuySlot = Bind(this, &NewMarketPopup::BuySlot);
  return cell;
}

Ref<NewMarketPopupSlotModel> NewMarketPopup::ClosedCell() {
  const auto cell = New<NewMarketPopupSlotModel>();
  // The closed cell carries the price of the next slot and no goods, which lets it go through the
  // same Fill as the others. It has no OnBuyItem, since OnConfirmed sends closed cells to
  // OnBuySlot.
  cell->SlotData = New<MarketSlot>(_marketProvider->GetBuySlotPrice(), ConsumableInfo{}, false);
  cell->IsClosed = true;
  cell->OnBuySlot = Bind(this, &NewMarketPopup::BuySlot);
  return cell;
}

void NewMarketPopup::BuildGrid() {
  // The models are made anew on each build, so a cell model kept from before no longer belongs to
  // the list.
  _slotModels.clear();
  for (const auto& slot : _marketProvider->Slots()) _slotModels.push_back(CellFor(slot));
  if (_marketProvider->CanBySlot()) _slotModels.push_back(ClosedCell());
  _listTarget->SetData(_slotPrefab, _slotModels);
  SetTimer(_marketProvider->RefreshLeftTime());
}

Task<> NewMarketPopup::CheckBooster() {
  const auto held =
      co_await GetConsumableBoostersCommand{_marketProvider->SpeedUpBoosterUid()}.Execute().WithToken(Token());
  // The two restock buttons exclude each other: a held booster shows the free one, and without any
  // the paid one appears.
  if (_booster) _booster->Owner()->SetActive(held.Has());
  if (_buttonSpeedUp) _buttonSpeedUp->Owner()->SetActive(!held.Has());
  // The count of restocks held reads as free ones, never as a price.
  if (_boosterCount)
    _boosterCount->SetText(LocalizationUtility::Localize(
        "market.restock.free", {{"count", LocalizationUtility::ToGroupedString(held.Count)}}));
  // OnBooster switches this button off for the length of a restock, and here it becomes usable
  // again.
  if (_booster) _booster->SetInteractable(true);
  SetSpinner(false);
}

void NewMarketPopup::SetTimer(TimeSpan left) {
  if (_textTimer) _textTimer->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(left));
}

void NewMarketPopup::OnTick(TimeSpan left) {
  // The price is asked for again on each tick, so the label follows any change in what the
  // provider charges.
  if (_textSpeedUpPrice)
    _textSpeedUpPrice->SetText(LocalizationUtility::ToGroupedString(_marketProvider->RefreshPrice()));
  SetTimer(left);
  if (_boosterModule && _boosterModule->HasEffect()) {
    if (_textTimeBooster)
      _textTimeBooster->SetText(
          LocalizationUtility::Durations().ToTimeStringLocalized(_boosterModule->EffectExpirationInterval()));
  } else if (_timeBooster) {
    // Once the effect has run out, or if there was none, the next tick hides the badge.
    _timeBooster->SetActive(false);
  }
}

void NewMarketPopup::OnEvent(const std::string& name) {
  // The subscription delivers every event of this message type, and only the market's refresh
  // concerns the grid.
  if (name != "MarketEvent.REFRESH") return;
  BuildGrid();
  CheckBooster().Forget();
  SetSpinner(false);
}

void NewMarketPopup::SetSpinner(bool isOn) {
  if (_loading) _loading->SetActive(isOn);
  // Grid and spinner take turns, so the cells cannot be tapped while a restock is under way.
  if (_listTarget) _listTarget->Owner()->SetActive(!isOn);
}

void NewMarketPopup::OnSpeedUp() {
  SetSpinner(true);
  Restock(false).Forget();
}

void NewMarketPopup::OnBooster() {
  // Disabling the button at once keeps a second tap from spending another booster before the first
  // restock ends.
  if (_booster) _booster->SetInteractable(false);
  SetSpinner(true);
  Restock(true).Forget();
}

// However the restock ends, refused, cancelled or free, the grid and the buttons come back.
Task<> NewMarketPopup::Restock(bool byBooster) {
  const auto market = _marketProvider;
  const Task<> restock = byBooster ? market->SpeedUpByBooster() : market->SpeedUp();
  co_await SafeAwait(restock, Token(), LogFailure::No);
  // By now the popup may have been closed, and rebuilding the grid would touch destroyed controls.
  if (Token().IsCancelled()) co_return;
  BuildGrid();
  co_await CheckBooster();
}

void NewMarketPopup::OnInfo() {
  ShowElementCommand(New<NewMarketInfoPopupModel>(), true, _infoPopup).Execute().Forget();
}

void NewMarketPopup::BuyItem(Ref<NewMarketPopupSlotModel> cell) { BuyItemTask(std::move(cell)).Forget(); }

Task<> NewMarketPopup::BuyItemTask(Ref<NewMarketPopupSlotModel> cell) {
  // The anchor is read before the purchase is awaited, while the cell is still where the player
  // tapped it. A cell without the callback gives the origin.
  const Vector3 anchor = cell->GetAnchor ? cell->GetAnchor() : Vector3{};
  const bool bought = co_await _marketProvider->TryBuyItem(cell->SlotData, anchor);
  // Only a successful purchase redraws the cell; after a refusal it still shows its goods.
  if (bought && cell->OnItemBuy) cell->OnItemBuy();
}

void NewMarketPopup::BuySlot(Ref<NewMarketPopupSlotModel> cell) { BuySlotTask(std::move(cell)).Forget(); }

Task<> NewMarketPopup::BuySlotTask(Ref<NewMarketPopupSlotModel> cell) {
  // The closed cell leaves the models first, so that the bought slot can take its place at the end
  // and a new closed cell can follow it.
  std::erase(_slotModels, cell);
  const auto [bought, slot] = co_await _marketProvider->TryBuySlot();
  if (!bought || !slot || Token().IsCancelled()) co_return;
  _slotModels.push_back(CellFor(slot));
  const bool closedAdded = _marketProvider->CanBySlot();
  if (closedAdded) _slotModels.push_back(ClosedCell());
  _listTarget->SetData(_slotPrefab, _slotModels);
  // Seven slots and a closed cell become eight slots and a new closed cell, nine in all, so the
  // list scrolls to the last one. An even total, such as seven slots and a closed cell, leaves the
  // scroll where it is.
  if (closedAdded && _listTarget->Elements().size() % 2 == 1 && _scrollRect && !_listTarget->Elements().empty())
    co_await ScrollToTarget(_scrollRect, _listTarget->Elements().back()->ScreenRect(), 2);
}

Task<> NewMarketPopupSlot::OnCreateElement() {
  if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &NewMarketPopupSlot::OnClick);
  // Only the special and closed looks get a confirm handler, as goods for coins are bought through
  // OnClick.
  for (const auto* part : {&_specialState, &_closeState})
    if (const auto& price = part->_confirmButton) {
      price->OnPressed = Bind(this, &NewMarketPopupSlot::OnConfirmed);
      // The button's callback is not a subscription, so its clearing is tied to the end of the
      // cell's engine events. Capturing the button by value keeps it reachable then.
      EngineEvents() += Subscription::OnEnd([price] { price->ClearOnPressed(); });
    }
  Model()->OnItemBuy = Bind(this, &NewMarketPopupSlot::Redraw);
  // The popup holds the model, so a strong reference in this callback would keep the cell alive
  // with it. A cell that is gone answers with the origin.
  Model()->GetAnchor = [weak = Weak<NewMarketPopupSlot>(Ref<NewMarketPopupSlot>(this))] {
    const auto cell = weak.Lock();
    return cell && Alive(cell) ? cell->Owner()->Position() : Vector3{};
  };
  Redraw();
  return BaseUiElement::OnCreateElement();
}

void NewMarketPopupSlot::Redraw() {
  // All looks are hidden before one is shown, so a cell that changes its look does not keep the
  // old one beneath, and a container shared by two looks ends up visible.
  for (const auto* part : {&_coinState, &_specialState, &_closeState})
    if (part->_container) part->_container->SetActive(false);
  const auto& model = *Model();
  // Closed outranks special, so a locked slot keeps its own look whatever its currency. OnClick
  // has to choose in the same order, or it would test the button of a look that is not on screen.
  const MarketSlotState& part = model.IsClosed ? _closeState : model.IsSpecial ? _specialState : _coinState;
  if (part._container) part._container->SetActive(true);
  if (model.SlotData) Fill(part, *model.SlotData);
}

void NewMarketPopupSlot::Fill(const MarketSlotState& part, const MarketSlot& slot) {
  if (part._currencyCount) part._currencyCount->SetText(LocalizationUtility::ToGroupedString(slot.Price().Count));
  for (const auto& full : part._fullObjects)
    if (full) full->SetActive(!slot.IsBought());
  for (const auto& empty : part._emptyObjects)
    if (empty) empty->SetActive(slot.IsBought());
  // A bought slot shows only its price text and its empty objects, so the icons and the item count
  // need no update.
  if (slot.IsBought()) return;
  if (part._currencyImage && slot.Price().ItemConsumableConfig)
    part._currencyImage->SetOverrideSprite(slot.Price().ItemConsumableConfig->Icon());
  // Without goods, as in a closed cell, the currency icon is set but the item's icon and count are
  // left alone.
  if (!slot.Goods().ItemConsumableConfig) return;
  if (part._itemImage) part._itemImage->SetOverrideSprite(slot.Goods().ItemConsumableConfig->Icon());
  if (part._itemCount) part._itemCount->SetText(LocalizationUtility::ToTimesString(slot.Goods().Count));
}

// Goods for coins go at one tap; a look that spends diamonds takes its own price's two taps.
void NewMarketPopupSlot::OnClick() {
  const auto model = Model();
  const MarketSlotState& part = model->IsClosed ? _closeState : model->IsSpecial ? _specialState : _coinState;
  // A look with a confirm button reports through that button, so a plain tap on the cell must not
  // buy at once.
  if (part._confirmButton) return;
  OnConfirmed();
}

void NewMarketPopupSlot::OnConfirmed() {
  const auto model = Model();
  if (model->IsClosed) {
    if (model->OnBuySlot) model->OnBuySlot(model);
    return;
  }
  // A slot already bought is turned away here, since its cell stays in the grid and can still be
  // tapped.
  if (!model->SlotData || model->SlotData->IsBought()) return;
  if (model->OnBuyItem) model->OnBuyItem(model);
}

}  // namespace Tidewell
