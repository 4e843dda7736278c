/*
 * Raises narrative triggers on messages about locations, consumables, boosters, the beach and the
 * interface, and also on a timer and on an event of the popup queue. Each trigger starts listening
 * or waiting in OnInitialize, filters by its stored fields where it has any, and stops in
 * OnRelease. The cafeteria trigger also offers a number, which is valid only while its Raise()
 * runs. EventTrigger is declared in its own header and gets its subscription here, while the other
 * classes are local and are reached from outside through registration or a factory function.
 */
#include <algorithm>

#include "base/text/text.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/narrative/triggers/event_trigger.h"
#include "game/narrative/triggers/market_triggers.h"
#include "game/orders/beach/beach_event_type.h"
#include "game/orders/orders_messages.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {
namespace {

// Empty: any location.
bool Accepts(const std::vector<std::string>& locationUids, const std::string& locationUid) {
  // Uids are compared exactly: with "farm" listed, "farm" passes and "town" does not.
  return locationUids.empty() || std::ranges::find(locationUids, locationUid) != locationUids.end();
}

}  // namespace

void EventTrigger::OnInitialize() {
  _disposable = Message::Other::Event::Subscribe(
      this,
      [this](const Message::Other::Event& message) {
        // There is no wildcard: an empty `_eventName` matches only an event whose name is empty.
        if (message.EventName == _eventName) Raise();
      },
      Priority());
}

// Something has happened at the beach: a customer came, went, or dropped a reward.
class BeachEventsTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Other::BeachEvent::Subscribe(this, [this](const Message::Other::BeachEvent& message) {
      if (message.Type == _eventType) Raise();
    });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  BeachEventType _eventType{};

  STORED(BeachEventsTrigger, BaseTrigger, _eventType);
};

// A temporary booster has begun, of `_boosterUid` when that is set.
class BoosterActivatedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Booster::Activated::Subscribe(this, [this](const Message::Booster::Activated& message) {
      // With a uid set, a message without a config does not raise. With none set, the config is
      // not looked at.
      if (_boosterUid.empty() || (message.BoosterConfig && message.BoosterConfig->Uid() == _boosterUid)) Raise();
    });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _boosterUid;

  STORED(BoosterActivatedTrigger, BaseTrigger, _boosterUid);
};

// The player has taken the energy of a cafeteria order. During the raise it offers that energy.
class CafeteriaGiveRewardTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  // Reads 0 outside a raise, so a listener has to take the value before Raise() returns.
  int Value() const override { return _valueGiven; }

private:
  void OnInitialize() override {
    _disposable = Message::Cafeteria::Take::Subscribe(
        this,
        [this](const Message::Cafeteria::Take& message) {
          // The order matters: the value is set before the raise, so that listeners can read it,
          // and cleared after, so that a later reader does not get an old amount. For a Power of
          // 5, Value() is 5 during Raise() and 0 afterwards.
          _valueGiven = message.Power;
          Raise();
          _valueGiven = 0;
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _valueGiven = 0;

  STORED(CafeteriaGiveRewardTrigger, BaseTrigger);
};

// A location is being closed.
class CloseLocationTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable =
        Message::Other::LocationCloseEvent::Subscribe(this, [this](const Message::Other::LocationCloseEvent& message) {
          if (Accepts(_locationUids, message.LocationUid)) Raise();
        });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::vector<std::string> _locationUids;

  STORED(CloseLocationTrigger, BaseTrigger, _locationUids);
};

// The map's build mode has begun or ended moving an item, which hides the interface.
class HideHudTrigger final : public BaseTrigger {
  void OnInitialize() override {
    // Start and end raise alike, so a move that sends both messages raises twice, and a listener
    // is not told which one it was.
    _disposables += Message::Shop::FriendlyMoveStart::Subscribe(this, [this] { Raise(); });
    _disposables += Message::Shop::FriendlyMoveEnd::Subscribe(this, [this] { Raise(); });
  }
  void OnRelease() override { _disposables.Clear(); }

  Subscriptions _disposables;

  STORED(HideHudTrigger, BaseTrigger);
};

// The player has asked the lens where one of its consumables comes from.
class LensTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Other::LensClickedMessage::Subscribe(
        this,
        [this](const Message::Other::LensClickedMessage& message) {
          // The config is checked once here, as the comparison below reads its uid for each listed
          // consumable.
          if (!message.Config) return;
          if (std::ranges::any_of(_consumableConfigs,
                                  [&](const auto& config) { return config && config->Uid() == message.Config->Uid(); }))
            Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::vector<Ref<ConsumableConfig>> _consumableConfigs;  // Empty: it never raises.

  STORED(LensTrigger, BaseTrigger, _consumableConfigs);
};

// The location that the player is in has been completed, whichever the message names.
class LocationCompletedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Location::Completed::Subscribe(this, [this] {
      // The handler takes no message and asks the service for the current uid at the moment of
      // completion. Without the service it does not raise.
      const auto locations = Session::Service::TryGet<ILocationService>();
      if (locations && locations->GetCurrentLocationUid() == _locationUid) Raise();
    });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _locationUid;

  STORED(LocationCompletedTrigger, BaseTrigger, _locationUid);
};

// A location has been entered and is ready.
class LocationLoadedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Location::Event::EnterLocationComplete::Subscribe(
        this, [this](const Message::Location::Event::EnterLocationComplete& message) {
          // The same rule as for closing: an empty list takes every location.
          if (Accepts(_locationUids, message.LocationUid)) Raise();
        });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::vector<std::string> _locationUids;

  STORED(LocationLoadedTrigger, BaseTrigger, _locationUids);
};

