#pragma once

#include <vector>

#include "game/core/messages/other_messages.h"
#include "game/expeditions/expedition_logic.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/modules/i_location_module.h"
#include "game/location/tiles/tiled_location_logic_provider.h"

namespace Tidewell {

class BaseLocationItemConfig;
class IClickTarget;
class ItemConsumableConfig;
class ILocationItem;
class ILocationTile;
class IPlaceLocationItemController;

// The logic of an expedition map: its route of tiles from the landing, the one obstacle on the route's edge that is
// marked for the player, the fog that lifts as the way opens, and what a blast takes.
class ExpeditionLocationLogicProvider : public TiledLocationLogicProvider,
                                        public virtual IExpeditionLogic,
                                        public virtual IEventLocationLogic {
public:
  static constexpr int NEIGHBORHOOD_ITEMS_COUNT = 2;

  void CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                const Ref<LocationExplodingItems>& result) override;

  // At most two usable obstacles near the parent, nearest first, never the route's marked one.
  std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>& parent) override;

  // What a blast at that cell would take, worn down included.
  std::vector<Ref<ILocationItem>> GetHighlightItems(Vector2Int axialPosition, uint32_t damage);
  // The damage of the config's dynamite state; 0 when it has none.
  static uint32_t TryGetDynamiteDamage(const Ref<BaseLocationItemConfig>& config);

protected:
  Task<> OnRun() override;
  void OnRelease() override;
  Task<> OnInitializeCloudsModule() override;
  Task<> OnInitializeExplosionsModule() override;
  void OnPostInitialize() override;
  void UpdateHighlight(const Ref<IPlaceLocationItemController>& controller) override;
  bool SkipNeighborhoodItem(const Ref<ILocationItem>& item) const override;
  void OnDoubleClick(const Ref<IClickTarget>& target) override;
  void OnStartCharacterTask(const Ref<ILocationItem>& item) override;
  void OnUpdateLocationItem(const Ref<ILocationItem>& item) override;
  void OnPostRemoveLocationItems(const std::vector<Ref<ILocationItem>>& items) override;
  void OnSubscribe() override;

private:
  void OnExplosionBegin(const Message::Expedition::Explosion::Begin& message);
  void OnExplosionEnd(const Message::Expedition::Explosion::End& message);
  void OnHighlightBegin(const Message::Expedition::Highlight::Begin& message);
  void OnHighlightEnd(const Message::Expedition::Highlight::End& message);
  void OnNotEnoughEnergy();
  void OnEvent(const Message::Other::Event& message);

  Ref<ItemConsumableConfig> _energyConfig;
  std::vector<Subscription> _subscriptions;

  STORED(ExpeditionLocationLogicProvider, TiledLocationLogicProvider);
};

// The logic of a temporary expedition's maps: the same rules.
class TemporaryExpeditionLocationLogicProvider final : public ExpeditionLocationLogicProvider,
                                                       public virtual ITemporaryExpeditionLocationLogicProvider {
  STORED(TemporaryExpeditionLocationLogicProvider, ExpeditionLocationLogicProvider);
};

}  // namespace Tidewell
