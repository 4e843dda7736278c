/*
 * Fills a popup with two lists, the chapters of permanent expeditions and the events, and leaves
 * for the location that is picked. The popup hands chapter models to one list; a chapter element
 * then builds its own entries, which may have to wait for configs, and the carousel is set from
 * the finished chapter elements. Entries reach the popup through weak references, and a pick ends
 * in TrySwitchLocation. Messages about closed events and a higher level rebuild the lists.
 * Services are looked up at each use, and a list whose service is absent stays as it was.
 */
#include "game/location/interface/location_switch_popup.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/expeditions/expedition_entry_models.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/interface/scrolling_carousel.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/npc/npc_popup_model.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/profile/locations/location_model.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/start_location_ab_test_module.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/behaviours/ui_element_behaviour.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace {

constexpr const char* CLOSE_KEY = "button.close";

// Null if either the service or the module is absent; the callers then replace nothing.
Ref<IStartLocationAbTestModule> StartLocationModule() {
  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  return abTests ? abTests->TryGetModule<IStartLocationAbTestModule>() : nullptr;
}

// The cohort that starts elsewhere needs its own first expedition done instead.
std::string TryGetAbTestRequiredLocationUid(const Ref<IStartLocationAbTestModule>& module, std::string uid) {
  // Only the default location is exchanged. With default A and replacement B, a requirement of A
  // becomes B, while a requirement of C stays C.
  if (module && module->DescriptionReplacementConfig() && uid == module->DefaultLocationUid())
    return module->DescriptionReplacementConfig()->LocationUid();
  return uid;
}

// Its requirement is none, or a location that is over; a required location without a record counts as Idle.
bool IsAvailable(const IPermanentExpeditionDescriptionConfig& description,
                 const Ref<IStartLocationAbTestModule>& module, const Ref<ILocationService>& locations) {
  // The exchange comes before the lookup, so that the state is that of the location this player
  // has to finish.
  const std::string required = TryGetAbTestRequiredLocationUid(module, description.RequiredLocationUid());
  if (IsBlank(required)) return true;
  const auto model = locations ? locations->TryGetLocationModel(required) : nullptr;
  const LocationState state = model ? model->GetLocationState() : LocationState::Idle;
  // With the required location Started the answer is no; once it is Completed or Closed the answer
  // is yes.
  return state != LocationState::Idle && state != LocationState::Started;
}

// The character of the not-available hint; null when it cannot be loaded, and once the token is cancelled, whether
// or not it has come.
Task<Ref<CharacterConfig>> LoadNpcConfig(AssetReference reference, CancellationToken token) {
  if (!reference.IsSet()) co_return nullptr;
  // Stays empty when the load throws, and value_or then makes it null.
  std::optional<Ref<CharacterConfig>> loaded;
  try {
    loaded = co_await SafeAwait(LoadAssetCommand<CharacterConfig>(reference, ErrorHandlingLevel::Low).Execute(), token);
  } catch (const std::exception& error) {
    Log::Exception(error);  // A key that the content does not know.
  }
  // Stands after the catch, so that a load that failed and one that came both pass this check.
  if (token.IsCancelled()) co_return nullptr;
  co_return loaded.value_or(nullptr);
}

}  // namespace

void ChapterItem::OnShow() {
  const auto& model = Model();
  if (!model || !model->ChapterConfig) return;
  // A chapter with the uid "north" gets the key "locations.north.name".
  if (_chapterTitle) _chapterTitle->SetLocalizationKey(Format("locations.{}.name", model->ChapterConfig->Uid()));
  if (_backgroundMap) _backgroundMap->SetSprite(model->ChapterConfig->MapIcon());
  // The title and the map are set at once; the entries may follow later, and nothing waits for
  // them here.
  FillEntries().Forget();
}

