#include "base/text/guid.h"
#include "engine/render/image_sprite.h"
#include "engine/render/sprite.h"
#include "game/core/services/base_service.h"
#include "game/social/account/facebook_service.h"

namespace Tidewell {

// An account that needs no network: always logged in, under a random id that lasts as long as the service, with no
// name, no friends and a plain picture. For tests; no build registers it.
class DummyFacebookService final : public BaseService, public IFacebookService {
public:
  bool IsUserLoggedIn() const override { return true; }
  std::string UserId() const override {
    if (_userIdLazy.empty()) _userIdLazy = NewGuidText();
    return _userIdLazy;
  }
  Task<bool> Login() override { co_return true; }
  void Logout() override {}
  Task<std::string> LoadUserName(std::string) override { co_return std::string(); }
  Task<Ref<Sprite>> LoadAvatar(std::string) override { co_return WhiteSprite(); }
  Task<std::vector<std::string>> LoadFriends(CancellationToken) override { co_return std::vector<std::string>(); }
  Task<> InviteFriends() override { co_return; }
  void ClearCachedToken() override {}

private:
  Task<> OnRun() override {
    UserId();
    return {};
  }

  mutable std::string _userIdLazy;

  STORED(DummyFacebookService, BaseService);
};

REGISTER_STORED(DummyFacebookService);

}  // namespace Tidewell
