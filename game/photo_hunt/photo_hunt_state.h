#pragma once

#include <optional>

#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class AttachmentContainer;
class IPhotoHuntProvider;
class IUiElementPresenter;

enum class PhotoHuntableExitPoint { Photographed = 0 };

// A photo spot that waits to be photographed: its camera bubble, its tap, and its reward once the photo is done.
class PhotoHuntableStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const AssetReference& ClickClip() const { return _clickClip; }
  const Ref<Tidewell::AttachmentContainer>& AttachmentContainer() const { return _attachmentContainer; }
  const AssetReference& BubbleReference() const { return _bubbleReference; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _bubbleReference}); }

private:
  AssetReference _clickClip;
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;
  AssetReference _bubbleReference;

  STORED(PhotoHuntableStateConfig, BaseStateConfig, _clickClip, _attachmentContainer, _bubbleReference);
};

class PhotoHuntableItemState final : public BaseState<PhotoHuntableStateConfig>, public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  void SetBubbleActivity(bool isActive);
  // The hunt is over: the spot's bubble and tap go, and its photo waits to be shown.
  void DisablePhotoHunt();
  // Shows the finished photo with what it pays. The popup's going pays the spot's reward and leaves by
  // `Photographed`, so that the pieces fly, the counters move and the level counts the experience as the photo is
  // taken; until then the spot stays complete in its record, and a restart shows its photo again.
  void ShowPhoto();
  // Whether nothing is left to collect on that item; false, with an error, for an item without a hunt.
  static bool CheckCompletion(const ILocationItem& item);

private:
  Task<> OnEnter() override;
  void OnExit() override { Release(); }
  void OnClick();
  void Release();
  void TakePhoto(std::optional<Vector3> from);

  using ItemState::ProcessAttachments;
  // From the photo's popup when it has one, else from the spot.
  void ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                          const ConsumableChangeReason& reason = {}) override;

  Ref<IUiElementPresenter> _photoHuntBubble;
  Subscription _clicks;
  Ref<IPhotoHuntProvider> _photoHuntProvider;
  bool _photoShown = false;
  bool _photoTaken = false;
  bool _dialOpen = false;               // A spot's dial is open, this one's or another's: the bubble steps aside.
  std::optional<Vector3> _rewardsFrom;  // The point of the interface where the photo was taken.
};

}  // namespace Tidewell
