/*
 * Lets testers load, start, close and complete locations, and change the state of the current one.
 * Loads take one of two paths: by uid, where the catalogue is fetched and activated before an
 * unforced load, or through the selector and start popups, which force the load and leave the
 * catalogue to others. A cheat fills a model from its settings or from the locations config, and
 * the popup reads it on creation and acts when its button is pressed. The state and fog commands
 * only publish a message and finish, so the visible change is the work of whoever listens.
 */
#include <algorithm>

#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/storage/preferences.h"
#include "game/cheats/features/location_cheat_commands.h"
#include "game/cheats/state/state_cheat_commands.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/config/locations_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/services/cheats/cheats.h"
#include "game/services/content/catalogs/catalogs_type.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/native/quit_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

namespace {

// The preference keys under which LoadLocationCheatPopup keeps what was typed last. Under a
// changed key the popup would no longer find the values saved before.
constexpr char LastLocationUidKey[] = "LoadLocationCheatPopup._locationUid";
constexpr char LastLocationMapUidKey[] = "LoadLocationCheatPopup._locationMapUid";

// While no town is configured the answer is false for every uid, so callers then treat any
// location as an ordinary one.
bool IsTown(const std::string& locationUid) {
  const auto town = Global::Config::TownLocation();
  return town && locationUid == town->Uid();
}

// Fetches and activates the location's catalogue, then loads it on that map. A reload of the game drops the wait. The
// town's content is the game's own and has no catalogue to fetch.
Task<> LoadWithCatalog(std::string locationUid, CatalogsType catalogType, std::string mapUid) {
  if (!IsTown(locationUid)) {
    const auto resources = Session::Service::Get<IResourcesService>();
    // The order matters: the catalogue is fetched, then activated, and only then is the location
    // loaded from it. If the fetch throws, neither of the later steps runs.
    co_await resources->LoadCatalog(locationUid, catalogType).WithToken(Session::Token());
    co_await resources->ActivateCatalog(locationUid, catalogType);
  }
  // The load is started and not awaited, so the end of this task means that the load has begun,
  // not that the location is open.
  LoadLocationAdvancedCommand{.LocationUid = locationUid, .LocationMapUid = mapUid, .Load = true, .Force = false}
      .Execute()
      .Forget();
}

// The result can be null. The cheats that call this test for it and still open their popup, with
// an empty list.
Task<Ref<ILocationsConfig>> LoadLocationsConfig() {
  return TryLoadAssetCommand<ILocationsConfig>("LocationsConfig").Execute();
}

}  // namespace

Task<> ChangeLocationStateCommand::Execute(this ChangeLocationStateCommand self) {
  // The uid is read when the command runs, not when it is made, so the transition goes to the
  // location that is current at that moment.
  const std::string current = LocationUtility::GetCurrentLocationUid();
  // The blank test is needed beside the town test: with no location open the uid is blank, and
  // IsTown alone would let it through.
  if (!IsBlank(current) && !IsTown(current)) Message::Location::Transition::Publish(current, self._state);
  co_return;
}

Task<> LocationCloudsCommand::Execute(this LocationCloudsCommand self) {
  // Neither message names a location or a tile; which tiles change is up to the listeners.
  if (self._cover)
    Message::Clouds::Cover::Publish();
  else
    Message::Clouds::Uncover::Publish();
  co_return;
}

class LoadLocationCheatPopupModel final : public BaseUiElementModel {
public:
  std::string LocationUid;
  // Passed through the popup untouched: it shows no field for this, and Apply hands the value on
  // to LoadWithCatalog.
  CatalogsType CatalogType = CatalogsType::Duplicate;
};

// One line of the selector: the uid fills the location list, and its maps fill the second list
// once it is chosen. The list of maps may be empty.
struct LocationEntry {
  std::string LocationUid;
  std::vector<std::string> MapUids;
};

class LoadLocationSelectorPopupModel final : public BaseUiElementModel {
public:
  // The popup uses a position in its dropdown as an index into this list, so the two must keep the
  // same order.
  std::vector<LocationEntry> Locations;
  // May be left empty; the popup tests it before the call, and its preload button then does
  // nothing.
  std::function<void(std::string)> StartPreload;
};