// Any location has been loaded, entered or left, the town included.
class LocationEventStartedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    // No filter and no stored field: each Transition message is one raise.
    _disposable = Message::Location::Transition::Subscribe(this, [this] { Raise(); });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(LocationEventStartedTrigger, BaseTrigger);
};

// The player has lacked a consumable; once for a message, however often it lists it.
class NotEnoughConsumablesTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Other::NotEnoughConsumables::Subscribe(
        this, [this](const Message::Other::NotEnoughConsumables& message) {
          // any_of stops at the first match, which keeps it to one raise per message. An empty
          // `_consumableUid` is compared like any other and does not stand for any consumable.
          if (std::ranges::any_of(message.Consumables, [&](const auto& shortage) {
                return shortage.Config && shortage.Config->Uid() == _consumableUid;
              }))
            Raise();
        });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _consumableUid;

  STORED(NotEnoughConsumablesTrigger, BaseTrigger, _consumableUid);
};

// Raises once, when `_duration` of real time has passed since it was initialised.
class TimeoutTrigger final : public BaseTrigger {
  // The wait runs detached, so the token is the one means OnRelease has to stop it.
  void OnInitialize() override { Wait(_cancellationSource.Token()).Forget(); }
  // Cancelling ends the pending wait, and renewing leaves a fresh source, so that a later
  // OnInitialize does not start with a token that is already cancelled.
  void OnRelease() override { _cancellationSource.CancelAndRenew(); }

  Task<> Wait(CancellationToken token) {
    // The result of the delay tells whether it ran its full length; a cancelled wait must not
    // raise.
    if (co_await TaskUtility::CancellationDelay(FromSeconds(_duration), token)) Raise();
  }

  CancellationSource _cancellationSource;
  float _duration = 0;  // In seconds.

  STORED(TimeoutTrigger, BaseTrigger, _duration);
};

// The popup queue has decided again which popups are visible.
class VisibleElementsUpdatedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto queue = ui ? ui->ElementsModule()->DefaultQueue() : nullptr;
    // This listens to the queue itself and not to a message. If the service or the queue is absent
    // at this moment, nothing is subscribed, and the trigger stays silent until it is initialised
    // again.
    if (queue) _disposable = queue->OnUpdateVisibleElements.Subscribe(this, [this] { Raise(); });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(VisibleElementsUpdatedTrigger, BaseTrigger);
};

REGISTER_STORED(EventTrigger);
REGISTER_STORED(BeachEventsTrigger);
REGISTER_STORED(BoosterActivatedTrigger);
REGISTER_STORED(CafeteriaGiveRewardTrigger);

// Declared in market_triggers.h but defined here, because the class it creates is visible only in
// this source.
Ref<ITrigger> CreateCafeteriaGiveRewardTrigger() { return New<CafeteriaGiveRewardTrigger>(); }
REGISTER_STORED(CloseLocationTrigger);
REGISTER_STORED(HideHudTrigger);
REGISTER_STORED(LensTrigger);
REGISTER_STORED(LocationCompletedTrigger);
REGISTER_STORED(LocationLoadedTrigger);
REGISTER_STORED(LocationEventStartedTrigger);
REGISTER_STORED(NotEnoughConsumablesTrigger);
REGISTER_STORED(TimeoutTrigger);
REGISTER_STORED(VisibleElementsUpdatedTrigger);

}  // namespace Tidewell
