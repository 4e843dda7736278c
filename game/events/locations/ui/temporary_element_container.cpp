/*
 * Keeps a column of icons in step with running events and cross-promotion offers. The handler
 * turns game messages into icon models and picks the container that lists the wanted anchor; the
 * container builds, sorts and removes the icons. Both sides meet in the container's map of
 * elements, keyed by location uid or offer uid. The handler reads that map at once, while
 * additions and removals run later as queued operations, so an addition clears its own key again
 * before it places an icon. A container takes requests only between Initialize and Release, when
 * it has a queue.
 */
#include "game/events/locations/ui/temporary_element_container.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/screen/offer_screen_items.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/locations/ui/event_location_icon.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_event_icon.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

// An unset reference gives null and no error here. For an event type that means the default
// template; when the default is missing as well, Instantiate throws.
Task<Ref<SceneObject>> LoadTemplate(AssetReference reference) {
  if (!reference.IsSet()) co_return nullptr;
  co_return co_await LoadAssetCommand<SceneObject>(reference, ErrorHandlingLevel::Low).Execute();
}

// Started, not closed, and of an event kind other than the battle pass.
bool Qualifies(const Ref<IEventLocationModule>& module) {
  // The data is checked here, so the reads of it below and in GetTemporaryElementsData need no
  // check of their own.
  if (!module || !module->IsStarted() || !module->Data()) return false;
  const auto model = As<ILocationModel>(module->Model());
  if (!model || model->EventState() == LocationState::Closed) return false;
  const LocationType type = module->Data()->LocationType;
  return IsEvent(type) && type != LocationType::BattlePass;
}

}  // namespace

void TemporaryElementContainerTarget::Initialize() {
  _operationQueue = New<AwaitableOperationQueue>();
  // Loading the templates is the first operation in the new queue, so icons asked for meanwhile
  // wait until there is something to build them from. The captured reference keeps the container
  // alive until the operation has run.
  _operationQueue->Execute([self = Ref(this)](this auto) -> Task<> { co_await self->OnInitialize(); }).Forget();
}

Task<> TemporaryElementContainerTarget::OnInitialize() {
  _elements.clear();
  _defaultEventTemplateGameObject = co_await LoadTemplate(_defaultEventTemplate);
  _defaultCrossPromoTemplateGameObject = co_await LoadTemplate(_defaultCrossPromoTemplate);
  _templatesDictionary.clear();
  // Goes over a copy of the list, because the loop suspends at each load and the field could
  // change meanwhile. If a type is listed twice, the later template wins.
  for (const auto templates = _templates; const auto& item : templates)
    _templatesDictionary[item.LocationType] = co_await LoadTemplate(item.Template);
}

// The icons go with the screen; those that still stand start their hide.
void TemporaryElementContainerTarget::Release() {
  for (const auto& [key, element] : _elements)
    if (Alive(element)) element->SetVisibleWithCheck(false, false).Forget();
  // From here on the queue is null, which makes additions, removals and WhenIdle return at once
  // until the next Initialize.
  if (_operationQueue) _operationQueue->Dispose();
  _operationQueue = nullptr;
}

Task<> TemporaryElementContainerTarget::WhenIdle() {
  if (!_operationQueue) co_return;
  // An empty operation put behind those already asked for: when it ends, they have ended.
  // Operations queued after it are not waited for.
  co_await _operationQueue->Execute([](this auto) -> Task<> { co_return; });
}

void TemporaryElementContainerTarget::AddTemporaryElement(Ref<EventLocationIconModel> model, SortKey sortKeyExtractor) {
  if (!_operationQueue || !model) return;
  // The explicit object parameter is taken by value, so the coroutine holds its own copy of the
  // captures and does not depend on the lambda object after it first suspends.
  _operationQueue
      ->Execute([self = Ref(this), model, sortKeyExtractor](this auto) -> Task<> {
        co_await self->AddEventElement(model, sortKeyExtractor);
      })
      .Forget();
}

