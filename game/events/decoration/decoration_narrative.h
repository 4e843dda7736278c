#pragma once

#include <string>

#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/core/providers/base_provider.h"

namespace Tidewell {

// Whether one of the decoration event's dialogs is on screen.
class IDecorationEventDialogsProvider : public LogicProviderInterface<IDecorationEventDialogsProvider> {
public:
  virtual bool DialogShowed() const = 0;
};

// Follows the dialogs' start and end events, and releases the cut-scene when one of them closes.
class DecorationEventDialogsProvider final : public BaseProvider, public IDecorationEventDialogsProvider {
public:
  static constexpr char DIALOG_SHOWED[] = "DecorationEvent.DIALOG_SHOWED";
  static constexpr char DIALOG_HIDED[] = "DecorationEvent.DIALOG_HIDED";
  static constexpr char REMOVE_REASON[] = "CutSceneEvent.REMOVE_REASON";

  bool DialogShowed() const override { return _dialogShowed; }
  void OnEvent(const std::string& eventName);

private:
  Task<> OnRun() override;
  void OnRelease() override { _subscribe.Reset(); }

  bool _dialogShowed = false;
  Subscription _subscribe;

  STORED(DecorationEventDialogsProvider, BaseProvider);
};

// Announces a decoration event that has started: its introduction quest, once, and its start popup.
class IDecorationEventSheduleDataProvider : public LogicProviderInterface<IDecorationEventSheduleDataProvider> {
public:
  virtual void AddDecorationEventInfo(const std::string& locationUid, DateTime start, DateTime end) = 0;
};

class DecorationEventSheduleDataProvider final : public BaseProvider, public IDecorationEventSheduleDataProvider {
public:
  static constexpr char TUTORIAL_START_QUEST_ID[] = "tutorial:tropical_bar_step_1";

  void AddDecorationEventInfo(const std::string& locationUid, DateTime start, DateTime end) override;
  static Task<> StartInitialDecorationEventQuest();

private:
  Task<> OnRun() override { co_return; }

  STORED(DecorationEventSheduleDataProvider, BaseProvider);
};

}  // namespace Tidewell
