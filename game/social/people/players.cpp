/*
 * Implements the kinds of player record: those loaded from the server, those that add a social
 * network's name and picture, the current player and the bot. Initialize comes first and sets the
 * default picture or the services that later calls use. Loads then store their data, mark the
 * record loaded and raise its event, and a failed load also ends as loaded, so that listeners are
 * not left waiting.
 */
#include "game/social/people/players.h"

#include "base/text/text.h"
#include "engine/loop/time.h"
#include "engine/render/sprite.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/i_localization_service.h"
#include "game/social/account/facebook_extensions.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/bot_state_config.h"
#include "game/social/people/done_player.h"

namespace Tidewell {
namespace {

std::optional<std::string> NameOrNone(std::string name) {
  if (name.empty()) return std::nullopt;
  return name;
}

bool IsBlankName(const std::optional<std::string>& name) { return !name || Trim(*name).empty(); }

}  // namespace

std::optional<std::string> Player::FirstName() const { return NameOrNone(_firstName); }

// Overwrites all five fields, including a name set earlier by SetFirstName or taken from the
// network. The redirect id is not among them, so OnPlayerLoaded stores it separately.
void Player::Update(const DonePlayer& record) {
  _firstName = record.FirstName();
  _neighborHelps = record.NeighborHelps();
  _neighborhoodId = record.NeighborhoodId();
  _level = record.Level();
  _realSpent = record.RealSpent();
}

Task<> AsyncPlayer::Initialize() {
  _avatar = Global::Config::Avatars::NonFacebookUser();
  return {};
}

// A load at second 1000 is fresh up to and including 1600; at 1601 PeopleService::GetPlayer
// replaces a loaded record with a new request.
bool AsyncPlayer::IsActual() const { return TotalSeconds(Time::RealTime()) - _loadTime <= ACTUAL_TIME; }

void AsyncPlayer::OnPlayerLoaded(const DonePlayer& record) {
  // The flag and the data are set before Notify because listeners read them from within the event.
  _loaded = true;
  _redirectingId = record.RedirectingId();
  Update(record);
  Notify();
  _loadTime = TotalSeconds(Time::RealTime());
}

void AsyncPlayer::OnPlayerLoadingFailed(const std::string&) {
  _loaded = true;
  _level = 0;
  Notify();
  // A failure counts as a load here, so the level 0 record is reused for ACTUAL_TIME before
  // another request is made.
  _loadTime = TotalSeconds(Time::RealTime());
}

std::optional<std::string> FacebookPlayer::FirstName() const {
  if (!_firstName.empty()) return _firstName;
  return NameOrNone(_facebookUserName);
}

Task<> FacebookPlayer::Initialize() {
  co_await AsyncPlayer::Initialize();
  _facebookService = Session::Service::TryGet<IFacebookService>();
  co_await LoadAvatarAsync();
}

Task<> FacebookPlayer::LoadAvatarAsync() {
  try {
    // Throwing takes the same path as a failed request, so the record still gets its network half
    // marked as finished.
    if (!_facebookService) throw NotFoundError("There is no social-network account service");
    _facebookUserName = co_await _facebookService->LoadUserName(_id);
    // The qualified call looks only at the stored name, not at the network fallback; a name of
    // spaces counts as blank. If a server record with an empty name arrives later, FirstName falls
    // back to _facebookUserName.
    if (IsBlankName(Player::FirstName())) _firstName = _facebookUserName;
    _facebookAvatar = co_await _facebookService->LoadAvatar(_id);
  } catch (const CancelledError&) {
    // Cancellation skips the lines below, so this half stays unfinished and no event is raised.
    throw;
  } catch (const std::exception&) {
    // The name that the farm stores, or none, and the default picture.
  }
  // Set after success and failure alike. The server's half may still be missing, so listeners
  // check Loaded rather than rely on the event alone.
  _facebookUserLoaded = true;
  Notify();
}

const std::string& SelfPlayer::Id() const {
  // Read afresh on each call, so a change of account shows at once, also through references
  // returned earlier.
  _id = _profileService->GetModel<IStateModel>()->CurrentId();
  return _id;
}

std::optional<std::string> SelfPlayer::FirstName() const {
  const std::string stored = _profileService->GetModel<IStateModel>()->FirstName();
  if (!stored.empty()) return stored;
  return NameOrNone(_facebookUserName);
}

void SelfPlayer::SetFirstName(std::string name) { _profileService->GetModel<IStateModel>()->SetFirstName(name); }

int SelfPlayer::NeighborHelps() const { return _profileService->GetModel<IStateModel>()->NeighborHelps(); }

int SelfPlayer::Level() const {
  // The level provider of the town goes with each trip, and a visit's is the visited farm's: it is asked each time.
  if (_hasLevelProvider && !Session::Provider::TryGet<IPlayerProfileProvider>())
    if (const auto levels = Session::Provider::TryGet<IUserLevelProvider>()) return levels->LevelCount();
  return _profileService->GetRawLevelCount();
}

Task<> SelfPlayer::Initialize() {
  _hasLevelProvider = Session::Provider::TryGet<IUserLevelProvider>() != nullptr;
  _profileService = Session::Service::Get<IProfileService>();
  _facebookService = Session::Service::TryGet<IFacebookService>();
  if (_facebookService)
    _connectedStateChanged = _facebookService->ConnectedStateChanged.Subscribe(this, &SelfPlayer::Reload);
  // Comes last because Reload uses both services. Without a network id it finishes synchronously,
  // and the record is loaded when Initialize returns.
  Reload(false);
  return {};
}

void SelfPlayer::Update(const DonePlayer& record) { _realSpent = record.RealSpent(); }

void SelfPlayer::Reload(bool) {
  if (_facebookService && FacebookExtensions::IsFacebookId(Id()))
    LoadAvatarAsync().Forget();
  else
    LoadDefaultAvatarAsync();
}

Task<> SelfPlayer::LoadAvatarAsync() {
  try {
    _facebookUserName = co_await _facebookService->LoadUserName(Id());
    _avatar = co_await _facebookService->LoadAvatar(Id());
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception&) {
    LoadDefaultAvatarAsync();
    // The default path has already marked the record loaded and raised the event; going on would
    // raise it twice.
    co_return;
  }
  _loaded = true;
  _onLoaded.InvokeReporting();
}

void SelfPlayer::LoadDefaultAvatarAsync() {
  _avatar = Global::Config::Avatars::NonFacebookUser();
  _loaded = true;
  _onLoaded.InvokeReporting();
}

const std::string& PelbrinBotPlayer::Id() const {
  static const std::string id = BotStateConfig::BotStateId;
  return id;
}

std::optional<std::string> PelbrinBotPlayer::FirstName() const {
  return _localizationService->GetLocalized(_botStateConfig->FirstNameKey());
}

int PelbrinBotPlayer::Level() const { return _botStateConfig->Level(); }

Task<> PelbrinBotPlayer::Initialize() {
  // FirstName and Level dereference the config, so this must have finished before either is
  // called; Id does not need it.
  _botStateConfig = co_await Global::Config::LoadBotStateConfig();
  _localizationService = Session::Service::Get<ILocalizationService>();
  _avatar = _botStateConfig->Avatar();
}

}  // namespace Tidewell