// A completed location waits for its config, so the list appears once all of those have come.
Task<> ChapterItem::FillEntries() {
  // Held by value across the waits, so that the entries come from one model even if the element is
  // given another meanwhile.
  const auto model = Model();
  const auto locations = Session::Service::TryGet<ILocationService>();
  const auto abModule = StartLocationModule();
  std::vector<Ref<PermanentExpeditionItemModel>> entries;
  // The loop goes over a copy, because it can pause at the load below while the model's own list
  // changes.
  for (const auto descriptions = model->LocationDescriptionConfigs; auto description : descriptions) {
    if (!description) continue;
    // The exchange comes before the uid is read for anything else, so the stored record, the
    // config and the key in _models are all those of the replacement.
    if (abModule && abModule->DescriptionReplacementConfig() &&
        description->LocationUid() == abModule->DefaultLocationUid())
      description = abModule->DescriptionReplacementConfig();
    auto entry = New<PermanentExpeditionItemModel>();
    entry->LocationDescriptionConfig = description;
    entry->GetLocationModel = model->GetLocationModel;
    entry->OnSwitchLocation = model->OnSwitchLocation;
    // Weak, because the chapter holds its entries in _models, and a strong reference back would
    // keep both alive.
    entry->CompleteExpeditionVisually = [self = Weak<ChapterItem>(Ref(this))](std::string uid) {
      if (const auto chapter = self.Lock()) chapter->CompleteExpeditionVisually(uid);
    };
    const auto stored = locations ? locations->TryGetLocationModel(description->LocationUid()) : nullptr;
    // Only a completed location gets GetTimeToComplete; for the others it stays unset.
    if (stored && stored->GetLocationState() == LocationState::Completed) {
      const auto config =
          (co_await TryLoadLocationConfigCommand<ILocationConfig>(description->LocationUid()).Execute()).Config;
      // The element may have been destroyed during the load, and then its lists must not be
      // filled.
      if (!Alive(Owner())) co_return;
      // An end at 10:00 on Monday and a DurationToClose of 48 hours give 10:00 on Wednesday. If no
      // config came, the location's end itself is the limit.
      const DateTime closes = stored->EndTime() + (config ? config->DurationToClose() : TimeSpan::zero());
      // The limit is fixed here, but the time left is worked out at each call. With a limit of
      // 12:00, a call at 11:30 gives the text for 30 minutes, one at 12:00 the text for zero, and
      // one at 12:01 an empty string.
      entry->GetTimeToComplete = [closes] {
        const TimeSpan left = closes - ITimeService::Now();
        return left < TimeSpan::zero() ? std::string() : LocalizationUtility::Durations().ToTimeStringLocalized(left);
      };
    }
    entries.push_back(entry);
  }
  // Replaced only after the last wait, together with the list, so that until then
  // CompleteExpeditionVisually still finds the entries on show. Of two entries with the same uid
  // the later one is kept.
  _models.clear();
  for (const auto& entry : entries) _models[entry->LocationDescriptionConfig->LocationUid()] = entry;
  if (_locationItems && _permanentExpeditionItemPrefab)
    _locationItems->SetData(_permanentExpeditionItemPrefab, entries);
}

void ChapterItem::CompleteExpeditionVisually(const std::string& locationUid) {
  const auto found = _models.find(locationUid);
  // A uid of another chapter, or one whose entries are still loading, is passed over.
  if (found == _models.end()) return;
  // Set before UpdateModel, so that whatever the update refreshes sees it. The stored state of the
  // location is not changed here.
  found->second->IsVisuallyComplete = true;
  found->second->UpdateModel();
}

Task<> LocationSwitchPopup::OnCreateElement() {
  // Made first, because the load below already needs its token.
  _operationQueue = New<AwaitableOperationQueue>();
  // Warms the cache for the not-available hint while the popup lives; a failure is reported, and the hint then loads
  // again.
  LoadNpcConfig(_npcConfigReference, _operationQueue->Token()).Forget();
  co_await BaseUiElement::OnCreateElement();
  // The carousel reads the chapter elements, which the list builds after it has been handed the chapters; so it is
  // set again after every rebuild, or it would go on reading the elements of a refill before.
  if (_locationChapters)
    _compositeDisposable +=
        _locationChapters->ListTargetUpdatedEvent.Subscribe(this, &LocationSwitchPopup::UpdateScrollingCarousel);
  // Comes after the subscription, so that the update event of this first fill reaches the carousel
  // too.
  UpdateChapterItems();
  UpdateTemporaryExpeditionItems();
  // UpdateChapterItems can return without touching the list, and no update event would then set
  // the carousel.
  UpdateScrollingCarousel();
  if (_returnHomeButton)
    EngineEvents() += _returnHomeButton->OnClick.Subscribe(this, &LocationSwitchPopup::OnReturnHomeButtonClicked);
  // In town the button has nowhere to go: TrySwitchLocation hides the popup and stops, as the town
  // is the current location. So the label says close.
  if (_returnHomeLabel && LocationUtility::IsInTown()) _returnHomeLabel->SetLocalizationKey(CLOSE_KEY);
  _compositeDisposable += Message::Location::Event::Closed::Subscribe(this, &LocationSwitchPopup::OnLocationClosed);
  // A higher level can let in events that MinAvailableLevel has kept off the list.
  _compositeDisposable +=
      Message::UserLevel::Increased::Subscribe(this, &LocationSwitchPopup::UpdateTemporaryExpeditionItems);
}

