/*
 * Loads the state of a visited player or of the bot, and serves its models apart from the player's
 * own. The first provider fetches the reply, has the profile service build the state model, and
 * acts as the container of the visit. The second runs that container, creates the models of the
 * state and of one location, and registers itself there, so that searches in the container reach
 * them.
 */
#include "game/profile/service/player_profile_provider.h"

#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/network/state/state_commands.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/base_profile_models_provider.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/social/people/bot_state_config.h"

namespace Tidewell {

// Names whom to visit. It is shared by all instances and read during OnRun, so it must be set
// before the run and left alone until the run ends.
std::string PlayerProfileProvider::UserToGetState;

Task<> PlayerProfileProvider::OnRun() {
  // Drops what an earlier run left, so a run that fails later does not serve the previous visit's
  // models.
  _profileModelsProviders.clear();
  _stateModel = nullptr;
  const auto profile = ProfileServiceUtility::Service();
  // This is the player's own id, taken from their own profile; the request sends it along with the
  // id of the visited player.
  _userId = profile->GetModel<IStateModel>()->CurrentId();

  co_await Global::Config::LoadBotStateConfig();
  _isBotField = UserToGetState == BotStateConfig::BotStateId;
  const std::string text = _isBotField
                               ? co_await BotStateCommand().Execute()
                               : co_await GetStateCommand(_userId, UserToGetState, Channel::DirectLowErrors).Execute();

  Json reply = Json::Parse(text);
  if (!reply.IsObject()) throw FormatError("The visited player's state is no object");
  // The bot's content is the state document itself; a server's reply holds it under "state".
  if (_isBotField) reply = Json::Object({{"state", std::move(reply)}});
  // Checked after the wrapping, so a bot's document always passes, while a server's reply without
  // a state ends the run.
  if (!reply.Find("state")) throw NotFoundError("There is no farm of " + UserToGetState);
  _stateModel = (co_await profile->MigrationCreateStateModel(std::move(reply))).Model;
}

void PlayerProfileProvider::UpdateBot() {
  if (!_isBotField) return;
  // The items model is found through the providers, so this has an effect only once one that holds
  // it has joined and created its models.
  if (const auto items = GetModel<ILocationItemsModel>()) items->ClearInitialLocationItemModels();
}

std::shared_ptr<void> PlayerProfileProvider::FindModel(ModelCast cast) const {
  // The root model comes first, then the providers in the order they joined; the first match ends
  // the search.
  if (_stateModel)
    if (auto found = cast(_stateModel)) return found;
  for (const auto& provider : _profileModelsProviders)
    if (auto found = provider->FindModel(cast)) return found;
  return nullptr;
}

Task<> PlayerProfileProvider::AddProvider(Ref<IProfileModelsProvider> provider) {
  _profileModelsProviders.push_back(std::move(provider));
  return {};
}

void PlayerProfileProvider::RemoveProvider(const Ref<IProfileModelsProvider>& provider) {
  // A provider that is not listed is ignored, so removing it twice does no harm.
  if (const auto found = std::ranges::find(_profileModelsProviders, provider); found != _profileModelsProviders.end())
    _profileModelsProviders.erase(found);
}

// The model source of a visit: the visited state's models and those of its location, made in the visit's container.
class PlayerProfileModelsProvider final : public BaseProfileModelsProvider {
  std::shared_ptr<void> FindModel(ModelCast cast) const override {
    // The location model is kept outside Models, so the base search alone would not find it.
    if (_activeLocationModel)
      if (auto found = cast(_activeLocationModel)) return found;
    return BaseProfileModelsProvider::FindModel(cast);
  }

  Task<> OnInitialize() override {
    // Waits until the visit's container runs, because the later steps need its state model.
    _playerProfileProvider = co_await Session::Provider::RunAndGet<IPlayerProfileProvider>();
  }

  Task<> AddToContainer() override { return _playerProfileProvider->AddProvider(this); }
  void RemoveFromContainer() override {
    // Null when the run stopped before OnInitialize got the container; the base release still
    // calls this, as it looks only at the profile service.
    if (_playerProfileProvider) _playerProfileProvider->RemoveProvider(this);
    _playerProfileProvider = nullptr;
  }

  Task<Ref<IStateModel>> GetStateModel() override { co_return _playerProfileProvider->GetModel<IStateModel>(); }

  Task<Ref<ILocationModel>> GetActiveLocationModel() override {
    const auto config = co_await Load<ILocationConfig>(_locationConfigAssetReference);
    // The location comes from the asset's uid, not from the visited state, and its model is
    // created if the state has none.
    co_return co_await _playerProfileProvider->GetModel<ILocationsModel>()->GetOrCreateLocationModel(config->Uid());
  }

  Task<> CreateModels() override {
    Models = (co_await GetStateModel())->CreateNestedModels();
    _activeLocationModel = co_await GetActiveLocationModel();
    // The location's models follow those of the state, so where both offer an interface the
    // state's model is found first.
    for (auto& model : _activeLocationModel->CreateNestedModels()) Models.push_back(std::move(model));
  }

  Task<> OnModelsCreated() override {
    // The bot's first items go before the migrations run, so those see the farm as it will be
    // shown. All three steps come before the base run initializes the models.
    _playerProfileProvider->UpdateBot();
    ProfileService->UpdateMigration(_playerProfileProvider);
    ProfileService->UpdateCompensationMigration(_playerProfileProvider);
    co_return;
  }

  void OnRelease() override {
    // The base release knows only the models in its list, so this reference is let go here.
    _activeLocationModel = nullptr;
    BaseProfileModelsProvider::OnRelease();
  }

  AssetReference _locationConfigAssetReference;
  Ref<ILocationModel> _activeLocationModel;
  Ref<IPlayerProfileProvider> _playerProfileProvider;

  STORED(PlayerProfileModelsProvider, BaseProvider, _locationConfigAssetReference);
};

REGISTER_STORED(PlayerProfileProvider);
REGISTER_STORED(PlayerProfileModelsProvider);

}  // namespace Tidewell
