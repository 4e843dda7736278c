/*
 * Ties a broken submarine's stored settings, its animated view and its repair logic together as
 * one location item. The config is plain data behind const getters, and its `CreateState` makes
 * the state that reads it. The state takes the config and view as its template arguments, answers
 * for the item's attachments, and keeps handles to a speech bubble and a repair window. Two fields
 * guard the repair: a busy flag for the attempt in progress and a bool for the payment already
 * made. The view offers two animation triggers, and the destroying one reports its end through a
 * callback.
 */
#pragma once

#include <optional>
#include <vector>

#include "base/async/busy_flag.h"
#include "base/async/cancellation.h"
#include "base/stored/text_key.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"
#include "game/location_items/world/repair_item_state.h"

namespace Tidewell {

class AttachmentContainer;
class ClickableSpeechBubbleModel;
class IItemConsumableAttachment;
class IUiElementHandler;
class IUiElementPresenter;
class IUiService;
class SkeletonAnimation;
class SpendConsumablePopupModel;

// A broken submarine on the underwater map. It calls out for help; its popup lists the repair, and once repaired it
// gives its rewards, says thanks, and sails off fading before it leaves through `Repaired`.
class DravoSubmarineStateConfig final : public BaseStateConfig {
public:
  DravoSubmarineStateConfig();
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<std::string> Validate() const;

  // These getters hand out references into the config itself, so a caller that may outlive the
  // config has to copy the value.
  const AssetReference& OverrideViewReference() const { return _overrideViewReference; }
  const AssetReference& SpeechBubbleReference() const { return _speechBubbleReference; }
  const std::string& IdleSpeechLocalizationKey() const { return _idleSpeechKey; }
  const std::string& FinalSpeechLocalizationKey() const { return _finalSpeechKey; }
  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const std::string& DescriptionLocalizationKey() const { return _descriptionLocalizationKey; }
  // A flag of its own, read apart from the key: filling in a description key does not change it.
  bool IsEmptyDescription() const { return _isEmptyDescription; }
  const std::string& ButtonLocalizationKey() const { return _buttonLocalizationKey; }
  const std::vector<ConsumableInfo>& RepairCostConsumables() const { return _repairCostConsumables; }
  // Never null.
  const Ref<Tidewell::AttachmentContainer>& AttachmentContainer() const { return _attachmentContainer; }
  bool DisableBuyMissings() const { return _disableBuyMissings; }
  int DestroyDelay() const { return _destroyDelay; }  // In milliseconds.
  const AssetReference& BuyClip() const { return _buyClip; }
  const AssetReference& ClickClip() const { return _clickClip; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override;

private:
  AssetReference _overrideViewReference;
  AssetReference _speechBubbleReference;
  TextKey _idleSpeechKey;
  TextKey _finalSpeechKey;
  TextKey _headerLocalizationKey;
  TextKey _descriptionLocalizationKey;
  bool _isEmptyDescription = false;
  TextKey _buttonLocalizationKey;
  std::vector<ConsumableInfo> _repairCostConsumables;
  // The type is written with its namespace because the getter of the same name hides it inside
  // this class.
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;
  bool _disableBuyMissings = false;
  // Whole milliseconds, so 1500 stands for one and a half seconds.
  int _destroyDelay = 0;
  AssetReference _buyClip;
  AssetReference _clickClip;

  // The fields are listed by hand: a new field that is to be stored has to be added here as well
  // as declared above.
  STORED(DravoSubmarineStateConfig, BaseStateConfig, _overrideViewReference, _speechBubbleReference, _idleSpeechKey,
         _finalSpeechKey, _headerLocalizationKey, _descriptionLocalizationKey, _isEmptyDescription,
         _buttonLocalizationKey, _repairCostConsumables, _attachmentContainer, _disableBuyMissings, _destroyDelay,
         _buyClip, _clickClip);
};

class DravoSubmarineView final : public ClickableView {
public:
  void TriggerIdle();
  // Sails to its end point while it fades out, then calls back.
  void TriggerDestroy(Action onComplete);

private:
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _idleAnimationName;
  std::string _destroyAnimationName;
  float _destroyDuration = 1;
  // A scene object marks the end point, so the path's end is set by placing that object and not by
  // numbers in code.
  Ref<SceneObject> _destroyAnimationEndPosition;

  STORED(DravoSubmarineView, ClickableView, _skeletonAnimation, _idleAnimationName, _destroyAnimationName,
         _destroyDuration, _destroyAnimationEndPosition);
};

class DravoSubmarineState final : public BaseState<DravoSubmarineStateConfig, DravoSubmarineView>,
                                  public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  void OnClick();
  // Gives the caller nothing to wait for; code that must know when the attempt has ended awaits
  // `TryRepairAsync`.
  void TryRepair();
  // Pays, rewards once and sails off; nothing while a repair runs or once it is paid.
  Task<> TryRepairAsync();
  const std::vector<ConsumableInfo>& Requirements() const { return _requirements; }
  // Stays true after a successful repair, too. Before any attempt it is false or false, so false;
  // during one the busy flag makes it true; after payment the flag may be free again, but
  // `_repaired` still makes it true.
  bool IsRepairing() const { return _repairing.IsBusy() || _repaired; }
  bool IsBubbleVisible() const;
  bool IsPopupVisible() const;

private:
  Task<> OnEnter() override;
  void OnExit() override;

  Ref<SpendConsumablePopupModel> CreateRepairItemPopupModel();
  void OnMessage(const std::vector<Ref<ILocationItem>>& items);
  Task<> CheckBubbleLater(Ref<ILocationItem> item);
  void OnUpdateVisibleElements(const std::vector<Ref<IUiElementHandler>>& handlers);
  void ShowBubble();
  void HideBubble();
  void CancelBubbleCheck();

  Ref<ClickableSpeechBubbleModel> _bubbleModel;
  Ref<IUiElementPresenter> _bubblePresenter;
  Ref<IUiElementPresenter> _repairWindowPresenter;
  // Empty while there is no source to cancel, so it has to be tested before use.
  std::optional<CancellationSource> _cancellationToken;
  Ref<IUiService> _uiService;
  Subscription _visibleElements;
  std::vector<ConsumableInfo> _requirements;
  std::vector<Ref<IItemConsumableAttachment>> _specificRewards;
  BusyFlag _repairing;
  // Starts false with each new state object and is separate from `_repairing`, which tells of an
  // attempt and not of its success.
  bool _repaired = false;
};

}  // namespace Tidewell
