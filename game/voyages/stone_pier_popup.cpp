/*
 * Shows the voyage in one popup with two stages: boxes to load while the state is Idle, and
 * otherwise the log, trophies, earnings and clock. OnShow picks the stage, subscribes to the
 * controller's events and starts a loop that calls Refresh; OnHide ends these and hands over the
 * bonus goods collected meanwhile. The controller keeps the voyage's state, which the popup reads
 * back and passes taps on to. UpdateBoxes and SelectBox call each other, as do UpdateExploringView
 * and Refresh; neither pair loops, because the new state is recorded before the other is called.
 */
#include "game/voyages/stone_pier_popup.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "engine/tween/tweens.h"
#include "game/core/time/duration_text.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/interface/use_booster_button.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/decoration/decoration_event_balance.h"
#include "game/events/decoration/temporary_order_traits.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/world/chest_state.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/rewards/consumable_effect_type.h"
#include "game/ui/rewards/effect_delay.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/voyages/expedition_controller.h"

namespace Tidewell {
namespace {

// A chest shows its chest's icon, anything else its picture in the shop.
Ref<Sprite> TrophyIcon(const BaseLocationItemConfig& config) {
  // The first chest state found decides. A null result makes UpdateTrophies leave the item out of
  // the list.
  for (const auto& state : config.StateConfigs())
    if (const auto chest = As<ChestStateConfig>(state)) return chest->Icon();
  if (const auto shop = config.TryGetTrait<IShopProductTrait>()) return shop->Icon();
  return nullptr;
}

// A button that calls for a tap grows and shrinks, without end, until it is stopped.
void Pulse(const Ref<Button>& button, bool pulses, float duration, float scale) {
  if (!button) return;
  const Ref<SceneObject> object = button->Owner();
  // The running tween goes first, or two would pull at the same scale. Setting the scale back to 1
  // lets a stopped button rest at its normal size and a restarted one begin from there.
  Tweens::Kill(Ref<Object>(object));
  object->SetLocalScale({1, 1, 1});
  if (pulses) Tweens::Scale(object, scale, duration)->SetLoops(-1, LoopType::Yoyo);
}

std::string TimeText(TimeSpan span) {
  // Less than a second gives an empty text, so a clock that has run out shows nothing rather than
  // a zero.
  return span < 1s ? std::string() : LocalizationUtility::Durations().ToTimeStringLocalized(span);
}

// A box's share of a full ship's time at sea, said beside that time: the boxes do not add alike (the first adds least,
// the last most), so a share alone would read as what the next box adds, and the voyage bar would seem to belie it.
// What loading the picked box makes of the voyage, with the units named (a bare "+48:00" could be hours): the time
// grows faster than the boxes, the first adding less and the last more, so the line says the time that this box
// brings the ship to, beside a full ship's.
std::string BoxTimeText(TimeSpan withThisBox, TimeSpan fullShip) {
  if (withThisBox < 1s || fullShip < 1s) return {};
  const auto durations = LocalizationUtility::Durations();
  return LocalizationUtility::Localize("popup.expedition.box_time",
                                       {{"time", durations.ToLocalizedTimeString(withThisBox, 2)},
                                        {"full", durations.ToLocalizedTimeString(fullShip, 2)}});
}

// The ship turns for home once its provisions are used up, and sails back in half its time at sea: said beside that
// time, or a voyage would seem to last only as long as its provisions.
std::string WayHomeText(TimeSpan atSea) {
  // Six hours at sea give three hours home. Under two seconds at sea, the half is below a second
  // and no text is made.
  const TimeSpan home = atSea / 2;
  if (home < 1s) return {};
  return LocalizationUtility::LocalizeWithTag("popup.expedition.way_home", "time",
                                              LocalizationUtility::Durations().ToLocalizedTimeString(home, 2));
}

// An empty text also hides the object that carries it, so callers pass an empty string to take a
// line away.
void ShowText(const Ref<TextTarget>& target, const std::string& text) {
  if (!target) return;
  target->Owner()->SetActive(!text.empty());
  target->SetText(text);
}

}  // namespace

// A box of the idle stage: the good it asks for and how many, or a tick once it is loaded.
class StonePierBoxItem final : public BaseUiElement<StonePierBoxItemModel> {
  // Fills the item from its model. A full box shows its tick in place of the icon and count, and
  // is not marked as selected even if the model says so. A missing box counts as not full and
  // shows 0.
  void OnShow() override {
    const auto& box = Model()->ExpeditionBox;
    _clicks = _button->OnClick.Subscribe(this, &StonePierBoxItem::OnClick);
    const bool full = box && box->IsFull();
    SetActive(_full, full);
    SetActive(_empty, !full);
    SetActive(_selected, Model()->IsSelected && !full);
    if (box && box->Item && _icon) _icon->SetSprite(box->Item->Icon());
    if (_icon) _icon->Owner()->SetActive(!full);
    if (_count) _count->SetText(full ? std::string() : Format("{0}", box ? box->RequiredQuantity : 0));
  }

  void OnHide() override { _clicks = {}; }

  // A full box makes no sound but is still reported; the popup's SelectBox is what turns it down.
  void OnClick() {
    const auto& box = Model()->ExpeditionBox;
    if (box && !box->IsFull() && Model()->ClickClip.IsSet()) PlayEffectCommand{Model()->ClickClip}.Execute().Forget();
    if (Model()->SelectExpeditionBox) Model()->SelectExpeditionBox(box);
  }

