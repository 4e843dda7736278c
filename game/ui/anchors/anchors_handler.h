#pragma once

#include "game/ui/anchors/anchor_targets.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

// Picks where a gain flies to: the first anchor on the screen that matches, or else the default one.
class AnchorsHandler final : public BaseUiHandler<BaseAnchorTarget> {
public:
  // The consumable's own counter, then its storage, then its kind. Unlike an item, a consumable should find one.
  Ref<BaseAnchorTarget> GetAnchor(const Ref<ItemConsumableConfig>& consumableConfig) const;
  Ref<BaseAnchorTarget> GetAnchor(const Ref<IItemConfig>& itemConfig) const;
  Ref<RectTransform> GetAnchor(AnchorType anchorType) const;
  // The one of that type on the screen; there may be none.
  Ref<BaseAnchorTarget> FindOfType(AnchorType anchorType) const;

  template <class T>
  Ref<BaseAnchorTarget> GetAnchor() const {
    return OrDefault(GetTarget<T>([](const T&) { return true; }));
  }

private:
  template <class T, class Test>
  Ref<BaseAnchorTarget> GetTarget(Test matches) const {
    for (const auto& target : Targets())
      if (const auto typed = As<T>(target); typed && matches(*typed)) return target;
    return nullptr;
  }

  void OnValidate() override;
  bool AnchorsEnabled() const { return !Targets().empty(); }
  Ref<BaseAnchorTarget> FindForItem(const IItemConfig& item) const;
  Ref<BaseAnchorTarget> OrDefault(const Ref<BaseAnchorTarget>& anchor) const {
    return anchor ? anchor : _defaultAnchor;
  }

  Ref<BaseAnchorTarget> _defaultAnchor;

  STORED(AnchorsHandler, BaseUiHandler, _defaultAnchor);
};

}  // namespace Tidewell
