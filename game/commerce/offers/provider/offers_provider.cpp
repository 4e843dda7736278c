/*
 * Keeps the live offers in one optional map, which stays unset until the profile's stored records
 * have been rebuilt. RunInternal loads the configs and complete reflexes, rebuilds the stored
 * offers and then asks the server. An answer goes from UpdateOffers to ParseXmlResponse, which
 * merges it item by item, sorts and groups the new candidates by layer, and hands each group whose
 * layer is free to TryStartOffer. Level-ups and the timer lead back to UpdateOffers. A release can
 * fall between two awaits, so the map is checked again at several points along the way.
 */
#include <algorithm>
#include <set>
#include <unordered_map>

#include "base/containers/ordered_map.h"
#include "base/containers/stable_sort.h"
#include "base/diagnostics/errors.h"
#include "base/math/random.h"
#include "base/text/format.h"
#include "base/xml/xml.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "game/commerce/offers/base_offer.h"
#include "game/commerce/offers/get_offers_command.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/model/offers_model.h"
#include "game/commerce/offers/offer_commands.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/simple_offers.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/narrative/nodes/node.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_data_provider.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/preloading/i_preloading_service.h"
#include "game/services/localization/i_localization_service.h"

namespace Tidewell {
namespace {

void LoadingStep(const char* step, bool done) { Message::Other::GameLoadingStep::Publish("OffersTesting", step, done); }

}  // namespace

// Holds the session's live offers: rebuilds the stored ones at the start, asks the offers server for more, merges
// each answer and starts at most one offer in each slot layer.
class OffersProvider final : public BaseProvider, public IOffersProvider {
public:
  // Should stay a whole number: RunInternal casts it to int, so 7.5 would become 7 minutes.
  static constexpr double RETRY_MINUTES = 15.0;
  static constexpr char AUTOMATED_MIX_OFFERS[] = "automated_mix";

  // Hands out a reference to the live map, which merging and clearing change in place, so a caller
  // that may trigger either while iterating needs a copy. While the map is unset, callers get a
  // shared empty one.
  const OrderedMap<std::string, Ref<IOffer>>& Offers() const override {
    static const OrderedMap<std::string, Ref<IOffer>> none;
    return _rawOffers ? *_rawOffers : none;
  }

  std::vector<Ref<IOffer>> ActiveOffers() const override {
    std::vector<Ref<IOffer>> active;
    for (const auto& [uid, offer] : Offers())
      if (offer->State() == OfferState::Started) active.push_back(offer);
    return active;
  }

  std::vector<Ref<IOffer>> OffersWithLeftIcon() const override {
    std::vector<Ref<IOffer>> left;
    for (const auto& [uid, offer] : Offers())
      if (offer->Config() && offer->Config()->IconWithLeftPosition() && offer->State() == OfferState::Started)
        left.push_back(offer);
    return left;
  }

  bool IsReady() const override { return _rawOffers.has_value(); }

  AssetReference GetLastChanceWarningPopup(const std::string& offerUid) const override {
    const auto found = Offers().find(offerUid);
    if (found == Offers().end()) {
      Log::Error("Couldn't find offer with such uid: " + offerUid);
      return _lastChanceWarningPopup;
    }
    const auto& config = found->second->Config();
    if (config && AssetReferenceIsValid(config->OverrideLastChanceWarningReference()))
      return config->OverrideLastChanceWarningReference();
    return _lastChanceWarningPopup;
  }

  // The closing event also goes out when ParseXmlResponse returns early, for a wrong root element
  // say, but not when it throws.
  Task<> UpdateOffers(std::optional<InputOfferParameters> inputParameters) override {
    const std::string answer = co_await GetOffersCommand(std::move(inputParameters)).Execute();
    co_await ParseXmlResponse(answer);
    Message::Other::Event::Publish(std::string("offer_event"));
  }

  // The offers are moved out of the map before the first release, so code reacting to Cleared
  // already finds Offers() empty. The map itself stays set, which keeps IsReady true and lets
  // later answers merge.
  Task<> ForceClear() override {
    if (_rawOffers)
      for (const auto& [uid, offer] : std::exchange(*_rawOffers, {})) {
        offer->Release();
        Message::Offers::Cleared::Publish(offer);
      }
    co_await UpdateModelCommand<IOffersModel>([](const Ref<IOffersModel>& model) { model->ClearOffers(); }).Execute();
    if (_rawOffers) _rawOffers->clear();
  }

  // Stays true once a start popup was shown for this location type, even after that popup has
  // closed; the next RunInternal resets it.
  bool IsOpenedOfferPopupAtLocation(LocationType locationType) const override {
    return _showedOfferInLocation.contains(locationType);
  }

private:
  Task<> OnRun() override {
    _profileService = Session::Service::Get<IProfileService>();
    _timeService = Session::Service::Get<ITimeService>();
    RunInternal().Forget();
    co_return;
  }