  Ref<Image> _icon;
  Ref<SceneObject> _full;
  Ref<SceneObject> _empty;
  Ref<SceneObject> _selected;
  Ref<TextTarget> _count;
  Ref<Button> _button;
  Subscription _clicks;

  STORED(StonePierBoxItem, BaseUiElement, _icon, _full, _empty, _selected, _count, _button);
};

class ExpeditionMessageItem final : public BaseUiElement<ExpeditionMessageItemModel> {
  void OnShow() override {
    if (_background) _background->Owner()->SetActive(Model()->Back);
    _time->SetText(Model()->Time);
    _time->SetColor(Model()->TextColor);
    // The line's text is a localization key, and the tags below fill in its amounts. The
    // experience entry is keyed by a config uid that the texts don't know, so any key but "coins"
    // is passed on as "xp".
    _text->SetLocalizationKey(Model()->Text);
    if (Model()->Tags)
      for (const auto& [key, value] : *Model()->Tags)
        _text->AddContextTag({key == "coins" ? "coins" : "xp", Format("{0}", value)});
    _text->SetColor(Model()->TextColor);
  }

  Ref<TextTarget> _text;
  Ref<TextTarget> _time;
  Ref<Image> _background;

  STORED(ExpeditionMessageItem, BaseUiElement, _text, _time, _background);
};

class TrophyItem final : public BaseUiElement<TrophyItemModel> {
public:
  // A uid of "pearl" gives "consumable.pearl.name". Location items shown as trophies use the same
  // prefix, so their names are looked up there too.
  static std::string GetNameDescriptionKey(const std::string& uid) { return "consumable." + uid + ".name"; }
  static std::string GetExpeditionDescriptionKey(const std::string& uid) { return "consumable." + uid + ".expedition"; }

private:
  void OnShow() override {
    if (_iconImage && Model()->Icon) _iconImage->SetSprite(Model()->Icon);
    if (_name) _name->SetLocalizationKey(GetNameDescriptionKey(Model()->Uid));
    const std::string uid = Model()->Uid;
    _tooltipPresenter = ShowOnTap<ContractPierTooltipModel>(*this, [&](ContractPierTooltipModel& tooltip) {
      tooltip.TitleKey = GetNameDescriptionKey(uid);
      tooltip.DescriptionKey = GetExpeditionDescriptionKey(uid);
    });
  }

  // Dropping the subscription ends the tap handling set up in OnShow, which makes a new one for
  // the next model.
  void OnHide() override { _tooltipPresenter = {}; }

  Ref<Image> _iconImage;
  Ref<TextTarget> _name;
  Subscription _tooltipPresenter;

  STORED(TrophyItem, BaseUiElement, _iconImage, _name);
};

// The bonus good's icon and count; a tap names it and says that a loaded box brings it.
class BoxBonusItem final : public BaseUiElement<BoxBonusItemModel> {
  void OnShow() override {
    const ConsumableInfo& item = Model()->Item;
    // Without a config there is neither icon nor uid to build the tooltip's keys from, so the
    // element is left as it was.
    if (!item.ItemConsumableConfig) return;
    if (_icon) _icon->SetSprite(item.ItemConsumableConfig->Icon());
    if (_count) _count->SetText(Format("+{0}", item.Count));
    const std::string uid = item.ItemConsumableConfig->Uid();
    _tooltip = ShowOnTap<ContractPierTooltipModel>(*this, [&](ContractPierTooltipModel& tooltip) {
      tooltip.TitleKey = "consumable." + uid + ".name";
      tooltip.DescriptionKey = "popup.expedition.box_bonus";
    });
  }

  void OnHide() override { _tooltip = {}; }

  Ref<Image> _icon;
  Ref<TextTarget> _count;
  Subscription _tooltip;

  STORED(BoxBonusItem, BaseUiElement, _icon, _count);
};

class StonePierConfirmPopup final : public BaseUiElement<StonePierConfirmPopupModel> {
  void OnShow() override { _clicks = _yesButton->OnClick.Subscribe(this, &StonePierConfirmPopup::OnYes); }
  void OnHide() override { _clicks = {}; }

  void OnYes() {
    // The callback is copied out before Hide, so that calling it does not depend on the model
    // still being there. The popup closes first and the voyage starts after.
    const auto confirmed = Model()->Confirmed;
    Hide();
    if (confirmed) confirmed();
  }

  Ref<Button> _yesButton;
  Subscription _clicks;

