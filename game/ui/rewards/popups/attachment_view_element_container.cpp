/*
 * Shows the reward's view, moves it to the slot's position and then makes it the slot's child.
 */
#include "game/ui/rewards/popups/attachment_view_element_container.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

REGISTER_STORED(AttachmentViewElementContainer);

void AttachmentViewElementContainer::OnModelUpdated() {
  const Ref<SceneObject> view = Model()->AttachmentView->GetSceneObject();
  // OpeningRewardsPopup creates its views inactive, so they stay unseen until their turn.
  view->SetActive(true);
  Tweens::Move(view, Owner()->Position(), _tweenDuration)
      ->OnComplete(Bind(this, &AttachmentViewElementContainer::OnArrived));
}

void AttachmentViewElementContainer::OnArrived() {
  const Ref<SceneObject> view = Model()->AttachmentView->GetSceneObject();
  view->SetParent(Owner());
  view->SetPosition(Owner()->Position());  // The popup may have grown or moved meanwhile.
  // Optional. OpeningRewardsPopup counts these calls, and the last one lets the player pick up.
  if (Model()->EffectFinished) Model()->EffectFinished();
}

}  // namespace Tidewell
