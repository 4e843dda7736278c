/*
 * Binds the farm in play to the Facebook account that has signed in. AssignFacebookStateCommand
 * fetches the account's record, finds out whether the state must migrate, and leaves the server's
 * side to ApplySocialNetworkStateAssignment: linking the two farms, copying the state if needed
 * and quitting the clan that is given up. The stored user id changes only after that has
 * succeeded, and then the game reloads. A failed assignment tries to put the redirect back and
 * raises an error, on which the outer command logs out and reloads. Cancellation passes through
 * all of this without a rollback or a logout.
 */
#include "game/social/account/assign_facebook_state_command.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/network_service.h"
#include "game/network/players/player_commands.h"
#include "game/network/state/state_commands.h"
#include "game/network/state/state_request_builder.h"
#include "game/network/transport/log_masking.h"
#include "game/profile/migration/state_choice/clarify_state_migration_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/response_model.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/social/account/facebook_service.h"
#include "game/social/apple/apple_sign_in_command.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/server/neighborhood_server_commands.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

namespace Tidewell {
namespace {

constexpr char ClassName[] = "ApplySocialNetworkStateAssignment";

// A count and not a flag, so that with overlapping bindings IsRunning stays true until the last
// one has ended.
int RunningBindings = 0;

std::string Describe(const std::exception& error) { return std::string(error.what()) + ".\nStackTrace: "; }

std::string ServerVersion(const Ref<IProfileService>& models) {
  // Without a response model the version is an empty text, and the write that asked for it still
  // goes out.
  const auto response = models->GetModel<IResponseModel>();
  return response ? response->ServerVersion() : std::string();
}

}  // namespace

bool AssignFacebookStateCommand::IsRunning() { return RunningBindings > 0; }

Task<> AssignFacebookStateCommand::Execute() {
  // The coroutine may be suspended for long, so it holds a reference to its own object; otherwise
  // the members used after an await could be gone.
  const Ref<AssignFacebookStateCommand> self(this);
  ++RunningBindings;
  // Lowers the count on each way out, cancellation included. It also covers the reload after a
  // failure, so IsRunning stays true during that.
  const ScopeGuard done([] { --RunningBindings; });
  _facebookService = Session::Service::Get<IFacebookService>();
  _networkService = Session::Service::Get<INetworkService>();
  std::exception_ptr failure;
  try {
    co_await AssignFacebookState();
    co_return;
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("[AssignFacebookStateCommand] Failed to assign facebook state. \nMessage: ") + error.what() +
                   ". \nStackTrace: ",
               LogTag::Network);
    // C++ allows no co_await inside a catch block, so the failure is kept here and the reload is
    // awaited below.
    failure = std::current_exception();
  }
  if (failure) {
    // The logout comes before the reload, so that the game does not start again signed in to an
    // account whose binding has failed.
    if (_facebookService) _facebookService->Logout();
    co_await SafelyReloadGameCommand().Execute();
  }
}

Task<> AssignFacebookStateCommand::AssignFacebookState() {
  const Ref<AssignFacebookStateCommand> self(this);
  const PlayerIdentifier current = _networkService->GetPlayerIdentifier();
  const PlayerIdentifier socialNetwork = PlayerIdentifier::Parse(_facebookService->UserId());
  // The account is already the one in play, so nothing is written and no reload is needed.
  if (current == socialNetwork) {
    Log::Info("[AssignFacebookStateCommand] Assigning the same state as when logging in facebook before.",
              LogTag::Network);
    co_return;
  }

  const std::optional<DonePlayer> record = co_await GetPlayerStateCommand(_facebookService->UserId()).Execute();
  const bool stateMigrationRequired = co_await ClarifyIsStateMigrationRequiredCommand(record).Execute();
  // A migration copies the farm in play into the account. If the id in play is already one of the
  // default network, the copy would carry one account's farm into another, so the command logs
  // out, tells the player and ends before anything is written to the server.
  if (stateMigrationRequired && current.SocialNetwork() == PlayerIdentifier::DEFAULT_SOCIAL_NETWORK) {
    Log::Warning("[AssignFacebookStateCommand] Attempt to migrate facebook state into another facebook account");
    _facebookService->Logout();
    // Not awaited, so the binding ends at once and does not stay running until the player closes
    // the popup.
    ShowAttentionPopup().Forget();
    co_return;
  }

  co_await ApplySocialNetworkStateAssignment(socialNetwork, record, stateMigrationRequired).Execute();
  // Uses the id read at the start, before the next step replaces the stored one.
  BackupStoredId(current.Id());
  co_await UpdateStoredUserIdCommand(socialNetwork.Id()).Execute();
  co_await UpdateAppleSignInCommand(socialNetwork).Execute();
  co_await SafelyReloadGameCommand().Execute();
}

