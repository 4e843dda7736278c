#pragma once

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
  // Pays the spot's reward, takes away its bubble and tap, and leaves by `Photographed`; answers the goods paid.
  ConsumableAttachments DisablePhotoHunt();
  // Whether nothing is left to collect on that item; false, with an error, for an item without a hunt.
  static bool CheckCompletion(const ILocationItem& item);

private:
  Task<> OnEnter() override;
  void OnExit() override { Release(); }
  void OnClick();
  void Release();

  Ref<IUiElementPresenter> _photoHuntBubble;
  Subscription _clicks;
  Ref<IPhotoHuntProvider> _photoHuntProvider;
};

}  // namespace Tidewell
