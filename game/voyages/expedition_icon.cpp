#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/scene/rect_transforms.h"
#include "game/core/session/session.h"
#include "game/core/time/duration_text.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/texts/pill_fit.h"
#include "game/voyages/expedition_controller.h"
#include "game/voyages/stone_pier_state.h"

namespace Tidewell {

// The voyage on the town screen: how long the ship is still out, how many lines of its log are unread, or that it
// waits at the pier with its loot. A tap takes the camera to the pier and opens the voyage. While there is nothing to
// show, as while the ship idles at the pier with nothing to collect, it takes no height, so that a layout that holds it
// closes the gap.
class ExpeditionIcon final : public SimpleUiElement {
public:
  static constexpr char STONE_PIER_UID[] = "stone_pier";

  // The stone pier whose voyage runs; null while none does. It is asked at every event and every item's change of
  // state, so it looks among the stone piers alone, not through the whole town.
  static Ref<StonePierState> GetStonePierState(const Ref<ILocationItemsProvider>& items) {
    if (!items) return nullptr;
    for (const auto& item : items->TryGetLocationItems(STONE_PIER_UID)) {
      if (!item) continue;
      Ref<IState> state = item->ActiveState();
      if (const auto decorator = As<IStateDecorator>(state)) continue;
      if (const auto pier = As<StonePierState>(state)) return pier;
    }
    return nullptr;
  }

private:
  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    _locationItemManager = Session::Provider::TryGet<ILocationItemsProvider>();
    _switchLocationItemsStateMessageHandler =
        Message::LocationItem::State::Switched::Subscribe(this, [this](const auto&) { TryGetStonePierState(); });
    _lookAgain = Message::Other::Event::Subscribe(this, [this](const auto&) { TryGetStonePierState(); });
    _messageHandler += Message::Expedition::PierRewardReceived::Subscribe(this, [this](const auto&) { Collapse(); });
    _messageHandler +=
        Message::Expedition::ExpeditionMessagesUpdated::Subscribe(this, [this](const auto&) { UpdateIcon(); });
    _iconHeight = GetRect()->Size().Y;
    Collapse();
    TryGetStonePierState();
  }

  void OnHide() override {
    _unreadTooltip = {};
    _unreadTold = 0;
    _controllerEvents.Clear();
    _click = {};
    _switchLocationItemsStateMessageHandler = {};
    _lookAgain = {};
    _messageHandler.Clear();
  }

  // The icon keeps looking once it has found the pier: the pier's state may be left and entered again (switched to
  // itself, or wrapped and unwrapped by a decorator), and each entry runs a voyage controller of its own.
  void TryGetStonePierState() {
    if (_expeditionController) {
      const auto held = _stonePierState.Lock();
      if (held && held->IsEntered() && held->ExpeditionController() == _expeditionController) return;
      LetGo();
    }
    const auto state = GetStonePierState(_locationItemManager);
    if (!state) return;
    // A pier whose voyage is gone starts none again while it stands in this state: the icon closes.
    if (!state->ExpeditionController()) return Owner()->SetActive(false);
    _click = _button->OnClick.Subscribe(this, &ExpeditionIcon::OnClick);
    _stonePierState = state;
    _expeditionController = state->ExpeditionController();
    _controllerEvents +=
        _expeditionController->ExpeditionStateChangedEvent.Subscribe(this, &ExpeditionIcon::UpdateIcon);
    _controllerEvents += _expeditionController->ReturningSpeedUpEvent.Subscribe(this, &ExpeditionIcon::UpdateIcon);
    _controllerEvents += _expeditionController->ExpeditionGeneratedEvent.Subscribe(this, &ExpeditionIcon::UpdateIcon);
    _controllerEvents +=
        _expeditionController->ExpeditionTimerUpdateEvent.Subscribe(this, &ExpeditionIcon::UpdateCounter);
    UpdateIcon();
  }

  // The controller of a state that the pier has left runs no more.
  void LetGo() {
    _controllerEvents.Clear();
    _click = {};
    _expeditionController = nullptr;
    _stonePierState = {};
    Collapse();
  }

