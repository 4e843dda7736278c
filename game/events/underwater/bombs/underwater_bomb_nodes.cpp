/*
 * Ties the answers to the planting popup and the bomb tutorial's flag to narrative nodes. The
 * triggers raise on published messages, while the condition reads the flag from the state model;
 * the action writes that flag and then publishes the message the tutorial trigger listens for.
 */
#include "game/events/underwater/bombs/underwater_bomb_nodes.h"

#include "game/events/underwater/underwater_messages.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterBombPlaceTrigger);
REGISTER_STORED(UnderwaterBombTutorSeenTrigger);
REGISTER_STORED(UnderwaterBombTutorSeenCondition);
REGISTER_STORED(SetUnderwaterBombTutorSeenAction);

void UnderwaterBombPlaceTrigger::OnInitialize() {
  using namespace Message::Underwater::Bomb::Place;
  if (_actionType == UnderwaterBombActionType::Submit)
    _disposable = Submit::Subscribe(this, [this] { Raise(); }, Priority());
  else if (_actionType == UnderwaterBombActionType::Cancel)
    _disposable = Cancel::Subscribe(this, [this] { Raise(); }, Priority());
}

void UnderwaterBombTutorSeenTrigger::OnInitialize() {
  _subscribe = Message::Underwater::BombTutorSeen::Subscribe(this, [this] { Raise(); }, 0);
}

Task<CheckResult> UnderwaterBombTutorSeenCondition::OnCheck(bool) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  // Without a state model the tutorial counts as not seen.
  co_return CheckResult{.Result = state && state->UnderwaterBombTutorSeen()};
}

void SetUnderwaterBombTutorSeenAction::OnRun(const Ref<SharedData>&) {
  // The update is started and not awaited, so the message below goes out within the same call.
  UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) { state->SetUnderwaterBombTutorSeen(true); })
      .Execute()
      .Forget();
  Message::Underwater::BombTutorSeen::Publish();
}

}  // namespace Tidewell
