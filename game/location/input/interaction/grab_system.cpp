/*
 * Shows how far a grab has come by stepping a progress bar through a row of sprites as the Grab
 * messages arrive.
 */
#include "game/location/input/interaction/grab_system.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/messages/input_messages.h"

namespace Tidewell {

REGISTER_STORED(GrabProgressBar);
REGISTER_STORED(GrabSystem);

void GrabProgressBar::SetVisible(bool isVisible) { Owner()->SetActive(isVisible); }

void GrabProgressBar::SetWorldPosition(Vector3 position) { Owner()->SetPosition(position); }

void GrabProgressBar::SetProgress(float progress) {
  // With five sprites the last index is 4: progress 0 gives sprite 0, 0.5 gives 2, and 0.6 gives
  // 2.4, which is rounded up to 3.
  const float last = static_cast<float>(_progressSprites.size()) - 1;
  _progressSpriteRenderer->SetSprite(_progressSprites.at(CeilToInt(Lerp(0.0f, last, progress))));
}

void GrabSystem::OnAwake() {
  _grabProgressBar->SetVisible(false);
  // Starts disabled, so no Grab message moves the bar until the component is enabled.
  SetEnabled(false);
}

void GrabSystem::OnEnable() {
  namespace Grab = Message::Input::Grab;
  WhileEnabled(Grab::Begin::Subscribe(this, [this](const Grab::Begin& message) {
    // Reset before the bar appears, or it would open with the last sprite of an earlier grab.
    _grabProgressBar->SetProgress(0);
    _grabProgressBar->SetVisible(true);
    _grabProgressBar->SetWorldPosition(message.WorldPosition);
  }));
  WhileEnabled(Grab::Update::Subscribe(
      this, [this](const Grab::Update& message) { _grabProgressBar->SetProgress(message.Progress); }));
  WhileEnabled(Grab::End::Subscribe(this, [this] { _grabProgressBar->SetVisible(false); }));
}

}  // namespace Tidewell
