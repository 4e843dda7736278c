/*
 * Holds the settings of an item that drops for one tap and creates the state that reads them.
 * CreateState is virtual, so a config with more settings can derive from this one and make its own
 * state.
 */
#pragma once

#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class AttachmentContainer;
class Sprite;

// Invoked by the state's Drop once the attachments have been processed.
enum class SimpleItemWithDropExitPoints { ConsumablesDropped };

// An item that gives its drop for one tap.
class SimpleItemWithDropStateConfig : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& CollectBubbleViewReference() const { return _collectBubbleViewReference; }
  const Ref<Sprite>& OverrideBubbleIcon() const { return _overrideBubbleIcon; }

private:
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_clickClip, _collectBubbleViewReference});
  }

  // May be null: the state then has no attachments to process, but still exits on the tap.
  Ref<AttachmentContainer> _attachmentContainer;
  AssetReference _clickClip;
  AssetReference _collectBubbleViewReference;  // Empty for no bubble.
  Ref<Sprite> _overrideBubbleIcon;

  STORED(SimpleItemWithDropStateConfig, BaseStateConfig, _attachmentContainer, _clickClip, _collectBubbleViewReference,
         _overrideBubbleIcon);
};

}  // namespace Tidewell