void TemporaryElementContainerTarget::AddTemporaryElement(Ref<CrossPromoIconModel> model) {
  // The offer must be there, because its uid becomes the icon's key.
  if (!_operationQueue || !model || !model->Offer) return;
  _operationQueue
      ->Execute([self = Ref(this), model](this auto) -> Task<> { co_await self->AddCrossPromoElement(model); })
      .Forget();
}

void TemporaryElementContainerTarget::RemoveTemporaryElement(const std::string& locationUid) {
  // The key may be an offer's uid as well as a location's. It is captured by value, since the
  // caller's string may be gone when the operation runs.
  if (!_operationQueue || !_elements.contains(locationUid)) return;
  _operationQueue
      ->Execute([self = Ref(this), locationUid](this auto) -> Task<> { co_await self->RemoveElement(locationUid); })
      .Forget();
}

Ref<IUiElement> TemporaryElementContainerTarget::Instantiate(const Ref<SceneObject>& prefab) const {
  if (!prefab) throw std::runtime_error("TemporaryElementContainerTarget: no icon template");
  const Ref<SceneObject> object = prefab->Instantiate(Owner(), KeepWorldPose::No);
  object->SetName(prefab->Name());
  const auto element = object->GetComponent<IUiElement>();
  if (!element) {
    // Destroyed before the throw, or a copy that no map entry knows of would stay in the column.
    object->Destroy();
    throw std::runtime_error("TemporaryElementContainerTarget: the icon template " + prefab->Name() + " is no element");
  }
  return element;
}

// The icon is this container's own: it registers it with the screen's context, which shows it and binds its parts.
void TemporaryElementContainerTarget::Place(const std::string& key, const Ref<SceneObject>& prefab,
                                            const Ref<BaseUiElementModel>& model) {
  // Instantiate comes first, so a bad template throws before anything is registered or recorded.
  // The model is set before the registration, which shows the icon and so needs it.
  const Ref<IUiElement> element = Instantiate(prefab);
  element->SetModel(model);
  const Ref<IUiElement> parent = Element();
  // Without a parent element or a context the icon is still built and recorded, but not
  // registered.
  if (const auto context = parent ? parent->GetContext() : nullptr)
    context->RegisterElement(element, true, parent).Forget();
  model->UpdateModel();
  _elements[key] = element;
}

Task<> TemporaryElementContainerTarget::AddEventElement(Ref<EventLocationIconModel> model, SortKey sortKeyExtractor) {
  // Two requests for the same uid can both be queued before either has reached the map. The second
  // then replaces the first one's icon and does not add another.
  co_await RemoveElement(model->LocationUid);
  const auto found = _templatesDictionary.find(model->LocationType);
  Place(model->LocationUid,
        found != _templatesDictionary.end() && found->second ? found->second : _defaultEventTemplateGameObject, model);
  // Sorted after Place, because the sort reads the map and the new icon must be in it. The layout
  // is rebuilt last, from the final order.
  SortElementsBy(sortKeyExtractor);
  RebuildLayout();
}

Task<> TemporaryElementContainerTarget::AddCrossPromoElement(Ref<CrossPromoIconModel> model) {
  const std::string uid = model->Offer->Uid();
  co_await RemoveElement(uid);
  // Cross-promotion icons share one template and are not sorted, so just the layout follows.
  Place(uid, _defaultCrossPromoTemplateGameObject, model);
  RebuildLayout();
}

Task<> TemporaryElementContainerTarget::RemoveElement(std::string locationUid) {
  const auto found = _elements.find(locationUid);
  if (found == _elements.end()) co_return;
  // A reference of its own, since the iterator is not to be relied on once the coroutine has
  // suspended at the unregistering. For the same reason the entry is erased by key at the end.
  const Ref<IUiElement> element = found->second;
  if (Alive(element)) {
    const Ref<IUiElement> parent = Element();
    if (const auto context = parent ? parent->GetContext() : nullptr)
      co_await context->UnregisterElement(element, parent, false);
    // Comes after the awaited unregistering, so the context lets go of the element while it still
    // exists. An element that has already died just loses its map entry.
    DestroyElement(element);
  }
  _elements.erase(locationUid);
}

