/*
 * Drives the popup around the desk: it prices the next game, takes payment by diamonds or by an
 * advert, and starts the shuffle. Each prize given calls back into ContinueGame or ExitGame, which
 * refresh the button and the strip of prizes or close the popup. The button's look is always
 * worked out afresh from the model, so UpdatePlayButton has to follow a change of state, tries or
 * free shuffles. A second popup shows the opened prize, and its closing is what triggers the
 * giving. One cancellation source, cancelled on destruction, stops the pending work.
 */
#include "game/cups/thimbles_popups.h"

#include <optional>

#include "base/async/busy_flag.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tweens.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/cups/daily_boat_messages.h"
#include "game/cups/thimbles_config.h"
#include "game/cups/thimbles_desk.h"
#include "game/cups/thimbles_messages.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/profile/locations/daily_gift_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

namespace Masks = Global::Localization::Masks;

constexpr char PrizeCountKey[] = "popup.daily_gift.prize";

// The price grows with the tries and stops at the limit. With a limit of 4, 0 tries cost 0, 1
// costs 1 and 6 cost 4, while any free shuffle makes the game free. The comparison is made in 64
// bits before narrowing.
int ThimblesPopupUtility::GetPrice(const IDailyGiftModel& dailyGiftModel, const IThimblesConfig& thimblesConfig) {
  if (dailyGiftModel.FreeShuffles() > 0) return 0;
  return static_cast<int>(std::min<int64_t>(dailyGiftModel.Tries(), thimblesConfig.TriesMax()));
}

// A free shuffle still in hand keeps the game going even after the tries have reached the limit.
bool ThimblesPopupUtility::IsGameOver(const IDailyGiftModel& dailyGiftModel, const IThimblesConfig& thimblesConfig) {
  return static_cast<int64_t>(dailyGiftModel.Tries()) >= thimblesConfig.TriesMax() &&
         dailyGiftModel.FreeShuffles() == 0;
}

// One icon of the strip of prizes still on the desk; a tap names the prize.
class ThimblesReward final : public Component {
public:
  void Initialize(const Ref<IThimblesReward>& reward) {
    // Has to come before the icon, which is only set on an active object.
    Owner()->SetActive(true);
    UpdateIconImage(reward->Icon());
    // The same strip icon is given a different prize after each open, so the old tooltip goes
    // first. A prize without a consumable config is left with none.
    _tooltip.Reset();
    if (const auto config = reward->GetItemConsumableConfig())
      _tooltip = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
        tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
        tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_EARN_DESCRIPTION, config->Uid());
      });
  }

  void Release() {
    _tooltip.Reset();
    UpdateIconImage(nullptr);
    Owner()->SetActive(false);
  }

  // Clearing works in any state, but a new sprite is only set while the icon is active in the
  // hierarchy.
  void UpdateIconImage(const Ref<Sprite>& sprite) {
    if (!_iconImage) return;
    if (!sprite)
      _iconImage->SetOverrideSprite(nullptr);
    else if (Owner()->IsActiveInHierarchy())
      _iconImage->SetOverrideSprite(sprite);
  }

private:
  void OnDestroy() override { _tooltip.Reset(); }

  Ref<Image> _iconImage;
  Subscription _tooltip;

  STORED(ThimblesReward, Component, _iconImage);
};

REGISTER_STORED(ThimblesReward);

