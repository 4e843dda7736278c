#pragma once

#include <string>

#include "game/core/providers/base_provider.h"
#include "game/profile/service/model_sources.h"

namespace Tidewell {

class IStateModel;

// The profile of the player who is visited: that player's state, read once and never saved, and the models that the
// visit's model sources make of it.
class PlayerProfileProvider final : public BaseProvider, public IPlayerProfileProvider {
public:
  // Whom the next visit shows; it keeps its value after the visit.
  static std::string UserToGetState;

  std::string UserId() const override { return UserToGetState; }
  void UpdateBot() override;

  std::shared_ptr<void> FindModel(ModelCast cast) const override;
  Task<> AddProvider(Ref<IProfileModelsProvider> provider) override;
  void RemoveProvider(const Ref<IProfileModelsProvider>& provider) override;

private:
  Task<> OnRun() override;
  void OnRelease() override { _userId.clear(); }

  std::string _userId;  // The player's own.
  Ref<IStateModel> _stateModel;
  std::vector<Ref<IProfileModelsProvider>> _profileModelsProviders;
  bool _isBotField = false;

  STORED(PlayerProfileProvider, BaseProvider);
};

}  // namespace Tidewell