void AssignFacebookStateCommand::BackupStoredId(const std::string& userId) {
  try {
    // The backup is made only with cheats enabled. An exception here is merely logged, because the
    // server's side is already done and the remaining steps must still run.
    if (CheatUtility::IsCheatEnabled()) Preferences::SetString(Global::Preferences::USER_ID_BACKUP, userId);
  } catch (const std::exception& error) {
    Log::Warning(std::string("AssignFacebookStateCommand error backing up stored userId: ") + error.what() + "\n");
  }
}

Task<> AssignFacebookStateCommand::ShowAttentionPopup() {
  const auto model = New<ConfirmDialogPopupModel>();
  model->MessageTextKey = "popup.another_fb_account.text";
  model->HeaderTextKey = "last.crops.popup.header";
  model->OkButtonTextKey = "button.ok";
  model->CancelButtonDisable = true;
  co_await ShowElementCommand(model, true, {}, UiElementLayer::Default).Execute();
}

// The current and the device's id are read once, here, so the writes, the migration and a rollback
// all work from the same pair.
ApplySocialNetworkStateAssignment::ApplySocialNetworkStateAssignment(PlayerIdentifier socialNetworkId,
                                                                     std::optional<DonePlayer> socialNetworkPlayer,
                                                                     bool stateMigrationRequired)
    : _socialNetworkPlayer(std::move(socialNetworkPlayer)),
      _currentId(Session::Service::Get<INetworkService>()->GetPlayerIdentifier()),
      _deviceId(Session::Service::Get<INetworkService>()->DevicePlayerIdentifier()),
      _socialNetworkId(std::move(socialNetworkId)),
      _stateMigrationRequired(stateMigrationRequired) {}

// Gives the farm that has to forward to the account. With device id A and B in play it is A; with
// no device id, or with A in play as well, it is the one in play.
PlayerIdentifier ApplySocialNetworkStateAssignment::SourceId() const {
  return _deviceId.Id().empty() || _deviceId == _currentId ? _currentId : _deviceId;
}