  STORED(StonePierConfirmPopup, BaseUiElement, _yesButton);
};

// The voyage's screen. While the ship is moored it offers the boxes and the start; while it is out, its log, finds,
// earnings and the way home.
class StonePierPopup final : public BaseUiElement<StonePierPopupModel> {
  void OnShow() override {
    const auto& controller = Model()->Controller;
    // Both subscription lists are cleared before they are filled, so that showing the popup again
    // cannot make one event or tap count twice.
    _controllerEvents.Clear();
    _controllerEvents += controller->BoxLoadedEvent.Subscribe(this, [this] { UpdateIdleView(true); });
    _controllerEvents += controller->ExpeditionStateChangedEvent.Subscribe(this, &StonePierPopup::UpdateContent);
    _controllerEvents += controller->ExpeditionArriveEvent.Subscribe(this, [this] { Hide(); });
    // A lens on a good that a box lacks leads to the map, where this popup would hide what it shows.
    _controllerEvents += Message::Other::LensClickedMessage::Subscribe(this, [this] { Hide(); });
    _buttons.Clear();
    _buttons += _loadBoxButton->OnClick.Subscribe(this, &StonePierPopup::LoadBox);
    _buttons += _startExploringButton->OnClick.Subscribe(this, &StonePierPopup::StartExploring);
    _buttons += _startReturningButton->OnClick.Subscribe(this, &StonePierPopup::StartReturning);
    // Hurrying home is paid in diamonds: the first tap asks, the second spends.
    if (_speedUpConfirm) _speedUpConfirm->OnPressed = Bind(this, &StonePierPopup::SpeedUp);
    // The popup keeps the bars' models, since later updates go through them. A layout without a
    // bar leaves its model null, which is why each use tests for it.
    if (_durationBar) _durationBar->SetAndUpdateModel(_durationModel = New<UiProgressBarModel>());
    if (_timeLeftBar) _timeLeftBar->SetAndUpdateModel(_timeLeftModel = New<UiProgressBarModel>());
    // No log can have this size, so the count cannot match until UpdateMessages has built the
    // lines and stored the real one.
    _shownMessages = static_cast<size_t>(-1);
    if (controller->State() == ExpeditionState::Idle) {
      SetActive(_idleStage, true);
      SetActive(_exploringStage, false);
      UpdateIdleView();
      if (_captainSpeech) ShowCaptainSpeech(Model()->CaptainStartingSpeech);
      UpdateLoadBooster().Forget();
    } else {
      SetActive(_idleStage, false);
      SetActive(_exploringStage, true);
      // Opening the log counts as reading it. The marks are set before SaveState so that the save
      // contains them.
      controller->CurrentExpeditionContext()->MarkMessagesRead();
      controller->SaveState();
      UpdateExploringView();
    }
    if (_speedUpButton)
      _speedUpTooltip =
          ShowWhileHoveredOrHeld<ContractPierTooltipModel>(*_speedUpButton, [](ContractPierTooltipModel& tooltip) {
            tooltip.TitleKey = "popup.expedition.haste";
            tooltip.DescriptionKey = "popup.expedition.haste_desc";
          });
    // Each showing gets its own cancellation source, because the one before was cancelled in
    // OnHide and would end the new loop at once.
    _frames.emplace();
    EveryFrame(_frames->Token()).Forget();
  }

  void OnHide() override {
    // A first tap on the return button must not outlast the popup, or a single tap after reopening
    // would turn the ship.
    _returnArmed.Disarm();
    if (_frames) _frames->Cancel();
    _frames.reset();
    _controllerEvents.Clear();
    _buttons.Clear();
    if (_useBoosterButton) _useBoosterButton->ClearOnUse();
    _boxTooltip = {};
    _speedUpTooltip = {};
    // Bonus goods from all loads of this showing are handed over together. The exchange empties
    // the member as it passes them on, so a second hide cannot give them again.
    if (Model()->SpawnRewards && !_temporaryRewards.empty())
      Model()->SpawnRewards(std::exchange(_temporaryRewards, {}));
  }

  Task<> EveryFrame(CancellationToken token) {
    const Ref<StonePierPopup> self(this);
    while (!token.IsCancelled()) {
      co_await NextFrame(token);
      // The popup can be destroyed during the wait, so this is tested before Refresh touches its
      // members.
      if (!Alive(self)) co_return;
      Refresh();
    }
  }

  // The captain's bubble pops up after a moment.
  void ShowCaptainSpeech(const std::string& key) {
    _captainSpeech->SetLocalizationKey(key);
    if (!_captainBubble) return;
    // The bubble shrinks to nothing at once, because the tween waits half a second before it
    // starts and the bubble would otherwise stand there in full size until then.
    _captainBubble->SetLocalScale({0, 0, 0});
    Tweens::Scale(_captainBubble, 1, 0.5f)->SetDelay(0.5f)->SetEase(Easing::OutBack);
  }

