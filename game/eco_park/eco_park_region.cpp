/*
 * Carries a locked region from its offer to the moment it is paid for. Initialize builds the
 * bubble and the popup, then listens for taps and for changes in the player's consumables. Both
 * ways to buy meet in TryUnlockRegion, which spends the price and passes the uid on to the park's
 * logic. The items on the region wait meanwhile under a decorator, which takes itself off when
 * RegionRemove arrives with the same uid. Release ends the subscriptions and the views.
 */
#include "game/eco_park/eco_park_region.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/session/session.h"
#include "game/eco_park/eco_park_location.h"
#include "game/eco_park/eco_park_location_logic.h"
#include "game/eco_park/eco_park_messages.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/location_items/world/region_unlock_popup.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

// An unset clip is simply silent, and nobody waits for the sound to finish.
void PlayClip(const AssetReference& clip) {
  if (clip.IsSet()) PlayEffectCommand{AssetReferenceAudioClip(clip.AssetGuid())}.Execute().Forget();
}

// The lock on one item of a region. It enters nothing of the state below, and lets it be entered again once the
// region's removal is announced.
class EcoRegionStateDecorator final : public BaseStateDecorator<EcoRegionStateDecoratorConfig> {
  Task<> Enter() override {
    _regionUid = ConcreteConfig ? ConcreteConfig->Uid() : std::string();
    // The subscription lasts as long as _trigger holds it; Exit ends it by assigning an empty one.
    _trigger = Message::EcoPark::RegionRemove::Subscribe(this, &EcoRegionStateDecorator::OnMessage, 0);
    DisableInput();
    return {};
  }

  void Exit() override {
    EnableInput();
    _trigger = {};
  }

  void DisableInput() {
    const auto view = View();
    const auto listener = view ? view->GetInputListener() : nullptr;
    if (!listener) return;
    // The flags are remembered instead of being assumed true: an item that was clickable but not
    // draggable gets exactly that back. Without a view or listener nothing is saved, and
    // EnableInput then has nothing to restore.
    _saved = Flags{listener->Clickable(), listener->Draggable(), listener->Holdable()};
    listener->SetClickable(false);
    listener->SetDraggable(false);
    listener->SetHoldable(false);
  }

  void EnableInput() {
    if (!_saved) return;
    const auto view = View();
    if (const auto listener = view ? view->GetInputListener() : nullptr) {
      listener->SetClickable(_saved->Clickable);
      listener->SetDraggable(_saved->Draggable);
      listener->SetHoldable(_saved->Holdable);
    }
    // Cleared so that a second call cannot write old flags over newer ones.
    _saved.reset();
  }

  void OnMessage(const Message::EcoPark::RegionRemove& message) {
    // Every lock hears the removal of every region, so the uid decides: opening one region leaves
    // the items of the others locked.
    if (message.RegionUid != _regionUid) return;
    RemoveDecorator();
  }

  struct Flags {
    bool Clickable = false;
    bool Draggable = false;
    bool Holdable = false;
  };

  std::optional<Flags> _saved;
  Subscription _trigger;
  std::string _regionUid;
};

}  // namespace

REGISTER_CHECKED_STORED(EcoRegionConfig);

// The tags are not checked: a list that the content leaves out reads as an empty one, which a text without tags wants.
std::vector<std::string> EcoRegionConfig::Validate() const {
  // Gathers all the faults in one pass: a blank header and an unset buy clip give two entries. An
  // empty result means that these checks passed; the two cost infos are not among them.
  std::vector<std::string> errors;
  if (IsBlank(_headerLocalizationKey)) errors.emplace_back("_headerLocalizationKey: blank");
  if (IsBlank(_unavailableLocalizationKey)) errors.emplace_back("_unavailableLocalizationKey: blank");
  const std::pair<const AssetReference*, const char*> references[] = {
      {&_unlockBubbleReference, "_unlockBubbleReference"},
      {&_unlockPopupReference, "_unlockPopupReference"},
      {&_clickClip, "_clickClip"},
      {&_buyClip, "_buyClip"}};
  for (const auto& [reference, name] : references)
    if (!reference->IsSet()) errors.push_back(std::string(name) + ": not set");
  return errors;
}
REGISTER_STORED(EcoRegionStateDecoratorConfig);

