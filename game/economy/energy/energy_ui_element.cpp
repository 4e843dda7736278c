/*
 * Keeps a display of the player's energy in step with the stock: text, colour, progress bar,
 * countdown and booster badge. Changes of stock, flights and boosters all end in QueueUpdate,
 * whose queued UpdateUi reads count and capacity anew. The countdown runs apart from that, from
 * the generator's timer through Follow to ShowTimeLeft. `_isMainEnergyBar` picks between two
 * behaviours: the main bar offers the diamond refill, and another one shows its timer while below
 * capacity. OnCreateElement fetches the generator and the config before it subscribes, since the
 * handlers use both.
 */
#include <algorithm>

#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/duration_text.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/boosters/interface/temporary_booster_badge.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/economy/energy/energy_generator_provider.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/counters/held_back_count.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

// The player's energy against its capacity, with the countdown to the next unit.
class EnergyUiElement final : public SimpleUiElement {
  static constexpr char SPEND_OBJECT_NAME[] = "restore";

  // UpdateUi writes its fraction into this model and does not create one itself.
  void OnShow() override { _energyProgressBar->SetAndUpdateModel(New<UiProgressBarModel>()); }

  Task<> OnCreateElement() override {
    _energyGenerator = Session::Provider::Get<IEnergyGeneratorProvider>();
    _energyConfig = EnergyConsumableConfig::OfGame();
    _flying = {};  // Shown again, it heard none of the landings while it was away.
    Subscribe();
    // The timer starts hidden. On a bar that is not the main one, UpdateUi turns it on while there
    // is room for more energy.
    if (_timerObject) _timerObject->SetActive(false);
    // A false result ends the setup here, before the badge, the refill button and the timer are
    // touched.
    if (!co_await SafeAwait(UpdateUi(), Token())) co_return;

    if (_boosterBadge) {
      const Task<> badge = _boosterBadge->SetMultiple({MaxEnergyBoosterKind, EnergyRegenSpeedBoosterKind});
      if (!co_await SafeAwait(badge, Token())) co_return;
      EngineEvents() += Message::Booster::Activated::Subscribe(this, &EnergyUiElement::UpdateBooster);
      EngineEvents() += Message::Booster::End::Subscribe(this, &EnergyUiElement::UpdateBooster);
      // Called once by hand, because the messages tell only of changes from now on.
      UpdateBooster();
    } else {
      Log::Info("EnergyUiElement booster badge is null " + Owner()->Name());
    }
    SetupRefillButton();

    // ShowTimeLeft uses `_timerText` unchecked, and this return keeps an element without a timer
    // object from ever reaching it.
    if (!_timerObject) co_return;
    // Later timers come through the event. The one that may be running already is passed in by
    // hand, and Follow accepts null.
    EngineEvents() += _energyGenerator->OnStartRestoreTimer.Subscribe(this, &EnergyUiElement::Follow);
    Follow(_energyGenerator->RestoreTimer());
  }

  Task<> OnDestroyElement() override {
    _ticks.Reset();
    _updateQueue->ClearQueue();
    if (_tween) _tween->Kill();
    if (_boosterBadge) _boosterBadge->Clear();
    // The handler was assigned to the button rather than added to EngineEvents, so it has to be
    // cleared by hand. Only the main bar ever set it.
    if (const auto refill = _isMainEnergyBar ? RefillConfirmation() : nullptr) refill->ClearOnPressed();
    return {};
  }

  void Subscribe() {
    using namespace Message;
    EngineEvents() += Effect::Consumable::Begin::Subscribe(this, [this](const Effect::Consumable::Begin& flight) {
      if (!IsEnergy(flight.Config)) return;
      _flying.TakeOff(flight.Count);
      QueueUpdate();
    });
    EngineEvents() += Effect::Consumable::End::Subscribe(this, [this](const Effect::Consumable::End& flight) {
      if (!IsEnergy(flight.Config)) return;
      _flying.Land(flight.Count);
      QueueUpdate();
      Pulse();
    });
    EngineEvents() += Other::UpdateConsumables::Subscribe(this, [this](const Other::UpdateConsumables& update) {
      // One message can carry several consumables; a single redraw is enough however many of them
      // match.
      if (std::ranges::any_of(update.Consumables, [this](const auto& change) { return IsEnergy(change.Config); }))
        QueueUpdate();
    });
    for (const auto& button : _buttons)
      if (button) EngineEvents() += button->OnClick.Subscribe(this, &EnergyUiElement::OpenEnergyBank);
    // What follows is for the main bar alone: input that puts its timer away, and the refill.
    if (!_isMainEnergyBar) return;
    EngineEvents() += Input::Click::Subscribe(this, &EnergyUiElement::HideTimer);
    EngineEvents() += Input::Grab::Begin::Subscribe(this, &EnergyUiElement::HideTimer);
    if (const auto refill = RefillConfirmation()) refill->OnPressed = Bind(this, [this] { Refill().Forget(); });
  }