  // The texts that follow the clock.
  void Refresh() {
    const auto& controller = Model()->Controller;
    // The idle stage has no clock to follow; it is redrawn by events and taps instead.
    if (controller->State() == ExpeditionState::Idle) return;
    const auto& messages = controller->Messages();
    // UpdateExploringView calls Refresh in turn, but by then UpdateMessages has stored the new
    // size, so the inner call passes over this block. Storing it later would make the two call
    // each other without end.
    if (messages.size() != _shownMessages) {
      UpdateExploringView();
      // Lines that arrive while the log is open are read, and stay read over a restart.
      if (controller->CurrentExpeditionContext()->UnreadMessagesCounter != 0) {
        controller->CurrentExpeditionContext()->MarkMessagesRead();
        controller->SaveState();
      }
    }
    if (controller->State() == ExpeditionState::Exploring) {
      const TimeSpan left = controller->GetExploringTimeLeft();
      ShowText(_wayHomeAtSea, left > TimeSpan::zero() ? WayHomeText(controller->Duration()) : std::string());
      if (_timeCaption) _timeCaption->SetLocalizationKey("popup.expedition.time_left");
      // The ship stays out after its provisions are gone: the state is still Exploring, and a text
      // takes the place of the clock until the player calls it home.
      if (left <= TimeSpan::zero())
        _timeLeft->SetLocalizationKey("popup.expedition.food_empty");
      else
        _timeLeft->SetText(TimeText(left));
      if (_timeLeftModel) _timeLeftModel->SetNormalizedValue(controller->GetExploringTimeLeftProgress());
      // The ship can be called home at any time; once its provisions are used up the button asks for it.
      SetActive(_startReturningButton ? _startReturningButton->Owner() : nullptr, true);
      // Pulse is called only when the answer changes. Called on each frame, it would kill the
      // tween and set the scale back to 1 every time, and the button would never be seen to move.
      if (_pulsingReturn != (left <= TimeSpan::zero())) {
        _pulsingReturn = left <= TimeSpan::zero();
        Pulse(_startReturningButton, _pulsingReturn, _pulseEffectDuration, _pulseEffectScale);
      }
      if (_boatLabel)
        _boatLabel->SetLocalizationKey(left > TimeSpan::zero() ? "popup.expedition.exploring"
                                                               : "popup.expedition.drifting");
      SetActive(_speedUpButton ? _speedUpButton->Owner() : nullptr, false);
    } else {
      ShowText(_wayHomeAtSea, {});
      // Homeward the bar counts the way home, not the provisions.
      if (_timeCaption) _timeCaption->SetLocalizationKey("popup.expedition.home_in");
      // During a rewind the clock shows the tweened value, not the controller's, which has already
      // dropped to the new time.
      const TimeSpan left = _rewinding ? FromSeconds(_shownTimeLeft) : controller->GetReturningTimeLeft();
      _timeLeft->SetText(TimeText(left));
      if (_rewinding) BlinkRewind();
      // Full as the ship turns, and empty as it docks; a hurry takes its share off.
      const auto& voyage = *controller->CurrentExpeditionContext();
      // The way home is half the time spent at sea, with that time capped by the provisions. With
      // provisions for six hours, turning after four gives two hours, and turning after nine gives
      // three. A result of zero would divide by zero below, so the bar is set to 0 then.
      const TimeSpan wayHome = std::min(voyage.ReturningStartTime - voyage.StartTime, voyage.Duration) / 2;
      if (_timeLeftModel)
        _timeLeftModel->SetNormalizedValue(
            wayHome > TimeSpan::zero() ? static_cast<float>(std::min(1.0, TotalSeconds(left) / TotalSeconds(wayHome)))
                                       : 0.f);
      SetActive(_startReturningButton ? _startReturningButton->Owner() : nullptr, false);
      if (_boatLabel) _boatLabel->SetLocalizationKey("popup.expedition.returning");
      // The test on the sign keeps the flip from being repeated on each frame.
      if (_boat && _boat->LocalScale().X > 0) _boat->SetLocalScale({-1, 1, 1});  // Homeward, the other way.
      // The button is away during the rewind, so that another speed-up cannot be bought while the
      // last one is still being shown.
      SetActive(_speedUpButton ? _speedUpButton->Owner() : nullptr, !_rewinding);
      if (_speedUpCost) _speedUpCost->SetText(Format("{0}", controller->GetSpeedUpPrice()));
    }
  }

  // Follows a change of state while the popup is open. Turning for home closes it; the homeward
  // view is what a player sees on opening it again.
  void UpdateContent() {
    const auto state = Model()->Controller->State();
    if (state == ExpeditionState::Idle) return UpdateIdleView();
    if (state == ExpeditionState::Returning) return Hide();
    UpdateExploringView();
  }

  // Animate is true after a box has been loaded, when the bar should be seen to grow. On opening
  // and on a change of state the bar is set at once.
  void UpdateIdleView(bool animate = false) {
    UpdateBoxes();
    const auto& controller = Model()->Controller;
    const auto& boxes = controller->Boxes();
    // The boxes are used without a null test here and below, so the controller's list must hold
    // none.
    const bool anyFull = std::ranges::any_of(boxes, [](const auto& box) { return box->IsFull(); });
    // Grey, but it still answers a tap: with every box empty it says what it waits for.
    if (_startExploringButtonEffect)
      anyFull ? _startExploringButtonEffect->Hide() : _startExploringButtonEffect->Show();
    // A test of all boxes is also true for an empty list, so emptiness is ruled out first;
    // otherwise the start button would pulse with nothing to load.
    const bool allFull = !boxes.empty() && std::ranges::all_of(boxes, [](const auto& box) { return box->IsFull(); });
    Pulse(_startExploringButton, allFull, _pulseEffectDuration, _pulseEffectScale);
    SetupDurationBar(animate);
  }

  // The bar of the voyage's length grows to it, after a load in a short while.
  void SetupDurationBar(bool animate) {
    const auto duration = static_cast<float>(TotalSeconds(Model()->Controller->Duration()));
    // A second load can come while the bar still grows. The old tween is stopped and the new one
    // starts from the value shown: if the bar has reached 3000 seconds on its way to 3600 and the
    // new length is 7200, it goes on from 3000.
    Tweens::Kill(Ref<Object>(_durationModel));
    if (!animate || !_durationModel) return SetDuration(duration);
    Tweens::To<float>(
        Ref<Object>(_durationModel), [this] { return _currentDuration; },
        [this](float seconds) { SetDuration(seconds); }, duration, _durationBarAnimationDuration)
        ->SetEase(Easing::OutQuad);
  }

