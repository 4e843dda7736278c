/*
 * Does its work inside OnEnter: moves the camera if asked to, grants the config's attachments and
 * exits, without waiting for a tap or for the camera. The same attachments can be read through
 * IAttachmentContainer.
 */
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

enum class AutoExitPoint { Exit };

// A state that grants its attachments and leaves at once.
class AutoExitStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  bool HasFocus() const { return _hasFocus; }

private:
  // Created together with the config, so that one with no attachments of its own still has a
  // container for the state to call.
  Ref<AttachmentContainer> _attachmentContainer = New<AttachmentContainer>();
  bool _hasFocus = false;  // Moves the camera onto the item.

  STORED(AutoExitStateConfig, BaseStateConfig, _attachmentContainer, _hasFocus);
};

class AutoExitState final : public BaseState<AutoExitStateConfig>, public IAttachmentContainer {
  std::vector<Ref<BaseAttachment>> GetAttachments() override {
    return Config().GetAttachmentContainer()->GetAttachments();
  }

  Task<> OnEnter() override {
    if (Config().HasFocus()) FocusCameraCommand{Parent()}.Execute().Forget();
    ProcessAttachments(Config().GetAttachmentContainer(), "repair");
    // The grant comes first because the exit actions may leave and dispose this state inside this
    // call, before OnEnter has returned.
    InvokeExit(AutoExitPoint::Exit);
    return {};
  }
};

REGISTER_STORED(AutoExitStateConfig);

Ref<IState> AutoExitStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<AutoExitState>(model, item);
}

}  // namespace Tidewell