class StartEventLocationPopupModel final : public BaseUiElementModel {
public:
  std::vector<std::string> Locations;
};

// Loads a location by its uid, at once or through a popup that asks for the uid and the map.
class LoadLocationCheat final : public BaseCheat {
  void Use() override {
    // The setting chooses between two readings of the uid. Without the popup the stored uid is
    // used as it stands; with it, the uid is just the text first shown, which the tester can
    // change.
    if (_showPopup) {
      const auto model = New<LoadLocationCheatPopupModel>();
      model->LocationUid = _locationUid;
      model->CatalogType = _catalogType;
      ShowElementCommand(model, true).Execute().Forget();
      return;
    }
    LoadWithCatalog(_locationUid, _catalogType, {}).Forget();
  }

  std::string _locationUid;
  bool _showPopup = false;
  CatalogsType _catalogType = CatalogsType::Duplicate;

  STORED(LoadLocationCheat, BaseCheat, _locationUid, _showPopup, _catalogType);
};

class LoadLocationSelectorCheat final : public BaseCheat {
  void Use() override { Show().Forget(); }

  Task<> Show() const {
    const auto config = co_await LoadLocationsConfig();
    const auto model = New<LoadLocationSelectorPopupModel>();
    // Without a config the popup opens all the same: its lists are empty, but a uid can still be
    // typed into the fields.
    if (config)
      for (const auto& location : config->Locations())
        model->Locations.push_back({location.Location, location.LocationMaps});
    // The popup to show is named by the stored reference, where LoadLocationCheat gives the model
    // alone.
    co_await ShowElementCommand(model, true, _popupReference).Execute();
  }

  AssetReference _popupReference;

  STORED(LoadLocationSelectorCheat, BaseCheat, _popupReference);
};

class StartEventLocationCheat final : public BaseCheat {
  void Use() override { Show().Forget(); }

  Task<> Show() const {
    const auto config = co_await LoadLocationsConfig();
    const auto model = New<StartEventLocationPopupModel>();
    if (config)
      for (const auto& location : config->Locations()) model->Locations.push_back(location.Location);
    co_await ShowElementCommand(model, true, _popupReference).Execute();
  }

  AssetReference _popupReference;

  STORED(StartEventLocationCheat, BaseCheat, _popupReference);
};

class CloseLocationCheat final : public BaseCheat {
  // The location is looked up by the utility at the time of use, so this cheat needs no settings;
  // the same goes for the two map cheats below.
  void Use() override { LocationUtility::TryCloseCurrentLocation().Forget(); }

  STORED(CloseLocationCheat, BaseCheat);
};

class CloseLocationMapCheat final : public BaseCheat {
  void Use() override { LocationUtility::TryCloseCurrentLocationMap().Forget(); }

  STORED(CloseLocationMapCheat, BaseCheat);
};

class CompleteLocationMapCheat final : public BaseCheat {
  void Use() override { LocationUtility::TryCompleteCurrentLocationMap().Forget(); }

  STORED(CompleteLocationMapCheat, BaseCheat);
};

// Hands the provider's own operation on; it has nothing to complete, so no config lists this cheat.
class CompleteEventsSchedule final : public BaseCheat {
  void Use() override {
    if (const auto provider = Session::Provider::TryGet<IEventLocationsProvider>()) provider->CompleteEventsSchedule();
  }

  STORED(CompleteEventsSchedule, BaseCheat);
};

// Stores the events schedule's switch for the next start, and closes the game so that it starts again with it.
class EnableEventsSchedule final : public BaseCheat {
  void Use() override {
    // The switch is kept as an integer, 1 for on and 0 for off.
    Preferences::SetInt(Global::Preferences::EVENTS_SCHEDULE_KEY, _enable ? 1 : 0);
    // Saved before the quit is asked for, because a value that was only set could be lost when the
    // game closes.
    Preferences::Save();
    QuitCommand().Execute().Forget();
  }

  bool _enable = true;

  STORED(EnableEventsSchedule, BaseCheat, _enable);
};

class ChangeLocationStateCheat final : public BaseCheat {
  // The command is a temporary, but its Execute takes itself by value, so it does not matter that
  // the temporary is gone at the end of this line.
  void Use() override { ChangeLocationStateCommand(_state).Execute().Forget(); }

