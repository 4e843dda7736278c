#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/cups/thimbles_popups.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/location_items/placement/place_location_item_popup.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/npc/npc_popup_model.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/triggers/popup_info_base_trigger.h"
#include "game/narrative/tutorial/tutorial_movie_popup_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

bool IsRoot(const Ref<IUiElement>& element, UiElementRootType type) { return element && element->RootType() == type; }

// A trigger that raises when an element of exactly the model class T hides; at its host's priority, or at 0 whatever
// the host asks.
template <class T, bool AtHostPriority = true>
class ModelHidTrigger : public BaseTrigger {
protected:
  void OnInitialize() override {
    _disposable = Message::Ui::Element::Hid::Subscribe(
        this,
        [this](const Message::Ui::Element::Hid& message) {
          if (!message.ElementModel) return;
          const IUiElementModel& model = *message.ElementModel;
          if (typeid(model) == typeid(T)) Raise();
        },
        AtHostPriority ? Priority() : 0);
  }
  void OnRelease() override { _disposable.Reset(); }

private:
  Subscription _disposable;
};

}  // namespace

void PopupInfoBaseTrigger::OnInitialize() {
  if (CheckOpenEvent)
    _openDisposable = Message::Ui::Element::Shown::Subscribe(
        this, [this](const Message::Ui::Element::Shown& message) { CheckAndRise(message.ElementModel); }, Priority());
  if (CheckClosedEvent)
    _closedDisposable = Message::Ui::Element::Hid::Subscribe(
        this, [this](const Message::Ui::Element::Hid& message) { CheckAndRise(message.ElementModel); }, Priority());
}

void PopupInfoBaseTrigger::OnRelease() {
  _openDisposable.Reset();
  _closedDisposable.Reset();
}

// A character dialog has closed.
class DialogPopupHidedTrigger final : public ModelHidTrigger<DialogPopupModel> {
  STORED(DialogPopupHidedTrigger, BaseTrigger);
};

// The start popup of an event has closed.
class UniversalStartEventPopupHidedTrigger final : public ElementHidTrigger<UniversalStartEventPopupModel> {
  STORED(UniversalStartEventPopupHidedTrigger, BaseTrigger);
};

// A character's popup has closed.
class NpcPopupHidedTrigger final : public ModelHidTrigger<NpcPopupModel> {
  STORED(NpcPopupHidedTrigger, BaseTrigger);
};

// A tutorial film has closed.
class TutorialMoviePopupHidedTrigger final : public ModelHidTrigger<TutorialMoviePopupModel> {
  STORED(TutorialMoviePopupHidedTrigger, BaseTrigger);
};

// The cups game of the daily gift boat has closed.
class BoatPopupHidedTrigger final : public ModelHidTrigger<ThimblesPopupModel, false> {
  STORED(BoatPopupHidedTrigger, BaseTrigger);
};

// The islands' switch popup has opened.
class LocationSwitchPopupShownTrigger final : public ElementShownTrigger<LocationSwitchPopupModel> {
  STORED(LocationSwitchPopupShownTrigger, BaseTrigger);
};

// The bar of a placing, with its No and Yes, has opened: the interface the player came from has made way for it.
class PlaceItemPopupShownTrigger final : public ElementShownTrigger<PlaceLocationItemPopupModel> {
  STORED(PlaceItemPopupShownTrigger, BaseTrigger);
};

// A popup has opened.
class PopupShownTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Ui::Element::Shown::Subscribe(
        this,
        [this](const Message::Ui::Element::Shown& message) {
          if (IsRoot(message.Element, UiElementRootType::Popup)) Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(PopupShownTrigger, BaseTrigger);
};

// A popup has closed, unless a script or a sale closed it as the last popup.
class PopupHidedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposables += Message::Ui::Element::BeginLastPopupTriggerCrutch::Subscribe(
        this,
        [this](const Message::Ui::Element::BeginLastPopupTriggerCrutch& message) {
          _skipModel = message.Handler ? message.Handler->Model() : nullptr;
        },
        Priority());
    _disposables += Message::Ui::Element::Hid::Subscribe(this, &PopupHidedTrigger::OnHid, Priority());
  }
  void OnRelease() override { _disposables.Clear(); }

  void OnHid(const Message::Ui::Element::Hid& message) {
    if (_skipModel && _skipModel == message.ElementModel) {
      _skipModel = nullptr;
      return;
    }
    if (IsRoot(message.Element, UiElementRootType::Popup)) Raise();
  }

  Subscriptions _disposables;
  Ref<IUiElementModel> _skipModel;

  STORED(PopupHidedTrigger, BaseTrigger);
};