// The cups game: the desk, the strip of prizes left and the Play button, which shows what the next game costs.
class ThimblesPopup final : public BaseUiElement<ThimblesPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _cancellationTokenSource = CancellationSource();
    _adProvider = Session::Provider::TryGet<IAdProvider>();
    // Asks for the advert early, while the first game is still free; the result is not used here,
    // and UpdatePlayButton asks again when the price is 1.
    if (_adProvider) _adProvider->TryGetAvailablePromotionalByPlacement(_adPlacementType).Forget();
    // Not awaited, so the popup appears while the prizes are still loading.
    DeskInitialize().Forget();
    EngineEvents() += _playButton->OnClick.Subscribe(this, &ThimblesPopup::OnPlayButtonClick);
  }

  Task<> OnDestroyElement() override {
    // Cancelled first, so that waiting coroutines see it before the rest is taken down. Release
    // then returns input that a running game may have switched off.
    _cancellationTokenSource.Cancel();
    _armed.Disarm();
    if (Alive(_thimblesDesk)) _thimblesDesk->Release();
    SetPlayBlinking(false);
    return BaseUiElement::OnDestroyElement();
  }

  Task<> DeskInitialize() {
    const ThimblesDesk::GameCallbacks callbacks{.ContinueGame = Bind(this, &ThimblesPopup::ContinueGame),
                                                .ExitGame = Bind(this, &ThimblesPopup::ExitGame)};
    const bool initialized =
        co_await SafeAwait(_thimblesDesk->Initialize(Model()->ThimblesConfig, Model()->DailyGiftModel,
                                                     _cancellationTokenSource, callbacks),
                           _cancellationTokenSource.Token());
    // Without a finished desk the cups have no rewards, so neither the strip nor the button is
    // filled in.
    if (!initialized) co_return;
    UpdateThimblesReward();
    co_await UpdatePlayButton();
  }

  int GetPrice() const { return ThimblesPopupUtility::GetPrice(*Model()->DailyGiftModel, *Model()->ThimblesConfig); }

  void ShowMarks(bool advert, bool gem, bool confirm) {
    if (_adIcon) _adIcon->SetActive(advert);
    if (_gemIcon) _gemIcon->SetActive(gem);
    if (_confirmIcon) _confirmIcon->SetActive(confirm);
    if (_priceText) _priceText->Owner()->SetActive(gem);
    if (_playLayoutGroup) Layout::RebuildImmediate(_playLayoutGroup);
    // With nothing beside it, the label takes the middle of the button.
    if (const auto label = _playText ? _playText->GetRect() : nullptr) {
      // Measured once, before the first change below overwrites it. If the template leaves 20 on
      // the left and 80 on the right, the label ends at -80 beside a mark and at -20 without one,
      // which centres it.
      if (!_labelRightMargin) _labelRightMargin = -label->OffsetMax().X;
      const float right = advert || gem || confirm ? *_labelRightMargin : label->OffsetMin().X;
      label->SetOffsets(label->OffsetMin(), {-right, label->OffsetMax().Y});
    }
  }

  // A new look of the button asks for its first tap again.
  Task<> UpdatePlayButton() {
    _confirmation = false;
    _armed.Disarm();
    if (_confirmIcon) _confirmIcon->SetActive(false);
    const int price = GetPrice();
    // Three looks: free with no marks; a price of 1 with the advert mark if a promotion is
    // available; otherwise the gem and the price. A free game forgets the advert, so one is
    // requested anew when the price next reaches 1.
    if (price < 1) {
      _playText->SetLocalizationKey("popup.daily_gift.play");
      _promotion = nullptr;
      ShowMarks(false, false, false);
    } else {
      _playText->SetLocalizationKey("popup.daily_gift.play_again");
      if (price != 1) _promotion = nullptr;
      // A promotion already held is kept, so refreshing the button does not request or report
      // another.
      if (price == 1 && !_promotion && _adProvider) {
        const auto promotion = co_await _adProvider->TryGetAvailablePromotionalByPlacement(_adPlacementType);
        // The popup may have closed during the request, and its elements must not be touched then.
        if (_cancellationTokenSource.IsCancelled()) co_return;
        _promotion = promotion;
        Message::Advertising::UiElementShown::Publish(_promotion);
      }
      if (_promotion) {
        ShowMarks(true, false, false);
      } else {
        _priceText->SetText(std::to_string(price));
        ShowMarks(false, true, false);
      }
    }
    // The state is read after the request for an advert, so the button follows what the model says
    // now rather than before the wait.
    switch (const ThimblesDeskState state = Model()->DailyGiftModel->State()) {
      case ThimblesDeskState::Idle:
        SetPlayActive(true);
        SetPlayBlinking(true);
        break;
      case ThimblesDeskState::Wait:
        SetPlayActive(false);
        SetPlayBlinking(false);
        break;
      case ThimblesDeskState::Away:
        SetPlayActive(false);
        break;
      default:
        Log::Error(std::string("Invalid value: ") + std::string(EnumName(state)));
        SetPlayActive(false);
        break;
    }
    // In Play's place while the cups wait for the player's pick, so that a newcomer knows what to do.
    if (_pickHint) _pickHint->SetActive(Model()->DailyGiftModel->State() == ThimblesDeskState::Wait);
    // The explanation shows only before a free game that has not started. The row of prizes is
    // hidden only when there is an explanation to take its place.
    const bool about = price < 1 && Model()->DailyGiftModel->State() == ThimblesDeskState::Idle;
    if (_about) _about->SetActive(about);
    if (_prizesLeft && _about) _prizesLeft->SetActive(!about);
  }

  void OnPlayButtonClick() {
    if (_purchasing.IsBusy()) return;
    int price = GetPrice();
    // The visible mark decides what the tap means, so the player gets the advert or the price
    // according to what the button shows.
    if (_adIcon && _adIcon->IsActiveSelf()) {
      // The advert stands for the game of 1: only its completion starts a free one.
      if (_adProvider && _promotion)
        _adProvider->TryShowPromotion(_promotion, Bind(this, &ThimblesPopup::OnAdvertWatched), _adIcon->Position(),
                                      false);
      return;
    }
    if (price > 0) {
      // The first tap only arms the button and the second one pays. A free game skips this and
      // starts at once.
      if (!_confirmation) {
        // Armed, the button keeps its price in sight, and a tooltip says what the second tap does. It stays armed as
        // every price that takes two taps does.
        _confirmation = true;
        ShowMarks(false, true, true);
        _armed.Arm(this, _playButton->Owner(), Bind(this, &ThimblesPopup::StandDown), _confirmFlyText);
        return;
      }
      _confirmation = false;
      _armed.Disarm();
    }
    StartPurchase(price);
  }

  // Back to the first tap of a paid game, its price in sight as before.
  void StandDown() {
    _confirmation = false;
    ShowMarks(false, true, false);
  }

  void OnAdvertWatched() {
    if (_purchasing.IsBusy()) return;
    ShowMarks(false, false, false);
    // Dropped because it has been used: the next game at a price of 1 has to ask for a new one.
    _promotion = nullptr;
    StartPurchase(0);
  }

  void StartPurchase(int price) { SafeAwait(Purchase(price), _cancellationTokenSource.Token()).Forget(); }

  // Pays, stores the waiting state, then plays. A free game takes the same path with a price of 0.
  // The busy flag lives in this coroutine's frame, so further taps are refused until the shuffle
  // is over, not just until the payment is done.
  Task<> Purchase(int price) {
    // Keeps the popup alive across the awaits below, since this task is started without anyone
    // waiting for it.
    const Ref<ThimblesPopup> held(this);
    const auto purchasing = _purchasing.TryHold();
    if (!purchasing) co_return;
    const auto diamond = Global::Config::Consumable::GetDiamondConfig();
    const CancellationToken token = _cancellationTokenSource.Token();
    co_await SpendConsumablesCommand{.ConsumableUid = diamond->Uid(),
                                     .ConsumableCount = price,
                                     .SpendReason = "daily_gift",
                                     .StillWanted = [token] { return !token.IsCancelled(); }}
        .Execute();
    if (token.IsCancelled()) co_return;
    co_await _thimblesDesk->PrepareToPlay();
    // The model is now waiting for a pick, so this hides Play and shows the hint while the cups
    // are still moving.
    UpdatePlayButton().Forget();
    co_await _thimblesDesk->DoPlay();
    // DoPlay can end because the popup closed, in which case no start of a game is announced.
    if (token.IsCancelled()) co_return;
    if (Model()->IsFirstGame) Message::Other::Thimbles::Play::Publish();
    UpdatePlayButton().Forget();
    Message::Other::Event::Publish("daily_gift_start_spin");
  }

  // Called once a prize has been given. The open has already counted its try, so with a limit of 4
  // the fourth prize ends the game here unless a free shuffle is left.
  void ContinueGame() {
    if (ThimblesPopupUtility::IsGameOver(*Model()->DailyGiftModel, *Model()->ThimblesConfig)) {
      ExitGame();
      return;
    }
    UpdatePlayButton().Forget();
    UpdateThimblesReward();
  }

  void ExitGame() {
    Message::DailyBoat::Hide::Publish();
    Hide();
  }

  // Packs the unclaimed prizes to the front of the strip. With 9 cups, 3 of them claimed, and 9
  // icons, icons 0 to 5 are filled and 6 to 8 released. Prizes beyond the number of icons are not
  // shown.
  void UpdateThimblesReward() {
    size_t next = 0;
    for (const auto& cup : _thimblesDesk->GetThimblesCups()) {
      if (cup->IsClaimed() || next >= _thimblesRewards.size()) continue;
      _thimblesRewards[next++]->Initialize(cup->Reward());
    }
    for (; next < _thimblesRewards.size(); ++next) _thimblesRewards[next]->Release();
  }

  void SetPlayActive(bool visible) {
    if (_playTransform) _playTransform->SetActive(visible);
  }

  void SetPlayBlinking(bool blinking) {
    if (!Alive(_playTransform)) return;
    // The blink loops forever, so the old one is stopped and the scale reset each time. Otherwise
    // repeated refreshes would pile up tweens, and a stopped button could stay enlarged.
    Tweens::Kill(Ref<Object>(_playTransform));
    _playTransform->SetLocalScale(Vector3(1, 1, 1));
    if (blinking) Tweens::Scale(_playTransform, 1.1f, 0.3f)->SetEase(Easing::Linear)->SetLoops(-1, LoopType::Yoyo);
  }

  bool _confirmation = false;
  ArmedPress _armed;
  BusyFlag _purchasing;  // One payment at a time.
  Ref<Button> _playButton;
  Ref<TextTarget> _playText;
  Ref<SceneObject> _playTransform;
  Ref<SceneObject> _playLayoutGroup;
  Ref<TextTarget> _priceText;
  Ref<ThimblesDesk> _thimblesDesk;
  Ref<SceneObject> _gemIcon;
  Ref<SceneObject> _confirmIcon;
  std::string _confirmFlyText;
  std::vector<Ref<ThimblesReward>> _thimblesRewards;
  AdPlacementType _adPlacementType = AdPlacementType::DailyGift;
  Ref<SceneObject> _adIcon;
  Ref<SceneObject> _pickHint;
  // Before a free game, what the cups are about takes the place of the row of prizes left, which then lists them all.
  Ref<SceneObject> _about;
  Ref<SceneObject> _prizesLeft;
  std::optional<float> _labelRightMargin;  // The label's room beside the price, as the template gives it.
  CancellationSource _cancellationTokenSource;
  Ref<IAdProvider> _adProvider;
  Ref<AdPromotion> _promotion;

  STORED(ThimblesPopup, BaseUiElement, _playButton, _playText, _playTransform, _playLayoutGroup, _priceText,
         _thimblesDesk, _gemIcon, _confirmIcon, _confirmFlyText, _thimblesRewards, _adPlacementType, _adIcon, _pickHint,
         _about, _prizesLeft);
};

