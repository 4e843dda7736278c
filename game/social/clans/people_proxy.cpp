#include "game/social/clans/people_proxy.h"

#include "base/async/scope_guard.h"
#include "game/core/messages/neighborhood_messages.h"
#include "game/core/session/session.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {

PeopleProxy::PeopleProxy() = default;
PeopleProxy::~PeopleProxy() = default;

void PeopleProxy::OnConstructed() {
  _neighborhoodManager = Session::Service::TryGet<INeighborhoodService>();
  _stateModel = ProfileServiceUtility::GetModel<IStateModel>();
  if (_neighborhoodManager)
    _subscriptions +=
        _neighborhoodManager->NeighborhoodChangedEvent().Subscribe(this, &PeopleProxy::NeighborhoodChanged);
  _subscriptions += Message::Neighborhood::ClanMembersRefreshed::Subscribe(
      this, [this](const Message::Neighborhood::ClanMembersRefreshed& message) {
        NeighborhoodChangedEvent.Invoke(message.NeighborhoodModel, message.Members);
      });
}

Task<bool> PeopleProxy::UpdateNeighborhoodState() {
  if (_isNeighborhoodStateAwait || !_neighborhoodManager) co_return false;
  _isNeighborhoodStateAwait = true;
  const ScopeGuard done([this] { _isNeighborhoodStateAwait = false; });
  const Ref<NeighborhoodModel> model = _neighborhoodManager->GetNeighborhoodModel();
  const bool result = co_await _neighborhoodManager->RequestStateNeighborhood(model ? model->Id : 0);
  NeighborhoodChanged(model);
  co_return result;
}

Tidewell::PlayerId PeopleProxy::GetPlayerId() const { return Tidewell::PlayerId(_stateModel); }

void PeopleProxy::Dispose() {
  _subscriptions.Clear();
  NeighborhoodChangedEvent.Clear();
}

void PeopleProxy::NeighborhoodChanged(const Ref<NeighborhoodModel>& model) {
  if (model && model->IsValid())
    LoadMembers(model).Forget();
  else
    NeighborhoodChangedEvent.Invoke(model, {});
}

Task<> PeopleProxy::LoadMembers(Ref<NeighborhoodModel> model) {
  const auto people = Session::Service::Get<IPeopleService>();
  const std::vector<Ref<IPlayer>> members = co_await people->GetPlayers(model->Players);
  Session::Token().ThrowIfCancelled();
  // Members of a clan that is no longer the player's are dropped.
  const Ref<NeighborhoodModel> current = _neighborhoodManager ? _neighborhoodManager->GetNeighborhoodModel() : nullptr;
  if (current && current->Id == model->Id) NeighborhoodChangedEvent.Invoke(model, members);
}

}  // namespace Tidewell
