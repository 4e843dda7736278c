/*
 * Runs the gift balloon of a map item through three looks: flying in, floating until clicked, and
 * hidden until the next visit. Each entry picks the look from the stored last open time and
 * balloon state. A click stores the new time, drops the gift and sets a clock; when the clock
 * ends, the balloon flies in again. The clock lives only as long as the state is entered, while
 * the stored pair carries the wait over to the next entry.
 */
#include "game/location_items/gifts/balloon_gift_state.h"

#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/balloon_gift_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

std::vector<std::string> BalloonGiftStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!_payerAttachmentContainer) problems.emplace_back("_payerAttachmentContainer: the gift needs something to give");
  if (_period == 0) problems.emplace_back("_period: a balloon that comes every 0 seconds never leaves");
  return problems;
}

REGISTER_CHECKED_STORED(BalloonGiftStateConfig);

// The time and the balloon state live in a profile model, not in the item's own model. It must be
// set before the state is entered, since the state reads it without a null check.
Ref<IState> BalloonGiftStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  const auto state = MakeState<BalloonGiftState>(model, item);
  state->SetBalloonGiftModel(ProfileServiceUtility::GetModel<IBalloonGiftModel>());
  return state;
}

Task<> BalloonGiftState::OnPrepare() { _view = co_await CreateView<BalloonGiftView>(Config().ViewReference()); }

Task<> BalloonGiftState::OnEnter() {
  CompositeDisposable += Message::Other::ShowBalloonGift::Subscribe(this, &BalloonGiftState::OnShowBalloonGift);
  InitializeView();
  return {};
}

// The clock's handler calls back into this state, so it must not outlast the exit. No waiting time
// is lost: the next entry works out the end time again from the model.
void BalloonGiftState::OnExit() { StopAlarmClock(); }

DateTime BalloonGiftState::GetLastOpenTime() const { return ToDateTime(_balloonGiftModel->LastOpenTime()); }

void BalloonGiftState::InitializeView() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &BalloonGiftState::OnViewClick);
  // The test is strict: when exactly one period has passed, a waiting balloon still goes to
  // TriggerDisabled, whose clock then ends at once.
  if (ITimeService::Now() - GetLastOpenTime() > Config().Period())
    TriggerFlyIn();
  else if (_balloonGiftModel->State() == BalloonState::Active)
    TriggerIdle();
  else
    TriggerDisabled();
}

// The due time moves on by one period, so a balloon left unopened for long flies in again at each later entry.
void BalloonGiftState::TriggerFlyIn() {
  // With a period of 8 hours and an opening at 10:00, the fly-in stores 18:00 and Active. An entry
  // at 20:00 finds only 2 hours passed and shows the idle balloon.
  WriteStateModel(GetLastOpenTime() + Config().Period(), BalloonState::Active);
  _view->TriggerFlyIn();
  StopAlarmClock();
}

void BalloonGiftState::OnViewClick() {
  // TriggerOpen stores Wait before the items drop, so a second click during the opening gives
  // nothing.
  if (_balloonGiftModel->State() == BalloonState::Wait) return;
  TriggerOpen();
  DropItems();
}

void BalloonGiftState::TriggerOpen() {
  // This write comes first because ChangeAlarmClockToFlyIn reads the last open time back from the
  // model.
  WriteStateModel(ITimeService::Now(), BalloonState::Wait);
  PlaySound(Config().OpenClip());
  _view->TriggerOpen();
  ChangeAlarmClockToFlyIn();
}

void BalloonGiftState::DropItems() {
  ProcessGift(Config().PayerPayerAttachmentContainer(), "baloon_gift");
  Message::Other::Event::Publish("TownEvent.INAPP_GIFT_COLLECTED");
}

// The gift goes straight to the counts: the balloon is no contract and announces no attachments.
void BalloonGiftState::ProcessGift(const Ref<IAttachmentContainer>& container, const std::string& actionName) {
  if (!container) return;
  const Vector3 position = _view->GetPivot(PivotType::ConsumableEffect)->WorldPosition();
  const auto attachments = container->GetAttachmentsOf<ItemConsumableAttachment>();
  EffectUtility::Attachments effects(attachments.begin(), attachments.end());
  EffectUtility::CreateDefaultConsumableEffects(position, effects, Config().ItemDropDelay(), 0.15f);

  AddConsumablesCommand add{.SourceActionName = actionName, .SourceObjectName = Model()->Uid()};
  for (const auto& attachment : attachments)
    add.Consumables.push_back({attachment->GetConsumableConfig(), attachment->Count()});
  add.Execute().Forget();
}

void BalloonGiftState::TriggerIdle() {
  _view->TriggerIdle();
  StopAlarmClock();
}

void BalloonGiftState::TriggerDisabled() {
  _view->TriggerDisabled();
  ChangeAlarmClockToFlyIn();
}

void BalloonGiftState::OnShowBalloonGift() {
  // An active balloon is left alone, as another fly-in would move the stored time on by one more
  // period.
  if (_balloonGiftModel->State() != BalloonState::Active) TriggerFlyIn();
}

void BalloonGiftState::ChangeAlarmClockToFlyIn() {
  const DateTime end = GetLastOpenTime() + Config().Period();
  StopAlarmClock();
  StartAlarmClock(end, Bind(this, &BalloonGiftState::TriggerFlyIn));
}

void BalloonGiftState::StartAlarmClock(DateTime endTime, Action action) {
  _timer = Timer::Create(endTime, AutoStart::No);
  // The handler is attached before Start, so an end time that has already passed cannot complete
  // unheard.
  _timer->CompletedEvent
      .Subscribe(this,
                 [this, action = std::move(action)] {
                   StopAlarmClock();
                   action();
                 })
      .Detach();
  _timer->Start();
}

void BalloonGiftState::StopAlarmClock() {
  // The field is emptied before the release, and a null timer is skipped, so repeated calls do
  // nothing more.
  if (_timer) std::exchange(_timer, nullptr)->Release();
}

void BalloonGiftState::WriteStateModel(DateTime time, BalloonState state) {
  // A time before 1970 is stored as 0; without the clamp, -1 would wrap to 4294967295 in the
  // unsigned field.
  const auto seconds = static_cast<uint32_t>(std::max<int64_t>(0, time.UnixSeconds()));
  UpdateModelCommand<IBalloonGiftModel>([seconds, state](Ref<IBalloonGiftModel> model) {
    model->SetLastOpenTime(seconds);
    model->SetState(state);
  })
      .Execute()
      .Forget();
}

}  // namespace Tidewell
