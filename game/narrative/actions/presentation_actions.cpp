/*
 * Carries out the steps of a script that the player sees or hears on the map: camera moves,
 * effects, sounds and rising texts, along with two signals for the boat and the event map. An
 * action first finds its target, which may come from the shared data, from a stored config or from
 * the last press, and then starts a command or publishes a message without waiting for the result.
 * A target that cannot be found ends the step, in some actions with an error in the log. The last
 * click position is shared state outside these classes, and one action here also clears it.
 */
#include "base/text/text.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/cups/daily_boat_messages.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/config/location_config.h"
#include "game/location/input/input_handler.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/item_actions.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/show_location_item_effect_command.h"
#include "game/location_items/views/view.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/nodes/value_pair.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/input/ui_input_handler.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

// Gives null when there is no provider, no config or no item of that config, so callers need a
// single null test. When several items share the config, the first in the provider's list is
// taken.
Ref<ILocationItem> FirstLiveItemOf(const Ref<BaseLocationItemConfig>& config) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  const auto items = provider && config ? provider->TryGetLocationItems(config->Uid()) : LocationItems{};
  return items.empty() ? nullptr : items.front();
}

// A list of one address, or an empty one for a config that is unset or no longer alive, in the
// form that GetAssets returns.
std::vector<AssetUid> AddressOf(const Ref<BaseLocationItemConfig>& config) {
  if (!Alive(config)) return {};
  return {config->Address()};
}

}  // namespace

// Moves the camera to a cell, an item, an item or cell from the shared data, or the player's figure.
class FocusCameraPositionAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override { return AddressOf(_locationItemConfig); }

  // The first setting that applies wins: the shared key, then the cell, then the figure, then the
  // item config. With no key, column 4 and row 7, the camera goes to cell (4, 7) even if
  // `_useCurrentCharacter` is set. With column 4 and row -1 the cell is passed over.
  void OnRun(const Ref<SharedData>& sharedData) override {
    // A key that is set decides the matter alone. If nothing usable is stored under it, the camera
    // stays put and the other settings are not tried.
    if (!IsBlank(_sharedDataKey)) return FocusOnSharedValue(sharedData);
    if (_columnIndex >= 0 && _rowIndex >= 0) return Focus(Vector2Int{_columnIndex, _rowIndex});
    if (_useCurrentCharacter) {
      const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
      const auto character = logic ? logic->CharacterModule() : nullptr;
      if (character) Focus(character->Position());
      // Returns even when no figure was found, so the item config is not used as a substitute.
      return;
    }
    if (const auto item = FirstLiveItemOf(_locationItemConfig)) Focus(item);
  }

  // A cell comes as the pair that the conditions on open tiles hand on, or as a vector. A value of another type is
  // nothing to focus on.
  void FocusOnSharedValue(const Ref<SharedData>& sharedData) const {
    if (!sharedData) return;
    // Each lookup names the type it wants, so a value of another type falls through to the next. A
    // null item is passed over in the same way.
    if (const auto* item = sharedData->TryGetValue<Ref<ILocationItem>>(_sharedDataKey); item && *item)
      return Focus(*item);
    // The pair holds the column first and the row second: (3, 5) becomes column 3, row 5, in the
    // same order as the stored indices.
    if (const auto* cell = sharedData->TryGetValue<std::pair<int, int>>(_sharedDataKey))
      return Focus(Vector2Int{cell->first, cell->second});
    if (const auto* cell = sharedData->TryGetValue<Vector2Int>(_sharedDataKey)) Focus(*cell);
  }

  // Takes a cell or an item through one entry point. The visit hands the command the held value
  // itself, a cell or an item, and not the variant around it.
  static void Focus(std::variant<Vector2Int, Ref<ILocationItem>> target) {
    FocusCameraCommand command;
    std::visit([&](auto&& value) { command.Target = value; }, target);
    command.Execute().Forget();
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  // The default of -1 marks the cell as unset. Since 0 is a valid index, both indices are compared
  // with zero, and both must pass.
  int _columnIndex = -1;
  int _rowIndex = -1;
  std::string _sharedDataKey;
  bool _useCurrentCharacter = false;

  STORED(FocusCameraPositionAction, BaseAction, _locationItemConfig, _columnIndex, _rowIndex, _sharedDataKey,
         _useCurrentCharacter);
};