  void OnRelease() override {
    _disposable = {};
    // Released one by one, so that no timer or order subscription of this session outlives it.
    if (_rawOffers)
      for (const auto& [uid, offer] : std::exchange(*_rawOffers, {})) offer->Release();
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
    for (const auto& [uid, reflex] : std::exchange(_completeReflex, {})) reflex->Release();
    _rawOffers.reset();
    _profileService = nullptr;
    _timeService = nullptr;
  }

  // The order matters: TrySetOfferConfig needs the loaded container config, InitializationOffer
  // looks into the reflexes, and an answer arriving before CreateOffers ends would be dropped. The
  // panel message comes last because a panel built earlier found the provider not ready and drew
  // nothing.
  Task<> RunInternal() {
    co_await Session::Provider::Run<IAbTestDataProvider>();
    // The offers' content is downloaded ahead of everything but a location that is about to open.
    co_await Session::Service::Get<IPreloadingService>()->StartPreloading(
        _offersContainerConfigReference.AssetGuid(), PreloadingType::Offer,
        New<PreloaderParameters>(PreloadingPriority::Offer));
    _disposable += Message::UserLevel::Increased::Subscribe(this, &OffersProvider::OnMessage, 0);
    _offerContainerConfig = co_await Load<IOfferContainerConfig>(_offersContainerConfigReference, ReleaseTrigger());
    _showedOfferInLocation.clear();
    _offersStarted.clear();
    co_await Session::Service::Get<ILocalizationService>()->AddLocales(_offerContainerConfig->LocalizationPack());
    CreateReflexes();
    co_await CreateOffers();
    UpdateOffers(std::nullopt).Forget();
    StartTimer(Minutes(static_cast<int>(RETRY_MINUTES)));
    Message::Offers::UpdatePanel::Publish();
  }

  // Keyed by the reflex's uid, which InitializationOffer compares with an offer's skin URI. A
  // repeated uid throws and so ends RunInternal before any stored offer is read.
  void CreateReflexes() {
    for (const auto& config : _offerContainerConfig->CompleteReflexConfigs()) {
      if (!config) continue;
      const auto reflex = config->CreateReflex();
      if (!reflex) continue;
      if (!_completeReflex.try_emplace(reflex->Uid(), reflex).second)
        throw Error("The offers' complete reflexes repeat the uid " + reflex->Uid());
    }
  }

  void StartTimer(TimeSpan duration) {
    const auto timer = _timer = Timer::Create(duration, Repeat::Yes, AutoStart::No);
    timer->CompletedEvent.Subscribe(this, [this] { OnTimerCompleted().Forget(); }).Detach();
    timer->Start();
  }

  Task<> OnTimerCompleted() {
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
    co_await NextFrame();
    UpdateOffers(std::nullopt).Forget();
  }

  // Builds into a local map and publishes it whole at the end, so IsReady stays false and server
  // answers are ignored until the stored offers are initialised. A record that yields no offer is
  // removed from the state, one without a skin is skipped, and one whose skin has no config is
  // left out of the live set.
  Task<> CreateOffers() {
    LoadingStep("CreateOffers", false);
    OrderedMap<std::string, Ref<IOffer>> offers;
    for (const auto& [uid, record] : _profileService->GetModel<IOffersModel>()->Entries()) {
      if (record.IsNull()) continue;
      Ref<IOffer> offer;
      bool valid = false;
      try {
        OfferFactory::TryCreateOffer(uid, record, offer, valid);
      } catch (const std::exception& error) {
        // One damaged record keeps its place in the state, and the others still come in.
        Log::Error(Format("Failed to read the stored offer {}: {}", uid, error.what()));
        continue;
      }
      if (!offer) {
        Log::Info("Failed create offer " + uid + ", invalid offer");
        RemoveOfferCommand(New<FakeOffer>(uid, "")).Execute().Forget();
        continue;
      }
      if (offer->SkinUri().empty()) {
        ForceSkip(offer);
        continue;
      }
      if (!co_await TrySetOfferConfig(offer)) continue;
      // Noted only here, so an offer first started during this run still sorts as never started in
      // SortByPriority.
      if (offer->CountStarted() > 0) _offersStarted.insert(uid);
      offers[uid] = offer;
      LoadingStep("InitializeCreatedOffer", false);
      co_await InitializationOffer(offer);
      LoadingStep("InitializeCreatedOffer", true);
    }
    _rawOffers = std::move(offers);
    LoadingStep("CreateOffers", true);
  }

