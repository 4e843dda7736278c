/*
 * Describes a character who wants goods and pays in rewards: the config holds texts, price and
 * rewards, the view plays the idling and the departure, and the state joins the two. CreateState
 * makes the state from a config, and the state goes on reading that config instead of copying it.
 * It drives the view through TriggerStart and TriggerDestroy, and taps come back to it through the
 * view's click event.
 */
#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class Animator;
class AnimationStateBehaviour;
class AttachmentContainer;
class Collider2D;
class IUiElementPresenter;

enum class CharacterNpcViewExitPoints { SpendedConsumable };

// Someone who asks for goods, thanks the player with rewards, and may go on his way.
class CharacterNpcStateConfig final : public BaseStateConfig {
public:
  using ButtonBehaviour = SpendConsumablePopupModel::ButtonBehaviour;

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_iconBubbleReference}); }

  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const std::string& BodyLocalizationKey() const { return _bodyLocalizationKey; }
  const std::string& ButtonLocalizationKey() const { return _buttonLocalizationKey; }
  const std::vector<ConsumableInfo>& CostConsumables() const { return _costConsumables; }
  const Ref<Tidewell::AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  bool IsAutoDestroyable() const { return _isAutoDestroyable; }
  const AssetReference& IconBubbleReference() const { return _iconBubbleReference; }
  bool DisableBuyMissings() const { return _disableBuyMissings; }
  bool UseConfirmationPopup() const { return _useConfirmationPopup; }
  ButtonBehaviour SpendConsumablesButtonBehaviour() const { return _spendConsumablesButtonBehaviour; }
  bool ShowBubbleReadyCheckmark() const { return _showBubbleReadyCheckmark; }

private:
  std::string _headerLocalizationKey;
  std::string _bodyLocalizationKey;
  std::string _buttonLocalizationKey;
  // The bubble, the popup and the spend command all take this one list, so the price shown is the
  // price asked.
  std::vector<ConsumableInfo> _costConsumables;
  Ref<Tidewell::AttachmentContainer> _attachmentContainer = New<Tidewell::AttachmentContainer>();
  bool _isAutoDestroyable = true;  // It leaves once paid.
  // Being set or not also decides the type of the bubble's model in OnEnter.
  AssetReference _iconBubbleReference;
  // Goes to the popup only; the spend command's switch of the same name follows
  // `_useConfirmationPopup`.
  bool _disableBuyMissings = true;
  // When true, the spend command is allowed its own popup and the offer of missing goods, on top
  // of the popup whose button started it.
  bool _useConfirmationPopup = false;
  ButtonBehaviour _spendConsumablesButtonBehaviour = ButtonBehaviour::AlwaysShowDefaultInteract;
  bool _showBubbleReadyCheckmark = false;

  STORED(CharacterNpcStateConfig, BaseStateConfig, _headerLocalizationKey, _bodyLocalizationKey, _buttonLocalizationKey,
         _costConsumables, _attachmentContainer, _isAutoDestroyable, _iconBubbleReference, _disableBuyMissings,
         _useConfirmationPopup, _spendConsumablesButtonBehaviour, _showBubbleReadyCheckmark);
};

// A person who idles in clips drawn by weight, one at each round of the animator.
class CharacterNpcView final : public ClickableView {
public:
  struct ClipData {
    int Id = 0;      // Written to the animator's parameter.
    int Weight = 0;  // In points of a hundred.

    STORED_RECORD(Id, Weight);
  };

  // Needs OnEnable to have run, because the draw goes through the list sorted there; before that
  // the list is empty and nothing is set.
  void TriggerStart() { StartRandomAnimation(); }
  // Takes no more taps, and calls back once the character has had time to leave.
  void TriggerDestroy(Action onComplete);
  // With a draw from 0 to 100.
  void StartRandomAnimation(int draw);

private:
  void OnEnable() override;
  void OnDisable() override;
  // Draws the number and passes it on. The overload that takes the draw leaves nothing to chance,
  // so a given number leads to the same clip each time.
  void StartRandomAnimation();

  // Also serves as the sign of leaving: once disabled, no idle clip is drawn. It may be null, and
  // then idling goes on during the departure.
  Ref<Collider2D> _collider;
  Ref<Animator> _animator;  // Optional.
  std::string _animationChangeParameter;
  // Weights that add up to 100 give every draw a clip. With 20 and 30 alone, a draw from 51 up
  // leaves the animator's parameter as it was.
  std::vector<ClipData> _animationClips;
  // Seconds from TriggerDestroy to its callback, whatever the length of the leave animation: one
  // of 1.5 s would be cut half a second short by the default.
  float _destroyDuration = 1;
  std::string _leaveTrigger;  // Set on the animator as the character goes; empty for none.
  std::vector<ClipData> _sortedAnimationClips;
  Ref<AnimationStateBehaviour> _animationStateBehaviour;

  // The sorted list and the behaviour are not listed, as OnEnable makes both again from the fields
  // that are.
  STORED(CharacterNpcView, ClickableView, _collider, _animator, _animationChangeParameter, _animationClips,
         _destroyDuration, _leaveTrigger);
};

class CharacterNpcState final : public BaseState<CharacterNpcStateConfig, CharacterNpcView>,
                                public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void UpdateBubble();
  void OnClick();
  Task<> TryComplete();

  // Both presenters are made in OnEnter and disposed of in OnExit, and are null before the first
  // entry, hence the null checks in the methods that use them.
  Ref<IUiElementPresenter> _talkBubble;
  Ref<IUiElementPresenter> _popupPresenter;
  // Assigning an empty one, as OnExit does, ends the subscription.
  Subscription _clicks;
  // Covers the time in which the spend is awaited. `_isDone` takes over from there, since this
  // hold ends with the coroutine.
  BusyFlag _paying;
  bool _isDone = false;
};

}  // namespace Tidewell
