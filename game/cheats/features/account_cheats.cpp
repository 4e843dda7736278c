/*
 * Buttons for social login and logout, sign-in, purchases and the popup that compares two farms.
 * Most cheats only start a coroutine and forget it, so the button returns at once and the result
 * shows up elsewhere. Logout is the one with a fixed order: drop the token, log out, delete the
 * device's state if needed, restore the backed-up id, reload. The comparison popup reads the other
 * player through AccountCheats::GetPlayer, which turns ordinary failures into an empty result so
 * that the popup can still open.
 */
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/storage/preferences.h"
#include "game/cheats/features/account_cheat_commands.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/identity/player_identifier.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/network_service.h"
#include "game/network/players/player_commands.h"
#include "game/network/state/state_commands.h"
#include "game/profile/migration/state_choice/clarify_state_migration_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/response_model.h"
#include "game/services/cheats/cheats.h"
#include "game/social/account/facebook_service.h"
#include "game/social/apple/apple_sign_in_service.h"
#include "game/social/people/done_player.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

Task<> LoginFacebookCheatCommand::Execute(this LoginFacebookCheatCommand) {
  co_await Session::Service::Get<IFacebookService>()->Login();
}

Task<> LogoutFacebookCheatCommand::Execute(this LogoutFacebookCheatCommand) {
  const auto network = Session::Service::Get<INetworkService>();
  // Read before the logout, so the comparison further down uses the id the game was playing under
  // when the button was pressed.
  const PlayerIdentifier current = network->GetPlayerIdentifier();
  const auto facebook = Session::Service::Get<IFacebookService>();
  facebook->ClearCachedToken();
  facebook->Logout();

  const auto response = ProfileServiceUtility::GetModel<IResponseModel>();
  const PlayerIdentifier device = network->DevicePlayerIdentifier();
  // Equal ids mean the game is already playing the device's own farm, and deleting then would
  // remove the state in use. Only when they differ is the device's state deleted, with the
  // session, version and request id taken from the last response model.
  if (current != device)
    co_await WriteStateCommand(device, response->SessionId(), response->ServerVersion(),
                               WriteStateCommand::DELETE_STATE, std::to_string(response->RequestId()))
        .Execute();

  if (Preferences::HasKey(Global::Preferences::USER_ID_BACKUP)) {
    const std::string backup = Preferences::GetString(Global::Preferences::USER_ID_BACKUP);
    // The key goes before the id is written, which is what makes the restore happen only once: a
    // second logout finds no key and skips this block. The value was copied out first, since it
    // can't be read after the delete.
    Preferences::DeleteKey(Global::Preferences::USER_ID_BACKUP);
    co_await UpdateStoredUserIdCommand(backup).Execute();
  }
  // Comes last, after both awaited commands have ended, so the game doesn't restart under the old
  // id while the stored one is still being changed.
  ReloadGameCommand().Execute().Forget();
}

// The command is taken by value, so the coroutine keeps its own copy of the product uid. Callers
// use a temporary command and forget the task; a reference to that temporary would dangle after
// the first suspension.
Task<> BuyProductCheatCommand::Execute(this BuyProductCheatCommand self) {
  co_await Session::Service::Get<IStoreService>()->Purchase(self._productUid, nullptr);
}

Task<std::optional<DonePlayer>> AccountCheats::GetPlayer(std::string userId) {
  // An empty id is answered here, without a request to the server.
  if (userId.empty()) co_return std::nullopt;
  try {
    const std::string reply = co_await Server::GetPlayerCommand({"consumables.level", "sessionTime", "consumables.xp",
                                                                 "consumables.coin", "consumables.diamond"},
                                                                userId, Channel::DirectLowErrors)
                                  .Execute();
    const auto players = DonePlayer::ListFromJson(Json::Parse(reply));
    // Only the first player of the list is used. An empty list falls through to the empty result
    // at the end, without a warning.
    if (!players.empty()) co_return players.front();
  } catch (const CancelledError&) {
    // Cancellation has to be caught ahead of std::exception and passed on; handled as a failure,
    // it would let the caller carry on and open its popup after being cancelled.
    throw;
  } catch (const std::exception& error) {
    Log::Warning(std::string("The player to compare with could not be read: ") + error.what());
  }
  co_return std::nullopt;
}

class LoginFacebookCheat final : public BaseCheat {
  void Use() override { LoginFacebookCheatCommand().Execute().Forget(); }

  STORED(LoginFacebookCheat, BaseCheat);
};

class LogoutFacebookCheat final : public BaseCheat {
  void Use() override { LogoutFacebookCheatCommand().Execute().Forget(); }

  STORED(LogoutFacebookCheat, BaseCheat);
};

// The state choice of an account link, between this farm and another player's from the server (random figures when
// there is none); a choice there changes nothing.
class ShowSocialNetworkMigrationPopupCheat final : public BaseCheat {
  void Use() override { ShowMigrationConfirmPopup(_userId).Forget(); }