// Sets how much of the map the camera shows.
class ZoomCameraAction final : public BaseAction {
  // The value goes out as stored, with no clamping here.
  void OnRun(const Ref<SharedData>&) override { Message::Camera::Zoom::Update::Publish(_zoom); }

  float _zoom = 0;  // The camera's orthographic size.

  STORED(ZoomCameraAction, BaseAction, _zoom);
};

// Effects over the item of its script, or over the first item of `_itemUid`. They remove themselves.
class ShowEffectAction final : public BaseAction {
  // Goes from item to view to scene object, and a gap at any point means there is nowhere to put
  // the effects. The effects then load side by side, none waiting for another.
  void OnRun(const Ref<SharedData>&) override {
    const auto item = TryGetLocationItem();
    const auto view = item ? LiveViewOf(*item) : nullptr;
    const auto object = view ? view->GameObject() : nullptr;
    if (!object) return;
    for (const auto& effect : _effects)
      if (effect.IsSet()) CreateEffect(effect, object).Forget();
  }

  // The item of the script comes first, and `_itemUid` is used only without one. The two failures
  // are logged apart, so the log tells a missing provider from a uid with no item on the map.
  Ref<ILocationItem> TryGetLocationItem() const {
    if (auto item = ItemInContext(GetSharedData())) return item;
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!provider)
      return Log::Error("ShowEffectAction : Could not find location items provider in current context!"), nullptr;
    const auto items = provider->TryGetLocationItems(_itemUid);
    if (items.empty())
      return Log::Error("ShowEffectAction : Could not find location item by Uid " + _itemUid + "!"), nullptr;
    return items.front();
  }

  // Static, with its parameters taken by value: the task outlives the loop that started it, and so
  // it keeps its own copies and needs nothing from the action.
  static Task<> CreateEffect(AssetReference effect, Ref<SceneObject> viewObject) {
    const auto instance = co_await InstantiateAssetCommand(effect, nullptr, true).Execute();
    // Loading takes time, and the item may have left the map meanwhile. The object is therefore
    // asked again before its position is read.
    if (!instance || !viewObject->IsAlive()) co_return;
    // Position and scale are copied once. Nothing here makes the effect follow an item that is
    // moved afterwards.
    instance->SetPosition(viewObject->Position());
    instance->SetLocalScale(viewObject->LocalScale());
  }

  std::vector<AssetReference> _effects;
  std::string _itemUid;

  STORED(ShowEffectAction, BaseAction, _effects, _itemUid);
};

// One effect, with a sound, over the item of its script, for a while.
class ShowLocationItemEffectAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_effect});
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    // Only the item of the script will do here. Unlike ShowEffectAction there is no uid to fall
    // back on, so without that item the step logs an error and ends.
    const auto item = ItemInContext(GetSharedData());
    if (!item) return Log::Error("Not found locationItem in context! Key ILocationItem");
    ShowLocationItemEffectCommand{
        item, _effect, _effectOffset, _effectScale, std::chrono::milliseconds(_effectLifetime), _sound}
        .Execute()
        .Forget();
  }

  AssetReference _effect;
  Vector3 _effectOffset;
  Vector3 _effectScale = Vector3::One();
  int _effectLifetime = 1000;  // In milliseconds.
  AssetReferenceAudioClip _sound;

  STORED(ShowLocationItemEffectAction, BaseAction, _effect, _effectOffset, _effectScale, _effectLifetime, _sound);
};

