#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class AttachmentContainer;
struct DestroyableBubbleModel;
class IUiElementPresenter;
class SkeletonAnimation;
class Sprite;

// An obstacle that goes for one unit of a tool, or for a tap, and gives its rewards as it goes. Open to derivation for
// obstacles of other kinds of map.
class DestroyableStateConfig : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _removeClip}); }

  const Ref<Tidewell::AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  const Tidewell::ConsumableInfo& GetConsumableInfo() const { return _consumableInfo; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& RemoveClip() const { return _removeClip; }
  bool NeedCheckStorageFullness() const { return _needCheckStorageFullness; }

  // What is wrong with it, for the content check; empty when nothing is.
  virtual std::vector<std::string> Validate() const;

private:
  Ref<Tidewell::AttachmentContainer> _attachmentContainer = New<Tidewell::AttachmentContainer>();
  Tidewell::ConsumableInfo _consumableInfo;  // No config: a tap clears it. The count is what the bubble asks for.
  AssetReference _clickClip;
  AssetReference _removeClip;
  bool _needCheckStorageFullness = false;

  STORED(DestroyableStateConfig, BaseStateConfig, _attachmentContainer, _consumableInfo, _clickClip, _removeClip,
         _needCheckStorageFullness);
};

// An obstacle that grows in, sways, and crumbles away.
class DestroyableView : public ClickableView {
public:
  void TriggerCreate();
  // Turns taps off, and calls back once the destroy clip has had its time; `onCutOff` instead, if the view goes first.
  virtual void TriggerDestroy(Action onComplete, Action onCutOff = {});

private:
  Ref<SkeletonAnimation> _skeletonAnimation;  // Optional.
  std::string _createAnimationName;
  std::string _idleAnimationName;
  std::string _destroyAnimationName;
  float _destroyDuration = 1;

  STORED(DestroyableView, ClickableView, _skeletonAnimation, _createAnimationName, _idleAnimationName,
         _destroyAnimationName, _destroyDuration);
};

class StateWriteBlocker;

class DestroyableState : public BaseState<DestroyableStateConfig, DestroyableView>, public IAttachmentContainer {
public:
  // This item's own roll of the config's rewards.
  std::vector<Ref<BaseAttachment>> GetAttachments() override;
  void GetAttachmentsTo(std::vector<Ref<BaseAttachment>>& list);

protected:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;

  virtual void Destroy();

private:
  Ref<DestroyableBubbleModel> CreateDestroyBubbleModel();
  void OnViewClick();
  void OnBubbleClick();
  Task<> SpendToolAndDestroy();
  void CheckRoomThen(Action onComplete);
  void OnDestroyed();
  void AbandonHeldWrites();

  Ref<Sprite> _consumableIcon;
  Ref<IUiElementPresenter> _destroyBubblePresenter;
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;
  Subscription _clicks;
  Ref<StateWriteBlocker> _spendHeld;  // From the tool's spend until the obstacle has gone.
  BusyFlag _paying;
  bool _isDestroying = false;
};

}  // namespace Tidewell
