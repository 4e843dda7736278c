/*
 * Supplies triggers that fire on clan messages and conditions that test the player's clan or help
 * count. The triggers subscribe when they are initialised and keep the subscriptions in
 * _disposable. The conditions read the current service or profile state at each check, so they
 * store no result that could go stale.
 */
#include "game/social/clans/neighborhood_nodes.h"

#include "game/core/configs/base_config.h"
#include "game/core/session/session.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

void NeighborhoodUpdatedTrigger::OnInitialize() {
  using namespace Message::Neighborhood;
  // One member pointer serves all five subscriptions, so the same handler runs whichever event
  // arrived.
  constexpr auto raise = &NeighborhoodUpdatedTrigger::OnMessage;
  _disposable.push_back(Updated::Subscribe(this, raise));
  _disposable.push_back(Joined::Subscribe(this, raise));
  _disposable.push_back(Created::Subscribe(this, raise));
  _disposable.push_back(Quit::Subscribe(this, raise));
  _disposable.push_back(Kicked::Subscribe(this, raise));
}

void JoinNeighborhoodTrigger::OnInitialize() {
  _disposable = Message::Neighborhood::Joined::Subscribe(this, &JoinNeighborhoodTrigger::OnMessage);
}

void NeighborhoodIsValidCondition::OnInitialize() {
  BaseCondition::OnInitialize();
  _neighborhoodService = Session::Service::TryGet<INeighborhoodService>();
}

Task<CheckResult> NeighborhoodIsValidCondition::OnCheck(bool) {
  // The service may not have been there at initialisation, so the lookup is repeated until it
  // succeeds and is then kept.
  if (!_neighborhoodService) _neighborhoodService = Session::Service::TryGet<INeighborhoodService>();
  if (!_neighborhoodService) co_return CheckResult{};
  const Ref<NeighborhoodModel> clan = _neighborhoodService->GetNeighborhoodModel();
  co_return CheckResult{.Result = clan && clan->IsValid()};
}

uint32_t NeighborHelpsCondition::CurrentProgress() const {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  // A negative count is raised to 0 before the cast; -1 would otherwise become 4,294,967,295 and
  // pass the check.
  return state ? static_cast<uint32_t>(std::max(0, state->NeighborHelps())) : 0;
}

Task<CheckResult> NeighborHelpsCondition::OnCheck(bool) {
  // The bound is inclusive: a minimum of 3 passes at 3 helps and not at 2. Without a state model
  // the progress is 0.
  co_return CheckResult{.Result = CurrentProgress() >= _minCount};
}

REGISTER_STORED(NeighborhoodUpdatedTrigger);
REGISTER_STORED(JoinNeighborhoodTrigger);
REGISTER_STORED(NeighborhoodIsValidCondition);
REGISTER_STORED(NeighborHelpsCondition);

}  // namespace Tidewell
