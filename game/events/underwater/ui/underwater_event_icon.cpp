/*
 * Shows the player's place in the dive's room and a mark for gifts not yet taken on two buttons,
 * and for testers the name of the loaded dive. Both buttons work alike: Refresh reads the module
 * and copies its state into scene objects, and it runs again when a message tells of a new top or
 * a paid goal. The place itself is not kept between refreshes. A place of 0 stands for having none
 * and hides the badge.
 */
#include "game/events/underwater/ui/underwater_event_icon.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

namespace {

// What the badge of the dive's buttons counts, for a finger held on the button: the number alone could be pearls.
std::string PlaceHint(const Ref<IUnderwaterLocationModule>& module) {
  // A null module, a dive that has not started and missing data all come out as place 0, which
  // picks the text for having no place.
  const auto top = module && module->IsStarted() ? module->ActiveLocationData() : nullptr;
  const int place = top ? top->Position() : 0;
  return place == 0 ? LocalizationUtility::Localize("underwater.place.none")
                    : LocalizationUtility::LocalizeWithTag("underwater.place.hint", "place", std::to_string(place));
}

Subscription ShowPlaceWhileHeld(const Component& button, std::function<Ref<IUnderwaterLocationModule>()> module) {
  return ShowWhileHeld<InfoTooltipModel>(button, [&](InfoTooltipModel& tooltip) {
    tooltip.DescriptionText = [module = std::move(module)] { return PlaceHint(module()); };
    tooltip.ShowArrows = true;
  });
}

}  // namespace

class UnderwaterEventLocationUiElement final : public EventLocationUiElement {
public:
  // Past the joining deadline the timer counts down to the next dive, which starts as this one ends: the ribbon over
  // it says so.
  void UpdateTime() override {
    // Refresh does not look at the deadline, so a message that comes after it can turn the badge
    // back on; the next UpdateTime hides it again.
    const auto module = Module();
    const bool joiningClosed = module && module->IsDisabledByDeadline();
    if (PlaceObject() && PlaceObject()->IsActiveSelf() && joiningClosed) PlaceObject()->SetActive(false);
    // Compared with the current state first, so SetActive is called only on a change. Without a
    // module joining counts as open and the ribbon is hidden.
    if (_nextDiveObject && _nextDiveObject->IsActiveSelf() != joiningClosed) _nextDiveObject->SetActive(joiningClosed);
    EventLocationUiElement::UpdateTime();
  }

protected:
  Task<> OnCreateElement() override {
    co_await EventLocationUiElement::OnCreateElement();
    const auto module = Module();
    // Without a module or past the deadline the icon gets no hint and listens to no message;
    // UpdateTime alone still looks after the ribbon.
    if (!module || module->IsDisabledByDeadline()) co_return;
    if (PlaceObject()) PlaceObject()->SetActive(true);
    // Has the last word on the badge just switched on: with place 0 it is hidden again.
    Refresh();
    // The element is held weakly and locked on each call, so a hint that outlives the icon gets a
    // null module and falls back to the text for no place.
    Disposables() += ShowPlaceWhileHeld(*this, [weak = Weak<UnderwaterEventLocationUiElement>(this)] {
      const auto self = weak.Lock();
      return self ? self->Module() : nullptr;
    });
    using namespace Message::Underwater;
    Disposables() += UpdateTop::Subscribe(this, [this](const UpdateTop&) { Refresh(); });
    Disposables() += GivePersonalRewards::Subscribe(this, [this](const GivePersonalRewards&) { Refresh(); });
    // The end of the event hides the icon's whole object, not just its badge.
    Disposables() += CompleteEvent::Subscribe(this, [this](const CompleteEvent&) { Owner()->SetActive(false); });
  }

private:
  Ref<IUnderwaterLocationModule> Module() const {
    return Model() ? As<IUnderwaterLocationModule>(Model()->LocationModule) : nullptr;
  }

  void Refresh() const {
    const auto module = Module();
    // Without a module the objects keep the state they had.
    if (!module) return;
    if (GiftObject()) GiftObject()->SetActive(module->HasNotTakenGifts());
    const auto top = module->ActiveLocationData();
    const int place = top ? top->Position() : 0;
    if (PlaceObject()) PlaceObject()->SetActive(place != 0);
    if (PlaceText()) PlaceText()->SetText(std::to_string(place));
  }

  Ref<SceneObject> _nextDiveObject;

  STORED(UnderwaterEventLocationUiElement, EventLocationUiElement, _nextDiveObject);
};

// The dive screen's leaderboard button, with the player's place in the room and a gift mark while a goal waits.
class UnderwaterUiElement final : public SimpleUiElement {
protected:
  Task<> OnCreateElement() override {
    // The button may be missing: the place and the gift mark are still kept up to date.
    if (_button) {
      EngineEvents() += _button->OnClick.Subscribe([] { ShowUnderwaterLeaderboardCommand().Execute().Forget(); });
      _disposables +=
          ShowPlaceWhileHeld(*_button, [] { return ShowUnderwaterLeaderboardCommand::GetUnderwaterModule(); });
    }
    using namespace Message::Underwater;
    _disposables += UpdateTop::Subscribe(this, [this](const UpdateTop&) { Refresh(); });
    _disposables += GivePersonalRewards::Subscribe(this, [this](const GivePersonalRewards&) { Refresh(); });
    Refresh();
    return SimpleUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // Dropped before the base class tears down, so that a late message cannot call Refresh on an
    // element already taken apart.
    _disposables.Clear();
    return SimpleUiElement::OnDestroyElement();
  }

private:
  void Refresh() const {
    const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
    // A dive that has not started counts as having no data, which turns off both the gift mark and
    // the badge. A null module is caught by the same flag.
    const bool started = module && module->IsStarted();
    if (_giftObject) _giftObject->SetActive(started && module->HasNotTakenGifts());
    const auto top = started ? module->ActiveLocationData() : nullptr;
    const int place = top ? top->Position() : 0;
    if (_placeObject) _placeObject->SetActive(place != 0);
    if (_positionText) _positionText->SetText(std::to_string(place));
  }

  Ref<TextTarget> _positionText;
  Ref<Button> _button;
  Ref<SceneObject> _giftObject;
  Ref<SceneObject> _placeObject;
  Subscriptions _disposables;

  STORED(UnderwaterUiElement, SimpleUiElement, _positionText, _button, _giftObject, _placeObject);
};

// For testers: which dive and which of its maps is loaded.
class UnderwaterLocationNameUiElement final : public SimpleUiElement {
protected:
  Task<> OnCreateElement() override {
    const auto module = ShowUnderwaterLeaderboardCommand::GetUnderwaterModule();
    const auto record = module ? As<ILocationModel>(module->Model()) : nullptr;
    const bool debug = CheatUtility::IsCheatEnabled();
    if (_locationNameText) {
      // The label's object is switched off for ordinary players, and for testers too while there
      // is no record, so that an unfilled label does not show. The text is written once, at
      // creation.
      _locationNameText->Owner()->SetActive(debug && record);
      if (debug && record) _locationNameText->SetText(record->Uid() + "." + record->MapUid());
    }
    return SimpleUiElement::OnCreateElement();
  }

  Ref<TextTarget> _locationNameText;

  STORED(UnderwaterLocationNameUiElement, SimpleUiElement, _locationNameText);
};

REGISTER_STORED(UnderwaterEventLocationUiElement);
REGISTER_STORED(UnderwaterUiElement);
REGISTER_STORED(UnderwaterLocationNameUiElement);

}  // namespace Tidewell
