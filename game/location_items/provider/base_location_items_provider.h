#pragma once

#include "game/core/providers/base_provider.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_index.h"
#include "game/location_items/provider/town_creation_limits.h"

namespace Tidewell {

class IDecoratorConfig;
class LocationPointersController;
class IDummyLocationItem;
class IModelSource;

// Makes a live item of every record of the location, and from then on keeps the items, their indexes and the grid's
// marks in step with what the item commands publish. A subclass says whose records they are.
class BaseLocationItemsProvider : public BaseProvider, public ILocationItemsProvider {
public:
  using ILocationItemsProvider::GetLocationItems;

  const Ref<LocationObjectsModule>& GetLocationObjectsModule() const final { return _locationObjectsModule; }
  uint32_t NextLocationItemId() final { return ++_lastLocationItemId; }
  Ref<ILocationItem> TryGetLocationItem(uint32_t itemId) const final { return _index.WithId(itemId); }
  LocationItems GetLocationItems() const final { return _index.All(); }
  LocationItems TryGetLocationItems(const std::string& uid) const final { return _index.WithUid(uid); }
  uint32_t CountLocationItems(const std::string& uid, const ItemTest& test) const final {
    return _index.CountWithUid(uid, test);
  }
  Ref<ILocationItem> TryGetFirstLocationItem(const std::string& uid, const ItemTest& test) const final {
    return _index.FirstWithUid(uid, test);
  }
  LocationItems GetLocationItemsByKind(const std::string& kind) const final { return _index.OfKind(kind); }
  LocationItems GetLocationItemsByPosition(Vector2Int axialPosition) const final { return _index.On(axialPosition); }
  Task<> AddLocationItem(Ref<ILocationItemModel> model) final;

protected:
  // The models of the player whose location it is, and the location's first layout.
  virtual Task<Ref<IModelSource>> LoadModels() = 0;
  virtual AssetReference InitialDataReference() const = 0;

  // What this kind of location adds to the modules, and what it does once all its items exist.
  virtual Task<std::vector<Ref<ILogicModule>>> CreateModules() { return {}; }
  virtual void OnItemsCreated() {}

  // Goes around every state of every item but the placeholders.
  virtual Ref<IDecoratorConfig> DefaultDecorator() const { return nullptr; }

private:
  const std::vector<Ref<ILogicModule>>& Modules() const final { return _modules; }

  Task<> OnRun() final;
  void OnRelease() final;

  Task<> SetUpInitialItems(Ref<IModelSource> models);
  Task<> PrepareItems(Ref<IModelSource> models);
  Task<> PreparePlaceholders(std::vector<Ref<IDummyLocationItem>> placeholders);
  Task<Ref<ILocationItem>> CreateLocationItem(Ref<ILocationItemModel> model);
  Task<> Activate(Ref<ILocationItem> item);
  Task<> PrepareAndShow(Ref<ILocationItem> item);
  void Announce(const Ref<ILocationItem>& item, bool isNewInstance);
  void ReserveId(uint32_t itemId);

  void SetUpLimits();
  void SubscribeToItemMessages();
  Task<> OnCreate(Ref<ILocationItemModel> model);
  void OnRemove(const std::vector<uint32_t>& itemIds, bool dropConsumables);
  void OnMove(uint32_t itemId, Vector2Int target, Vector2Int source);
  Ref<ILocationItem> FindFor(std::string_view handler, uint32_t itemId) const;

  void AddToIndexes(const Ref<ILocationItem>& item);
  void RemoveFromIndexes(const Ref<ILocationItem>& item);
  void MarkCells(const ILocationItem& item) const;
  void UnmarkCells(const ILocationItem& item, Vector2Int axialPosition) const;

  uint32_t _lastLocationItemId = 0;
  LocationItemsIndex _index;
  std::optional<TownCreationLimits> _limits;  // Only where there is a shop.
  Ref<LocationObjectsModule> _locationObjectsModule;
  std::vector<Ref<ILogicModule>> _modules;
  CancellationSource _running;
  Subscriptions _subscriptions;
  Ref<LocationPointersController> _locationPointersController;
  mutable std::vector<Vector2Int> _footprint;  // Room for one item's cells, kept between items.

  STORED(BaseLocationItemsProvider, BaseProvider);
};

}  // namespace Tidewell
