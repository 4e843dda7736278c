#include "game/social/account/facebook_service.h"

#include "game/core/services/base_service.h"

namespace Tidewell {

// The account of a player who has not logged in.
class FacebookService final : public BaseService, public IFacebookService {
  bool IsUserLoggedIn() const override { return false; }
  std::string UserId() const override { return {}; }
  Task<std::string> LoadUserName(std::string) override {
    throw Error("Nobody is logged in");
    co_return "";
  }
  Task<Ref<Sprite>> LoadAvatar(std::string) override {
    throw Error("Nobody is logged in");
    co_return nullptr;
  }
  void Logout() override {}
  void ClearCachedToken() override {}
  Task<> OnRun() override { return {}; }

  STORED(FacebookService, BaseService);
};

REGISTER_STORED(FacebookService);

}  // namespace Tidewell
