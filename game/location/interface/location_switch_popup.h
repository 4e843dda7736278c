#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/ui/framework/behaviours/ui_element_behaviour.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class AwaitableOperationQueue;
class Button;
class CharacterConfig;
class IChapterConfig;
class TemporaryExpeditionItemModel;
class IEventLocationModule;
class ILocationModel;
class IPermanentExpeditionDescriptionConfig;
class IStartLocationAbTestModule;
class ITimeService;
class IUiElementBehaviour;
class Image;
class ListTarget;
class PermanentExpeditionItemModel;
class RectTransform;
class ScrollingCarousel;
class TextTarget;

namespace Message::Location::Event {
struct Closed;
}  // namespace Message::Location::Event

class ChapterItemModel final : public BaseUiElementModel {
public:
  Ref<IChapterConfig> ChapterConfig;
  std::vector<Ref<IPermanentExpeditionDescriptionConfig>> LocationDescriptionConfigs;
  std::function<Ref<ILocationModel>(std::string locationUid)> GetLocationModel;
  std::function<void(std::string locationUid, Ref<RectTransform> entry)> OnSwitchLocation;
};

// One chapter of the permanent expeditions: its map, its title and an entry for each of its locations.
class ChapterItem final : public BaseUiElement<ChapterItemModel> {
public:
  void CompleteExpeditionVisually(const std::string& locationUid);
  const std::map<std::string, Ref<PermanentExpeditionItemModel>>& Models() const { return _models; }

protected:
  void OnShow() override;

private:
  Task<> FillEntries();

  Ref<SceneObject> _permanentExpeditionItemPrefab;
  Ref<ListTarget> _locationItems;
  Ref<TextTarget> _chapterTitle;
  Ref<Image> _backgroundMap;

  std::map<std::string, Ref<PermanentExpeditionItemModel>> _models;

  STORED(ChapterItem, BaseUiElement, _permanentExpeditionItemPrefab, _locationItems, _chapterTitle, _backgroundMap);
};

// Where the player chooses where to go: the chapters of permanent expeditions in a carousel, the event islands that
// can be entered now, and the way home.
class LocationSwitchPopup final : public BaseUiElement<LocationSwitchPopupModel> {
public:
  void TrySwitchLocation(const std::string& locationUid);
  Ref<ILocationModel> GetLocationModel(const std::string& locationUid) const;

  // The last chapter with a location that can be played, or else the first.
  static Ref<IUiElement> LastChapterWithAvailableLocation(const std::vector<Ref<IUiElement>>& chapters);
  // Whether an event island is listed now.
  static bool IsEventListed(const Ref<IEventLocationModule>& module);
  // The provider holds its modules in the order they happened to start at this load, which changes from one opening to
  // the next: the entries stand by their start, and by their uid where they start together, so that an entry stays
  // where the player saw it.
  static void SortEventEntries(std::vector<Ref<TemporaryExpeditionItemModel>>& entries);
  // The hint of an event entry that cannot be entered yet: the character who says so, once its config has come.
  Task<> ShowNotAvailablePopup();

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void OnReturnHomeButtonClicked();
  void OnLocationClosed(const Message::Location::Event::Closed& message);
  void UpdateChapterItems();
  void UpdateTemporaryExpeditionItems();
  void UpdateScrollingCarousel();
  void ShowNotEnoughLevel(Ref<SceneObject> anchor, int level) const;

  Ref<Button> _returnHomeButton;
  Ref<TextTarget> _returnHomeLabel;  // In the town the button only closes the popup, and says so.
  Ref<SceneObject> _chapterItemPrefab;
  Ref<ListTarget> _locationChapters;
  Ref<SceneObject> _temporaryExpeditionItemPrefab;
  Ref<ListTarget> _eventLocations;
  Ref<SceneObject> _noEventsText;  // Says so while no event island is open.
  Ref<ScrollingCarousel> _scrollingCarousel;
  AssetReference _npcConfigReference;
  Ref<IUiElementBehaviour> _npcPopupBehaviour;
  std::string _npcTextKey;

  Subscriptions _compositeDisposable;
  Ref<AwaitableOperationQueue> _operationQueue;
  Ref<CharacterConfig> _npcConfig;

  STORED(LocationSwitchPopup, BaseUiElement, _returnHomeButton, _returnHomeLabel, _chapterItemPrefab, _locationChapters,
         _temporaryExpeditionItemPrefab, _eventLocations, _noEventsText, _scrollingCarousel, _npcConfigReference,
         _npcPopupBehaviour, _npcTextKey);
};

}  // namespace Tidewell
