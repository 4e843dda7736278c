#pragma once

#include "base/bytes/files.h"
#include "game/core/services/base_service.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/i_people_service.h"
#include "tests/game/social/stand_in_player.h"

// A logged-in account and the people service beside it, for the tests of the people bar and the friend gifts.
namespace Tidewell {

// A logged-in account with three friends, one of whom has never played.
class StandInAccount final : public BaseService, public IFacebookService {
public:
  bool IsUserLoggedIn() const override { return LoggedIn; }
  std::string UserId() const override { return "100"; }
  Task<std::string> LoadUserName(std::string) override { co_return ""; }
  Task<Ref<Sprite>> LoadAvatar(std::string) override { co_return nullptr; }
  Task<std::vector<std::string>> LoadFriends(CancellationToken) override {
    co_return LoggedIn ? Friends : std::vector<std::string>{};
  }
  Task<bool> Login() override {
    ++Logins;
    co_return LoggedIn;
  }
  Task<> InviteFriends() override { co_return; }
  void Logout() override {}
  void ClearCachedToken() override {}

  static inline bool LoggedIn = true;
  static inline int Logins = 0;
  static inline std::vector<std::string> Friends = {"new", "low", "high"};

private:
  Task<> OnRun() override { return {}; }
  STORED(StandInAccount, BaseService);
};

class StandInPeople final : public BaseService, public IPeopleService {
public:
  Ref<IPlayer> GetPlayer(std::string id) override { return New<StandInPlayer>(id, id, LevelOf(id)); }
  Task<Ref<IPlayer>> GetPlayerAsync(std::string id) override { co_return GetPlayer(id); }
  Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> ids, Channel) override {
    ++Requests;
    std::vector<Ref<IPlayer>> players;
    for (const std::string& id : ids) players.push_back(New<StandInPlayer>(id, id, LevelOf(id)));
    co_return players;
  }
  static int LevelOf(const std::string& id) { return id == "high" ? 20 : id == "low" ? 3 : 0; }

  static inline int Requests = 0;

private:
  Task<> OnRun() override { return {}; }
  STORED(StandInPeople, BaseService);
};

// The launch list with both in place of the account service, for "core/Process/Launch.json".
std::string LaunchWithPeopleStandIns();

}  // namespace Tidewell