// Earliest start first. Icons that start together stand in the order of their uids, whatever order the modules that
// started them came in at this load.
void TemporaryElementContainerTarget::SortElementsBy(const SortKey& sortingKeyExtractor) {
  if (!sortingKeyExtractor) return;
  struct Entry {
    DateTime Key;
    Ref<IUiElement> Element;
  };
  std::vector<Entry> entries;
  for (const auto& [key, element] : _elements) {
    // Cross-promotion icons fail this cast and so stay out of the sort.
    if (const auto model = element ? As<EventLocationIconModel>(element->Model()) : nullptr)
      entries.push_back({sortingKeyExtractor(*model), element});
  }
  // An insertion sort with a strict comparison, so equal starts keep the map's order. Uids a, b, c
  // with starts 5, 3, 3 become b, a, c after the first pass and b, c, a after the second; b and c
  // are equal and do not swap.
  for (size_t i = 1; i < entries.size(); ++i)
    for (size_t j = i; j > 0 && entries[j].Key < entries[j - 1].Key; --j) std::swap(entries[j], entries[j - 1]);
  // The sorted icons get sibling indexes from 0 up. A dead one is passed over, and its index stays
  // unassigned.
  for (size_t index = 0; index < entries.size(); ++index)
    if (Alive(entries[index].Element))
      entries[index].Element->GetSceneObject()->SetSiblingIndex(static_cast<int>(index));
}

void TemporaryElementContainerTarget::RebuildLayout() const {
  // The layout's owner may have been destroyed while the operation waited in the queue.
  if (_layout && Alive(_layout->Owner())) Layout::RebuildImmediate(_layout->Owner());
}

Ref<EventLocationIconModel> TemporaryElementContainerHandler::CreateLocationIconModel(
    Ref<IEventLocationModule> locationModule, Ref<IEventLocationDescriptionConfig> config, DateTime endTime,
    DateTime startTime) {
  // The underwater event has a model class of its own. In both cases a missing description gives a
  // model without a picture.
  if (Is<IUnderwaterLocationModule>(locationModule))
    return New<UnderwaterEventLocationIconModel>(std::move(locationModule), endTime, startTime,
                                                 config ? config->LocationIcon() : nullptr);
  return New<EventLocationIconModel>(std::move(locationModule), endTime, startTime,
                                     config ? config->LocationIcon() : nullptr);
}

std::vector<TemporaryElementData> TemporaryElementContainerHandler::GetTemporaryElementsData() {
  std::vector<TemporaryElementData> data;
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return data;
  for (const auto& location : provider->Locations()) {
    // A location that is not an event module becomes null in the cast, and Qualifies turns it
    // down.
    const auto module = As<IEventLocationModule>(location);
    if (!Qualifies(module)) continue;
    // Anchor is not set here, so it keeps the struct's default, which OnTemporaryLocationsUpdated
    // then passes on.
    data.push_back({.LocationModule = module,
                    .Config = module->Data()->LocationDescriptionConfig,
                    .EndTime = EventLocationsExtensions::GetEndTime(module),
                    .StartTime = EventLocationsExtensions::GetStartTime(module)});
  }
  return data;
}