  // Draws one step of the growth, so the texts and the bar move together. GetDuration is the
  // length with a full ship: 3600 seconds out of 14400 fill a quarter of the bar. A full length of
  // 0 leaves it empty instead of dividing by it.
  void SetDuration(float seconds) {
    _currentDuration = seconds;
    if (_duration) _duration->SetText(seconds < 1 ? std::string() : TimeText(Seconds(static_cast<int>(seconds))));
    ShowText(_wayHome, WayHomeText(Seconds(static_cast<int>(seconds))));
    const int full = Model()->Controller->GetDuration();
    if (_durationModel) _durationModel->SetNormalizedValue(full > 0 ? seconds / static_cast<float>(full) : 0.f);
  }

  void UpdateBoxes() {
    const auto& boxes = Model()->Controller->Boxes();
    // The pick is kept as long as its box is still in the list and not full. Otherwise the first
    // open box takes over, so after a load the next one is ready, and with no open box the pick is
    // null.
    if (!_currentBox || _currentBox->IsFull() || std::ranges::find(boxes, _currentBox) == boxes.end()) {
      const auto open = std::ranges::find_if(boxes, [](const auto& box) { return !box->IsFull(); });
      _currentBox = open == boxes.end() ? nullptr : *open;
    }
    std::vector<Ref<StonePierBoxItemModel>> models;
    for (const auto& box : boxes) {
      const auto model = models.emplace_back(New<StonePierBoxItemModel>());
      model->ExpeditionBox = box;
      // The item reports its tap through this callback, and the popup alone decides what is
      // selected; IsSelected only carries that decision back for drawing.
      model->SelectExpeditionBox = Bind(this, &StonePierPopup::SelectBox);
      model->ClickClip = Model()->ClickClip;
      model->IsSelected = box == _currentBox;
    }
    _boxItemsTarget->SetData(_boxItemTemplate, models);
    // The pick is passed back unchanged, so SelectBox refreshes the description but does not call
    // UpdateBoxes again.
    SelectBox(_currentBox);
  }

  // A full box is ignored and the pick stays. Null is accepted and hides the description, which is
  // how the popup looks once all boxes are full.
  void SelectBox(Ref<ExpeditionBox> box) {
    if (box && box->IsFull()) return;
    // This has to be compared before the assignment below, after which the two would always be
    // equal.
    const bool changed = box != _currentBox;
    _currentBox = box;
    // A first tap on the booster was meant for the box picked then.
    if (changed && _useBoosterButton) _useBoosterButton->Disarm();
    SetActive(_selectedBoxDescription, box != nullptr);
    if (!box || !box->Item) return;
    if (_boxIcon) _boxIcon->SetSprite(box->Item->Icon());
    // With three goods held and five needed the text reads "3/5" in the warning colour; from five
    // on it is white.
    const int count = ConsumableUtility::GetConsumableCount(box->Item->Uid());
    _boxResourceAmountText->SetText(Format("{0}/{1}", count, box->RequiredQuantity));
    _boxResourceAmountText->SetColor(count < box->RequiredQuantity ? _boxResourceAmountNotEnoughColor : Color::White());
    if (_boxName) _boxName->SetLocalizationKey("consumable." + box->Item->Uid() + ".name");
    if (_boxDuration) {
      const auto& controller = Model()->Controller;
      // The length depends on how many boxes are full, not on which. With two loaded, the line
      // gives the time for three, whichever open box is picked.
      const auto loaded = std::ranges::count_if(controller->Boxes(), [](const auto& other) { return other->IsFull(); });
      _boxDuration->SetText(BoxTimeText(Seconds(controller->GetDurationWithBoxes(static_cast<int>(loaded) + 1)),
                                        Seconds(controller->GetDuration())));
    }
    ImplementTemporaryReward();
    if (changed || !_boxTooltip) CreateTooltip(box->Item).Forget();
    // The items carry the selection mark in their models, so a new pick rebuilds them all.
    if (changed) UpdateBoxes();
  }

  // A tap on the picked good says what it is, where it is made and how long that takes. Only the picked box has one.
  Task<> CreateTooltip(Ref<ItemConsumableConfig> item) {
    const Ref<StonePierPopup> self(this);
    // The old tooltip goes before the wait, so that a tap during loading does not describe the
    // good picked earlier.
    _boxTooltip = {};
    const auto contract = co_await TryLoadContractConfigCommand<ContractConfig>(item->Uid()).Execute();
    // Another box may have been picked, or the popup destroyed, while the config loaded. A late
    // answer for a good that is no longer picked is thrown away.
    if (!Alive(self) || !_boxIcon || _currentBox == nullptr || _currentBox->Item != item) co_return;
    _boxTooltip = ShowOnTap<ContractPierTooltipModel>(*_boxIcon, [&](ContractPierTooltipModel& tooltip) {
      tooltip.TitleKey = "consumable." + item->Uid() + ".name";
      tooltip.DescriptionKey = "consumable." + item->Uid() + ".earn";
      // A good without a contract config has no time to make it, and zero stands for that.
      tooltip.Duration = contract ? contract->Duration() : TimeSpan::zero();
    });
  }

  // While the beach bar runs, each good that a loaded box brings besides the voyage, with its count.
  void ImplementTemporaryReward() {
    const auto& balance = Model()->DecorationEventBalanceConfig;
    // Needs both a balance config and a running event. Without either the list is hidden, and the
    // balance is not read.
    const bool running = balance && IsDecorationEventRunning();
    if (!_temporaryRewardsList) return;
    SetActive(_temporaryRewardsList->Owner(), running);
    if (!running) return;
    // Built once: the list keeps the elements of the models that it holds already.
    if (_temporaryRewardModels.empty())
      for (const ConsumableInfo& reward : balance->RewardForExpeditionBox())
        if (reward.ItemConsumableConfig && reward.ItemConsumableConfig->Icon())
          _temporaryRewardModels.emplace_back(New<BoxBonusItemModel>())->Item = reward;
    _temporaryRewardsList->SetData(_temporaryRewardItemTemplate, _temporaryRewardModels);
  }

