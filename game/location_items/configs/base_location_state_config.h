/*
 * Adds goods, attachments and two sounds to a state config; the sounds reach the state's asset
 * list through GetConfigAssets.
 */
#pragma once

#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class AttachmentContainer;

// The base of the state configs that hand out goods or play sounds.
class BaseLocationStateConfig : public BaseStateConfig {
public:
  BaseLocationStateConfig();

  // Never null.
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  const ConsumableInfo& GetConsumableInfo() const { return _consumableInfo; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& RemoveClip() const { return _removeClip; }

protected:
  // Unset clips are left out. A subclass that overrides this must add these itself, or the clips
  // drop out of the state's assets.
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_removeClip, _clickClip}); }

private:
  Ref<AttachmentContainer> _attachmentContainer;
  // LocationItemConfig::Validate reports a count above 0 that has no goods config.
  ConsumableInfo _consumableInfo;
  AssetReference _clickClip;
  AssetReference _removeClip;

  STORED(BaseLocationStateConfig, BaseStateConfig, _attachmentContainer, _consumableInfo, _clickClip, _removeClip);
};

}  // namespace Tidewell
