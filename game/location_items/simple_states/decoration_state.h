#pragma once

#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class Sprite;

enum class DecorationStateExitPoints { ChangeState };

// A placed decoration. A tap shows its bubble and leaves by the exit point; the bubble puts it into storage.
class DecorationStateConfig final : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const Ref<Sprite>& Icon() const { return _icon; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& DecorationBubbleViewReference() const { return _decorationBubbleViewReference; }

private:
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_clickClip, _decorationBubbleViewReference});
  }

  Ref<Sprite> _icon;
  AssetReference _clickClip;
  AssetReference _decorationBubbleViewReference;  // Without one, the icon bubble's own.

  STORED(DecorationStateConfig, BaseStateConfig, _icon, _clickClip, _decorationBubbleViewReference);
};

}  // namespace Tidewell