// Taking self by value copies the command into the coroutine, here and in the methods below, so
// none of them depends on the object it was called on while it is suspended.
Task<> ApplySocialNetworkStateAssignment::Execute(this ApplySocialNetworkStateAssignment self) {
  const auto models = ProfileServiceUtility::Service();
  const auto state = models->GetModel<IStateModel>();
  // Read before the first write, because the rollback may need the earlier link.
  const std::string previousRedirect = state->RedirectedTo();
  Log::Info("[ApplySocialNetworkStateAssignment] Start applying state assignment. CurrentId: " + self._currentId.Id() +
                ". SnId: " + self._socialNetworkId.Id(),
            LogTag::Network);
  std::string failure;
  try {
    co_await self.ApplyStateAssignment(models, state);
    co_await self.OnStateAssignmentApplied(state);
    co_return;
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // The device's farm forwards to the one in play when that is another: blanking its link would lose that farm.
  const std::string rollback = self.SourceId() == self._currentId ? previousRedirect : self._currentId.Id();
  // With device A, B in play and account F, the link of A was set to F and now goes back to B.
  // With A itself in play, it gets the link it had before. If this write fails too, that is only
  // logged, and the error below still carries the first failure.
  co_await self.DiscardRedirectedToParameter(models, rollback);
  throw Error("Failed to apply state assignment. " + failure + "\n");
}

Task<> ApplySocialNetworkStateAssignment::ApplyStateAssignment(this ApplySocialNetworkStateAssignment self,
                                                               Ref<IProfileService> models, Ref<IStateModel> state) {
  if (self._stateMigrationRequired) {
    // The redirect is written first and the copy follows, one after the other. No separate
    // back-reference is written in this branch, since MigrateState puts redirectedFrom into the
    // document it sends.
    co_await self.ApplyRedirectedToParameter(models);
    co_await self.MigrateState(state);
    co_return;
  }
  // Both go out together; a failure of the redirect is raised once the back-reference has ended too.
  const Task<> redirect = self.ApplyRedirectedToParameter(models);
  const Task<> backReference = self.ApplyRedirectedFromParameter(models);
  // Settled waits for the end without raising. Awaiting the redirect directly would let its
  // failure start the rollback while the back-reference is still being written.
  co_await redirect.Settled();
  co_await backReference.Settled();
  co_await redirect;
}

Task<> ApplySocialNetworkStateAssignment::ApplyRedirectedToParameter(this ApplySocialNetworkStateAssignment self,
                                                                     Ref<IProfileService> models) {
  try {
    co_await self.WriteRedirectedToParameter(models, self._socialNetworkId.Id());
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    throw Error("Failed to apply redirected to parameter.\nMessage: " + Describe(error));
  }
}

Task<> ApplySocialNetworkStateAssignment::WriteRedirectedToParameter(this ApplySocialNetworkStateAssignment self,
                                                                     Ref<IProfileService> models, std::string value) {
  Log::Info("[ApplySocialNetworkStateAssignment] Write RedirectedTo: " + value + ".", LogTag::Network);
  const std::string action = StateRequestUtility::Pack("set", "redirectedTo", Json(value));
  // Writes to the source farm, whatever the value: the binding and the rollback both come through
  // here and so change the same record.
  co_await WriteStateCommand(self.SourceId(), ServerVersion(models), action).Execute();
}

Task<> ApplySocialNetworkStateAssignment::ApplyRedirectedFromParameter(this ApplySocialNetworkStateAssignment self,
                                                                       Ref<IProfileService> models) {
  Log::Info(Format("[{0}] Write RedirectedFrom: {1}.", ClassName, self.SourceId().Id()), LogTag::Network);
  try {
    const std::string action = StateRequestUtility::Pack("set", "redirectedFrom", Json(self.SourceId().Id()));
    co_await WriteStateCommand(self._socialNetworkId, ServerVersion(models), action).Execute();
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    // Logged and not raised, unlike a failed redirect: the assignment goes on without the
    // back-reference.
    Log::Error("Failed to apply redirected from parameter.\nMessage: " + Describe(error), LogTag::Network);
  }
}

Task<> ApplySocialNetworkStateAssignment::MigrateState(this ApplySocialNetworkStateAssignment self,
                                                       Ref<IStateModel> state) {
  Log::Info("[ApplySocialNetworkStateAssignment] Start migrating state from " + self._currentId.Id() + " to " +
                self._socialNetworkId.Id() + ".",
            LogTag::Network);
  try {
    Json document = state->ModelToken();
    document.Set("redirectedFrom", self.SourceId().Id());
    // The copy is the account's farm: under the old owner's id it would be taken for a farm of another network at the
    // next start, which logs the account out.
    if (document.Contains("_id")) document.Set("_id", self._socialNetworkId.Id());
    // A copy that cannot be made fails to the assignment, which takes the redirect back before the game reloads: the
    // reload alert of a state write would reload first, and follow the redirect to an account that holds no farm.
    co_await SetStateCommand(self._socialNetworkId, document.ToIndentedText(), Channel::DirectLowErrors).Execute();
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    throw Error("Failed to migrate state. " + Describe(error));
  }
}

Task<> ApplySocialNetworkStateAssignment::DiscardRedirectedToParameter(this ApplySocialNetworkStateAssignment self,
                                                                       Ref<IProfileService> models,
                                                                       std::string previousRedirect) {
  try {
    co_await self.WriteRedirectedToParameter(models, previousRedirect);
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error("Failed to discard redirected to parameter.\nMessage: " + Describe(error), LogTag::Network);
  }
}

Task<> ApplySocialNetworkStateAssignment::OnStateAssignmentApplied(this ApplySocialNetworkStateAssignment self,
                                                                   Ref<IStateModel> state) {
  int64_t abandoned = 0;
  std::string member;
  try {
    const int64_t inPlay = state->NeighborhoodId();
    const std::string recordClan =
        self._socialNetworkPlayer ? self._socialNetworkPlayer->NeighborhoodId() : std::string();
    // An empty text, or one that is no number, becomes 0, which stands for no clan.
    const int64_t ofRecord = ParseInteger(recordClan).value_or(0);
    // After a migration the farm in play lives on in the account, so the clan of the account's old
    // record is given up; otherwise the account's farm takes over and the clan in play is given
    // up. With 7 in play and 9 in the record, a migration quits 9 as the account, and without one
    // 7 is quit as the current id. Equal clans, or a 0 on the side to be given up, leave nothing
    // to quit.
    if (self._stateMigrationRequired) {
      if (!recordClan.empty() && ofRecord != 0 && ofRecord != inPlay) {
        abandoned = ofRecord;
        member = self._socialNetworkId.Id();
      }
    } else if (ofRecord != inPlay && inPlay != 0) {
      abandoned = inPlay;
      member = self._currentId.Id();
    }
  } catch (const std::exception& error) {
    // If the clan to quit cannot be worked out, the assignment still counts as applied and no clan
    // is left.
    Log::Error(std::string("[ApplySocialNetworkStateAssignment] Failed to quit neighborhood. \nMessage: ") +
                   error.what() + ". \nStackTrace: ",
               LogTag::Network);
    co_return;
  }
  // Outside the try above, so an exception while quitting reaches Execute, which takes the
  // redirect back and fails the assignment.
  if (abandoned != 0) co_await QuitNeighborhood(abandoned, member);
}

Task<> ApplySocialNetworkStateAssignment::QuitNeighborhood(int64_t neighborhoodId, std::string userId) {
  const Ref<IPlayer> player = co_await Session::Service::Get<IPeopleService>()->GetPlayerAsync(userId);
  const Ref<NeighborhoodModel> clan =
      co_await Session::Service::Get<INeighborhoodService>()->GetNeighborhood(neighborhoodId);
  // A record reached through a redirect shows another account's data: the clan lists that account.
  std::string member = player ? player->Id() : userId;
  // The redirecting id is taken only when the fetched clan lists it. Without a clan the player's
  // own id stays, and without a player the id passed in.
  if (const std::string redirecting = player ? player->RedirectingId() : std::string();
      !redirecting.empty() && clan && std::ranges::find(clan->Players(), redirecting) != clan->Players().end())
    member = redirecting;
  co_await Server::QuitNeighborhoodCommand{neighborhoodId, member}.Execute();
}

Task<std::string> GetSocialNetworkCommand::Execute(this GetSocialNetworkCommand) {
  const auto variable = Session::Service::Get<INetworkService>()->TryGetVariable("sn");
  // Only a missing variable is an error; one that is present is returned as it stands, even when
  // empty.
  if (!variable) throw Error("Not found env parameter!");
  co_return *variable;
}

}  // namespace Tidewell
