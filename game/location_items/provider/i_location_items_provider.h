#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/math/vector.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

class ILocationItem;
class ILocationItemModel;
class ILogicModule;
class LocationObjectsModule;

using LocationItems = std::vector<Ref<ILocationItem>>;

// The live items of the loaded location. Every list that it answers is a snapshot, in the order of arrival, and is
// empty when there is nothing.
class ILocationItemsProvider : public LogicProviderInterface<ILocationItemsProvider> {
public:
  using ItemTest = std::function<bool(const Ref<ILocationItem>&)>;

  virtual const Ref<LocationObjectsModule>& GetLocationObjectsModule() const = 0;

  // Of the player whose location this is.
  virtual std::string UserId() const = 0;

  // Every call takes a new one.
  virtual uint32_t NextLocationItemId() = 0;

  // Null when there is none; Get also logs that.
  virtual Ref<ILocationItem> TryGetLocationItem(uint32_t itemId) const = 0;
  Ref<ILocationItem> GetLocationItem(uint32_t itemId) const;

  virtual LocationItems GetLocationItems() const = 0;
  LocationItems GetLocationItems(const ItemTest& test) const;
  virtual LocationItems TryGetLocationItems(const std::string& uid) const = 0;
  LocationItems GetLocationItems(const std::string& uid) const;  // Logs an empty uid.
  // How many items of the uid pass the test (all of them without one), counted where they are kept.
  virtual uint32_t CountLocationItems(const std::string& uid, const ItemTest& test = nullptr) const = 0;
  // The first to arrive of the uid's items that passes the test (of them all without one), found without walking past
  // it; null when none does.
  virtual Ref<ILocationItem> TryGetFirstLocationItem(const std::string& uid, const ItemTest& test = nullptr) const = 0;
  virtual LocationItems GetLocationItemsByKind(const std::string& kind) const = 0;
  virtual LocationItems GetLocationItemsByPosition(Vector2Int axialPosition) const = 0;
  LocationItems GetLocationItemsByPositions(std::span<const Vector2Int> axialPositions) const;

  // The nearest first.
  LocationItems GetOrdererLocationItems(Vector2Int axialPosition, const ItemTest& test = nullptr) const;

  // Whether another item stands anywhere in this one's rectangle.
  bool HasIntersection(uint32_t itemId) const;

  // Shows an item for a record, and stores nothing.
  virtual Task<> AddLocationItem(Ref<ILocationItemModel> model) = 0;

  // The first of the location's modules that is a T, or null.
  template <class T>
  Ref<T> TryGetModule() const {
    for (const auto& module : Modules())
      if (Ref<T> found = As<T>(module)) return found;
    return nullptr;
  }

protected:
  virtual const std::vector<Ref<ILogicModule>>& Modules() const = 0;
};

}  // namespace Tidewell
