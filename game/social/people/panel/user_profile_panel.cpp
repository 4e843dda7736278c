/*
 * Fills the single slot of the visit's screen when it is shown, by looking up the player for the
 * profile's user id and giving the slot a new model.
 */
#include "game/core/session/session.h"
#include "game/profile/service/model_sources.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/panel/user_slot.h"

namespace Tidewell {

// Names whose farm is shown: the visited player's slot, on the visit's screen.
class UserProfilePanel final : public BaseUiElement<BaseUiElementModel> {
  void OnShow() override {
    const auto profile = Session::Provider::TryGet<IPlayerProfileProvider>();
    const auto people = Session::Service::TryGet<IPeopleService>();
    // If the provider, the service or the slot is absent, the slot is left as it was.
    if (!profile || !people || !_userSlot) return;
    const auto model = New<UserSlotModel>();
    model->User = people->GetPlayer(profile->UserId());
    _userSlot->SetAndUpdateModel(model);
  }

  Ref<UserSlot> _userSlot;

  STORED(UserProfilePanel, BaseUiElement, _userSlot);
};

REGISTER_STORED(UserProfilePanel);

}  // namespace Tidewell
