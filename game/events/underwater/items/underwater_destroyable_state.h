#pragma once

#include <vector>

#include "base/async/busy_flag.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/states/state_abilities.h"
#include "game/location_items/world/destroyable_state.h"
#include "game/ui/popups/confirmations/armed_press.h"

namespace Tidewell {

class IConsumableIcon;
class ItemConsumableAttachment;
class ITiledLocationLogic;
class IUiElementHandler;
class IUiElementPresenter;

// An obstacle of the underwater map, cleared by the submarine for as much oxygen as is left of its cost.
class UnderwaterDestroyableStateConfig final : public DestroyableStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;

  // Shown in the tooltip when the item's own rewards name no consumable.
  const Ref<AttachmentContainer>& TooltipAttachments() const { return _tooltipAttachments; }
  const AssetReference& BubblePrefabReference() const { return _bubblePrefabReference; }
  const AssetReference& TooltipPrefabReference() const { return _tooltipPrefabReference; }
  // The oxygen it costs at first.
  uint32_t Resource() const { return static_cast<uint32_t>(std::max(0, GetConsumableInfo().Count)); }

private:
  Ref<AttachmentContainer> _tooltipAttachments;
  AssetReference _bubblePrefabReference;
  AssetReference _tooltipPrefabReference;

  STORED(UnderwaterDestroyableStateConfig, DestroyableStateConfig, _tooltipAttachments, _bubblePrefabReference,
         _tooltipPrefabReference);
};

enum class UnderwaterDestroyableExitPoint { Destroyed = 0 };

// A tap shows the cost, a second tap sends the submarine; once beside the item it pays in oxygen, the item crumbles,
// drops its rewards and leaves. The item that blocks the route shows its cost by itself, and keeps it shown; a cost
// that came up so pays only on a second tap, the first arming it.
class UnderwaterDestroyableState final : public BaseState<UnderwaterDestroyableStateConfig, DestroyableView>,
                                         public IConsumablesHolder,
                                         public IAttachmentContainer {
public:
  void DropConsumables() override;
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  bool IsBubbleVisible() const;
  bool SelectionIsLocked() const { return _selectionIsLocked; }
  // Sends the submarine and pays; nothing while a clearing is under way.
  void Destroy();

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  Task<> LoadRewards();
  void CreateTooltip();
  void OnViewClick();
  void OnBubbleClick();
  void ShowBubble(bool byPlayer);
  // Whether a tap on the shown cost may pay now; if not, it arms it.
  bool MayPay();
  // Whether there was a made bubble to arm.
  bool ArmShownBubble();
  void HideBubble();
  void HideTooltip();
  Task<> DestroyAsync();

  Ref<IConsumableIcon> _consumableView;
  Ref<IUiElementPresenter> _bubblePresenter;
  Ref<IUiElementPresenter> _tooltipPresenter;
  Ref<ITiledLocationLogic> _locationLogicProvider;
  bool _consumablesDropped = false;
  // Null without rewards of its own in the item's data.
  std::optional<std::vector<Ref<ItemConsumableAttachment>>> _rewards;
  bool _selectionIsLocked = false;
  // The player's own tap brought up the cost that shows.
  bool _openedByPlayer = false;
  // A tap came while the route's cost was still coming up.
  bool _armsOnceShown = false;
  Ref<IUiElementHandler> _shownBubble;
  ArmedPress _armed;
  BusyFlag _clearing;
};

}  // namespace Tidewell
