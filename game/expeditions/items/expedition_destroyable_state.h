#pragma once

#include "base/async/cancellation.h"
#include "game/location/tiles/location_character_view.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/states/state_abilities.h"
#include "game/location_items/world/destroyable_state.h"

namespace Tidewell {

class ITiledLocationLogic;
class ItemConsumableConfig;

// An obstacle of an expedition map: the explorer clears it for energy, as much as is left of its cost.
class ExpeditionDestroyableStateConfig final : public DestroyableStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;

  const Ref<LocationCharacterActionData>& CharacterActionData() const { return _locationCharacterAction; }
  int Resource() const { return GetConsumableInfo().Count; }
  // It keeps its cost bubble over it, instead of showing it on a tap.
  bool AlwaysShowDestroyBubble() const { return _alwaysShowDestroyBubble; }

private:
  Ref<LocationCharacterActionData> _locationCharacterAction;
  bool _alwaysShowDestroyBubble = false;

  STORED(ExpeditionDestroyableStateConfig, DestroyableStateConfig, _locationCharacterAction, _alwaysShowDestroyBubble);
};

enum class ExpeditionDestroyableExitPoint { Destroyed = 0 };

// Taps reach it through the map's interaction controller: Destroy sends the explorer, charges the energy, drops the
// rewards and takes the obstacle away.
class ExpeditionDestroyableState final : public BaseState<ExpeditionDestroyableStateConfig, DestroyableView>,
                                         public IStateWithCharacterAction,
                                         public IAutoSelectable,
                                         public IDestroyableState,
                                         public IConsumablesHolder,
                                         public IAttachmentContainer {
public:
  // How often the work is played for a cost.
  static int CalculateActionIterations(uint32_t cost);

  Ref<LocationCharacterActionData> CharacterActionData() const override { return Config().CharacterActionData(); }
  int ActionIterations() const override;
  bool CanSelect() const override;
  void Destroy() override;
  void DropConsumables() override;
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  // A destroy has begun and has not been given up.
  bool WaitingForDestroy = false;

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  // Marks the wait for the character and starts the clearing, which no one waits for.
  void PreDestroyAsync();
  Task<> DestroyAsync();
  void OnPaid();

  Ref<ITiledLocationLogic> _locationLogicProvider;
  Ref<ItemConsumableConfig> _energyConfig;
  Ref<AttachmentContainer> _attachmentContainer;
  std::optional<CancellationSource> _cancellationTokenSource;
  bool _consumablesDropped = false;
};

}  // namespace Tidewell
