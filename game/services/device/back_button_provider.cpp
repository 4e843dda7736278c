#include "base/text/text.h"
#include "engine/loop/time.h"
#include "game/core/messages/input_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/services/native/quit_command.h"
#include "game/ui/framework/behaviours/popup_behaviours.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Passes the back key on to the open popups that the player sees and works in, and to the No of a building being
// placed; without them it closes the open bubbles, then what stands open on the screen (the people bar), then leaves
// a screen that was travelled to for home, and with nothing open at home it asks whether to leave the game.
class BackButtonProvider final : public BaseProvider, public IDaemonProvider {
  Task<> OnRun() override {
    _subscription = Message::Input::Back::Subscribe(this, &BackButtonProvider::OnMessage);
    return {};
  }

  void OnRelease() override { _subscription = {}; }

  void OnMessage() {
    // The map and the interface both report the key, and the second report would close what the first has opened.
    if (std::exchange(_lastFrame, Time::FrameCount()) == Time::FrameCount()) return;
    if (Session::Service::Get<IUiService>()->HasActiveElement(&ElementsFilter) || IsPlacing())
      return Message::Ui::BackButton::Publish();
    const Message::Ui::HideBubbles bubbles{};
    Message::Ui::HideBubbles::Publish(bubbles);
    if (bubbles.Closed) return;
    const Message::Ui::BackClose panels{};
    Message::Ui::BackClose::Publish(panels);
    if (panels.Closed) return;
    const Message::Ui::BackLeave leave{};
    Message::Ui::BackLeave::Publish(leave);
    if (leave.Left) return;
    const auto quit = [] { QuitCommand().Execute().Forget(); };
    ShowElementCommand(New<ConfirmationPopupModel>("popup.exit_game.text", quit), true).Execute().Forget();
  }

  static bool IsPlacing() {
    const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
    return interaction && interaction->IsDragNow();
  }

  // A popup that waits its turn unseen, as an announcement behind an open bubble, is not open yet.
  static bool ElementsFilter(const Ref<IUiElementHandler>& handler) {
    return handler && handler->Model() && !IsBlank(handler->GroupUid()) && handler->IsVisible() &&
           !IsVeillessNotice(handler->Behaviour());
  }

  Subscription _subscription;
  int64_t _lastFrame = -1;

  STORED(BackButtonProvider, BaseProvider);
};

REGISTER_STORED(BackButtonProvider);

}  // namespace Tidewell