  Task<bool> TrySetOfferConfig(Ref<IOffer> offer) {
    const auto [found, config] = co_await _offerContainerConfig->TryGetConfig(offer);
    if (!found) {
      Log::Error("Couldn't find skin " + offer->SkinUri() + " config for this offer: " + offer->Uid());
      co_return false;
    }
    offer->SetConfig(config);
    co_return true;
  }

  Task<> InitializationOffer(Ref<IOffer> offer) {
    if (const auto reflex = _completeReflex.find(offer->SkinUri()); reflex != _completeReflex.end())
      NodeExtensions::Initialize(reflex->second, New<SharedData>());
    co_await offer->Initialize();
  }

  // Takes the answer by value, so that the coroutine owns it across its awaits. Plain items become
  // candidates for starting; those under startedOffers and pendingOffers are merged and passed to
  // UpdateOfferCommand, but not put up for a start here. Other element names are ignored.
  Task<> ParseXmlResponse(std::string answer) {
    // A level-up or a quest may ask before the stored offers are in; that answer has nowhere to go.
    if (!_rawOffers) co_return;
    const auto root = XmlElement::TryParse(answer);
    // The update fails as a failed request does: a quest waiting for it hears so, and no "offer_event" follows.
    if (!root) throw FormatError("The offers server's answer is no XML document; nothing of it is merged");
    if (root->Name() != "data") {
      Log::Error(Format("{0} is not found! Path: {1}<{2}>", "Element", "", "data"));
      co_return;
    }

    std::vector<Ref<IOffer>> candidates;
    for (const XmlElement& child : root->Children()) {
      const std::string name = child.Name();
      if (name == "item") {
        if (const auto offer = co_await TryMerge(child)) candidates.push_back(offer);
      } else if (name == "startedOffers" || name == "pendingOffers") {
        for (const XmlElement& item : child.Children("item"))
          if (const auto offer = co_await TryMerge(item)) UpdateOfferCommand(offer).Execute().Forget();
      }
    }
    if (!_rawOffers) co_return;  // Released meanwhile.

    // Higher priority first; equal ones keep the answer's order.
    std::vector<std::pair<size_t, Ref<IOffer>>> ordered;
    // The sort isn't stable, so the position goes into the key: priorities 5, 9, 5 at positions 0,
    // 1, 2 come out as positions 1, 0, 2. Config() is read unchecked because CreateOffer returns
    // only offers that passed TrySetOfferConfig.
    for (size_t index = 0; index < candidates.size(); ++index) ordered.emplace_back(index, candidates[index]);
    std::ranges::sort(ordered, [](const auto& a, const auto& b) {
      const int priorityA = a.second->Config()->Priority();
      const int priorityB = b.second->Config()->Priority();
      return priorityA != priorityB ? priorityA > priorityB : a.first < b.first;
    });
    for (size_t index = 0; index < ordered.size(); ++index) candidates[index] = ordered[index].second;
    // Layers stay in order of first appearance, so the one holding the highest priority is served
    // first, and each group inherits the sorted order.
    std::vector<std::pair<SlotLayerType, std::vector<Ref<IOffer>>>> groups;
    for (const auto& offer : candidates) {
      auto group = std::ranges::find(groups, offer->SlotLayer(), &decltype(groups)::value_type::first);
      if (group == groups.end()) group = groups.insert(groups.end(), {offer->SlotLayer(), {}});
      group->second.push_back(offer);
    }
    for (auto& [layer, offers] : groups) {
      if (!_rawOffers) co_return;
      // One started offer occupies its layer: the newcomers then stay in the live map, but
      // TryStartOffer isn't called for them, so none is set waiting either.
      const bool busy = std::ranges::any_of(*_rawOffers, [layer](const auto& entry) {
        return entry.second->State() == OfferState::Started && entry.second->SlotLayer() == layer;
      });
      if (!busy) co_await TryStartOffer(std::move(offers), layer);
    }
  }

  // One item into the live set; an item that fails to read is passed over, and the other offers still come in.
  Task<Ref<IOffer>> TryMerge(XmlElement item) {
    try {
      const auto offer = co_await CreateOffer(item);
      if (offer) co_await InitializationOffer(offer);
      co_return offer;
    } catch (const CancelledError&) {
      // Cancellation has to reach the awaiting code instead of being logged as a bad item while
      // the merge goes on.
      throw;
    } catch (const std::exception& error) {
      Log::Error(Format("An offer of the offers server could not be read: {}", error.what()));
      co_return nullptr;
    }
  }

