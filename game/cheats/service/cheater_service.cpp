/*
 * Reads and writes the cheater mark and its reason in the player's state, which it reaches through
 * the profile service. It holds no copy of either, so reads follow the state.
 */
#include "game/services/cheats/cheater_service.h"

#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

class CheaterService final : public BaseService, public ICheaterService {
  Task<> OnRun() override { _profileService = co_await Session::Service::RunAndGet<IProfileService>(); }
  void OnRelease() override { _profileService = nullptr; }

  // Needs a finished OnRun: before that, and after OnRelease, _profileService is null.
  bool IsCheater() const override { return _profileService->GetModel<IStateModel>()->Cheater(); }
  std::string GetCheaterReason() const override { return _profileService->GetModel<IStateModel>()->CheaterReason(); }

  void MarkAsCheater(const std::string& reason) override {
    // The reason is captured by value, so the change does not depend on the caller's string. Mark
    // and reason are set in the same update.
    const UpdateModelCommand<IStateModel> mark([reason](const Ref<IStateModel>& state) {
      state->SetCheater(true);
      state->SetCheaterReason(reason);
    });
    mark.Execute().Forget();
  }

  Ref<IProfileService> _profileService;

  STORED(CheaterService, BaseService);
};

REGISTER_STORED(CheaterService);

}  // namespace Tidewell
