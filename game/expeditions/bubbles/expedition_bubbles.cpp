/*
 * Fills the expedition bubbles from their models and runs the obstacle's main bubble together with
 * the mini bubbles around it. Counts and tap actions are functions in the models, so a bubble asks
 * for them when it needs them. A tap on an obstacle's bubble runs the model's action and then goes
 * out as a message. The presenter's list of mini models is the record of what it has put up:
 * ShowTarget fills it, HideMiniBubbleOf takes out single entries and HideTarget empties it.
 */
#include "game/expeditions/bubbles/expedition_bubbles.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/items/expedition_destroyable_state.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Both parameters are taken by value because the coroutine goes on after the caller's expression
// has ended, and the price is read only after the wait. With a price of 50 and two boosters held,
// the result is the booster's icon and 2; with none held, the price's icon and 50.
Task<ExpeditionConsumableInfo> ExpeditionConsumableInfo::BoosterOrPrice(std::string boosterUid, ConsumableInfo price) {
  const HeldBoosters boosters = co_await GetConsumableBoostersCommand{std::move(boosterUid)}.Execute();
  if (boosters.Has()) co_return ExpeditionConsumableInfo{boosters.Config->Icon(), boosters.Count};
  co_return ExpeditionConsumableInfo{GetIcon(price), price.Count};
}
namespace {

// A copy, since the action may replace itself in the model.
void Run(Action action) {
  // An unset action is skipped, so a model may leave it out.
  if (action) action();
}

}  // namespace

REGISTER_STORED(ExpeditionDestroyableBubble);
REGISTER_STORED(ExpeditionDestroyableMiniBubble);
REGISTER_STORED(ExpeditionConsumableBubble);
REGISTER_STORED(ExpeditionChestBubble);

Ref<IPivot> ExpeditionDestroyableBubble::PointerPivot() const { return _pointerPivot; }

void ExpeditionDestroyableBubble::OnShow() {
  // Mini bubbles put themselves at sibling index 0, so this higher index sorts the main bubble
  // after them.
  constexpr int OverMiniBubbles = 10;
  EngineEvents() += _bubbleButton->OnClick.Subscribe(this, &ExpeditionDestroyableBubble::OnClick);
  ShowIconAndCount(*_consumableIcon, *_consumableCount, Model()->ConsumableIcon, Model()->TotalConsumableCount);
  Owner()->SetSiblingIndex(OverMiniBubbles);
  // A lasting bubble stays up while a blast or a short payment wears its obstacle down: it follows what is left.
  _shownCount.reset();
  // RefreshCount calls the function without a test, so the frame subscription is made only when
  // there is one. Starting from the current count spares the first frame a needless text change.
  if (Model()->TotalConsumableCount) {
    _shownCount = Model()->TotalConsumableCount();
    EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &ExpeditionDestroyableBubble::RefreshCount);
  }
}

void ExpeditionDestroyableBubble::RefreshCount() {
  const uint32_t count = Model()->TotalConsumableCount();
  // The exchange stores the new count and hands back the old one. Going from 5 to 3 writes the
  // text once; on the next frame 3 equals 3 and nothing is written.
  if (std::exchange(_shownCount, count) != count)
    _consumableCount->SetText(LocalizationUtility::ToGroupedString(count));
}

void ExpeditionDestroyableBubble::OnClick() {
  // The local reference keeps the model alive through the action, which may close this bubble, so
  // that its item can still be published afterwards.
  const Ref<ExpeditionDestroyableBubbleModel> model = Model();
  Run(model->ClickAction);
  Message::Expedition::ResourceLocationItem::BubbleClicked::Publish(model->LocationItemModel);
}

