#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "base/time/date_time.h"
#include "game/location/lifecycle/location_type.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

class AwaitableOperationQueue;
class BaseUiElementModel;
class CrossPromoIconModel;
class EventLocationIconModel;
class IEventLocationDescriptionConfig;
class IEventLocationModule;
class IOffer;
class IOffersProvider;
class IUiElement;
class LayoutGroup;
class SceneObject;

namespace Message::Location::Event {
struct ModuleStarted;
struct ModuleStopped;
}  // namespace Message::Location::Event
namespace Message::Offers {
struct Started;
struct Ended;
struct Cleared;
}  // namespace Message::Offers
namespace Message::Other {
struct Event;
}  // namespace Message::Other

// The places where temporary icons go.
enum class TemporaryElementAnchor { TemporaryLocation = 0 };
ENUM_NAMES(TemporaryElementAnchor, TemporaryLocation);

// An icon template for one kind of event location.
struct TemplateItem {
  Tidewell::LocationType LocationType = Tidewell::LocationType::Town;
  AssetReference Template;

  STORED_RECORD(LocationType, Template);
};

// A column of a screen that shows one icon for each running event location and each offer that asks for a place
// there. It makes the icons itself, as its own children, one change after another.
class TemporaryElementContainerTarget final : public BaseUiTarget {
public:
  using SortKey = std::function<DateTime(const EventLocationIconModel&)>;

  const std::vector<TemporaryElementAnchor>& Anchors() const { return _anchors; }
  // By the location uid of an event icon, or the uid of an offer.
  const std::map<std::string, Ref<IUiElement>>& Elements() const { return _elements; }

  void Initialize() override;
  void Release() override;

  void AddTemporaryElement(Ref<EventLocationIconModel> model, SortKey sortKeyExtractor);
  void AddTemporaryElement(Ref<CrossPromoIconModel> model);
  // Nothing when no icon stands under the key at the time of the call.
  void RemoveTemporaryElement(const std::string& locationUid);

  // Ends when everything asked for so far has been done.
  Task<> WhenIdle();

private:
  Task<> OnInitialize();
  Task<> AddEventElement(Ref<EventLocationIconModel> model, SortKey sortKeyExtractor);
  Task<> AddCrossPromoElement(Ref<CrossPromoIconModel> model);
  Task<> RemoveElement(std::string locationUid);
  Ref<IUiElement> Instantiate(const Ref<SceneObject>& prefab) const;
  void Place(const std::string& key, const Ref<SceneObject>& prefab, const Ref<BaseUiElementModel>& model);
  void SortElementsBy(const SortKey& sortingKeyExtractor);
  void RebuildLayout() const;

  std::vector<TemporaryElementAnchor> _anchors;
  std::vector<TemplateItem> _templates;
  AssetReference _defaultEventTemplate;
  AssetReference _defaultCrossPromoTemplate;
  Ref<LayoutGroup> _layout;

  std::map<Tidewell::LocationType, Ref<SceneObject>> _templatesDictionary;
  Ref<SceneObject> _defaultEventTemplateGameObject;
  Ref<SceneObject> _defaultCrossPromoTemplateGameObject;
  std::map<std::string, Ref<IUiElement>> _elements;
  Ref<AwaitableOperationQueue> _operationQueue;

  STORED(TemporaryElementContainerTarget, BaseUiTarget, _anchors, _templates, _defaultEventTemplate,
         _defaultCrossPromoTemplate, _layout);
};

// What the event icons of one refresh are made from.
struct TemporaryElementData {
  Ref<IEventLocationModule> LocationModule;
  Ref<IEventLocationDescriptionConfig> Config;
  DateTime EndTime;
  DateTime StartTime;
  TemporaryElementAnchor Anchor = TemporaryElementAnchor::TemporaryLocation;
};

// Decides which temporary icons exist: those of the running event locations, while the town is on screen, and those of
// the offers with a left icon.
class TemporaryElementContainerHandler final : public BaseUiHandler<TemporaryElementContainerTarget> {
public:
  static Ref<EventLocationIconModel> CreateLocationIconModel(Ref<IEventLocationModule> locationModule,
                                                             Ref<IEventLocationDescriptionConfig> config,
                                                             DateTime endTime, DateTime startTime);
  static std::vector<TemporaryElementData> GetTemporaryElementsData();

  void OnTemporaryLocationsUpdated();
  void OnCrossPromoUpdate();
  void AddTemporaryElement(Ref<EventLocationIconModel> model, TemporaryElementAnchor anchor);
  void AddTemporaryElement(Ref<CrossPromoIconModel> model, TemporaryElementAnchor anchor);
  void TryRemoveCrossPromoElement(const Ref<IOffer>& offer);

private:
  void OnInitialize() override;
  void OnRelease() override;

  void OnScreenShown();
  void OnOtherEvent(const Message::Other::Event& message);
  void OnModuleStarted(const Message::Location::Event::ModuleStarted& message);
  void OnModuleStopped(const Message::Location::Event::ModuleStopped& message);
  void OnOfferStarted(const Message::Offers::Started& message);
  void OnOfferEnded(const Message::Offers::Ended& message);
  void OnOfferCleared(const Message::Offers::Cleared& message);
  void RemoveIcons(const std::string& key);
  Ref<TemporaryElementContainerTarget> ContainerFor(TemporaryElementAnchor anchor) const;
  bool AnyContainerHolds(const std::string& key) const;

  Subscriptions _subscribe;
  Ref<IOffersProvider> _offersProvider;
  bool _needUpdateOnOfferEvent = false;

  STORED(TemporaryElementContainerHandler, BaseUiHandler);
};

}  // namespace Tidewell