  // A stored setting, so one cheat class serves every transition, with Enter when nothing else is
  // configured.
  LocationStateTransition _state = LocationStateTransition::Enter;

  STORED(ChangeLocationStateCheat, BaseCheat, _state);
};

class LocationCloudsCheat final : public BaseCheat {
  void Use() override { LocationCloudsCommand(_cover).Execute().Forget(); }

  bool _cover = false;

  STORED(LocationCloudsCheat, BaseCheat, _cover);
};

// A location and a map typed by uid; the last ones typed come back the next time.
class LoadLocationCheatPopup final : public BaseUiElement<LoadLocationCheatPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _apply->OnClick.Subscribe(this, &LoadLocationCheatPopup::Apply);
    const std::string& given = Model()->LocationUid;
    // A uid given by the cheat wins over the remembered one. With a blank one given and "island_2"
    // saved, the field shows "island_2".
    _locationUid->SetTextWithoutNotify(IsBlank(given) ? Preferences::GetString(LastLocationUidKey) : given);
    _locationMapUid->SetTextWithoutNotify(Preferences::GetString(LastLocationMapUidKey));
  }

  void Apply() {
    // Both uids are remembered before the load starts, so after a load that fails they are still
    // there to correct and try again.
    Preferences::SetString(LastLocationUidKey, _locationUid->Text());
    Preferences::SetString(LastLocationMapUidKey, _locationMapUid->Text());
    LoadWithCatalog(_locationUid->Text(), Model()->CatalogType, _locationMapUid->Text()).Forget();
    Hide();
  }

  Ref<InputField> _locationUid;
  Ref<InputField> _locationMapUid;
  Ref<Button> _apply;

  STORED(LoadLocationCheatPopup, BaseUiElement, _locationUid, _locationMapUid, _apply);
};

// Every location of the game with its maps, chosen or typed; the load starts an event location by force.
class LoadLocationSelectorPopup final : public BaseUiElement<LoadLocationSelectorPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _applyButton->OnClick.Subscribe(this, &LoadLocationSelectorPopup::Apply);
    // The typed uid is read at the click, so a uid that is not in the dropdown can be preloaded
    // too.
    EngineEvents() += _startPreload->OnClick.Subscribe(this, [this] {
      if (Model()->StartPreload) Model()->StartPreload(_locationUidField->Text());
    });
    std::vector<std::string> uids;
    // Built in the order of the model's list, because SelectLocation uses the dropdown's index on
    // that list.
    for (const auto& location : Model()->Locations) uids.push_back(location.LocationUid);
    _locationDropdown->SetOptions(std::move(uids));
    EngineEvents() += _locationDropdown->OnValueChanged.Subscribe(this, &LoadLocationSelectorPopup::SelectLocation);
    EngineEvents() += _mapDropdown->OnValueChanged.Subscribe(this, &LoadLocationSelectorPopup::SelectMap);
    // Fills both fields for the first location without waiting for a change in the dropdown. With
    // an empty list the range check in SelectLocation makes this do nothing.
    SelectLocation(0);
  }

  void SelectLocation(int index) {
    const auto& locations = Model()->Locations;
    // An index outside the list leaves everything as it was, including a uid the tester has typed.
    if (index < 0 || static_cast<size_t>(index) >= locations.size()) return;
    const LocationEntry& location = locations[static_cast<size_t>(index)];
    _locationUidField->SetTextWithoutNotify(location.LocationUid);
    // The new maps must be in the dropdown before SelectMap runs, since it reads them from there.
    // The value is set to 0 without notifying, so SelectMap is called by hand: a location with
    // maps "a" and "b" puts "a" in the map field.
    _mapDropdown->SetOptions(location.MapUids);
    _mapDropdown->SetValueWithoutNotify(0);
    SelectMap(0);
  }

  // An index with no map behind it clears the field, unlike in SelectLocation. Otherwise a
  // location without maps would keep the map of the one chosen before it.
  void SelectMap(int index) {
    const auto& options = _mapDropdown->Options();
    const bool exists = index >= 0 && static_cast<size_t>(index) < options.size();
    _mapUidField->SetTextWithoutNotify(exists ? options[static_cast<size_t>(index)] : std::string());
  }

  void Apply() {
    // The text fields decide, not the dropdowns, so a typed uid overrides the choice. The toggle
    // may be missing from the popup, which counts as off.
    Load(_locationUidField->Text(), _mapUidField->Text(), _clearStateToggle && _clearStateToggle->IsOn()).Forget();
    Hide();
  }

  // An emptied location starts again from its content, as on a first visit.
  static Task<> Load(std::string locationUid, std::string mapUid, bool clearState) {
    // Awaited before the load, so that the location does not open on the state that is about to be
    // cleared. The uid is passed on unmoved here because the load below still needs it; moved at
    // this point, it could reach the load empty.
    if (clearState) co_await ClearLocationStateCheatCommand(locationUid).Execute();
    co_await LoadLocationAdvancedCommand{
        .LocationUid = std::move(locationUid), .LocationMapUid = std::move(mapUid), .Load = true, .Force = true}
        .Execute();
  }

  Ref<InputField> _locationUidField;
  Ref<InputField> _mapUidField;
  Ref<Dropdown> _locationDropdown;
  Ref<Dropdown> _mapDropdown;
  Ref<Button> _applyButton;
  Ref<Button> _startPreload;
  // The one control here that is tested for null before use; the rest must be set.
  Ref<Toggle> _clearStateToggle;

  STORED(LoadLocationSelectorPopup, BaseUiElement, _locationUidField, _mapUidField, _locationDropdown, _mapDropdown,
         _applyButton, _startPreload, _clearStateToggle);
};