  // Shows the booster button when the player holds a load booster, and hides it otherwise. It is
  // run on opening and again after each booster load, since that can change the count.
  Task<> UpdateLoadBooster() {
    const Ref<StonePierPopup> self(this);
    if (!_useBoosterButton) co_return;
    // The handler is taken off before the wait, so a tap cannot use a booster while the count is
    // being asked for. It returns only once a booster is known to be held.
    _useBoosterButton->ClearOnUse();
    const auto held = co_await GetConsumableBoostersCommand{.Uid = Model()->Controller->LoadBoosterUid()}.Execute();
    if (!Alive(self) || !_useBoosterButton) co_return;
    _useBoosterButton->Owner()->SetActive(held.Has());
    if (!held.Has()) co_return;
    _useBoosterButton->Set(held.Config, held.Count);
    _useBoosterButton->SetOnUse(Bind(this, &StonePierPopup::LoadBoxWithBooster));
  }

  void LoadBox() {
    if (Model()->ClickClip.IsSet()) PlayEffectCommand{Model()->ClickClip}.Execute().Forget();
    if (!_currentBox) return;
    // The controller does the loading and calls back twice: one callback plays the goods dropping
    // in, the other collects the bonus. The redraw does not happen here but comes with
    // BoxLoadedEvent.
    Model()
        ->Controller
        ->TryLoadBox(_currentBox, Bind(this, &StonePierPopup::PlayLoadBoxEffect),
                     Bind(this, &StonePierPopup::OnBoxLoaded))
        .Forget();
  }

  void LoadBoxWithBooster() {
    if (!_currentBox) return;
    AfterBoosterLoad(Model()->Controller->TryLoadBoxWithBooster(_currentBox,
                                                                Bind(this, &StonePierPopup::PlayLoadBoxEffect),
                                                                Bind(this, &StonePierPopup::OnBoxLoaded)))
        .Forget();
  }

  Task<> AfterBoosterLoad(Task<> load) {
    // The count is asked for after the load has ended, so that it takes in what the load did to
    // the booster.
    co_await load.Settled();
    co_await UpdateLoadBooster();
  }

  // The goods drop into the loaded box.
  void PlayLoadBoxEffect(Ref<ExpeditionBox> box) const {
    const auto& boxes = Model()->Controller->Boxes();
    const auto found = std::ranges::find(boxes, box);
    const auto& items = _boxItemsTarget->Owner()->Children();
    // UpdateBoxes builds the items in the order of the boxes, so a box's place in one list is its
    // place in the other. The test below covers a box that is no longer listed and a list with
    // fewer elements than boxes.
    const size_t index = static_cast<size_t>(found - boxes.begin());
    if (found == boxes.end() || index >= items.size() || !box->Item) return;
    Message::Effect::Consumable::Begin::Publish(box->Item, box->RequiredQuantity, items[index]->Position(),
                                                EffectDelay{}, nullptr, ConsumableEffectType::OverlayDropDown, false);
  }

  void OnBoxLoaded(std::vector<ConsumableInfo> items) {
    // The goods are only gathered here; OnHide passes them on, so that their effect is not played
    // under the open popup.
    _temporaryRewards.insert(_temporaryRewards.end(), items.begin(), items.end());
  }

  void StartExploring() {
    const auto& controller = Model()->Controller;
    const auto& boxes = controller->Boxes();
    // With no box full the voyage cannot start. The popup stays open and a text flies up from the
    // button to say why.
    if (std::ranges::none_of(boxes, [](const auto& box) { return box->IsFull(); })) {
      ShowUiFlyingTextCommand("popup.start_expedition.no_supply", _startExploringButton->Owner()->Position())
          .Execute()
          .Forget();
      return;
    }
    if (Model()->ClickClip.IsSet()) PlayEffectCommand{Model()->ClickClip}.Execute().Forget();
    Hide();
    // A fully loaded ship leaves at once. With some boxes empty the player is asked first, because
    // a voyage started now is shorter than it could be.
    if (std::ranges::all_of(boxes, [](const auto& box) { return box->IsFull(); })) return controller->StartExploring();
    const auto confirm = New<StonePierConfirmPopupModel>();
    // The controller is captured by value, since this popup is already hidden when the answer
    // comes.
    confirm->Confirmed = [controller] { controller->StartExploring(); };
    ShowElementCommand(confirm, true).Execute().Forget();
  }

