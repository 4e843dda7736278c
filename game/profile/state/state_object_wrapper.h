/*
 * Gives named reads and removals on a raw state, by stored key and without any model. The removals
 * return a wrapper over the same Json, so they can be chained, as in
 * RemoveId().RemoveNeighborhoodID().
 */
#pragma once

#include "base/json/json.h"

namespace Tidewell {

// Strips, in place, what ties a raw state to its player, so that it can be given to another.
class StateObjectWrapper {
public:
  // Keeps a reference, so the Json must outlive this wrapper and the ones that the removals
  // return.
  explicit StateObjectWrapper(Json& stateObject) : _stateObject(stateObject) {}

  bool HasConsumables() const { return _stateObject.Contains("consumables"); }
  // Read this before RemoveRedirectedFrom; afterwards it gives nullopt.
  std::optional<Json> TryGetRedirectedFrom() const { return TryGet("redirectedFrom"); }
  std::optional<Json> TryGetNeighborhoodID() const { return TryGet("neighborhoodID"); }

  StateObjectWrapper RemoveId() const { return Without({"_id"}); }
  StateObjectWrapper RemoveRedirectedFrom() const { return Without({"redirectedFrom"}); }
  StateObjectWrapper RemoveRedirectedTo() const { return Without({"redirectedTo"}); }
  StateObjectWrapper RemoveNeighborhoodID() const { return Without({"neighborhoodID"}); }
  StateObjectWrapper RemoveKwlAnalyticsId() const { return Without({"kwl_analytics_id"}); }
  StateObjectWrapper RemoveSessionFields() const {
    return Without({"sessionTime", "session", "requestID", "session_log"});
  }
  StateObjectWrapper RemoveEventLocationBindings() const;

private:
  std::optional<Json> TryGet(std::string_view key) const;
  StateObjectWrapper Without(std::initializer_list<std::string_view> keys) const;

  Json& _stateObject;
};

}  // namespace Tidewell
