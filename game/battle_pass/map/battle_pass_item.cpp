/*
 * Builds the rewards of a season on the map and turns taps on them into a bubble, the premium
 * offer or a claim. An item creates its location view, waits for the reward's description, fills
 * the view and only then listens to taps and messages. The view decides nothing: it passes taps on
 * as two events, and the item picks the answer from the score seen, the reward's kind and the
 * premium pass. Reached state is read once at the start and later arrives with the checkpoint
 * message. Once _isEmpty is set, checkpoint and premium updates leave the view alone.
 */
#include "game/battle_pass/map/battle_pass_item.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/set_active.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/world_text.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/battle_pass_map.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/ui/battle_pass_offer_ui.h"
#include "game/battle_pass/ui/battle_pass_reward_info_bubble.h"
#include "game/core/log/log.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/widgets/buttons/non_gui_button.h"
#include "game/ui/widgets/images/fixed_sizes.h"

namespace Tidewell {

REGISTER_STORED(BattlePassRewardItemView);
REGISTER_STORED(BattlePassRewardFinalItemView);
REGISTER_STORED(BattlePassLocationItemView);

void BattlePassRewardItemView::Initialize(const Ref<Sprite>& sprite, const Ref<SceneObject>& preview,
                                          const std::string& countText, bool isUnlocked, bool isPremium) {
  // The virtual call lets the final reward put its animated preview here instead of the icon.
  ShowRenderer(sprite, preview);
  if (_count) {
    _count->SetRichText(false);
    _count->SetText(countText);
  }
  SetActive(_content, true);
  SetActive(_defaultGlowEffect, false);
  SetActive(_premiumGlowEffect, false);
  // The chosen glow is remembered, because Show later switches this one alone and is not told the
  // reward's kind.
  _glowEffect = isPremium ? _premiumGlowEffect : _defaultGlowEffect;
  SetActive(_glowEffect, isUnlocked);
  // The hook runs last, so that a derived view can overrule the glow set above.
  OnInitialize();
}

void BattlePassRewardItemView::Show(bool active) {
  SetActive(_content, active);
  // Lights the glow that Initialize picked, so Initialize has to come first.
  SetActive(_glowEffect, active);
}

// Both glows go out by name rather than through _glowEffect, since an empty place is hidden
// without Initialize ever having picked one.
void BattlePassRewardItemView::Hide() {
  SetActive(_content, false);
  SetActive(_defaultGlowEffect, false);
  SetActive(_premiumGlowEffect, false);
}

// An ordinary reward ignores the preview and shows its sprite.
void BattlePassRewardItemView::ShowRenderer(const Ref<Sprite>& sprite, const Ref<SceneObject>&) {
  if (_icon) _icon->SetSprite(sprite);
}

void BattlePassRewardFinalItemView::ShowRenderer(const Ref<Sprite>& sprite, const Ref<SceneObject>& preview) {
  // The preview wins over the icon, but only where there is a live renderer to hold it; otherwise
  // the sprite below is used.
  if (preview && Alive(_spineRenderer)) {
    const auto instance = preview->Instantiate(_spineRenderer->Owner());
    instance->SetLocalPosition({});
    if (const auto skeleton = instance->GetComponent<SkeletonAnimation>()) {
      _spineRenderer->SetRenderer(skeleton);
      // The looped animation starts only if it is named and the skeleton's data has it, so a
      // preview without that animation still appears, just without it being set.
      if (!_spineStateAnimation.empty() && skeleton->Data() && skeleton->Data()->FindAnimation(_spineStateAnimation))
        skeleton->State()->SetAnimation(0, _spineStateAnimation, true);
    }
    return;
  }
  if (_icon) {
    _icon->Owner()->SetActive(true);
    _icon->SetSprite(sprite);
  }
}

// The final reward glows whether or not it is reached.
void BattlePassRewardFinalItemView::OnInitialize() { SetActive(_premiumGlowEffect, true); }

void BattlePassLocationItemView::SetBasement(const Ref<Sprite>& sprite, bool isRewardFinal) {
  if (!_basement) return;
  // The final reward stands without a pedestal: its renderer is disabled, though the sprite is
  // still set.
  _basement->SetEnabled(!isRewardFinal);
  _basement->SetSprite(sprite);
}

void BattlePassLocationItemView::Listen() {
  // Dropping the earlier handlers first keeps a second Initialize from reporting one tap twice.
  _taps.Clear();
  _taps += ClickEvent().Subscribe(this, [this] { OnItemClickEvent.Invoke(); });
  if (_button) _taps += _button->OnClick.Subscribe(this, [this] { OnButtonClickEvent.Invoke(); });
}

void BattlePassLocationItemView::Initialize(const Ref<Sprite>& basementSprite, const Ref<Sprite>& rewardSprite,
                                            const Ref<SceneObject>& preview, const std::string& countText,
                                            bool isRewardUnlocked, bool isRewardPremium, bool isPremiumUnlocked,
                                            bool isRewardFinal) {
  ClickableView::Initialize();
  SetBasement(basementSprite, isRewardFinal);
  // A final reward passes as premium here, so it gets the premium glow even if the reward itself
  // is free.
  _reward->Initialize(rewardSprite, preview, countText, isRewardUnlocked, isRewardFinal || isRewardPremium);
  ShowButton(isRewardUnlocked, isRewardPremium, isPremiumUnlocked);
  if (_claimedMark) _claimedMark->SetEnabled(false);
  if (_padlock) {
    // The padlock tells of the missing pass and its sprite of the score. A premium reward at 500
    // with 300 seen and no pass shows the padlock with the disabled sprite; at 500 seen it keeps
    // the padlock with the enabled one; with the pass there is none.
    _padlock->SetEnabled(isRewardPremium && !isPremiumUnlocked);
    _padlock->SetSprite(isRewardUnlocked ? _enablePadlockSprite : _disablePadlockSprite);
  }
  Listen();
}

// For a reward already claimed when the map is built. Listen is not called, so taps on the place
// are not passed on to the item.
void BattlePassLocationItemView::InitializeAsEmpty(const Ref<Sprite>& basementSprite, bool isRewardFinal) {
  ClickableView::Initialize();
  SetBasement(basementSprite, isRewardFinal);
  Hide();
}

void BattlePassLocationItemView::SetUnlocked(bool isRewardUnlocked, bool isRewardPremium, bool isPremiumUnlocked) {
  _reward->Show(isRewardUnlocked);
  ShowButton(isRewardUnlocked, isRewardPremium, isPremiumUnlocked);
  if (_padlock) {
    _padlock->SetEnabled(isRewardPremium && !isPremiumUnlocked);
    _padlock->SetSprite(isRewardUnlocked ? _enablePadlockSprite : _disablePadlockSprite);
  }
}

void BattlePassLocationItemView::SetScoreToReach(int score) {
  if (_button) _button->SetLabelTags({{"score", LocalizationUtility::ToGroupedString(score)}});
}

// Reuses the two flags kept by the last ShowButton call, as only the pass has changed. The padlock
// here follows the pass alone, so this is meant for premium rewards;
// BattlePassItem::UpdatePremiumView filters out the free ones.
void BattlePassLocationItemView::UpdatePremiumView(bool isPremiumUnlocked) {
  ShowButton(_isRewardUnlocked, _isRewardPremium, isPremiumUnlocked);
  if (_padlock) _padlock->SetEnabled(!isPremiumUnlocked);
}

void BattlePassLocationItemView::ShowButton(bool isRewardUnlocked, bool isRewardPremium, bool isPremiumUnlocked) {
  // The flags are kept before the check for a button, so that a later premium update has them
  // either way.
  _isRewardUnlocked = isRewardUnlocked;
  _isRewardPremium = isRewardPremium;
  if (!_button) return;
  // Show comes first and the padlocked label then replaces what it set. After the pass is bought
  // the same call runs without the second step, which leaves the button with its usual look.
  _button->Show(isRewardUnlocked);
  if (isRewardUnlocked && isRewardPremium && !isPremiumUnlocked && !_padlockedLabel.empty())
    _button->ShowLabel(_padlockedLabel);
}

// What a claimed reward leaves: its pedestal, ticked.
void BattlePassLocationItemView::Hide() {
  _reward->Hide();
  if (_button) _button->Hide();
  if (_padlock) _padlock->SetEnabled(false);
  if (_claimedMark) _claimedMark->SetEnabled(true);
}

void BattlePassLocationItemView::OnRelease() {
  _taps.Clear();
  // Clearing the events cuts off the item's handlers, so a released view can no longer call into
  // it.
  OnItemClickEvent.Clear();
  OnButtonClickEvent.Clear();
  if (Alive(_reward)) _reward->Release();
  ClickableView::OnRelease();
}

BattlePassItem::BattlePassItem(Ref<IBattlePassMap> map, Ref<IBattlePass> battlePass, Ref<BattlePassContainer> container,
                               float xPosition, Ref<BattlePassReward> reward, bool isEmpty)
    : _battlePass(std::move(battlePass)),
      _container(std::move(container)),
      _map(std::move(map)),
      _reward(std::move(reward)),
      _xPosition(xPosition),
      _isEmpty(isEmpty) {}

// An item without a map, season or container: both unlock checks answer false for it, and
// Initialize, which needs the map and the container, is not for it.
BattlePassItem::BattlePassItem(Ref<BattlePassReward> reward, bool isEmpty)
    : _reward(std::move(reward)), _isEmpty(isEmpty) {}

bool BattlePassItem::IsPremiumUnlocked() const { return _battlePass && _battlePass->IsPremium(); }

// Compares with the score seen, not the score earned, and the exact score is enough: 500 seen
// opens a reward at 500, 499 does not. Without a season it returns before touching _reward, which
// Release also sets to null.
bool BattlePassItem::IsRewardUnlocked() const { return _battlePass && _battlePass->ScoreSeen() >= _reward->Score(); }

bool BattlePassItem::WaitsToBeClaimed() const {
  return !_isEmpty && _reward && Alive(_view) && IsRewardUnlocked() && (!_reward->IsPremium() || IsPremiumUnlocked());
}

// Null when there is no live view, so callers have to check.
Ref<IPivot> BattlePassItem::ClaimPivot() const {
  return Alive(_view) ? _view->GetPivot(PivotType::Pointer, CLAIM_PIVOT_ID) : nullptr;
}

Task<> BattlePassItem::Initialize() {
  // Holds the item until the coroutine ends, as its owner may let go of it during the wait for the
  // description.
  const Ref<BattlePassItem> self(this);
  const auto& mapView = _map->View();
  if (_reward->IsFinal()) {
    // The final reward has its own prefab and its own spot on the map, so _xPosition is not used
    // for it.
    _view = BattlePassMap::CreateItem<BattlePassLocationItemView>(_container->FinalLocationItem(),
                                                                  mapView->FinalRewardTransform(), {});
  } else {
    // Premium and free rewards lie in two rows: _xPosition gives the place along the path, the
    // reward's kind the height.
    const float y = _reward->IsPremium() ? mapView->PremiumYPosition() : mapView->DefaultYPosition();
    _view = BattlePassMap::CreateItem<BattlePassLocationItemView>(_container->LocationItem(),
                                                                  mapView->RewardsTransform(), {_xPosition, y, 0});
  }
  const auto& basement =
      _reward->IsPremium() ? _container->PremiumLocationSprite() : _container->DefaultLocationSprite();
  if (_isEmpty) {
    // A claimed reward needs no description, bubble, taps or messages, so its setup ends here.
    _view->InitializeAsEmpty(basement, _reward->IsFinal());
    co_return;
  }

  const auto description = co_await TryLoadConsumableDescriptionCommand(_reward->Uid()).Execute();
  // The view may have been destroyed during the wait. Everything below uses it, so the setup
  // stops.
  if (!Alive(_view)) co_return;
  // Any single field is enough to go on; only a wholly blank description counts as a failure. The
  // place then stays without taps or messages.
  if (description.NameKey.empty() && description.DescriptionKey.empty() && description.Label.empty() &&
      !description.Icon && !description.Preview) {
    Log::Error("[BattlePassItem] Couldn't initialize reward with uid " + _reward->Uid(), LogTag::Default);
    co_return;
  }
  _titleKey = description.NameKey;
  _descriptionKey = description.DescriptionKey;
  // A label from the description takes the place of the amount; without one the count is shown
  // with grouped digits.
  const std::string countText =
      description.Label.empty() ? LocalizationUtility::ToGroupedString(_reward->Count()) : description.Label;
  _view->SetScoreToReach(_reward->Score());
  // The unlock state is read after the wait, so a score or pass that changed meanwhile is taken
  // into account.
  _view->Initialize(basement, description.Icon, description.Preview, countText, IsRewardUnlocked(),
                    _reward->IsPremium(), IsPremiumUnlocked(), _reward->IsFinal());
  // Has to follow the view's setup and the two keys, because the bubble copies the keys and asks
  // the view for a pivot.
  InitializeInfoPresenter();
  _taps += _view->OnItemClickEvent.Subscribe(this, &BattlePassItem::OnItemClick);
  _taps += _view->OnButtonClickEvent.Subscribe(this, &BattlePassItem::OnButtonClick);
  Subscribe();
}

void BattlePassItem::Subscribe() {
  _compositeDisposable += Message::BattlePass::Visual::CheckpointComplete::Subscribe(
      this,
      [this](const Message::BattlePass::Visual::CheckpointComplete& message) {
        OnCheckpointComplete(message.CheckpointScore);
      },
      0);
  _compositeDisposable += Message::BattlePass::Premium::Toggle::Subscribe(this, &BattlePassItem::OnPremiumToggle, 0);
}

void BattlePassItem::Unsubscribe() { _compositeDisposable.Clear(); }

void BattlePassItem::OnPremiumToggle() {
  // The final reward's bubble points at what it still lacks, which the premium pass changes.
  if (_reward->IsFinal()) InitializeInfoPresenter();
}

void BattlePassItem::InitializeInfoPresenter() {
  // The old presenter is disposed of before a new one is built, as this runs again when the
  // premium pass is toggled.
  if (const auto previous = std::exchange(_infoPresenter, nullptr)) previous->Dispose();
  const auto model = New<BattlePassRewardInfoBubbleModel>();
  model->TitleKey = _titleKey;
  model->DescriptionKey = _descriptionKey;
  // The callbacks hold the item weakly: a strong reference would lead from the item through its
  // presenter back to itself and keep it alive.
  const Weak<BattlePassItem> weak(this);
  model->MissingScore = [weak] {
    const auto item = weak.Lock();
    // Counts from the score earned, unlike IsRewardUnlocked, which goes by the score seen. With a
    // reward at 500 and 420 earned it gives 80. It is not clamped, so it turns negative past the
    // reward's score.
    return item && item->_battlePass ? item->_reward->Score() - item->_battlePass->Score() : 0;
  };
  model->IsRewardUnlocked = [weak] {
    const auto item = weak.Lock();
    return item && item->IsRewardUnlocked();
  };
  model->IsPremiumUnlocked = [weak] {
    const auto item = weak.Lock();
    return item && item->IsPremiumUnlocked();
  };
  model->IsRewardPremium = _reward->IsPremium();
  model->IsRewardFinal = _reward->IsFinal();

  // The pass is checked before the score: a final reward lacking both points at the missing pass.
  // Other rewards, and a final one that lacks nothing, use the top pivot.
  Ref<IPivot> pivot;
  if (_reward->IsFinal() && !IsPremiumUnlocked())
    pivot = _view->GetPivot(PivotType::Pointer, MISSING_PREMIUM_PIVOT_ID);
  else if (_reward->IsFinal() && !IsRewardUnlocked())
    pivot = _view->GetPivot(PivotType::Pointer, MISSING_SCORE_PIVOT_ID);
  else
    pivot = _view->GetPivot(PivotType::Top);
  // The pivot is fixed when the model is built, not at each call, which is why a premium toggle
  // rebuilds the presenter for the final reward.
  model->GetPivot = [pivot] { return pivot; };
  _infoPresenter = New<BaseBubblePresenter>(model);
}

void BattlePassItem::ShowInfo() {
  // No presenter means the setup has not got that far or the item is released; then no message
  // goes out either.
  if (!_infoPresenter) return;
  _infoPresenter->ShowTarget();
  Message::BattlePass::Visual::TooltipShown::Publish();
}

void BattlePassItem::OnItemClick() { ShowInfo(); }

void BattlePassItem::OnButtonClick() {
  // A padlocked reward is the premium offer's to open.
  if (_reward->IsPremium() && !IsPremiumUnlocked()) {
    // This comes before the score check, so a premium reward not yet reached also opens the offer
    // while the pass is missing.
    ShowBattlePassOfferPopupCommand(BattlePassSourceType::PremiumRewardGot).Execute().Forget();
    return;
  }
  if (IsRewardUnlocked()) return Claim();
  ShowInfo();
}

void BattlePassItem::Claim() {
  const auto& clip = _reward->IsPremium() ? _container->ClaimPremiumRewardClip() : _container->ClaimRewardClip();
  if (clip.IsSet()) PlayEffectCommand{.Clip = clip}.Execute().Forget();
  // Taken before the view is hidden; a view without an emitter sends the rewards from the origin.
  const Vector3 emitter = _view->RewardsEmitter() ? _view->RewardsEmitter()->Position() : Vector3{};
  _view->Hide();
  // Empty before the claim goes out, so that whatever hears of the claim finds it gone from the path.
  _isEmpty = true;
  // Nothing more reaches a claimed reward, not even the tap that is being delivered.
  _taps.Clear();
  Unsubscribe();
  // The claim is not awaited. The reward and the position are handed over here, and the item's own
  // state is already final.
  AddBattlePassRewardCommand(_reward, emitter, BattlePassUtility::GetExpirationInterval(*_battlePass))
      .Execute()
      .Forget();
}

void BattlePassItem::OnCheckpointComplete(float score) {
  // Every item hears every checkpoint, so each picks out its own by score. The message carries a
  // float, hence SameScore rather than a plain comparison.
  if (_isEmpty || !BattlePassVisual::SameScore(score, _reward->Score())) return;
  _view->SetUnlocked(true, _reward->IsPremium(), IsPremiumUnlocked());
  Unsubscribe();
}

void BattlePassItem::UpdatePremiumView(bool isPremiumUnlocked) {
  // Lets through only a premium reward that is unclaimed and has a live view, which is what the
  // view's own update relies on.
  if (!_reward || !_reward->IsPremium() || _isEmpty || !Alive(_view)) return;
  _view->UpdatePremiumView(isPremiumUnlocked);
}

void BattlePassItem::Release() {
  // Handlers go before the view and the presenter, so nothing can call back into an item that is
  // half taken apart.
  _taps.Clear();
  Unsubscribe();
  if (Alive(_view)) _view->Release();
  if (const auto presenter = std::exchange(_infoPresenter, nullptr)) {
    // An open bubble is hidden before its presenter is disposed of.
    presenter->HideTarget();
    presenter->Dispose();
  }
  _battlePass = nullptr;
  _container = nullptr;
  _map = nullptr;
  _reward = nullptr;
}

}  // namespace Tidewell
