#pragma once

#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/configs/state_values.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class IUiElementPresenter;

enum class SimpleViewExitPoints { ViewClick };

// A state that leaves when its view, or the bubble over it, is tapped.
class SimpleViewStateConfig : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const Ref<ItemConsumableAttachment>& GetConsumableAttachment() const { return _consumableAttachment; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& BubbleViewReference() const { return _bubbleViewReference; }
  const SimpleFlashStates& FlashStates() const { return _flashState; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _bubbleViewReference}); }

private:
  Ref<ItemConsumableAttachment> _consumableAttachment;  // Only gives the bubble its icon.
  AssetReference _clickClip;
  AssetReference _bubbleViewReference;  // Without one there is no bubble.
  SimpleFlashStates _flashState;

  STORED(SimpleViewStateConfig, BaseStateConfig, _consumableAttachment, _clickClip, _bubbleViewReference, _flashState);
};

class SimpleViewState : public BaseState<SimpleViewStateConfig> {
protected:
  Task<> OnEnter() override;
  void OnExit() override;

private:
  // Without a bubble reference there is none, and the state answers taps on its view alone.
  bool TryCreateBubblePresenter();
  void ShowBubbleUnlessFaded(float visibleAlpha) const;
  void OnViewClick();

  Ref<IUiElementPresenter> _bubblePresenter;
};

}  // namespace Tidewell
