#pragma once

#include <string>
#include <vector>

#include "base/events/event.h"
#include "base/events/subscription.h"
#include "game/profile/state/player_id.h"

namespace Tidewell {

class INeighborhoodService;
class IPlayer;
class IStateModel;
class NeighborhoodModel;

// What the people bar needs of the player's clan: each change with its members' records, and a refresh one at a
// time. Without a clan service it reports nothing.
class PeopleProxy final : public virtual Object {
public:
  PeopleProxy();
  ~PeopleProxy() override;

  // The clan, and its members' records; no records for a clan that is not valid.
  Event<Ref<NeighborhoodModel>, std::vector<Ref<IPlayer>>> NeighborhoodChangedEvent;

  // Reads the clan again; false while a refresh runs already, or without a clan service.
  Task<bool> UpdateNeighborhoodState();
  Tidewell::PlayerId GetPlayerId() const;
  void Dispose();

private:
  void OnConstructed() override;
  void NeighborhoodChanged(const Ref<NeighborhoodModel>& model);
  Task<> LoadMembers(Ref<NeighborhoodModel> model);

  Ref<INeighborhoodService> _neighborhoodManager;
  Ref<const IStateModel> _stateModel;
  Subscriptions _subscriptions;
  bool _isNeighborhoodStateAwait = false;
};

}  // namespace Tidewell