  // Returns null when the item is not to be tried: it can't be built, its offer is already
  // running, or its skin or config is missing. The offer enters the map before its config is
  // awaited, so the failing paths after that take it out again.
  Task<Ref<IOffer>> CreateOffer(XmlElement element) {
    Ref<IOffer> offer;
    if (!OfferFactory::TryCreateOffer(element, offer) || !_rawOffers) co_return nullptr;
    const std::string uid = offer->Uid();
    if (const auto live = _rawOffers->find(uid); live != _rawOffers->end()) {
      if (live->second->State() == OfferState::Started) co_return nullptr;
      // An offer that isn't running gives way to the new object, but its history must survive: a
      // started count of 2 stays 2.
      offer->SetCountCompleted(live->second->CountCompleted());
      offer->SetCountStarted(live->second->CountStarted());
      live->second->Release();
    }
    (*_rawOffers)[uid] = offer;
    if (offer->SkinUri().empty()) {
      ForceSkip(offer);
      _rawOffers->erase(uid);
      co_return nullptr;
    }
    if (!co_await TrySetOfferConfig(offer)) {
      if (_rawOffers) _rawOffers->erase(uid);
      co_return nullptr;
    }
    co_return offer;
  }

  // Walks the layer's offers in order until one starts. Those that belong in pending are set
  // waiting and passed over, so several can end up waiting in one call while at most one starts.
  Task<> TryStartOffer(std::vector<Ref<IOffer>> offers, SlotLayerType layer) {
    const LocationType locationType = LocationUtility::GetCurrentLocationType().value_or(LocationType::Town);
    if (layer == SlotLayerType::Slot2) {
      // From the game's own seed, so that a seeded play draws the same; equals then keep the drawn order.
      Random& random = Engine::Current().GetRandom();
      // Shuffles from the back, which relies on Range leaving out its upper bound: with three
      // offers the draws are from 0 to 2, then from 0 to 1.
      for (size_t index = offers.size(); index > 1; --index)
        std::swap(offers[index - 1], offers[random.Range(0, static_cast<int>(index))]);
      StableSortBy(offers, [this](const Ref<IOffer>& offer) { return SortByPriority(offer); });
    }
    Ref<IOffer> started;
    for (const auto& offer : offers) {
      if (offer->AddToPending()) {
        offer->Wait();
        continue;
      }
      if (!offer->CanIgnoreAddToStart()) {
        if (offer->TryFirstStart(_timeService->CurrentTime())) started = offer;
      } else if (offer->Type() == "cascade") {
        const auto base = As<BaseOffer>(offer);
        // An offer's own reflexes take precedence over the config's, and only the first in the
        // list decides. With no reflexes, or a null first one, a cascade offer doesn't start.
        const auto& reflexes =
            base && !base->OfferReflexes().empty() ? base->OfferReflexes() : offer->Config()->Reflexes();
        if (!reflexes.empty() && reflexes.front() && co_await reflexes.front()->Check() &&
            offer->TryFirstStart(_timeService->CurrentTime()))
          started = offer;
      }
      if (started) break;
    }
    // The offer has started either way; only its popup is limited to the first one per location
    // type in a run.
    if (!started || IsOpenedOfferPopupAtLocation(locationType)) co_return;
    started->ShowPopup(OfferShowReason::Start, std::nullopt, false);
    _showedOfferInLocation.insert(locationType);
  }

  // The order of the second layer: offers never started before this session first, then the higher priority.
  std::pair<bool, int64_t> SortByPriority(const Ref<IOffer>& offer) const {
    // Pairs compare from the left and false sorts before true: a never-started offer of priority 3
    // gives (false, -3) and precedes a started one of priority 9 with (true, -9). Widening before
    // the minus keeps the lowest int from overflowing.
    return {_offersStarted.contains(offer->Uid()), -int64_t{offer->Config()->Priority()}};
  }

  static void ForceSkip(const Ref<IOffer>& offer) { offer->Skip(); }

  void OnMessage() {
    if (_rawOffers) UpdateOffers(std::nullopt).Forget();
  }

  AssetReference _offersContainerConfigReference;
  AssetReference _lastChanceWarningPopup;
  Ref<Timer> _timer;
  Ref<IProfileService> _profileService;
  Ref<ITimeService> _timeService;
  Subscriptions _disposable;
  // Unset means not ready or released; set but empty means ready with no offers.
  std::optional<OrderedMap<std::string, Ref<IOffer>>> _rawOffers;
  Ref<IOfferContainerConfig> _offerContainerConfig;
  std::unordered_map<std::string, Ref<IReflex>> _completeReflex;
  std::set<LocationType> _showedOfferInLocation;
  std::set<std::string> _offersStarted;

  STORED(OffersProvider, BaseProvider, _offersContainerConfigReference, _lastChanceWarningPopup);
};

REGISTER_STORED(OffersProvider);

}  // namespace Tidewell
