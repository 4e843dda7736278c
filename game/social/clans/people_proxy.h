#pragma once

#include <vector>

#include "base/async/busy_flag.h"
#include "base/async/task.h"
#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/object/object.h"

namespace Tidewell {

class INeighborhoodService;
class IPlayer;
class IStateModel;
class NeighborhoodModel;
class PlayerId;

// What the people bar knows of the player's clan: every change of it, with the records of its members, and a
// refresh that runs one at a time.
class PeopleProxy final : public virtual Object {
public:
  // With the clan record, and the members' records; none for a record that is not valid.
  Event<Ref<NeighborhoodModel>, std::vector<Ref<IPlayer>>> NeighborhoodChangedEvent;

  // False at once while an earlier one runs; a failure of the request passes on.
  Task<bool> UpdateNeighborhoodState();
  PlayerId GetPlayerId() const;
  void Dispose();

protected:
  void OnConstructed() override;

private:
  void NeighborhoodChanged(const Ref<NeighborhoodModel>& clan);
  Task<> AnnounceMembers(Ref<NeighborhoodModel> clan);

  Ref<INeighborhoodService> _neighborhoodManager;
  Ref<IStateModel> _stateModel;
  Subscriptions _disposable;
  BusyFlag _askingNeighborhoodState;
};

}  // namespace Tidewell