  // Called home before its provisions are used up, the ship gives up the rest of its voyage: the first tap says so,
  // with the way home that it takes from here (half its time out so far), and the second turns it.
  void StartReturning() {
    const auto& controller = Model()->Controller;
    // The warning is given only while provisions are left. Once they are used up nothing is lost
    // by turning, and the first tap is enough.
    if (controller->State() == ExpeditionState::Exploring && controller->GetExploringTimeLeft() > TimeSpan::zero() &&
        !_returnArmed.IsArmed()) {
      // Four hours out give two hours home. The cap at Duration keeps time spent drifting from
      // lengthening the way.
      const TimeSpan home = std::min(controller->GetExploringTimeSpend(), controller->Duration()) / 2;
      return _returnArmed.ArmSaying(
          this, _startReturningButton->Owner(), nullptr,
          LocalizationUtility::LocalizeWithTag("popup.expedition.return.confirm", "time",
                                               LocalizationUtility::Durations().ToLocalizedTimeString(home, 2)));
    }
    _returnArmed.Disarm();
    controller->StartReturning();
  }
  // A paid speed-up rewinds the shown time to what is left, with the rewind sign blinking meanwhile.
  void SpeedUp() {
    const auto& controller = Model()->Controller;
    // The time is read before the speed-up starts, because AfterSpeedUp tells from the difference
    // whether it took place.
    const TimeSpan before = controller->GetReturningTimeLeft();
    AfterSpeedUp(controller->TrySpeedUp(), before).Forget();
  }

  Task<> AfterSpeedUp(Task<> speedUp, TimeSpan before) {
    co_await speedUp.Settled();
    const TimeSpan after = Model()->Controller->GetReturningTimeLeft();
    // The rewind plays only if the ship is still returning and the time fell by more than a
    // second. From 3600 to 1800 seconds it plays; from 3600 to 3599.5 it does not, as that is just
    // the clock running on during the wait.
    if (Model()->Controller->State() != ExpeditionState::Returning || after >= before - 1s) co_return;
    _rewinding = true;
    // The start value is set before the tween is made, since the tween reads it through its getter
    // and Refresh shows it from now on.
    _shownTimeLeft = TotalSeconds(before);
    _sinceBlink = 0;
    SetActive(_rewindImage, true);
    SetActive(_speedUpButton ? _speedUpButton->Owner() : nullptr, false);
    Tweens::To<double>(
        Ref<Object>(this), [this] { return _shownTimeLeft; }, [this](double seconds) { _shownTimeLeft = seconds; },
        TotalSeconds(after), _speedUpDuration)
        ->OnComplete(Bind(this, [this] {
          // From here Refresh takes the controller's time again, and shows the speed-up button
          // with it.
          _rewinding = false;
          SetActive(_rewindImage, false);
        }));
  }

  // The rewind sign goes on and off while the shown time runs down to what is left.
  void BlinkRewind() {
    // An interval of zero or less turns the blinking off, and the sign stays lit for the whole
    // rewind.
    if (!_rewindImage || _rewindBlinkInterval <= 0) return;
    _sinceBlink += Time::DeltaTime();
    if (_sinceBlink < _rewindBlinkInterval) return;
    _sinceBlink = 0;
    _rewindImage->SetActive(!_rewindImage->IsActiveSelf());
  }

  void UpdateExploringView() {
    const auto& controller = Model()->Controller;
    // The messages come before Refresh, because Refresh compares the log's size with the one
    // stored there.
    UpdateMessages();
    UpdateTrophies();
    if (_coinReward) _coinReward->SetText(Format("{0}", controller->CoinsReward()));
    if (_xpReward) _xpReward->SetText(Format("{0}", controller->XpReward()));
    Refresh();
  }

  Color ColorOf(const std::string& type) const {
    if (type == ExpeditionTextMessage::SAILING) return _sailingMessageColor;
    if (type == ExpeditionTextMessage::REWARD) return _rewardMessageColor;
    if (type == ExpeditionTextMessage::FAILURE) return _failureMessageColor;
    // A type that is not known here falls back to the common colour, so a new kind of message
    // still shows.
    return _commonMessageColor;
  }

  // The lines are built only when the log changes; the list lends elements to those in view.
  void UpdateMessages() {
    const auto& messages = Model()->Controller->Messages();
    _shownMessages = messages.size();
    std::vector<Ref<ExpeditionMessageItemModel>> models;
    models.reserve(messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
      const auto& message = messages[i];
      const auto model = models.emplace_back(New<ExpeditionMessageItemModel>());
      model->Text = message->Text();
      model->Time = message->Time();
      model->Tags = message->Tags();
      model->TextColor =
          ColorOf(message->MessageType().empty() ? ExpeditionTextMessage::COMMON : message->MessageType());
      model->Back = i % 2 == 0;
    }
    if (_messagesTarget && _messagesTarget->ContentTarget())
      _messagesTarget->ContentTarget()->SetData(_messageItemTemplate, models);
  }

  void UpdateTrophies() {
    std::vector<Ref<TrophyItemModel>> models;
    for (const auto& [config, count] : Model()->Controller->Reward()) {
      const auto model = New<TrophyItemModel>();
      model->Uid = config ? config->Uid() : std::string();
      // A consumable is listed with whatever icon it has. A location item needs a picture to be
      // listed, and any other kind of reward is passed over.
      if (const auto item = As<ItemConsumableConfig>(config)) {
        model->Icon = item->Icon();
      } else if (const auto location = As<BaseLocationItemConfig>(config)) {
        model->Icon = TrophyIcon(*location);
        if (!model->Icon) continue;
      } else {
        continue;
      }
      models.push_back(model);
    }
    // This goes by the lines built, not by the rewards held, so the text also shows when all
    // rewards were passed over.
    SetActive(_emptyLootText, models.empty());
    if (_trophiesTarget) _trophiesTarget->SetData(_trophyItemTemplate, models);
  }

