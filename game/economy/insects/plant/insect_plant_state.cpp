/*
 * Runs a plant from its entry until its stock is gone. On entry it waits for the product provider,
 * sets up bubbles, view and subscriptions, and announces itself. After that a take-off lowers the
 * shown stock by one, while a speed-up or the last take-off reads it afresh from the model. Both
 * ways end in ShowResource, which updates the view and leaves the state when less than 1 is left.
 */
#include "game/economy/insects/plant/insect_plant_state.h"

#include <algorithm>

#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/economy/insects/house/insect_house_state.h"
#include "game/economy/insects/i_insect_product_provider.h"
#include "game/economy/insects/needed_item_bubble.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/bubbles/speed_up/speed_up_step_bubble.h"

namespace Tidewell {

Task<> InsectPlantState::OnEnter() {
  namespace Insect = Message::Insect;
  co_await Session::Provider::Run<IInsectProductProvider>();
  // The state may have been left during the wait, and what is created below would then miss its
  // OnExit.
  if (IsDisposed()) co_return;

  CreateBubbles();
  _view->Initialize();
  const uint32_t id = Model()->ItemId();
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &InsectPlantState::OnClick);
  CompositeDisposable += Insect::TakeOffFromPlant::SubscribeFor(id, this, [this] { OnTakeOff(); });
  CompositeDisposable += Insect::SpeedUp::SubscribeFor(id, this, [this, id](const Insect::SpeedUp& speedUp) {
    if (speedUp.PlantId == id) Sync();
  });
  Insect::InsectOrPlantAdded::Publish(Config().GetInsectType());
  Sync();
}

void InsectPlantState::OnExit() {
  if (Alive(_view)) _view->Release();
  DisposeAll(_progressBubblePresenter, _remainBubblePresenter);
}

void InsectPlantState::CreateBubbles() {
  namespace Masks = Global::Localization::Masks;
  const auto stock = NewBubbleModel<SpeedUpBubbleModel>(_view, PivotType::Bottom);
  // Reads _resource at each call, so that the bubble follows the take-offs; the total is copied,
  // as it does not change.
  stock->PointsToFinish = Bind(this, [this] { return _resource; });
  stock->TotalPoints = [full = Config().Resource()] { return full; };
  stock->GetTitleLocalizationKey = [uid = Model()->Uid()] { return Masks::GetKey(Masks::TOWN_ITEM_RESOURCE, uid); };
  _progressBubblePresenter = New<BaseBubblePresenter>(stock);
  _remainBubblePresenter = New<BaseBubblePresenter>(NewNeededItemBubbleModel(_view, Config().NeedItemUid(), &Config()));
}

void InsectPlantState::OnClick() {
  PlaySound(Config().ClickClip());
  const bool hasHouse =
      std::ranges::any_of(LocationItemsUtility::Provider()->TryGetLocationItems(Config().NeedItemUid()),
                          [](const Ref<ILocationItem>& item) { return Is<InsectHouseState>(item->ActiveState()); });
  (hasHouse ? _progressBubblePresenter : _remainBubblePresenter)->ShowTarget();
}

void InsectPlantState::OnTakeOff() {
  // The view empties a slot before its insect takes off, so 0 means that this was the last visitor
  // and the stored stock can be shown again. While others rest here, the shown stock goes down by
  // 1.
  if (_view->InsectsOnPlant() < 1) return Sync();
  ShowResource(_resource - 1);
}

void InsectPlantState::Sync() { ShowResource(GetResource(*Model())); }

void InsectPlantState::ShowResource(int64_t resource) {
  _resource = resource;
  // 5 left of 20 give 0.25. The max prevents a division by zero.
  _view->UpdateState(static_cast<float>(resource) / static_cast<float>(std::max(Config().Resource(), 1u)));
  if (resource < 1) InvokeExit(InsectPlantExitPoints::OutOfResources);
}

}  // namespace Tidewell
