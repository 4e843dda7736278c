/*
 * Offers the player a switch to another account's farm. The service keeps the other account's id
 * and runs the resolve command at each screen shown; that command loads the other player, asks
 * through the choice popup and, if the other farm is picked, stores its user id and reloads the
 * game. Keeping the current farm changes nothing, so the offer returns at the next screen.
 */
#include "game/profile/conflicts/state_conflict_resolution.h"

#include "base/async/task_source.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/players/player_commands.h"
#include "game/profile/migration/state_choice/clarify_state_migration_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class StateConflictResolverService final : public BaseService, public IStateConflictResolverService {
public:
  void SetConflictingStateId(std::string id) override {
    _conflictingStateId = std::move(id);
    // Subscribes once however often an id is set. The handler reads the member when a screen is
    // shown, so a later id replaces the earlier one without a second popup handler.
    if (!_disposable)
      _disposable = Message::Ui::ScreenShown::Subscribe(
          this, [this] { ResolveConflictingStateCommand(_conflictingStateId, false).Execute().Forget(); }, 0);
  }

private:
  Task<> OnRun() override { co_return; }
  void OnRelease() override { _disposable.Reset(); }

  std::string _conflictingStateId;
  Subscription _disposable;

  STORED(StateConflictResolverService, BaseService);
};

REGISTER_STORED(StateConflictResolverService);

// The command is taken by value, so the coroutine owns its copy. The service starts it on a
// temporary and forgets the task, and a reference would dangle after the first suspension.
Task<> ResolveConflictingStateCommand::Execute(this ResolveConflictingStateCommand self) {
  const std::optional<DonePlayer> other = co_await GetPlayerStateCommand(self._userId).Execute();
  // A player who cannot be loaded, or whose farm has barely begun, is not worth a question: with
  // MIN_LEVEL 2, level 2 ends here and level 3 is the first to be offered.
  if (!other || other->Level() <= MIN_LEVEL) co_return;
  if (co_await ShowStateChoicePopupCommand(*other).Execute() != StateChoiceResponse::UseOther) co_return;
  // The new id has to be stored before the reload, which then starts with the chosen account.
  co_await UpdateStoredUserIdCommand(self._userId).Execute();
  co_await SafelyReloadGameCommand().Execute();
}

Task<StateChoiceResponse> ShowStateChoicePopupCommand::Execute(this ShowStateChoicePopupCommand self) {
  const TaskSource<StateChoiceResponse> chosen;
  const auto model = New<MigrationConfirmPopupModel>();
  const auto count = [](const auto& config) {
    // A consumable whose config is missing counts as 0, so the popup can still be shown.
    return config ? ConsumableUtility::GetConsumableCount(config->Uid()) : 0;
  };
  // This side is the live game: current consumable counts and the session time of the loaded
  // state. The other side comes wholly from the fetched player.
  model->DeviceStateInfo = {.Level = count(Global::Config::Consumable::GetLevelConfig()),
                            .CurrentXp = count(Global::Config::Consumable::GetExperienceConfig()),
                            .Coins = count(Global::Config::Consumable::GetCoinConfig()),
                            .Gems = count(Global::Config::Consumable::GetDiamondConfig()),
                            .SessionTime = ProfileServiceUtility::GetModel<IStateModel>()->SessionTime()};
  model->CloudStateInfo = {.Level = self._otherPlayer.Level(),
                           .CurrentXp = self._otherPlayer.LoadXp(),
                           .Coins = self._otherPlayer.LoadCoins(),
                           .Gems = self._otherPlayer.LoadDiamonds(),
                           .SessionTime = self._otherPlayer.SessionTime()};
  // Both callbacks capture a copy of chosen that completes the same task as the one awaited below,
  // so they stay valid on their own after this scope.
  model->UseDeviceState = [chosen] {
    Log::Info("[ShowStateChoicePopupCommand] Device State selected.", LogTag::Network);
    chosen.Complete(StateChoiceResponse::KeepCurrent);
  };
  model->UseCloudState = [chosen] {
    Log::Info("[ShowStateChoicePopupCommand] Cloud State selected.", LogTag::Network);
    chosen.Complete(StateChoiceResponse::UseOther);
  };
  const auto presenter = New<SimpleUiElementPresenter<MigrationConfirmPopupModel>>(model);
  presenter->ShowTarget();
  // Finishes once one of the two callbacks has run; until then the coroutine frame keeps the
  // presenter referenced.
  const StateChoiceResponse choice = co_await chosen.GetTask();
  co_return choice;
}

}  // namespace Tidewell