  Ref<SceneObject> _idleStage;
  Ref<SceneObject> _exploringStage;
  Ref<StonePierBoxItem> _boxItemTemplate;
  Ref<ListTarget> _boxItemsTarget;
  Ref<TextTarget> _captainSpeech;
  Ref<Image> _boxIcon;
  Ref<TextTarget> _boxName;
  Ref<TextTarget> _boxResourceAmountText;
  Ref<SceneObject> _selectedBoxDescription;
  Ref<TextTarget> _boxDuration;
  Color _boxResourceAmountNotEnoughColor{1, 0.35f, 0.3f, 1};
  Ref<Button> _loadBoxButton;
  Ref<UseBoosterButton> _useBoosterButton;
  Ref<Button> _startExploringButton;
  Ref<GrayscaleEffect> _startExploringButtonEffect;
  Ref<TextTarget> _duration;
  Ref<TextTarget> _wayHome;
  Ref<UiProgressBar> _durationBar;
  Ref<ExpeditionMessageItem> _messageItemTemplate;
  Ref<ScrollTarget> _messagesTarget;
  Color _commonMessageColor = Color::White();
  Color _sailingMessageColor{0.55f, 0.9f, 0.5f, 1};
  Color _failureMessageColor{1, 0.45f, 0.4f, 1};
  Color _rewardMessageColor{1, 0.85f, 0.3f, 1};
  Ref<ListTarget> _trophiesTarget;
  Ref<TrophyItem> _trophyItemTemplate;
  Ref<SceneObject> _emptyLootText;
  Ref<UiProgressBar> _timeLeftBar;
  Ref<TextTarget> _timeLeft;
  Ref<TextTarget> _wayHomeAtSea;
  Ref<TextTarget> _timeCaption;
  Ref<Button> _startReturningButton;
  Ref<TextTarget> _boatLabel;
  Ref<Button> _speedUpButton;
  Ref<ConfirmButton> _speedUpConfirm;
  // Holds the first tap on the return button until the second. It is live state and so is not in
  // the STORED list, unlike its neighbours.
  ArmedPress _returnArmed;
  Ref<TextTarget> _speedUpCost;
  Ref<TextTarget> _coinReward;
  Ref<TextTarget> _xpReward;
  Ref<SceneObject> _captainBubble;
  Ref<SceneObject> _boat;
  Ref<SceneObject> _rewindImage;
  // The time for one way: at 0.5 the button grows for half a second and shrinks for another.
  float _pulseEffectDuration = 0.5f;
  float _pulseEffectScale = 1.1f;
  float _speedUpDuration = 2;
  float _rewindBlinkInterval = 0.3f;
  float _durationBarAnimationDuration = 2;
  Ref<BoxBonusItem> _temporaryRewardItemTemplate;
  Ref<ListTarget> _temporaryRewardsList;

  // The picked box, null when none is open. From here on the fields are live state and not in the
  // STORED list.
  Ref<ExpeditionBox> _currentBox;
  Ref<UiProgressBarModel> _durationModel;
  Ref<UiProgressBarModel> _timeLeftModel;
  std::vector<ConsumableInfo> _temporaryRewards;
  // Filled on first use and then kept while the popup exists, so the list gets the same models
  // each time.
  std::vector<Ref<BoxBonusItemModel>> _temporaryRewardModels;
  // The size of the log when its lines were last built; Refresh rebuilds them when the two differ.
  size_t _shownMessages = 0;
  bool _pulsingReturn = false;
  bool _rewinding = false;
  // Seconds on the clock during a rewind. Refresh reads it only while _rewinding is set.
  double _shownTimeLeft = 0;
  float _sinceBlink = 0;
  // The length now drawn on the bar, which trails the controller's while the bar grows.
  float _currentDuration = 0;
  std::optional<CancellationSource> _frames;
  Subscriptions _controllerEvents;
  Subscriptions _buttons;
  Subscription _boxTooltip;
  Subscription _speedUpTooltip;

  // A field set in the stored layout has to be named here as well as declared above.
  STORED(StonePierPopup, BaseUiElement, _idleStage, _exploringStage, _boxItemTemplate, _boxItemsTarget, _captainSpeech,
         _boxIcon, _boxName, _boxResourceAmountText, _selectedBoxDescription, _boxDuration,
         _boxResourceAmountNotEnoughColor, _loadBoxButton, _useBoosterButton, _startExploringButton,
         _startExploringButtonEffect, _duration, _wayHome, _durationBar, _messageItemTemplate, _messagesTarget,
         _commonMessageColor, _sailingMessageColor, _failureMessageColor, _rewardMessageColor, _trophiesTarget,
         _trophyItemTemplate, _emptyLootText, _timeLeftBar, _timeLeft, _wayHomeAtSea, _timeCaption,
         _startReturningButton, _boatLabel, _speedUpButton, _speedUpConfirm, _speedUpCost, _coinReward, _xpReward,
         _captainBubble, _boat, _rewindImage, _pulseEffectDuration, _pulseEffectScale, _speedUpDuration,
         _rewindBlinkInterval, _durationBarAnimationDuration, _temporaryRewardItemTemplate, _temporaryRewardsList);
};

REGISTER_STORED(StonePierBoxItem);
REGISTER_STORED(ExpeditionMessageItem);
REGISTER_STORED(TrophyItem);
REGISTER_STORED(BoxBonusItem);
REGISTER_STORED(StonePierConfirmPopup);
REGISTER_STORED(StonePierPopup);

}  // namespace Tidewell