REGISTER_STORED(ThimblesPopup);

// The prize of an opened cup, pulsing before a turning light until the player closes it.
class ThimblesRewardPopup final : public BaseUiElement<ThimblesRewardPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    if (_iconTransform)
      Tweens::Scale(_iconTransform, 1.05f, 1.2f)->SetEase(Easing::Linear)->SetLoops(-1, LoopType::Yoyo);
    if (_lightTransform)
      Tweens::Rotate(_lightTransform, Vector3(0, 0, -360), 5.15f)
          ->SetEase(Easing::Linear)
          ->SetLoops(-1, LoopType::Restart);
    if (_descriptionText) {
      // A prize without a description hides the text rather than leaving the template's own words
      // on screen.
      if (IsBlank(Model()->DescriptionKey))
        _descriptionText->Owner()->SetActive(false);
      else
        _descriptionText->SetLocalizationKey(Model()->DescriptionKey);
    }
    if (_iconImage) _iconImage->SetOverrideSprite(Model()->Icon);
    ShowName();
  }

  // The prize and how many of it, so that what the icon stands for is never left to guess.
  void ShowName() const {
    if (!_nameText) return;
    const auto& model = *Model();
    _nameText->Owner()->SetActive(!IsBlank(model.NameKey));
    if (IsBlank(model.NameKey)) return;
    const std::string name = LocalizationUtility::Localize(model.NameKey);
    // A count of 0 means the name stands alone, as the jackpot asks for; a count of 1 is written
    // out through the prize phrase.
    _nameText->SetText(
        model.ConsumableCount > 0
            ? LocalizationUtility::Localize(
                  PrizeCountKey,
                  {{"name", name}, {"count", LocalizationUtility::ToGroupedString(model.ConsumableCount)}})
            : name);
  }

  Task<> OnDestroyElement() override {
    // Closing the popup is what gives the prize. It is awaited before the icon and texts are
    // cleared, so they stay in place until the giving is done.
    if (Model()->OnRewardReceived) co_await Model()->OnRewardReceived();
    if (_iconImage) _iconImage->SetOverrideSprite(nullptr);
    if (_descriptionText) _descriptionText->SetText("");
    if (_nameText) _nameText->SetText("");
    // Both tweens loop without end and have to be stopped by hand.
    if (_iconTransform) Tweens::Kill(Ref<Object>(_iconTransform));
    if (_lightTransform) Tweens::Kill(Ref<Object>(_lightTransform));
  }

  Ref<SceneObject> _lightTransform;
  Ref<Image> _iconImage;
  Ref<SceneObject> _iconTransform;
  Ref<TextTarget> _descriptionText;
  Ref<TextTarget> _nameText;

  STORED(ThimblesRewardPopup, BaseUiElement, _lightTransform, _iconImage, _iconTransform, _descriptionText, _nameText);
};

REGISTER_STORED(ThimblesRewardPopup);

}  // namespace Tidewell