// Starts an event location out of its schedule, and enters it when the toggle says so.
class StartEventLocationPopup final : public BaseUiElement<StartEventLocationPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _apply->OnClick.Subscribe(this, &StartEventLocationPopup::Apply);
    _dropdown->SetOptions(Model()->Locations);
    EngineEvents() += _dropdown->OnValueChanged.Subscribe(this, &StartEventLocationPopup::Select);
    // The first location is written into the field by hand, as Select runs only on a change in the
    // dropdown. The check keeps front() from being called on an empty list.
    if (!Model()->Locations.empty()) _locationUid->SetTextWithoutNotify(Model()->Locations.front());
  }

  // Copies the choice into the text field, which is what Apply reads. An index out of range leaves
  // the typed uid alone.
  void Select(int index) {
    const auto& locations = Model()->Locations;
    if (index >= 0 && static_cast<size_t>(index) < locations.size())
      _locationUid->SetTextWithoutNotify(locations[static_cast<size_t>(index)]);
  }

  void Apply() {
    // Force is set whatever the toggle says; the toggle decides only about Load. The fields are
    // read here, before the popup is hidden.
    LoadLocationAdvancedCommand{
        .LocationUid = _locationUid->Text(), .LocationMapUid = {}, .Load = _loadLocation->IsOn(), .Force = true}
        .Execute()
        .Forget();
    Hide();
  }

  Ref<InputField> _locationUid;
  Ref<Dropdown> _dropdown;
  Ref<Button> _apply;
  // Off, the event location is started but not entered; on, Apply asks for the load as well.
  Ref<Toggle> _loadLocation;

  STORED(StartEventLocationPopup, BaseUiElement, _locationUid, _dropdown, _apply, _loadLocation);
};

// The three popups have their lines here beside the ten cheats. The popup models and LocationEntry
// declare no STORED and need none.
REGISTER_STORED(LoadLocationCheat);
REGISTER_STORED(LoadLocationSelectorCheat);
REGISTER_STORED(StartEventLocationCheat);
REGISTER_STORED(CloseLocationCheat);
REGISTER_STORED(CloseLocationMapCheat);
REGISTER_STORED(CompleteLocationMapCheat);
REGISTER_STORED(CompleteEventsSchedule);
REGISTER_STORED(EnableEventsSchedule);
REGISTER_STORED(ChangeLocationStateCheat);
REGISTER_STORED(LocationCloudsCheat);
REGISTER_STORED(LoadLocationSelectorPopup);
REGISTER_STORED(LoadLocationCheatPopup);
REGISTER_STORED(StartEventLocationPopup);

}  // namespace Tidewell