Task<> LocationSwitchPopup::OnDestroyElement() {
  // Cleared first, so that no message rebuilds the lists while the popup is being taken down.
  _compositeDisposable.Clear();
  if (_operationQueue) _operationQueue->Dispose();
  return BaseUiElement::OnDestroyElement();
}

// A permanent expedition that closes changes the chapters; any close changes the events.
void LocationSwitchPopup::OnLocationClosed(const Message::Location::Event::Closed& message) {
  // A closed expedition can meet the requirement of another, so the refill may also move the
  // carousel to a later chapter. A message without data refreshes the events alone.
  if (message.Data && message.Data->LocationType == LocationType::PermanentExpedition) UpdateChapterItems();
  UpdateTemporaryExpeditionItems();
}

void LocationSwitchPopup::TrySwitchLocation(const std::string& locationUid) {
  const auto locations = Session::Service::TryGet<ILocationService>();
  // Picking the location the player is in already just closes the popup. Without the service the
  // current uid is empty, so any real uid goes on to the handler.
  const std::string current = locations ? locations->GetCurrentLocationUid() : std::string();
  Hide();
  if (locationUid == current) return;
  if (Model() && Model()->OnSwitchLocation) Model()->OnSwitchLocation(locationUid);
}

void LocationSwitchPopup::OnReturnHomeButtonClicked() { TrySwitchLocation(Global::Config::TownLocation()->Uid()); }

Ref<ILocationModel> LocationSwitchPopup::GetLocationModel(const std::string& locationUid) const {
  const auto locations = Session::Service::TryGet<ILocationService>();
  // Null stands both for an absent service and for a location without a record; a caller cannot
  // tell them apart.
  return locations ? locations->TryGetLocationModel(locationUid) : nullptr;
}

void LocationSwitchPopup::UpdateChapterItems() {
  const auto locations = Session::Service::TryGet<ILocationService>();
  if (!locations || !_locationChapters || !_chapterItemPrefab) return;
  std::vector<Ref<ChapterItemModel>> chapters;
  for (const auto& config : locations->ChapterConfigs()) {
    auto chapter = New<ChapterItemModel>();
    chapter->ChapterConfig = config;
    // These go in as configured; FillEntries puts in the replacement for the start location when
    // it builds the entries.
    chapter->LocationDescriptionConfigs = locations->GetPermanentLocationDescriptionConfigs(config);
    chapter->GetLocationModel = [self = Weak<LocationSwitchPopup>(Ref(this))](std::string uid) {
      const auto popup = self.Lock();
      return popup ? popup->GetLocationModel(uid) : nullptr;
    };
    // The RectTransform that an entry passes is dropped, since the switch needs the uid alone. The
    // lock holds the popup for the length of the call, through its Hide.
    chapter->OnSwitchLocation = [self = Weak<LocationSwitchPopup>(Ref(this))](std::string uid, Ref<RectTransform>) {
      if (const auto popup = self.Lock()) popup->TrySwitchLocation(uid);
    };
    chapters.push_back(std::move(chapter));
  }
  _locationChapters->SetData(_chapterItemPrefab, chapters);
}