void ExpeditionDestroyableMiniBubble::OnShow() {
  EngineEvents() += _bubbleButton->OnClick.Subscribe(this, [this] {
    const Ref<ExpeditionDestroyableMiniBubbleModel> model = Model();
    if (model->ClickAction) model->ClickAction(model->LocationItem);
  });
  ShowIconAndCount(*_consumableIcon, *_consumableCount, Model()->ConsumableIcon, Model()->TotalConsumableCount);
  Owner()->SetSiblingIndex(0);
}

Task<> ExpeditionConsumableBubble::OnCreateElement() {
  _compositeDisposable += Message::Input::PointerDown::Subscribe(this, [this](const Message::Input::PointerDown& down) {
    // Only a press on this bubble's own scene object counts as its own; a press elsewhere, or on
    // no element, reloads the confirm button.
    const bool onItself = down.PointedElement && down.PointedElement->GetSceneObject() == Owner();
    if (_confirmButton && !onItself) _confirmButton->Reload();
  });
  // Runs detached, so creation does not wait for the consumable's info, and the icon and count may
  // be filled in later.
  SetUp().Forget();
  return BaseUiElement::OnCreateElement();
}

Task<> ExpeditionConsumableBubble::SetUp() {
  // Keeps this object alive across the wait below, where the last outside reference may go.
  const Ref<ExpeditionConsumableBubble> held = this;
  if (_baseObject) _baseObject->SetActive(true);
  const Ref<ExpeditionConsumableBubbleModel> model = Model();
  const ExpeditionConsumableInfo info =
      model->GetConsumableInfo ? co_await model->GetConsumableInfo() : ExpeditionConsumableInfo();
  // The held reference does not keep the scene object alive, so it is checked before the widgets
  // are touched.
  if (!Alive(Owner())) co_return;
  // Without an icon the image keeps its sprite and its active state.
  if (info.Icon) {
    _consumableIcon->Owner()->SetActive(true);
    _consumableIcon->SetSprite(info.Icon);
  }
  _consumableIcon->SetColor(Color::White());
  _consumableCount->SetText(LocalizationUtility::ToGroupedString(info.Count));
  // The tap is wired to one source only, the confirm button if there is one and else the plain
  // button, so a press does not run the action twice.
  if (_confirmButton) {
    _confirmButton->IsAutoConfirmed = model->IsAutoConfirmed;
    _confirmButton->OnPressed = Bind(this, &ExpeditionConsumableBubble::OnClick);
  } else {
    EngineEvents() += _bubbleButton->OnClick.Subscribe(this, &ExpeditionConsumableBubble::OnClick);
  }
  if (_discountText) _discountText->SetText(model->DiscountText ? model->DiscountText() : "");
}

// Undoes what was wired outside EngineEvents: the pointer subscription and the confirm button's
// callback, which is bound to this object.
Task<> ExpeditionConsumableBubble::OnDestroyElement() {
  _compositeDisposable.Clear();
  if (_confirmButton) _confirmButton->ClearOnPressed();
  return {};
}

void ExpeditionConsumableBubble::OnClick() { Run(Model()->ClickAction); }

void ExpeditionChestBubble::OnShow() {
  if (Model()->Small) {
    _bodyCanvas->Owner()->SetLocalScale(Vector3(1, 1, 1));
    _bodyCanvas->SetAlpha(0.6f);
  } else {
    _bodyCanvas->Owner()->SetLocalScale(Vector3(0.7f, 0.7f, 0.7f));
    _bodyCanvas->SetAlpha(1);
  }
  EngineEvents() += _bubbleButton->OnClick.Subscribe(this, [this] { Run(Model()->ClickAction); });
}

ExpeditionEnergyBubblePresenter::ExpeditionEnergyBubblePresenter(Ref<ExpeditionDestroyableBubbleModel> model)
    : BaseUiElementPresenter(std::move(model)) {}