  // Static, with the id by value, so the coroutine doesn't depend on the cheat object while it
  // waits for the server.
  static Task<> ShowMigrationConfirmPopup(std::string userId) {
    const Ref<IConsumableConfig> level = Global::Config::Consumable::GetLevelConfig();
    const Ref<IConsumableConfig> experience = Global::Config::Consumable::GetExperienceConfig();
    const Ref<IConsumableConfig> coins = Global::Config::Consumable::GetCoinConfig();
    const Ref<IConsumableConfig> diamonds = Global::Config::Consumable::GetDiamondConfig();
    const std::optional<DonePlayer> player = co_await AccountCheats::GetPlayer(userId);

    StateInfo cloud;
    if (player) {
      cloud = {.Level = player->Level(),
               .CurrentXp = player->LoadXp(),
               .Coins = player->LoadCoins(),
               .Gems = player->LoadDiamonds(),
               .SessionTime = player->SessionTime()};
    } else {
      // Random figures for level, experience, coins and gems let the popup be tried with no
      // server. SessionTime isn't set here and keeps the default of StateInfo.
      cloud.Level = RandomInRange(0, 100);
      cloud.CurrentXp = RandomInRange(0, 100);
      cloud.Coins = RandomInRange(0, 100);
      cloud.Gems = RandomInRange(0, 100);
    }
    // The device side is counted after the wait for the server, so it shows what the player owns
    // when the popup opens. Its session time is not filled in either.
    const StateInfo device{.Level = ConsumableUtility::GetConsumableCount(level->Uid()),
                           .CurrentXp = ConsumableUtility::GetConsumableCount(experience->Uid()),
                           .Coins = ConsumableUtility::GetConsumableCount(coins->Uid()),
                           .Gems = ConsumableUtility::GetConsumableCount(diamonds->Uid())};

    const auto model = New<MigrationConfirmPopupModel>();
    model->DeviceStateInfo = device;
    model->CloudStateInfo = cloud;
    co_await ShowElementCommand(model, true).Execute();
  }

  // A farm that the local server seeds for such comparisons.
  std::string _userId = "7799000000000001";

  STORED(ShowSocialNetworkMigrationPopupCheat, BaseCheat, _userId);
};

class AppleSignInCheat final : public BaseCheat {
  void Use() override { SignIn().Forget(); }

  static Task<> SignIn() {
    const AppleSignInResult result = co_await Session::Service::Get<IAppleSignInService>()->SignIn();
    // Just these two results are logged; with any other, the coroutine ends without a line.
    if (result == AppleSignInResult::Success) Log::Info("Apple Sign In Result Success", LogTag::Default);
    if (result == AppleSignInResult::Failure) Log::Info("Apple Sign In Result Failure", LogTag::Default);
  }

  STORED(AppleSignInCheat, BaseCheat);
};

class BuyProductPopupModel final : public BaseUiElementModel {
public:
  std::string DefaultProductUid;
};

// Buys whatever product uid is typed, an empty one too: the store decides.
class BuyProductPopup final : public BaseUiElement<BuyProductPopupModel> {
  void OnShow() override {
    // Fills in the default without raising the field's change event.
    _productUidInputField->SetTextWithoutNotify(Model()->DefaultProductUid);
    EngineEvents() += _buyProductButton->OnClick.Subscribe(this, &BuyProductPopup::ApplyBuyProduct);
  }

  void ApplyBuyProduct() {
    // The text is copied into the command before Hide(), so the purchase doesn't need the popup
    // any more.
    BuyProductCheatCommand(_productUidInputField->Text()).Execute().Forget();
    Hide();
  }

  Ref<InputField> _productUidInputField;
  Ref<Button> _buyProductButton;

  STORED(BuyProductPopup, BaseUiElement, _productUidInputField, _buyProductButton);
};

class BuyProductCheat final : public BaseCheat {
  void Use() override {
    // Without manual input the configured uid is bought straight away; with it, the same uid is
    // only the text the popup starts with.
    if (!_isManualInput) return BuyProductCheatCommand(_productUid).Execute().Forget();
    const auto model = New<BuyProductPopupModel>();
    model->DefaultProductUid = _productUid;
    ShowElementCommand(model, true).Execute().Forget();
  }

  std::string _productUid;
  bool _isManualInput = false;

  STORED(BuyProductCheat, BaseCheat, _productUid, _isManualInput);
};

class ClearPendingPurchasesCheat final : public BaseCheat {
  void Use() override {
    // TryGet lets the button do nothing when there is no store service.
    if (const auto store = Session::Service::TryGet<IStoreService>()) store->ForceCompletePurchases();
  }

  STORED(ClearPendingPurchasesCheat, BaseCheat);
};

REGISTER_STORED(LoginFacebookCheat);
REGISTER_STORED(LogoutFacebookCheat);
REGISTER_STORED(ShowSocialNetworkMigrationPopupCheat);
REGISTER_STORED(AppleSignInCheat);
REGISTER_STORED(BuyProductPopup);
REGISTER_STORED(BuyProductCheat);
REGISTER_STORED(ClearPendingPurchasesCheat);

}  // namespace Tidewell