// A tooltip has opened that carries `_tooltipMark`, or any tooltip when the mark is empty.
class TooltipShownTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Ui::Element::Shown::Subscribe(this, &TooltipShownTrigger::OnShown, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  void OnShown(const Message::Ui::Element::Shown& message) const {
    if (!IsRoot(message.Element, UiElementRootType::Tooltip)) return;
    const auto object = message.Element->GetSceneObject();
    const auto mark = object ? object->GetComponent<MarkTarget>() : nullptr;
    if (_tooltipMark.empty() || (mark && std::ranges::find(mark->Marks(), _tooltipMark) != mark->Marks().end()))
      Raise();
  }

  Subscription _disposable;
  std::string _tooltipMark;

  STORED(TooltipShownTrigger, BaseTrigger, _tooltipMark);
};

// A tooltip has closed.
class TooltipHidTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Ui::Element::Hid::Subscribe(
        this,
        [this](const Message::Ui::Element::Hid& message) {
          if (IsRoot(message.Element, UiElementRootType::Tooltip)) Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(TooltipHidTrigger, BaseTrigger);
};

// The carousel of the location switch has begun to scroll.
class ScrollingCarouselScrollStartTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Ui::Scroll::ScrollingCarousel::ScrollStart::Subscribe(this, [this] { Raise(); });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(ScrollingCarouselScrollStartTrigger, BaseTrigger);
};

// It has stopped.
class ScrollingCarouselScrollEndTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Ui::Scroll::ScrollingCarousel::ScrollEnd::Subscribe(this, [this] { Raise(); });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(ScrollingCarouselScrollEndTrigger, BaseTrigger);
};

// A quest of `_questUids` (any when empty) has changed; with `_triggerOnlyOnState`, only into `_questsState`.
class QuestsUpdatedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Quest::Updated::Subscribe(this, &QuestsUpdatedTrigger::OnUpdated, Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  void OnUpdated(const Message::Quest::Updated& message) const {
    const auto& quest = message.Quest;
    if (!quest) return;
    if (!_questUids.empty() && std::ranges::find(_questUids, quest->Uid()) == _questUids.end()) return;
    if (_triggerOnlyOnState && quest->CurrentState() != _questsState) return;
    Raise();
  }

  Subscription _disposable;
  std::vector<std::string> _questUids;
  bool _triggerOnlyOnState = false;
  QuestState _questsState = QuestState::Idle;

  STORED(QuestsUpdatedTrigger, BaseTrigger, _questUids, _triggerOnlyOnState, _questsState);
};

// A location of `_locationUids` (any when empty) has been entered, left or loaded. Leaving is also heard before the
// switch begins, so that a script can act while the location is still there.
class LocationTransitionTrigger final : public BaseTrigger {
public:
  LocationTransitionTrigger() = default;
  LocationTransitionTrigger(LocationStateTransition transition, std::vector<std::string> locationUids)
      : _locationUids(std::move(locationUids)), _transition(transition) {}

private:
  void OnInitialize() override {
    _disposables +=
        Message::Location::Transition::Subscribe(this, [this](const Message::Location::Transition& message) {
          if (message.TransitionType == _transition) TryRaise(message.LocationUid);
        });
    _disposables += Message::Location::PrepareToSwitch::Subscribe(
        this,
        [this] {
          const auto locations = Session::Service::TryGet<ILocationService>();
          if (_transition == LocationStateTransition::Exit && locations) TryRaise(locations->GetCurrentLocationUid());
        },
        Priority());
  }
  void OnRelease() override { _disposables.Clear(); }

  void TryRaise(const std::string& locationUid) const {
    if (_locationUids.empty() || std::ranges::find(_locationUids, locationUid) != _locationUids.end()) Raise();
  }

  Subscriptions _disposables;
  std::vector<std::string> _locationUids;
  LocationStateTransition _transition{};

  STORED(LocationTransitionTrigger, BaseTrigger, _locationUids, _transition);
};

REGISTER_STORED(PopupInfoBaseTrigger);
REGISTER_STORED(PlaceItemPopupShownTrigger);
REGISTER_STORED(DialogPopupHidedTrigger);
REGISTER_STORED(UniversalStartEventPopupHidedTrigger);
REGISTER_STORED(NpcPopupHidedTrigger);
REGISTER_STORED(TutorialMoviePopupHidedTrigger);
REGISTER_STORED(BoatPopupHidedTrigger);
REGISTER_STORED(PopupShownTrigger);
REGISTER_STORED(LocationSwitchPopupShownTrigger);
REGISTER_STORED(PopupHidedTrigger);
REGISTER_STORED(TooltipShownTrigger);
REGISTER_STORED(TooltipHidTrigger);
REGISTER_STORED(ScrollingCarouselScrollStartTrigger);
REGISTER_STORED(ScrollingCarouselScrollEndTrigger);
REGISTER_STORED(QuestsUpdatedTrigger);
REGISTER_STORED(LocationTransitionTrigger);

}  // namespace Tidewell