Ref<IState> EcoRegionStateDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  // The decorator gets this very config, and reads from it the uid to wait for.
  return MakeDecorator<EcoRegionStateDecorator>(std::move(state), this, std::move(removeDecorator));
}

EcoParkRegion::EcoParkRegion(uint32_t itemId, Ref<IEcoParkLocationLogic> ecoParkProvider,
                             Ref<IProfileService> profileService, Ref<IEcoRegionObject> regionObject,
                             Ref<EcoRegionConfig> config)
    : _itemId(itemId),
      _regionObject(std::move(regionObject)),
      _config(std::move(config)),
      _ecoParkProvider(ecoParkProvider),
      _profileService(std::move(profileService)) {}

// Release keeps _config, so the uid can still be asked for afterwards.
const std::string& EcoParkRegion::Uid() const { return _config->Uid(); }

// The bubble shows the price, and pays at a second tap: the first says what that buys.
Ref<CustomCounterBubbleModel> EcoParkRegion::CreateUnlockBubbleModel() {
  const auto bubble = NewBubbleModel<CustomCounterBubbleModel>(_regionObject, PivotType::Top);
  bubble->OnClick = Bind(this, &EcoParkRegion::OnBubbleClick);
  const ConsumableInfo& price = _config->RegionUnlockCostInfo();
  if (Alive(price.ItemConsumableConfig)) bubble->CounterIcon = price.ItemConsumableConfig->Icon();
  bubble->Count = price.Count;
  return bubble;
}

Ref<RegionUnlockPopupModel> EcoParkRegion::CreateUnlockPopupModel() {
  const auto popup = New<RegionUnlockPopupModel>();
  popup->HeaderLocalizationKey = _config->HeaderLocalizationKey();
  popup->RegionUnlockCostInfo = _config->RegionUnlockCostInfo();
  // Captures the price's item, not the region, and looks the count up at each call, so the popup
  // sees what the player holds at that moment. A price without an item counts as 0.
  popup->GetCurrentCurrencyCount = [price = _config->RegionUnlockCostInfo().ItemConsumableConfig] {
    return price ? ConsumableUtility::GetConsumableCount(price->Uid()) : 0;
  };
  popup->TryUnlockRegion = Bind(this, [this] { TryUnlockRegion().Forget(); });
  return popup;
}

Task<> EcoParkRegion::Initialize() {
  // The presenters come before the subscriptions because the handlers below show and hide them.
  _unlockBubble = New<SimpleUiElementPresenter<CustomCounterBubbleModel>>(CreateUnlockBubbleModel(),
                                                                          _config->UnlockBubbleReference());
  _unlockPopupPresenter =
      New<SimpleUiElementPresenter<RegionUnlockPopupModel>>(CreateUnlockPopupModel(), _config->UnlockPopupReference());

  _click = _regionObject->ClickEvent().Subscribe(this, &EcoParkRegion::OnClick);
  // Shown here directly, since UpdateUi runs only when a consumables message comes, and the gate
  // may be met already.
  if (CanUnlockRegion()) _unlockBubble->ShowTarget();
  Subscribe();
  co_return;
}

void EcoParkRegion::Subscribe() {
  _compositeDisposable += Message::Other::UpdateConsumables::Subscribe(this, &EcoParkRegion::OnMessage, 0);
}

void EcoParkRegion::Release() {
  _armed.Disarm();
  Unsubscribe();
  _click = {};
  // Also calls off a payment that is still under way: its StillWanted check turns false once this
  // is null.
  _regionObject = nullptr;
  DisposeAll(_unlockBubble, _unlockPopupPresenter);
  _childs.clear();
}

void EcoParkRegion::OnMessage(const Message::Other::UpdateConsumables&) { UpdateUi(); }

// Runs at each consumables message, and the gate can go either way: with a gate of 3, a count
// rising from 2 to 3 shows the bubble and a fall back to 2 hides it.
void EcoParkRegion::UpdateUi() {
  if (!_unlockBubble) return;
  if (CanUnlockRegion() && !_isUnlocked)
    _unlockBubble->ShowTarget();
  else
    _unlockBubble->HideTarget();
}