// A text that rises from the item of its script where the player tapped it, or from the middle of the first item of
// its config.
class ShowLocationItemFlyingTextAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override { return AddressOf(_locationItemConfig); }

  void OnRun(const Ref<SharedData>&) override {
    auto item = ItemInContext(GetSharedData());
    if (!item) {
      item = FirstLiveItemOf(_locationItemConfig);
      if (!item) return Log::Error("Not found location item in context!");
      // The last click was not on this item, so it must not shift the text. Clearing it makes the
      // test below fail, and the text starts from the centre of the view. The value is shared, so
      // other readers also find it empty until it is set again.
      InputHandler::LastClickWorldPosition.reset();
    }
    const auto view = LiveViewOf(*item);
    const auto object = view ? view->GameObject() : nullptr;
    if (!object) return;

    const auto model = New<FlyingTextModel>();
    // The pivot is a function, so the centre can be read from the view whenever it is needed; the
    // capture keeps hold of the view for that.
    model->GetPivot = [view] { return view->GetPivot(PivotType::Center); };
    // The offset is relative to the object: a click at (12, 5, 0) on an object at (10, 4, 0) gives
    // (2, 1, 0). Without a click the model keeps its default offset.
    if (const auto click = InputHandler::LastClickWorldPosition) model->PivotOffset = *click - object->Position();
    model->LocalizationKey = _localizationKey;
    model->LocalizationTags = _localizationTags;
    // Each run makes a new model and hashes by its reference, so a second text does not share the
    // hash of one still rising.
    ShowElementCommand({.Model = model, .HashType = HashGenerationType::ByModelRef}).Execute().Forget();
  }

  std::vector<ValuePair> _localizationTags;
  TextKey _localizationKey;
  Ref<BaseLocationItemConfig> _locationItemConfig;

  STORED(ShowLocationItemFlyingTextAction, BaseAction, _localizationTags, _localizationKey, _locationItemConfig);
};

// A sound effect, once.
class PlaySoundAction final : public BaseAction {
public:
  const AssetReferenceAudioClip& Clip() const { return _clip; }

private:
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_clip});
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override { PlayEffectCommand{_clip, 1, false}.Execute().Forget(); }

  AssetReferenceAudioClip _clip;

  STORED(PlaySoundAction, BaseAction, _clip);
};

// A text that rises from a point of the interface, or from where the player last pressed, clear of the buttons of the
// popups shown.
class ShowUiFlyingTextAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    Vector3 position;
    // A scene object, when set, wins over the last press, and its position is used as it stands.
    if (_position) {
      position = _position->Position();
    } else {
      // Before any press has been recorded this falls back to screen point (0, 0). The press is in
      // screen coordinates, so it is converted below, and only X and Y are passed on.
      const Vector3 click = UiInputHandler::LastClickScreenPosition().value_or(Vector3{});
      position = CameraUtility::GetWorldPositionInUi({click.X, click.Y});
    }
    // A tip said where the player tapped often rises over the popup that the tap opened: it keeps off its buttons.
    ShowUiFlyingTextCommand(_localizationKey, position, _localizationTag, _layer)
        .ClearOfPopupButtons()
        .Execute()
        .Forget();
  }

  std::optional<ValuePair> _localizationTag;
  TextKey _localizationKey;
  Ref<SceneObject> _position;
  UiElementLayer _layer = UiElementLayer::Default;

  STORED(ShowUiFlyingTextAction, BaseAction, _localizationTag, _localizationKey, _position, _layer);
};

// The daily gift boat comes in.
class DailyBoatArriveAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::DailyBoat::Show::Publish(); }

  STORED(DailyBoatArriveAction, BaseAction);
};

// Completes the map of the event location the player is on; elsewhere it does nothing.
class DispatchLocationCompleteAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The location service is used without a null test, so this step must run while a session has
    // one. The provider of event locations may be missing, and that just ends the step.
    const auto config = Session::Service::Get<ILocationService>()->GetCurrentLocationConfig();
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    if (!config || !events) return;
    // The current location's uid is the lookup key. Completion runs as its own task, so it may
    // still be under way when the script's next step begins.
    if (const auto module = EventLocationsExtensions::GetLocation<IEventLocationModule>(*events, config->Uid()))
      module->TryCompleteLocationMap().Forget();
  }

  STORED(DispatchLocationCompleteAction, BaseAction);
};

REGISTER_STORED(FocusCameraPositionAction);
REGISTER_STORED(ZoomCameraAction);
REGISTER_STORED(ShowEffectAction);
REGISTER_STORED(ShowLocationItemEffectAction);
REGISTER_STORED(ShowLocationItemFlyingTextAction);
REGISTER_STORED(PlaySoundAction);
REGISTER_STORED(ShowUiFlyingTextAction);
REGISTER_STORED(DailyBoatArriveAction);
REGISTER_STORED(DispatchLocationCompleteAction);

}  // namespace Tidewell
