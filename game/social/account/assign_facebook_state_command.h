#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "game/network/identity/player_identifier.h"
#include "game/social/people/done_player.h"

namespace Tidewell {

class IFacebookService;
class INetworkService;
class IProfileService;
class IStateModel;

// After a login to the social network: binds the farm to the account and reloads as it, unless the account is in
// play already or the move is refused. A failure logs out and reloads into the farm that was in play.
class AssignFacebookStateCommand final : public virtual Object {
public:
  Task<> Execute();
  Task<> AssignFacebookState();

  static void BackupStoredId(const std::string& userId);
  static Task<> ShowAttentionPopup();

  // Whether a binding runs: a login meanwhile is ignored.
  static bool IsRunning();

private:
  Ref<IFacebookService> _facebookService;
  Ref<INetworkService> _networkService;
};

// Carries the decision out on the server: the redirect markers, the copy of the farm when it moves, the clan left.
// A failure rolls "redirectedTo" back.
class ApplySocialNetworkStateAssignment {
public:
  ApplySocialNetworkStateAssignment(PlayerIdentifier socialNetworkId, std::optional<DonePlayer> socialNetworkPlayer,
                                    bool stateMigrationRequired);

  Task<> Execute(this ApplySocialNetworkStateAssignment self);

private:
  // Whose "redirectedTo" the binding writes: the device's farm, or the one in play when the device has none.
  PlayerIdentifier SourceId() const;

  Task<> ApplyStateAssignment(this ApplySocialNetworkStateAssignment self, Ref<IProfileService> models,
                              Ref<IStateModel> state);
  Task<> MigrateState(this ApplySocialNetworkStateAssignment self, Ref<IStateModel> state);
  Task<> ApplyRedirectedToParameter(this ApplySocialNetworkStateAssignment self, Ref<IProfileService> models);
  Task<> ApplyRedirectedFromParameter(this ApplySocialNetworkStateAssignment self, Ref<IProfileService> models);
  Task<> WriteRedirectedToParameter(this ApplySocialNetworkStateAssignment self, Ref<IProfileService> models,
                                    std::string value);
  Task<> DiscardRedirectedToParameter(this ApplySocialNetworkStateAssignment self, Ref<IProfileService> models,
                                      std::string previousRedirect);
  Task<> OnStateAssignmentApplied(this ApplySocialNetworkStateAssignment self, Ref<IStateModel> state);
  static Task<> QuitNeighborhood(int64_t neighborhoodId, std::string userId);

  std::optional<DonePlayer> _socialNetworkPlayer;
  PlayerIdentifier _currentId;
  PlayerIdentifier _deviceId;
  PlayerIdentifier _socialNetworkId;
  bool _stateMigrationRequired = false;
};

// The social network that the environment names; no flow asks it.
class GetSocialNetworkCommand {
public:
  Task<std::string> Execute(this GetSocialNetworkCommand self);
};

}  // namespace Tidewell
