#pragma once

#include "engine/scene/component.h"
#include "game/economy/tools/tool_target.h"

namespace Tidewell {

class SkeletonAnimation;

// On the object of one animal. It leads a tool that passes over the animal to that animal's contract.
class YardAnimalView final : public Component, public IToolTarget {
public:
  static constexpr char DEFAULT_SKIN[] = "default";

  InteractionMask GetInteractionMask() const override { return InteractionMask::Hover; }
  Ref<IView> View() override { return _view.Lock(); }
  void SetView(const Ref<IView>& view);

  // An empty name brings back the template's skin.
  void SetAnimationSkin(const std::string& skinName);

  int ContractUid = 0;

private:
  void OnAwake() override;

  Ref<SkeletonAnimation> _skeletonAnimation;
  Weak<IView> _view;
  std::string _initialSkin;

  STORED(YardAnimalView, Component, _skeletonAnimation);
};

}  // namespace Tidewell