Ref<IUiElement> LocationSwitchPopup::LastChapterWithAvailableLocation(const std::vector<Ref<IUiElement>>& chapters) {
  const auto abModule = StartLocationModule();
  const auto locations = Session::Service::TryGet<ILocationService>();
  Ref<IUiElement> last;
  // Runs to the end rather than stopping at a match, since the last one counts. If chapters 1 and
  // 3 have an available location and 2 has none, the answer is 3.
  for (const auto& element : chapters) {
    const auto model = element ? As<ChapterItemModel>(element->Model()) : nullptr;
    if (!model) continue;
    if (std::ranges::any_of(model->LocationDescriptionConfigs, [&](const auto& description) {
          return description && IsAvailable(*description, abModule, locations);
        }))
      last = element;
  }
  // With nothing available the first chapter is taken, and with no elements the answer is null.
  return last ? last : chapters.empty() ? nullptr : chapters.front();
}

void LocationSwitchPopup::UpdateScrollingCarousel() {
  if (!_scrollingCarousel || !_locationChapters) return;
  auto carousel = New<ScrollingCarouselModel>();
  carousel->ContentElements = _locationChapters->Elements();
  // Picked from the same list that the carousel has just been given, so the element is one of its
  // own.
  carousel->SetElement(LastChapterWithAvailableLocation(carousel->ContentElements));
  _scrollingCarousel->SetModel(carousel);
}

// The first rule that decides wins; a module without a stored record is taken as not closed.
bool LocationSwitchPopup::IsEventListed(const Ref<IEventLocationModule>& module) {
  if (!module || !module->Data()) return false;
  // The running dive is listed among the events too, until its end, as its town icon stands: it is entered from
  // here as from its submarine, and once joining has closed for a player who never dived, its entry is grey and says
  // so, as the icon and the submarine do.
  if (const auto dive = As<IUnderwaterLocationModule>(module))
    return dive->IsStarted() && ITimeService::Now() < EventLocationsExtensions::GetEndTime(module);
  // Stands below the dive, which is decided by its own rule whatever its location type.
  if (!IsSwitchEvent(module->Data()->LocationType)) return false;
  const auto locations = Session::Service::TryGet<ILocationService>();
  const auto& data = *module->Data();
  const auto stored = locations ? locations->TryGetLocationModel(data.Uid) : nullptr;
  if (stored && stored->EventState() == LocationState::Closed) return false;
  // A started event is listed whatever the player's level and the time; the rules below are for
  // those not started.
  if (module->IsStarted()) return true;
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  // With a MinAvailableLevel of 12, level 11 keeps the event off and level 12 lets it through.
  // Without a description or a level provider this rule is skipped.
  if (data.LocationDescriptionConfig && levels &&
      levels->LevelCount() < data.LocationDescriptionConfig->MinAvailableLevel())
    return false;
  const DateTime now = ITimeService::Now();
  // Such an event is listed until its end, even ahead of its start. At the very moment of the end
  // it is already off.
  if (data.HandlerType != EventHandlerType::Individual) return now < EventLocationsExtensions::GetEndTime(module);
  // An Individual event follows its parent. If it names none, or the locations cannot be asked,
  // nothing holds it back.
  if (IsBlank(data.ParentId) || !locations) return true;
  Ref<ILocationModel> parent;
  for (const auto& model : locations->LocationModels())
    if (model && model->Id() == data.ParentId) {
      parent = model;
      break;
    }
  // Nor does a parent without a record hold it back, unlike one whose record is Idle.
  if (!parent) return true;
  if (parent->EventState() == LocationState::Idle) return false;
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto schedule = provider ? provider->EventScheduleConfig() : nullptr;
  // If the parent ends at 20:00 and EndDuration is two hours, the event is listed after 18:00, but
  // not at 18:00 sharp. Without a schedule it has to wait until after 20:00.
  return now > parent->EndTime() - (schedule ? schedule->EndDuration() : TimeSpan::zero());
}

void LocationSwitchPopup::SortEventEntries(std::vector<Ref<TemporaryExpeditionItemModel>>& entries) {
  // Each entry must have a module with data, which IsEventListed has made sure of.
  std::ranges::sort(entries, [](const auto& left, const auto& right) {
    const DateTime leftStart = EventLocationsExtensions::GetStartTime(left->LocationModule);
    const DateTime rightStart = EventLocationsExtensions::GetStartTime(right->LocationModule);
    if (leftStart != rightStart) return leftStart < rightStart;
    // The sort does not keep the order of equals, so the uid settles equal starts and the entries
    // do not change places between refills.
    return left->LocationModule->Data()->Uid < right->LocationModule->Data()->Uid;
  });
}