  // The refill spends diamonds, so that its button asks first, as every price does.
  Ref<ConfirmButton> RefillConfirmation() const {
    // Null when there is no refill button or it lacks its ConfirmButton, so callers check the
    // result.
    if (!_refillEnergyButton) return nullptr;
    const auto confirm = _refillEnergyButton->Owner()->GetComponent<ConfirmButton>();
    if (!confirm) Log::Error("The energy refill's button has no ConfirmButton");
    return confirm;
  }

  // Compares uids and not references, so a different config object with the same uid counts as
  // energy too. A null config does not.
  bool IsEnergy(const Ref<IConsumableConfig>& config) const { return config && config->Uid() == _energyConfig->Uid(); }

  void QueueUpdate() {
    // The lambda holds a counted reference to the element, which keeps it alive for as long as the
    // queue keeps the operation.
    _updateQueue->Execute([self = Ref<EnergyUiElement>(this)] { return self->UpdateUi(); }).Forget();
  }

  Task<> UpdateUi() {
    const auto [count, capacity] = co_await _energyConfig->GetCapacity().WithToken(Token());
    // Judged by the stock itself, so energy still in flight already counts towards being full.
    const bool hides = _hideIfFull && count >= capacity;
    if (_hideIfFull) Owner()->SetActive(!hides);
    // A hidden element leaves its text and bar as they were. The first update below capacity
    // activates it and redraws them.
    if (hides) co_return;

    // With 30 in stock and 5 of them still flying in, 25 is shown.
    const int shown = _flying.Shown(count);
    // The colour goes by the stock, while text and bar go by `shown`. With a minimum of 5 and a
    // capacity of 30, up to 5 is low, 6 to 29 is white, and 30 or more is full.
    _energyTextCount->SetColor(count <= _minEnergy ? _lowColor : count < capacity ? Color::White() : _fullColor);
    // Full or beyond, the count stands alone: energy that a refill or a purchase put past the capacity is not
    // measured against it.
    _energyTextCount->SetText(shown < capacity ? LocalizationUtility::ToGroupedFraction(shown, capacity)
                                               : LocalizationUtility::ToGroupedString(shown));
    // Without the casts, integer division would give 0 for anything below capacity. 12 of 30 gives
    // 0.4, and 45 of 30 is passed on as 1.5, unclamped.
    _energyProgressBar->Model()->SetNormalizedValue(static_cast<float>(shown) / static_cast<float>(capacity));
    if (_timerObject && !_isMainEnergyBar) _timerObject->SetActive(shown < capacity);
    if (_isMainEnergyBar && shown >= 1) HideTimer();
  }

  // Runs only where a badge exists, since its subscriptions and first call sit behind that check.
  // The state is renewed before HasEffect is asked, and the plain icon gives way while a booster
  // has effect.
  void UpdateBooster() {
    _boosterBadge->UpdateState();
    _energyIcon->SetEnabled(!_boosterBadge->HasEffect());
    QueueUpdate();
  }

  void Pulse() {
    // A pulse still running is stopped first, or two sequences would set the same scale. The new
    // one also ends at 1, so an interrupted pulse does not leave the icons enlarged.
    if (_tween) _tween->Kill();
    if (!_iconsContainer) return;
    const auto scale = [this](float to) {
      return Tweens::Scale(_iconsContainer, to, _animationDuration / 2)->SetEase(Easing::OutElastic);
    };
    // Each step takes half the duration: at 0.8 seconds, 0.4 up to 1.2 and 0.4 back to 1.
    _tween = New<Sequence>()->Append(scale(_animationScale))->Append(scale(1));
  }

  void Follow(const Ref<Timer>& timer) {
    // A new timer's subscription takes the place of the former one. A null timer leaves it alone,
    // and only the text is renewed.
    if (timer) _ticks = timer->TickEvent.Subscribe(this, &EnergyUiElement::ShowTimeLeft);
    ShowTimeLeft();
  }

