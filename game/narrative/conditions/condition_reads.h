#pragma once

#include "game/core/session/session.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

// What conditions read of the running game. Each answers null when that part of the game is not running, so that a
// condition checked outside a location, or before the profile, simply does not hold.
namespace ConditionReads {

// The profile service is kept for the session: conditions read their models at every raise.
inline Ref<IProfileService> Profile() {
  static KeptService<IProfileService> kept;
  return kept.TryGet();
}

template <class T>
Ref<T> Model() {
  static KeptService<IProfileService> kept;
  IProfileService* const profile = kept.Peek();
  return profile ? profile->GetModel<T>() : nullptr;
}

// The location's items, kept until a provider comes or goes: the counts of items are read at every raise.
inline Ref<ILocationItemsProvider> Items() {
  static KeptProvider<ILocationItemsProvider> kept;
  return kept.TryGet();
}

}  // namespace ConditionReads

}  // namespace Tidewell