void TemporaryElementContainerHandler::OnInitialize() {
  // Three of these messages lead to a refresh of the whole column: updated locations, a shown
  // screen and the offer event. The others add or remove a single icon.
  _subscribe += Message::Location::Event::LocationsUpdated::Subscribe(
      this, &TemporaryElementContainerHandler::OnTemporaryLocationsUpdated);
  _subscribe += Message::Ui::ScreenShown::Subscribe(this, &TemporaryElementContainerHandler::OnScreenShown);
  _subscribe += Message::Other::Event::Subscribe(this, &TemporaryElementContainerHandler::OnOtherEvent);
  _subscribe +=
      Message::Location::Event::ModuleStarted::Subscribe(this, &TemporaryElementContainerHandler::OnModuleStarted);
  _subscribe +=
      Message::Location::Event::ModuleStopped::Subscribe(this, &TemporaryElementContainerHandler::OnModuleStopped);
  _subscribe += Message::Offers::Started::Subscribe(this, &TemporaryElementContainerHandler::OnOfferStarted);
  _subscribe += Message::Offers::Ended::Subscribe(this, &TemporaryElementContainerHandler::OnOfferEnded);
  _subscribe += Message::Offers::Cleared::Subscribe(this, &TemporaryElementContainerHandler::OnOfferCleared);
}

void TemporaryElementContainerHandler::OnRelease() {
  _subscribe.Clear();
  _offersProvider = nullptr;
}

// Only in the town; a refresh adds, and leaves the removal to the messages.
void TemporaryElementContainerHandler::OnTemporaryLocationsUpdated() {
  if (LocationUtility::GetCurrentLocationType() != LocationType::Town) return;
  for (const auto& record : GetTemporaryElementsData())
    AddTemporaryElement(CreateLocationIconModel(record.LocationModule, record.Config, record.EndTime, record.StartTime),
                        record.Anchor);
}

void TemporaryElementContainerHandler::OnCrossPromoUpdate() {
  // Null until a screen has been shown, or while the session has no offers provider.
  if (!_offersProvider) return;
  for (const auto& offer : _offersProvider->OffersWithLeftIcon()) {
    auto model = New<CrossPromoIconModel>();
    model->Offer = offer;
    AddTemporaryElement(model, TemporaryElementAnchor::TemporaryLocation);
  }
}

// Looks the provider up anew each time a screen is shown. While offers are not ready, event icons
// are put off too, and both kinds are added at the next "offer_event".
void TemporaryElementContainerHandler::OnScreenShown() {
  _offersProvider = Session::Provider::TryGet<IOffersProvider>();
  if (_offersProvider && _offersProvider->IsReady()) {
    OnTemporaryLocationsUpdated();
    OnCrossPromoUpdate();
  } else {
    _needUpdateOnOfferEvent = true;
  }
}

void TemporaryElementContainerHandler::OnOtherEvent(const Message::Other::Event& message) {
  // Does nothing unless a shown screen has found the offers not ready. A repeated refresh leaves
  // the icons a container already holds alone, since AddTemporaryElement skips their keys.
  if (message.EventName != "offer_event" || !_needUpdateOnOfferEvent) return;
  if (!_offersProvider) _offersProvider = Session::Provider::TryGet<IOffersProvider>();
  OnTemporaryLocationsUpdated();
  OnCrossPromoUpdate();
}

void TemporaryElementContainerHandler::OnModuleStarted(const Message::Location::Event::ModuleStarted& message) {
  if (!message.LocationConfig || !message.LocationModule) return;
  const std::string& locationUid = message.LocationConfig->Uid();
  const DateTime endTime = EventLocationsExtensions::GetEndTime(message.LocationModule);
  // The end itself counts as over: with an end at 12:00:00, a module that starts at exactly
  // 12:00:00 gets no icon.
  if (ITimeService::Now() >= endTime) return;
  const LocationType type = message.LocationConfig->GetLocationType();
  if (type == LocationType::BattlePass || !IsEvent(type)) return;
  if (AnyContainerHolds(locationUid)) return;
  // The data may be null here, unlike in the refresh, where Qualifies has checked it; the icon
  // then has no picture.
  const auto& data = message.LocationModule->Data();
  AddTemporaryElement(CreateLocationIconModel(message.LocationModule, data ? data->LocationDescriptionConfig : nullptr,
                                              endTime, EventLocationsExtensions::GetStartTime(message.LocationModule)),
                      TemporaryElementAnchor::TemporaryLocation);
}

