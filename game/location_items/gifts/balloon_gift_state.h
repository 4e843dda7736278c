/*
 * Declares the config of the gift balloon and the state that it creates. The config holds the
 * period, the gift, the drop delay and the opening sound; the state reads them through Config()
 * and keeps its progress in a balloon model handed to it after construction.
 */
#pragma once

#include "base/time/date_time.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/gifts/balloon_gift_view.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class IBalloonGiftModel;
class Timer;
// Declared without its values, which is enough to pass it by value here. Its underlying type is
// therefore int, and the full definition has to agree.
enum class BalloonState;

// A balloon with a small gift that comes once a period after it was last opened.
class BalloonGiftStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  TimeSpan Period() const { return Seconds(_period); }
  std::vector<std::string> Validate() const;
  float ItemDropDelay() const { return _itemDropDelay; }
  const Ref<IAttachmentContainer>& PayerPayerAttachmentContainer() const { return _payerAttachmentContainer; }
  const AssetReference& OpenClip() const { return _openClip; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_openClip}); }

  // In seconds: 28800 is 8 hours. Validate reports 0.
  uint32_t _period = 28800;
  float _itemDropDelay = 1;
  // Validate reports a missing container, and ProcessGift gives nothing without one.
  Ref<IAttachmentContainer> _payerAttachmentContainer;
  AssetReference _openClip;

  STORED(BalloonGiftStateConfig, BaseStateConfig, _period, _itemDropDelay, _payerAttachmentContainer, _openClip);
};

class BalloonGiftState final : public BaseState<BalloonGiftStateConfig, BalloonGiftView> {
public:
  const Ref<IBalloonGiftModel>& BalloonGiftModel() const { return _balloonGiftModel; }
  void SetBalloonGiftModel(Ref<IBalloonGiftModel> model) { _balloonGiftModel = std::move(model); }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void InitializeView();
  void TriggerFlyIn();
  void TriggerOpen();
  void TriggerIdle();
  void TriggerDisabled();
  void OnViewClick();
  void OnShowBalloonGift();
  void DropItems();
  void ProcessGift(const Ref<IAttachmentContainer>& container, const std::string& actionName);
  void ChangeAlarmClockToFlyIn();
  void StartAlarmClock(DateTime endTime, Action action);
  void StopAlarmClock();
  void WriteStateModel(DateTime time, BalloonState state);
  DateTime GetLastOpenTime() const;

  Ref<IBalloonGiftModel> _balloonGiftModel;
  // Set only while a hidden balloon waits for its next fly-in; null while it is active.
  Ref<Timer> _timer;
};

}  // namespace Tidewell
