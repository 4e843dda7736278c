#include "engine/canvas/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"

namespace Tidewell {

// Puts the bubble layer out of sight while a building is placed from the shop or moved: no bubble of the items around
// stands over the building or takes the finger that moves it. They come back as they were once it is put down or given
// up, and a bubble that opened meanwhile shows then.
class BubblesAsideWhilePlacing final : public Component {
  void OnEnable() override {
    WhileEnabled(Message::Shop::FriendlyMoveStart::Subscribe(this, [this] { SetAside(true); }));
    WhileEnabled(Message::Shop::FriendlyMoveEnd::Subscribe(this, [this] { SetAside(false); }));
  }

  void OnDisable() override { SetAside(false); }

  void SetAside(bool isAside) const {
    const auto group = Owner()->GetComponent<CanvasGroup>();
    if (!group) return;
    group->SetAlpha(isAside ? 0 : 1);
    group->SetBlocksRaycasts(!isAside);
  }

  STORED(BubblesAsideWhilePlacing, Component);
};

REGISTER_STORED(BubblesAsideWhilePlacing);

}  // namespace Tidewell