void TemporaryElementContainerHandler::OnModuleStopped(const Message::Location::Event::ModuleStopped& message) {
  // The config's uid is the right key, because the icon model takes its uid from the config when
  // there is one.
  if (message.LocationConfig) RemoveIcons(message.LocationConfig->Uid());
}

void TemporaryElementContainerHandler::OnOfferStarted(const Message::Offers::Started& message) {
  const auto& offer = message.Offer;
  // TryRemoveCrossPromoElement makes the same test, so additions and removals concern the same
  // offers.
  if (!offer || !offer->Config() || !offer->Config()->IconWithLeftPosition()) return;
  if (offer->State() != OfferState::Started || AnyContainerHolds(offer->Uid())) return;
  auto model = New<CrossPromoIconModel>();
  model->Offer = offer;
  AddTemporaryElement(model, TemporaryElementAnchor::TemporaryLocation);
}

void TemporaryElementContainerHandler::OnOfferEnded(const Message::Offers::Ended& message) {
  TryRemoveCrossPromoElement(message.Offer);
}

void TemporaryElementContainerHandler::OnOfferCleared(const Message::Offers::Cleared& message) {
  // An offer may be both ended and cleared. Once its icon is gone from the map, the second message
  // finds no key and does nothing.
  TryRemoveCrossPromoElement(message.Offer);
}

void TemporaryElementContainerHandler::TryRemoveCrossPromoElement(const Ref<IOffer>& offer) {
  if (!offer || !offer->Config() || !offer->Config()->IconWithLeftPosition()) return;
  RemoveIcons(offer->Uid());
}

// Only the icon under that key goes; the other icons of its column stay.
void TemporaryElementContainerHandler::RemoveIcons(const std::string& key) {
  // Holds its own list for the length of the loop.
  for (const auto targets = Targets(); const auto& container : targets)
    if (container->Elements().contains(key)) container->RemoveTemporaryElement(key);
}

// Away from the town no screen holds a column of icons: what starts meanwhile shows when the town's screen does. A
// shown column without the anchor is a fault of the content.
Ref<TemporaryElementContainerTarget> TemporaryElementContainerHandler::ContainerFor(
    TemporaryElementAnchor anchor) const {
  const auto& targets = Targets();
  if (targets.empty()) return nullptr;
  // The first container that lists the anchor wins, so the order of the targets decides when
  // several do.
  for (const auto& container : targets)
    if (std::ranges::find(container->Anchors(), anchor) != container->Anchors().end()) return container;
  Log::Warning(Format("Cannot find container for anchor: {}", EnumName(anchor)), LogTag::Default);
  return nullptr;
}

bool TemporaryElementContainerHandler::AnyContainerHolds(const std::string& key) const {
  // Asks every column, whereas AddTemporaryElement asks just the one it is about to use. A started
  // module or offer is thus skipped even when its icon stands under another anchor.
  return std::ranges::any_of(Targets(), [&](const auto& container) { return container->Elements().contains(key); });
}

void TemporaryElementContainerHandler::AddTemporaryElement(Ref<EventLocationIconModel> model,
                                                           TemporaryElementAnchor anchor) {
  const auto container = ContainerFor(anchor);
  if (!container || !model || container->Elements().contains(model->LocationUid)) return;
  // The start time is the sort key, and it is read from the models when the queued operation
  // sorts, not now.
  container->AddTemporaryElement(model, [](const EventLocationIconModel& icon) { return icon.StartTime; });
}

void TemporaryElementContainerHandler::AddTemporaryElement(Ref<CrossPromoIconModel> model,
                                                           TemporaryElementAnchor anchor) {
  const auto container = ContainerFor(anchor);
  if (!container || !model || !model->Offer || container->Elements().contains(model->Offer->Uid())) return;
  // No sort key goes along, so the event icons keep their order.
  container->AddTemporaryElement(model);
}

REGISTER_STORED(TemporaryElementContainerTarget);
REGISTER_STORED(TemporaryElementContainerHandler);

}  // namespace Tidewell