// Null unless the bubble is on screen with a view; OnBubbleClick then arms nothing and waits for
// another tap.
Ref<SceneObject> EcoParkRegion::UnlockBubbleObject() const {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto handler = ui && _unlockBubble ? ui->TryGetElementHandler(_unlockBubble->BaseModel()) : nullptr;
  const auto element = handler && handler->IsVisible() ? handler->View() : nullptr;
  return element ? element->GetSceneObject() : nullptr;
}

void EcoParkRegion::OnBubbleClick() {
  if (_isUnlocked) return;
  // This is the second tap. The press is disarmed before paying, so a further tap would have to
  // arm it again.
  if (_armed.IsArmed()) {
    _armed.Disarm();
    TryUnlockRegion().Forget();
    return;
  }
  const auto control = UnlockBubbleObject();
  if (!control) return;
  PlayClip(_config->ClickClip());
  _armed.Arm(this, control, nullptr, std::string(UNLOCK_CONFIRM_TEXT));
}

// The gate is only compared, not spent; the price is a separate cost info. Holding exactly the
// gate's count is enough.
bool EcoParkRegion::CanUnlockRegion() const {
  const ConsumableInfo& gate = _config->RegionAvailabilityCostInfo();
  if (!Alive(gate.ItemConsumableConfig)) return true;
  return ConsumableUtility::GetConsumableCount(gate.ItemConsumableConfig->Uid()) >= gate.Count;
}

void EcoParkRegion::OnClick() {
  PlayClip(_config->ClickClip());
  if (_isUnlocked) return;
  if (CanUnlockRegion()) {
    if (_unlockPopupPresenter) _unlockPopupPresenter->ShowTarget();
    return;
  }
  // From where the player tapped: an overlay is larger than the screen.
  if (_regionObject)
    ShowFlyingTextCommand(_regionObject->GameObject(), _regionObject->GetPivot(PivotType::Top)->WorldPosition(),
                          _config->UnavailableLocalizationKey(), true, _config->UnavailableLocalizationTags())
        .Execute()
        .Forget();
}

Task<> EcoParkRegion::TryUnlockRegion() {
  if (_isUnlocked) co_return;
  // The hold lives in the coroutine's frame and so spans the await below. A second tap during the
  // payment fails to get it and leaves without spending again.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  if (_unlockPopupPresenter) _unlockPopupPresenter->HideTarget();
  co_await SpendConsumablesCommand{.Consumables = {_config->RegionUnlockCostInfo()},
                                   .SpendReason = "eco_region",
                                   .SpendObjectName = Uid(),
                                   .StillWanted =
                                       [weak = Weak<EcoParkRegion>(this)] {
                                         // A weak reference, so a pending payment does not keep
                                         // the region alive. The answer is no once the region is
                                         // gone, released or already unlocked.
                                         const auto region = weak.Lock();
                                         return region && region->_regionObject && !region->_isUnlocked;
                                       }}
      .Execute();
  UnlockRegion();
}

void EcoParkRegion::UnlockRegion() {
  // Set first: from here on UpdateUi keeps the bubble hidden, and later taps or purchases return
  // early, even though the gate is still met.
  _isUnlocked = true;
  _armed.Disarm();
  PlayClip(_config->BuyClip());
  _click = {};
  if (_unlockBubble) _unlockBubble->HideTarget();
  // What the coins bought: the region's cells are free to clear now.
  if (_regionObject)
    ShowFlyingTextCommand(_regionObject->GameObject(), _regionObject->GetPivot(PivotType::Top)->WorldPosition(),
                          std::string(UNLOCKED_TEXT), false)
        .Execute()
        .Forget();
  // The items are not freed here: their locks wait for RegionRemove. If the logic is already gone,
  // nothing is called.
  if (const auto logic = _ecoParkProvider.Lock()) logic->UnlockRegion(Uid()).Forget();
}

Task<> EcoParkRegion::AddLocationItems(std::vector<Ref<ILocationItem>> items) {
  for (const auto& item : items)
    if (std::ranges::find(_childs, item) == _childs.end()) _childs.push_back(item);
  // One config serves the whole batch, and the items are decorated one after another, each awaited
  // before the next.
  const auto config = New<EcoRegionStateDecoratorConfig>(Uid());
  for (const auto& item : items) co_await item->DecorateState(config);
}

}  // namespace Tidewell
