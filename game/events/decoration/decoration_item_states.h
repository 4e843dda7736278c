#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/busy_flag.h"
#include "game/events/decoration/decoration_configs.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class RecoveryDecorationBubbleModel;
class SkeletonAnimation;
class SpriteRenderer;
class StateWriteBlocker;

// A decoration of the bar: its sprite, and the building effect that plays as it is restored.
class DecorationEventItemView final : public ClickableView {
public:
  static constexpr char BUILDING_ANIMATION_NAME[] = "st1";

  // None clears the picture.
  void ChangeSprite(Ref<Sprite> sprite);
  void PlayBuildingEffect();

private:
  std::vector<Ref<SkeletonAnimation>> _buildingAnimations;
  Ref<SpriteRenderer> _spriteRenderer;

  STORED(DecorationEventItemView, ClickableView, _buildingAnimations, _spriteRenderer);
};

enum class DestroyableDecorationStateExitPoint { Destroy = 0 };
enum class RecoveryStateExitPoints { Recovered = 0 };

// What the ruin's and the recovery's configs share. The recovery's bubble may be the introduction's, as the ruin's is,
// so that the introduction can point at it again after the ruin is cleared.
class DecorationItemStateConfig : public BaseStateConfig {
public:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_overridedRecoveryBubbleObject}); }

  const Ref<DecorationEventItemConfig>& ItemConfig() const { return _itemConfig; }
  bool IsTutorialElement() const { return _isTutorialElement; }
  const AssetReference& OverridedRecoveryBubbleObject() const { return _overridedRecoveryBubbleObject; }

private:
  Ref<DecorationEventItemConfig> _itemConfig;
  bool _isTutorialElement = false;
  AssetReference _overridedRecoveryBubbleObject;

  STORED(DecorationItemStateConfig, BaseStateConfig, _itemConfig, _isTutorialElement, _overridedRecoveryBubbleObject);
};

class DestroyableDecorationStateConfig final : public DecorationItemStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(DestroyableDecorationStateConfig, DecorationItemStateConfig);
};

// A cleared ruin that waits for its style.
class RecoveryStateConfig final : public DecorationItemStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(RecoveryStateConfig, DecorationItemStateConfig);
};

class RecoveredDecorationStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const Ref<DecorationEventItemConfig>& ItemConfig() const { return _itemConfig; }

private:
  Ref<DecorationEventItemConfig> _itemConfig;

  STORED(RecoveredDecorationStateConfig, BaseStateConfig, _itemConfig);
};

// What the ruin and the recovery share: the bubble that shows while the decoration belongs to the current stage,
// hides under any popup and comes back when it closes.
template <class TConfig>
class DecorationBubbleState : public BaseState<TConfig, DecorationEventItemView> {
public:
  static constexpr char INITIAL_BUBBLE_PIVOT_ID[] = "initial";
  static constexpr char ON_CLICK_BUBBLE_PIVOT_ID[] = "onClick";

  void UpdateBubbleState();
  bool BubbleShowed() const { return _bubbleShowed; }

protected:
  Task<> OnEnter() override;
  void OnExit() override;

  virtual void OnBuilding(std::function<void()> collapse) = 0;
  // True while nothing may bring the bubble back.
  virtual bool HoldsBubble() const { return false; }

  void ShowBubble();
  void HideBubble();
  Ref<RecoveryDecorationBubbleModel> CreateRecoveryBubbleModel();
  static bool IsIgnoredElement(const Ref<IUiElementModel>& model, const Ref<IUiElement>& element);

  Ref<RecoveryDecorationBubbleModel> _bubbleModel;
  Ref<IDecorationLocationLogic> _decorationLocationProvider;
  bool _bubbleShowed = false;
  Subscriptions _subscribe;
};

// A ruin: using its bubble clears it.
class DestroyableDecorationState final : public DecorationBubbleState<DestroyableDecorationStateConfig> {
public:
  void OnProgressUpdated() { UpdateBubbleState(); }

protected:
  void OnBuilding(std::function<void()> collapse) override;
};

// Cleared and waiting: its bubble asks the price, and a style chosen for it is paid and built.
class RecoveryState final : public DecorationBubbleState<RecoveryStateConfig> {
public:
  static constexpr char SPEND_ACTION_NAME[] = "RecoveryDecoration";
  static constexpr float BUILD_DELAY_SECONDS = 2.0f;

  void SetStateSprite(int index);
  void OnCancelSelectState();
  void OnConfirmSelectState(int index, Ref<ItemConsumableConfig> currency, int price);

protected:
  void OnBuilding(std::function<void()> collapse) override;
  bool HoldsBubble() const override { return _confirmed; }
  void OnExit() override;

private:
  // The popup that says how many tokens the price lacks, and where they come from.
  void OnNotEnoughtConsumable(int missing);
  Task<> SpendConsumables(Ref<ItemConsumableConfig> currency, int price, std::string stateId);
  Task<> PlayEffectAndExitState(float delay, std::string stateId);

  BusyFlag _paying;
  bool _confirmed = false;
};

// Restored in one style; a tap offers the others for free.
class RecoveredDecorationState final : public BaseState<RecoveredDecorationStateConfig, DecorationEventItemView> {
public:
  void OnViewClicked();
  void SetStateSprite(int index);
  void OnCancelSelectState();
  void OnConfirmSelectState(int index);

protected:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
};

}  // namespace Tidewell