  void ShowTimeLeft() const {
    _timerText->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(_energyGenerator->TimeLeft()));
  }

  void HideTimer() const {
    if (_timerObject) _timerObject->SetActive(false);
  }

  void SetupRefillButton() const {
    if (!_refillEnergyButton) return;
    _refillEnergyConsumableCountText->SetText(LocalizationUtility::ToGroupedString(_refillEnergyCostInfo.Count));
    _refillEnergyConsumableIcon->SetSprite(GetIcon(_refillEnergyCostInfo));
  }

  void OpenEnergyBank() const {
    // The config is passed as a parameter and nothing is captured, so the coroutine keeps its own
    // reference and does not depend on this element while the bank is open. A cancelled purchase
    // is an ordinary way to end and is swallowed; other exceptions are not.
    [](this auto, Ref<ItemConsumableConfig> energy) -> Task<> {
      try {
        co_await BuyBankConsumableCommand{energy}.Execute();
      } catch (const CancelledError&) {
      }
    }(_energyConfig)
                                                           .Forget();
  }

  // A whole capacity comes on top of what the player has. Short of diamonds, the refill only opens their bank.
  Task<> Refill() {
    // Held until the coroutine ends, so a second press during a running refill returns at once and
    // does not pay twice.
    const auto refilling = _refilling.TryHold();
    if (!refilling) co_return;
    const auto config = _energyConfig;
    const std::string diamond = Global::Config::Consumable::GetDiamondConfig()->Uid();
    if (ConsumableUtility::GetConsumableCount(diamond) < _refillEnergyCostInfo.Count) {
      co_await BuyBankCurrencyCommand{.CommodityUid = diamond}.Execute();
      co_return;
    }
    // Payment comes first: if it throws, no energy is given.
    co_await SpendConsumablesCommand{.ConsumableUid = diamond,
                                     .ConsumableCount = _refillEnergyCostInfo.Count,
                                     .SpendReason = config->Uid(),
                                     .SpendObjectName = SPEND_OBJECT_NAME}
        .Execute();
    // Waits on the session's token and not the element's. The diamonds are spent by now, and
    // closing this element must not cancel the energy they paid for.
    const EnergyCapacity energy = co_await config->GetCapacity().WithToken(Session::Token());
    // 12 energy with a capacity of 30 becomes 42.
    co_await AddConsumablesCommand{.Consumables = {{config, energy.Capacity}},
                                   .SourceActionName = "expedition_refill_energy"}
        .Execute();
  }

  // Inclusive: a stock of exactly this much still has the low colour.
  int _minEnergy = 5;
  std::vector<Ref<Button>> _buttons;
  Color _lowColor{1, 0.42f, 0.35f, 1};
  Color _fullColor{0.7f, 1, 0.5f, 1};
  Ref<Button> _refillEnergyButton;
  // Its count is the number of diamonds that Refill takes.
  ConsumableInfo _refillEnergyCostInfo;
  Ref<TextTarget> _refillEnergyConsumableCountText;
  Ref<Image> _refillEnergyConsumableIcon;
  bool _isMainEnergyBar = false;  // It can refill, and only ever hides its timer.
  Ref<UiProgressBar> _energyProgressBar;
  Ref<TextTarget> _energyTextCount;
  Ref<SceneObject> _timerObject;
  Ref<TextTarget> _timerText;
  Ref<SceneObject> _iconsContainer;
  Ref<Image> _energyIcon;
  float _animationScale = 1.2f;
  // Seconds for the whole pulse, up and back.
  float _animationDuration = 0.8f;
  bool _hideIfFull = false;
  Ref<TemporaryBoosterBadge> _boosterBadge;

  HeldBackCount _flying;  // Energy that is still flying here is not shown yet.
  Ref<EnergyConsumableConfig> _energyConfig;
  Ref<IEnergyGeneratorProvider> _energyGenerator;
  Ref<AwaitableOperationQueue> _updateQueue = New<AwaitableOperationQueue>();
  Ref<Sequence> _tween;
  Subscription _ticks;
  BusyFlag _refilling;

  // The fields from `_flying` to `_refilling` are working state and stay out of this list.
  STORED(EnergyUiElement, SimpleUiElement, _minEnergy, _buttons, _lowColor, _fullColor, _refillEnergyButton,
         _refillEnergyCostInfo, _refillEnergyConsumableCountText, _refillEnergyConsumableIcon, _isMainEnergyBar,
         _energyProgressBar, _energyTextCount, _timerObject, _timerText, _iconsContainer, _energyIcon, _animationScale,
         _animationDuration, _hideIfFull, _boosterBadge);
};

REGISTER_STORED(EnergyUiElement);

}  // namespace Tidewell
