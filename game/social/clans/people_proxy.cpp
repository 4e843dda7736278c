#include "game/social/clans/people_proxy.h"

#include "game/core/session/session.h"
#include "game/network/players/player_commands.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {

void PeopleProxy::OnConstructed() {
  _neighborhoodManager = Session::Service::Get<INeighborhoodService>();
  _disposable += _neighborhoodManager->NeighborhoodChangedEvent().Subscribe(this, &PeopleProxy::NeighborhoodChanged);
  _disposable += Message::Neighborhood::ClanMembersRefreshed::Subscribe(
      this, [this](const Message::Neighborhood::ClanMembersRefreshed& message) {
        // Any clan's members are drawn when its info is opened; only the player's own are the player's neighbours.
        const Ref<NeighborhoodModel> current = _neighborhoodManager->GetNeighborhoodModel();
        if (message.NeighborhoodModel && current && current->Id() == message.NeighborhoodModel->Id())
          NeighborhoodChangedEvent.Invoke(message.NeighborhoodModel, message.Members);
      });
  _stateModel = ProfileServiceUtility::GetModel<IStateModel>();
}

void PeopleProxy::Dispose() { _disposable.Clear(); }

PlayerId PeopleProxy::GetPlayerId() const { return PlayerId(_stateModel); }

void PeopleProxy::NeighborhoodChanged(const Ref<NeighborhoodModel>& clan) {
  if (clan && clan->IsValid())
    AnnounceMembers(clan).Forget();
  else
    NeighborhoodChangedEvent.Invoke(clan, {});
}

Task<> PeopleProxy::AnnounceMembers(Ref<NeighborhoodModel> clan) {
  std::vector<Ref<IPlayer>> members;
  try {
    members = co_await GetPlayersCommand(clan->Players()).Execute();
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    co_return;  // Without the members there is nothing new to tell.
  }
  // A slow answer for a clan that is no longer the player's tells nothing.
  const Ref<NeighborhoodModel> current = _neighborhoodManager->GetNeighborhoodModel();
  if (current && current->Id() == clan->Id()) NeighborhoodChangedEvent.Invoke(clan, members);
}

Task<bool> PeopleProxy::UpdateNeighborhoodState() {
  const auto asking = _askingNeighborhoodState.TryHold();
  if (!asking) co_return false;
  const Ref<NeighborhoodModel> clan = _neighborhoodManager->GetNeighborhoodModel();
  const bool isMember = co_await _neighborhoodManager->RequestStateNeighborhood(clan ? clan->Id() : 0);
  // The record as it is after the request, not the one taken before it.
  NeighborhoodChanged(_neighborhoodManager->GetNeighborhoodModel());
  co_return isMember;
}

}  // namespace Tidewell