void LocationSwitchPopup::UpdateTemporaryExpeditionItems() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider || !_eventLocations || !_temporaryExpeditionItemPrefab) return;
  std::vector<Ref<TemporaryExpeditionItemModel>> entries;
  const auto time = Session::Service::TryGet<ITimeService>();
  const auto self = Weak<LocationSwitchPopup>(Ref(this));
  for (const auto& location : provider->Locations()) {
    const auto module = As<IEventLocationModule>(location);
    // A location that is not an event module comes out of As as null and is turned down here, so
    // the code below may use the module and its data unchecked.
    if (!IsEventListed(module)) continue;
    auto entry = New<TemporaryExpeditionItemModel>();
    entry->LocationModule = module;
    entry->TimeService = time;
    entry->GetLocationModel = [self](std::string uid) {
      const auto popup = self.Lock();
      return popup ? popup->GetLocationModel(uid) : nullptr;
    };
    entry->OnSwitchLocation = [self](std::string uid) {
      if (const auto popup = self.Lock()) popup->TrySwitchLocation(uid);
    };
    // The end is asked for at each call, so a changed end is followed.
    entry->GetTimeToClose = [module] { return EventLocationsExtensions::GetEndTime(module); };
    entry->OnClickNotAvailable = [self] {
      if (const auto popup = self.Lock()) popup->ShowNotAvailablePopup().Forget();
    };
    const auto description = module->Data()->LocationDescriptionConfig;
    // MinAvailableLevel decides whether an event is listed; this other level is the one named to a
    // player who cannot start it yet. It is 0 without a description.
    const int minStartLevel = description ? description->MinStartLevel() : 0;
    entry->OnClickCantStart = [self, minStartLevel](Ref<SceneObject> anchor) {
      if (const auto popup = self.Lock()) popup->ShowNotEnoughLevel(anchor, minStartLevel);
    };
    // Gives the rectangle of the chapter list, looked up at the call; null once the popup or that
    // list is gone.
    entry->NoticeRoom = [self]() -> Ref<RectTransform> {
      const auto popup = self.Lock();
      const auto chapters = popup && popup->_locationChapters ? popup->_locationChapters->Owner() : nullptr;
      return chapters ? chapters->GetComponent<RectTransform>() : nullptr;
    };
    entries.push_back(std::move(entry));
  }
  SortEventEntries(entries);
  if (_noEventsText) _noEventsText->SetActive(entries.empty());
  // Called with no entries too, so that the last event to end leaves the list.
  _eventLocations->SetData(_temporaryExpeditionItemPrefab, entries);
}

Task<> LocationSwitchPopup::ShowNotAvailablePopup() {
  // Once loaded, the character is kept, and later clicks load nothing while it is alive.
  if (!Alive(_npcConfig)) {
    const Ref<CharacterConfig> loaded =
        co_await LoadNpcConfig(_npcConfigReference, _operationQueue ? _operationQueue->Token() : Session::Token());
    // Null also stands for a cancelled wait, so this return keeps the rest from writing to a popup
    // that is going and from opening another over it.
    if (!loaded) co_return;
    _npcConfig = loaded;
  }
  // A new model for each click; the icon and name come from the character, the text from the
  // popup's own key.
  auto model = New<NpcPopupModel>();
  model->NpcIcon = _npcConfig->DialoguePortrait();
  model->NpcNameKey = _npcConfig->NameLocalizationKey();
  model->DescriptionKey = _npcTextKey;
  ShowElementCommand(ShowElementParameters{.Model = model,
                                           .HashType = HashGenerationType::ByModelRef,
                                           .OverrideBehaviour = _npcPopupBehaviour})
      .Execute()
      .Forget();
}

void LocationSwitchPopup::ShowNotEnoughLevel(Ref<SceneObject> anchor, int level) const {
  // The entry that was clicked may have been rebuilt away; the text then starts from the popup
  // itself.
  const Vector3 at = anchor && Alive(anchor) ? anchor->Position() : Owner()->Position();
  ShowUiFlyingTextCommand("level_num", at, LocalizationTag("level", std::to_string(level))).Execute().Forget();
}

REGISTER_STORED(ChapterItem);
REGISTER_STORED(LocationSwitchPopup);

}  // namespace Tidewell