  void UpdateIcon() {
    if (!_expeditionController) return Log::Error("ExpeditionIcon UpdateIcon expeditionController is null");
    const auto state = _expeditionController->State();
    const auto& expedition = _expeditionController->CurrentExpeditionContext();
    if (state == ExpeditionState::Exploring) {
      const bool timeLeft = _expeditionController->GetExploringTimeLeft() > TimeSpan::zero();
      Show(true, timeLeft, !timeLeft);
      ShowUnread(timeLeft ? expedition->UnreadMessagesCounter : 0);
      UpdateCounter();
    } else if (state == ExpeditionState::Returning) {
      Show(true, true, false);
      ShowUnread(expedition->UnreadMessagesCounter);
      UpdateCounter();
    } else {
      const auto pier = _stonePierState.Lock();
      Show(pier && pier->NeedDropReward(), false, false);
      ShowUnread(0);
    }
  }

  // The count of the log's new lines; a tap on it says what it counts and where they are read.
  void ShowUnread(int count) {
    _newMessages->SetActive(count > 0);
    _messagesCounter->SetText(Format("{0}", count));
    if (count == _unreadTold) return;
    _unreadTold = count;
    _unreadTooltip = {};
    if (count <= 0 || !_unreadBadge) return;
    _unreadTooltip = ShowOnTap<ConsumableTooltipModel>(*_unreadBadge, [count](ConsumableTooltipModel& tooltip) {
      tooltip.Title = "popup.expedition.log";
      tooltip.Description = count == 1 ? "expedition.icon.unread_one" : "expedition.icon.unread";
      tooltip.DescriptionTags = {LocalizationTag("count", LocalizationUtility::ToGroupedString(count))};
    });
  }

  void Show(bool icon, bool counter, bool outOfFood) const {
    Owner()->SetActive(true);
    _icon->Owner()->SetActive(icon);
    _counterPlate->SetActive(icon && counter);
    _outOfFoodPlate->SetActive(icon && outOfFood);
    SetHeight(icon ? _iconHeight : 0);
  }

  void Collapse() {
    _icon->Owner()->SetActive(false);
    _counterPlate->SetActive(false);
    _outOfFoodPlate->SetActive(false);
    ShowUnread(0);
    SetHeight(0);
  }

  void SetHeight(float height) const {
    const Ref<RectTransform> rect = GetRect();
    rect->SetSize({rect->Size().X, height});
    if (_parentLayout) ForceRebuildLayoutImmediate(_parentLayout->GetRect());
  }

  void UpdateCounter() const {
    if (!_expeditionController) return;
    TimeSpan left{};
    if (_expeditionController->State() == ExpeditionState::Returning)
      left = _expeditionController->GetReturningTimeLeft();
    else if (_expeditionController->State() == ExpeditionState::Exploring)
      left = _expeditionController->GetExploringTimeLeft();
    _counter->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(left));
    _counterPill.Fit(_counter, nullptr);
  }

  void OnClick() const { Message::Expedition::ExpeditionIconClicked::Publish(); }

  Ref<Button> _button;
  Ref<Image> _icon;
  Ref<TextTarget> _counter;
  mutable PillFit _counterPill;  // wider for a longer time
  Ref<SceneObject> _counterPlate;
  Ref<SceneObject> _outOfFoodPlate;
  Ref<SceneObject> _newMessages;
  Ref<TextTarget> _messagesCounter;
  Ref<Image> _unreadBadge;
  Ref<LayoutGroup> _parentLayout;  // Optional: the group that lays the icon out among others.

  float _iconHeight = 0;
  Ref<ILocationItemsProvider> _locationItemManager;
  Ref<ExpeditionController> _expeditionController;
  Weak<StonePierState> _stonePierState;
  Subscription _switchLocationItemsStateMessageHandler;
  Subscription _lookAgain;
  Subscriptions _messageHandler;
  Subscriptions _controllerEvents;
  Subscription _click;
  Subscription _unreadTooltip;
  int _unreadTold = 0;

  STORED(ExpeditionIcon, SimpleUiElement, _button, _icon, _counter, _counterPlate, _outOfFoodPlate, _newMessages,
         _messagesCounter, _unreadBadge, _parentLayout);
};

REGISTER_STORED(ExpeditionIcon);

}  // namespace Tidewell
