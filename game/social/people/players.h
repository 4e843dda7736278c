/*
 * Declares the records behind IPlayer, which differ in where their data comes from and when they
 * count as loaded. Player holds plain fields, AsyncPlayer adds load state and freshness, and
 * FacebookPlayer waits for a second source. SelfPlayer reads the live profile and the bot reads
 * its config, so neither derives from Player. Each needs Initialize after construction; an
 * AsyncPlayer is then completed from outside through OnPlayerLoaded or OnPlayerLoadingFailed.
 */
#pragma once

#include <string>

#include "game/social/people/i_people_service.h"

namespace Tidewell {

class BotStateConfig;
class IFacebookService;
class ILevelProvider;
class ILocalizationService;
class IProfileService;

// What every record of another player holds.
class Player : public IPlayer {
public:
  explicit Player(std::string id) : _id(std::move(id)) {}

  const std::string& Id() const override { return _id; }
  const std::string& RedirectingId() const override { return _redirectingId; }
  // Names the account this record redirects to; PlayerExtensions::FilterRedirects drops that
  // account's own record from a list that holds both.
  void SetRedirectingId(std::string id) { _redirectingId = std::move(id); }
  std::optional<std::string> FirstName() const override;
  void SetFirstName(std::string name) override { _firstName = std::move(name); }
  std::string NeighborhoodId() const override { return _neighborhoodId; }
  int NeighborHelps() const override { return _neighborHelps; }
  int Level() const override { return _level; }
  // No picture at this level; UserSlot draws its default background for null.
  Ref<Sprite> Avatar() const override { return nullptr; }
  uint32_t RealSpent() const override { return _realSpent; }
  void Update(const DonePlayer& record) override;
  void Dispose() override {}

protected:
  // The id the record was made for. Loading data of the account it moved to does not change it.
  std::string _id;
  std::string _redirectingId;
  std::string _firstName;
  std::string _neighborhoodId;
  int _neighborHelps = 0;
  int _level = 0;
  uint32_t _realSpent = 0;
};

// A player whose data comes from the state server's read proxy.
class AsyncPlayer : public Player {
public:
  static constexpr double ACTUAL_TIME = 600;  // Seconds of real time for which a load is fresh.

  using Player::Player;

  bool Loaded() const override { return _loaded; }
  Ref<Sprite> Avatar() const override { return _avatar; }
  Task<> Initialize() override;
  Event<>& OnLoaded() override { return _onLoaded; }

  // Meaningful only once loaded, as _loadTime is 0 until then; PeopleService checks Loaded first.
  bool IsActual() const;
  void OnPlayerLoaded(const DonePlayer& record);
  // Loaded all the same, at level 0, with what it had of the rest.
  void OnPlayerLoadingFailed(const std::string& error);

protected:
  // Lets FacebookPlayer raise the event, which is private to this class. It can fire more than
  // once for one record.
  void Notify() { _onLoaded.InvokeReporting(); }

  // Also true after a failed load, so it means that the request has ended, not that data came.
  bool _loaded = false;
  Ref<Sprite> _avatar;

private:
  Event<> _onLoaded;
  double _loadTime = 0;
};

// A player of the social network: the server's record, and the network's name and picture, each half in its time.
class FacebookPlayer final : public AsyncPlayer {
public:
  using AsyncPlayer::AsyncPlayer;

  // Either half may finish first; with only the server's record in, this is still false.
  bool Loaded() const override { return _loaded && _facebookUserLoaded; }
  std::optional<std::string> FirstName() const override;
  Ref<Sprite> Avatar() const override { return _facebookAvatar ? _facebookAvatar : _avatar; }
  Task<> Initialize() override;

private:
  Task<> LoadAvatarAsync();

  Ref<Sprite> _facebookAvatar;
  std::string _facebookUserName;
  // Set once the network's name and picture have been tried, even if they failed.
  bool _facebookUserLoaded = false;
  // May be null when the session has no such service.
  Ref<IFacebookService> _facebookService;
};

// The current player, read from the own profile.
class SelfPlayer final : public IPlayer {
public:
  bool Loaded() const override { return _loaded; }
  const std::string& Id() const override;
  const std::string& RedirectingId() const override { return _redirectingId; }
  std::optional<std::string> FirstName() const override;
  void SetFirstName(std::string name) override;
  std::string NeighborhoodId() const override { return {}; }
  int NeighborHelps() const override;
  int Level() const override;
  Ref<Sprite> Avatar() const override { return _avatar; }
  uint32_t RealSpent() const override { return _realSpent; }
  Task<> Initialize() override;
  Event<>& OnLoaded() override { return _onLoaded; }
  void Update(const DonePlayer& record) override;
  // Ends the subscription to connection changes, so the service no longer calls Reload on this
  // record.
  void Dispose() override { _connectedStateChanged.Reset(); }

  // The argument only matches the event's signature; the choice of picture rests on the service
  // and the current id.
  void Reload(bool connected);

private:
  Task<> LoadAvatarAsync();
  void LoadDefaultAvatarAsync();

  Event<> _onLoaded;
  Ref<Sprite> _avatar;
  std::string _facebookUserName;
  bool _loaded = false;
  uint32_t _realSpent = 0;
  Ref<IFacebookService> _facebookService;
  Ref<IProfileService> _profileService;
  // Noted once at Initialize; a level provider that appears later is not used by a record made
  // without one.
  bool _hasLevelProvider = false;
  std::string _redirectingId;
  // Mutable because Id is const yet refreshes this copy, which gives the returned reference
  // something to refer to.
  mutable std::string _id;
  Subscription _connectedStateChanged;
};

// The tutorial's bot friend, whose farm and record are content.
class PelbrinBotPlayer final : public IPlayer {
public:
  // True even before Initialize, so whoever creates the bot must await that before handing it out.
  bool Loaded() const override { return true; }
  const std::string& Id() const override;
  const std::string& RedirectingId() const override { return _redirectingId; }
  std::optional<std::string> FirstName() const override;
  void SetFirstName(std::string) override {}
  std::string NeighborhoodId() const override { return {}; }
  int NeighborHelps() const override { return 0; }
  int Level() const override;
  Ref<Sprite> Avatar() const override { return _avatar; }
  uint32_t RealSpent() const override { return 0; }
  Task<> Initialize() override;
  // This class never raises the event, so code that waits for a load has to test Loaded first.
  Event<>& OnLoaded() override { return _onLoaded; }
  void Update(const DonePlayer&) override {}
  void Dispose() override {}

private:
  Event<> _onLoaded;
  Ref<Sprite> _avatar;
  Ref<ILocalizationService> _localizationService;
  Ref<BotStateConfig> _botStateConfig;
  // Stays empty, so the bot never causes another record to be filtered out as a redirect.
  std::string _redirectingId;
};

}  // namespace Tidewell
