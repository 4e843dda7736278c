/*
 * Keeps the gift owners and the time of the next draw in the profile, and finds the player's own
 * record of them even when no such model is loaded.
 */
#include "game/social/people/gifts/friends_state_model.h"

#include "game/core/global/global_constants.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/i_pipe.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

// Reads and writes through the pipe every time, so that a visit and the town see one list.
class FriendsStateModel final : public BaseModel, public IFriendsStateModel {
public:
  static constexpr std::string_view UPDATE_TIME = "update_time";
  static constexpr std::string_view IDS = "ids";

  using BaseModel::BaseModel;

  // Without a pipe the time is 0 seconds, the Unix epoch, which reads as no draw stored.
  DateTime UpdateTime() const override { return DateTime::FromUnixSeconds(Pipe() ? Read<uint32_t>(UPDATE_TIME) : 0); }
  void SetUpdateTime(DateTime time) override {
    // A time before 1970 is stored as 0, as a negative number would wrap to a large unsigned one.
    Write(UPDATE_TIME, static_cast<uint32_t>(std::max<int64_t>(0, time.UnixSeconds())));
  }

  std::vector<std::string> Ids() const override {
    return Pipe() ? Read<std::vector<std::string>>(IDS) : std::vector<std::string>{};
  }
  void SetIds(const std::vector<std::string>& ids) override { Write(IDS, ids); }
};

REGISTER_LOCATION_MODEL(FriendsStateModel, "friends_state");

Ref<IFriendsStateModel> OwnFriendsStateModel() {
  // A loaded model is preferred. Otherwise each call builds a new one over the town's full path in
  // the profile. The result is null without a profile or its pipe, so callers have to check it.
  if (const auto model = ProfileServiceUtility::GetModel<IFriendsStateModel>()) return model;
  const auto profile = ProfileServiceUtility::Service();
  if (!profile || !profile->Pipe()) return nullptr;
  return New<FriendsStateModel>(std::string("locations.") + Global::TOWN_LOCATION_UID + ".friends_state",
                                profile->Pipe());
}

}  // namespace Tidewell
