/*
 * Lets the player try cells with a mover and reports whether the last one was confirmed. Execute
 * loads the mover's template, and Processing instantiates it, links it to the popup and waits on a
 * single bool answer. The mover reports each position through OnUpdatePosition, which stores the
 * cell and tells the popup whether it can be confirmed.
 */
#include "game/location/input/drag/shop_friendly_place_command.h"

#include "base/async/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/placing/shop_confirm_place_popup.h"
#include "game/core/log/log.h"
#include "game/location_items/placement/friendly_location_item_mover.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// The command is taken by value, so the coroutine owns its copy and the caller may run it on a
// temporary.
Task<ShopFriendlyPlaceCommand::Result> ShopFriendlyPlaceCommand::Execute(this ShopFriendlyPlaceCommand self) {
  if (!self._model.MoverReference.IsSet()) {
    Log::Error("ShopFriendlyPlaceCommand: FriendlyLocationItemMover is not valid");
    co_return Result{};
  }
  co_return co_await self.Processing(co_await Load<SceneObject>(self._model.MoverReference));
}

Task<ShopFriendlyPlaceCommand::Result> ShopFriendlyPlaceCommand::Processing(this ShopFriendlyPlaceCommand self,
                                                                            Ref<SceneObject> moverTemplate) {
  const Ref<ShopConfirmPlacePopupModel> popup = self._model.PopupConfirmModel;
  const TaskSource<bool> answer;
  popup->CompletionSource = answer;

  // A popup that is shown anew, or closed from outside, will never answer this run.
  answer.Keep(popup->OnShow.Subscribe([answer] { answer.Complete(false); }));
  answer.Keep(popup->OnHide.Subscribe([answer] { answer.Complete(false); }));

  // Shared with the callback, which the model holds and which could outlive this frame. It is also
  // returned after a refusal, so callers must check IsPlaced first.
  const auto cell = std::make_shared<Vector2Int>();
  const auto model = New<FriendlyLocationItemMoverModel>();
  model->LocationItemConfig = self._model.LocationItemConfig;
  model->TargetObject = self._model.TargetObject;
  model->StartPosition = self._model.StartPoint;
  model->DragContinue = self._model.DragContinue;
  model->AutoCameraFocus = self._model.AutoCameraFocus;
  model->OnUpdatePosition = [popup, cell](bool isValid, Vector2Int position) {
    *cell = position;
    popup->IsCanConfirm = isValid;
    popup->UpdateModel();
  };

  const Ref<SceneObject> mover = moverTemplate->Instantiate();
  // The popup belongs to the caller and outlives the mover, so the function lent to it is taken
  // back before the mover is destroyed.
  const ScopeGuard finish([&] {
    answer.Complete(false);
    popup->IsOfferSeen = nullptr;
    mover->Destroy();
  });
  const bool isShown = mover->GetComponent<FriendlyLocationItemMover>()->SetModel(model);
  // What the shop offers is confirmed where the player sees it; an item that he moves himself, where he put it.
  if (self._model.AutoCameraFocus) popup->IsOfferSeen = model->BringIntoView;
  // If the mover refuses the model, the answer is not awaited at all and the result is a refusal.
  const bool isPlaced = isShown && co_await answer.GetTask();
  if (isPlaced) model->PlaySuccessEffect();
  co_return Result{isPlaced, *cell};
}

}  // namespace Tidewell
