/*
 * Fills the popup from its model when it is created, keeps the remaining time of a permanent
 * expedition up to date, and sends the rewards flying when it is destroyed. The countdown runs
 * beside the rest and shares a cancellation source with the destruction, which stops it.
 */
#include "game/location/interface/location_complete_popup.h"

#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

Task<> LocationCompletePopup::OnCreateElement() {
  // Build runs before this returns, whether or not the base's task has finished.
  Task<> created = BaseUiElement::OnCreateElement();
  Build();
  return created;
}

void LocationCompletePopup::Build() {
  _compositeDisposable += Message::Location::Closed::Subscribe(this, [this] { Hide(); });
  // ListTarget() and CountDown read the model without a check, so this return has to stay ahead of
  // them.
  if (!Model()) return;
  if (_headerText) _headerText->SetLocalizationKey(Model()->HeaderTextKey);
  if (_messageText) {
    // The tag goes in before the key, so that the name is there when the message is set.
    _messageText->AddContextTag(LocalizationTag("name", Model()->LocationNameValue));
    _messageText->SetLocalizationKey(Model()->MessageTextKey);
  }
  std::vector<Ref<AttachmentViewElementModel>> rewards;
  for (const auto& reward : Model()->Rewards) {
    auto line = New<AttachmentViewElementModel>();
    line->ItemAttachment = New<ItemAttachment>(reward.ItemConsumableConfig, reward.Count);
    // Weak, so that a line does not keep alive the popup that shows it.
    line->Parent = Weak<IUiElement>(Ref<IUiElement>(this));
    rewards.push_back(std::move(line));
  }
  if (const auto& list = ListTarget(); list && _rewardItem) list->SetData(_rewardItem, rewards);
  if (_permanentPanel) _permanentPanel->SetActive(Model()->IsPermanent);
  if (_temporaryPanel) _temporaryPanel->SetActive(!Model()->IsPermanent);
  if (Model()->IsPermanent) CountDown().Forget();
}

// Once a minute while more than a day is left, else once a second; it hides the popup when the time is up. It asks the
// model each time rather than counting on a Timer, which ends 1 ms short and would show two days as "1d 23h".
Task<> LocationCompletePopup::CountDown() {
  const CancellationToken token = _countdown.Token();
  while (!token.IsCancelled()) {
    // Without TimeLeft the time counts as up, and the popup hides at the first pass.
    const TimeSpan left = Model()->TimeLeft ? Model()->TimeLeft() : TimeSpan::zero();
    if (left <= TimeSpan::zero()) {
      Hide();
      co_return;
    }
    if (_timer) _timer->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(left));
    co_await Delay(GetTickInterval(left), token);
  }
}

Task<> LocationCompletePopup::OnDestroyElement() {
  FlyRewards();
  // Emptied before it is called, so that it runs once at most, even if the call leads back here.
  if (Model() && Model()->OnGone) std::exchange(Model()->OnGone, nullptr)();
  // Ends the loop of CountDown, which would otherwise go on with the fields of a popup that is
  // gone.
  _countdown.Cancel();
  _compositeDisposable.Clear();
  return BaseUiElement::OnDestroyElement();
}

void LocationCompletePopup::FlyRewards() const {
  if (!Model() || Model()->Rewards.empty()) return;
  EffectUtility::Attachments flights;
  for (const auto& reward : Model()->Rewards)
    flights.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
  const auto& list = ListTarget();
  // If the list has been destroyed already, the flights start from a default position instead.
  const Vector3 from = list && Alive(list->Owner()) ? list->Owner()->Position() : Vector3{};
  EffectUtility::CreateOverlayConsumableEffects(from, flights, 0, true);
}

REGISTER_STORED(LocationCompletePopup);

}  // namespace Tidewell