void ExpeditionEnergyBubblePresenter::OnConstructed() {
  BaseUiElementPresenter::OnConstructed();
  _compositeDisposable +=
      Message::Ui::Element::Shown::Subscribe(this, [this](const Message::Ui::Element::Shown& shown) {
        // Elements of other root types leave the bubbles up.
        if (IsHidable() && shown.Element && shown.Element->RootType() == UiElementRootType::Popup) HideTarget();
      });
  _compositeDisposable +=
      Message::LocationItem::Remove::Subscribe(this, [this](const Message::LocationItem::Remove& removed) {
        for (const uint32_t id : removed.ItemIds) HideMiniBubbleOf(id);
      });
}

// Hides and forgets in one pass; an id without a mini bubble changes nothing. The item needs no
// null test, since ShowTarget records only neighbours that exist.
void ExpeditionEnergyBubblePresenter::HideMiniBubbleOf(uint32_t itemId) {
  std::erase_if(_miniBubblesModels, [&](const Ref<ExpeditionDestroyableMiniBubbleModel>& mini) {
    if (mini->LocationItem->Model()->ItemId() != itemId) return false;
    HideElementCommand(mini).Execute().Forget();
    return true;
  });
}

// A model without the function counts as hidable here, yet ShowTarget puts up mini bubbles only
// when the function is set and returns true.
bool ExpeditionEnergyBubblePresenter::IsHidable() const { return !Model()->IsHidable || Model()->IsHidable(); }

void ExpeditionEnergyBubblePresenter::ShowTarget(ShowElementCallback callback) {
  // A second call while visible returns here, so the mini bubbles are not put up twice.
  if (IsDisposed() || IsVisible()) return;
  UiElementPresenterCore::ShowTarget(std::move(callback));
  const auto& model = *Model();
  if (!model.GetNeighborhoodItems || !model.IsHidable || !model.IsHidable()) return;

  _miniBubblesModels.clear();
  for (const Ref<ILocationItem>& neighbour : model.GetNeighborhoodItems()) {
    const auto state = neighbour ? As<ExpeditionDestroyableState>(neighbour->ActiveState()) : nullptr;
    // The type name must match exactly, which leaves out states derived from this one. Neighbours
    // that are not fully visible, wait to be destroyed or have no view get no bubble either.
    if (!state || state->TypeName() != TypeNameOf<ExpeditionDestroyableState>() || state->VisibleAlpha() < 1 ||
        state->WaitingForDestroy || !state->View())
      continue;
    const auto mini = New<ExpeditionDestroyableMiniBubbleModel>();
    const Ref<IView> view = state->View();
    mini->GetPivot = Bind(view, [view = view.Get()] { return view->GetPivot(PivotType::Top); });
    mini->LocationItem = neighbour;
    mini->ClickAction = Bind(this, &ExpeditionEnergyBubblePresenter::OnChildClick);
    // Holds the neighbour's model and reads the resource at each call, so the count is that of the
    // moment it is asked for.
    mini->TotalConsumableCount = [model = neighbour->Model()] { return GetResource(*model); };
    if (const auto& consumable = state->Config().GetConsumableInfo().ItemConsumableConfig)
      mini->ConsumableIcon = consumable->Icon();
    _miniBubblesModels.push_back(mini);
    ShowElementCommand(mini, false).Execute().Forget();
  }
}

void ExpeditionEnergyBubblePresenter::HideTarget() {
  if (!IsVisible()) return;
  // The list is emptied before the first hide command runs, so a call back into HideMiniBubbleOf
  // finds no entries and cannot change the list being walked.
  for (const auto& mini : std::exchange(_miniBubblesModels, {})) HideElementCommand(mini).Execute().Forget();
  UiElementPresenterCore::HideTarget();
}

void ExpeditionEnergyBubblePresenter::OnChildClick(const Ref<ILocationItem>& item) {
  if (Model()->MiniBubbleClickAction) Model()->MiniBubbleClickAction(item);
  Message::Expedition::ResourceLocationItem::MiniBubbleClicked::Publish(item->Model());
}

}  // namespace Tidewell
