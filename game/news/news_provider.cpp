/*
 * Collects the session's news from two sources, the saved records and then the server's feed, and
 * holds them by uid in _rawNews. OnRun fetches the services and starts the loading without waiting
 * for it; each started location module later asks for the feed again, after waiting for the
 * request under way. Every entry needs its config, then gets its texts and is initialized. Seen,
 * completed and quest messages make the exclamation mark be worked out anew, and generation
 * counters keep an older request or look from overwriting a later one.
 */
#include "game/news/news_provider.h"

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/containers/ordered_map.h"
#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/schedule/i_events_schedule_model.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/news/news_kinds.h"
#include "game/news/news_messages.h"
#include "game/news/news_model.h"
#include "game/news/news_requests.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/catalogs/catalog_initialization.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/packs/localization_pack_config.h"

namespace Tidewell {
namespace {

constexpr char STEPS[] = "NewsTesting";

// Marks the beginning of a loading step, and its end when the step ends normally.
class LoadingStep {
public:
  explicit LoadingStep(std::string name) : _name(std::move(name)) {
    Message::Other::GameLoadingStep::Publish(STEPS, _name, false);
  }
  void Done() const { Message::Other::GameLoadingStep::Publish(STEPS, _name, true); }

private:
  std::string _name;
};

// Held back while the events schedule runs: the kinds that are about its locations.
bool IsHeldBySchedule(const Ref<INews>& news) {
  // Without a schedule model nothing is held back. A held entry is only left out of this pass: its
  // saved record is not touched, so a later run can still bring it.
  const auto schedule = ProfileServiceUtility::GetModel<IEventsScheduleModel>();
  if (!schedule) return false;
  const auto state = schedule->State();
  if (state == EventsScheduleState::Idle || state == EventsScheduleState::Closed) return false;
  const INews& entry = *news;
  const auto& kind = typeid(entry);
  return kind == typeid(LocationEventNews) || kind == typeid(UpdateLocationsNews);
}

// The document's `data` root; none for text that is empty, malformed or rooted elsewhere, each logged.
std::optional<XmlElement> ReadData(const std::string& text, const char* step) {
  const auto root = XmlElement::TryParse(text);
  if (!root) {
    // Only the first 200 characters of the reply go to the log.
    Log::Warning(std::string("[NewsProvider] ") + step +
                 ": the reply is no XML document and is read as empty: " + text.substr(0, 200));
    return std::nullopt;
  }
  if (root->LocalName() != "data") {
    Log::Error("Element is not found! Path: <data>");
    return std::nullopt;
  }
  return root;
}

}  // namespace

class NewsProvider final : public BaseProvider, public INewsProvider {
public:
  // Returns a copy of the list, so a caller can walk it while entries are added or released.
  std::vector<Ref<INews>> News() const override {
    std::vector<Ref<INews>> news;
    for (const auto& [uid, entry] : _rawNews) news.push_back(entry);
    return news;
  }

  bool HasNews() const override { return _forceShowExclamation; }

private:
  Task<> OnRun() override {
    _profileService = co_await Session::Service::RunAndGet<IProfileService>();
    _timeService = co_await Session::Service::RunAndGet<ITimeService>();
    _localizationService = co_await Session::Service::RunAndGet<ILocalizationService>();
    _resourcesService = co_await Session::Service::RunAndGet<IResourcesService>();
    _rawNews.clear();
    // A refresh that a module's start brings meanwhile waits for the first feed, so that no uid is made twice.
    _newsRequestCompletionSource = TaskSource<>();
    // Raised before InitializeNews notes the number for its guard; with an older number EndRequest
    // would leave the source in place.
    ++_requestGeneration;
    InitializeNews(*_newsRequestCompletionSource).Forget();
    Subscribe();
  }

  void OnRelease() override {
    for (const auto& [uid, news] : _rawNews) news->Release();
    _rawNews.clear();
    _profileService = nullptr;
    _timeService = nullptr;
    _localizationService = nullptr;
    _resourcesService = nullptr;
    // The subscriptions go together with the flag, so that the next run can subscribe again.
    _compositeDisposable = {};
    _subscribed = false;
  }

  void Subscribe() {
    // A second set of subscriptions would answer each message twice.
    if (_subscribed) return;
    _subscribed = true;
    _compositeDisposable += Message::News::Seen::Subscribe(this, &NewsProvider::UpdateNewsState, 0);
    // A gift taken may have been the last that waited; the lesson's end makes the gifts takeable.
    _compositeDisposable += Message::News::Complete::Subscribe(this, &NewsProvider::UpdateNewsState, 0);
    _compositeDisposable += Message::Quest::Closed::Subscribe(this, &NewsProvider::UpdateNewsState, 0);
    _compositeDisposable +=
        Message::Location::Event::ModuleStarted::Subscribe(this, [this] { UpdateRemoteNews().Forget(); }, 0);
  }

  Task<> InitializeNews(TaskSource<> done) {
    // Keeps the provider alive over the awaits. It is declared before the guard, so it is
    // destroyed after it, and the guard can still use this.
    const Ref<NewsProvider> self(this);
    const ScopeGuard release([this, done, generation = _requestGeneration] { EndRequest(done, generation); });
    // The order matters: the catalog must be there before entries look for their configs, saved
    // entries come before the feed so that the feed does not make them again, and outdated ones
    // are completed before the mark is worked out.
    co_await LoadRemoteResources();
    co_await CreateNews();
    co_await UpdateNews();
    RemoveOutdatedNews();
    UpdateNewsState();
  }

  Task<> LoadRemoteResources() {
    const LoadingStep step("LoadRemoteResources");
    const auto path = CatalogsUtility::GetProfileValue(NEWS_PATH_KEY);
    if (!path || IsBlank(*path)) {
      Log::Warning(std::string("[NewsProvider] News path key '") + NEWS_PATH_KEY + "' or value not set.");
      step.Done();
      co_return;
    }
    auto hashPath = CatalogsUtility::GetProfileValue(NEWS_HASH_PATH_KEY);
    // Without a hash path of its own, one is derived from the catalog's: "news/catalog.json" gives
    // "news/catalog.hash".
    if (!hashPath || IsBlank(*hashPath)) hashPath = ReplaceAll(*path, "json", "hash");
    Log::Info("[NewsProvider] Start loading: " + *path);
    // OnRelease may clear the field during the await; the local reference keeps the service alive
    // until the load ends.
    const auto resources = _resourcesService;
    bool loaded = false;
    try {
      loaded = co_await resources->LoadCatalog(*path, *hashPath, ErrorHandlingLevel::Warning);
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning(std::string("[NewsProvider] ") + error.what());
    }
    // Without it the entries have no configs and are left out; the rest goes on.
    if (!loaded) Log::Warning("News catalog '" + *path + "' was not loaded!");
    step.Done();
  }

  Task<> CreateNews() {
    const LoadingStep step("CreateNews");
    const auto model = ProfileServiceUtility::GetModel<INewsModel>();
    if (model)
      for (const auto& [key, record] : model->Entries()) {
        if (!record) continue;
        const auto news = NewsUtility::TryCreateNewsItem(key, *record);
        if (!news) {
          Log::Error("Failed create news " + key);
          continue;
        }
        if (IsHeldBySchedule(news)) {
          Log::Info("News item stopped by EventSchedule: " + news->Uid());
          continue;
        }
        if (!co_await TrySetConfig(news)) continue;
        _rawNews[key] = news;
        co_await AddLocales(news, "CreateNewsLocales");
        const LoadingStep initializing("InitializingCreatedNews");
        co_await news->Initialize();
        initializing.Done();
      }
    step.Done();
  }

  Task<> UpdateNews() {
    const LoadingStep step("UpdateNews");
    co_await GetInitialNews();
    co_await GetNews();
    step.Done();
  }

  Task<> GetInitialNews() {
    const LoadingStep step("GetInitialNews");
    const std::string reply = co_await GetNewsInitialInfoCommand().Execute();
    // The server's flag is announced early and holds only until the next RefreshExclamation, which
    // replaces it with what the entries themselves say.
    if (ParseInitialXmlResponse(reply)) Message::News::HasNews::Publish(_forceShowExclamation);
    step.Done();
  }

  bool ParseInitialXmlResponse(const std::string& reply) {
    if (reply.empty()) {
      Log::Warning("NewsProvider.ParseInitialXmlResponse() Xml string is empty!");
      return false;
    }
    const auto data = ReadData(reply, "GetInitialNews");
    if (!data) return false;
    // If the element occurs more than once, the last value that reads wins; a value that does not
    // read leaves the flag unchanged.
    for (const XmlElement& element : data->Children("showExclamation"))
      if (const auto flag = GetXmlValue<bool>(element.InnerText())) _forceShowExclamation = *flag;
    return true;
  }

  Task<> GetNews() {
    const LoadingStep step("GetNews");
    const std::string reply = co_await GetNewsCommand().Execute();
    co_await ParseXmlResponse(reply);
    step.Done();
  }

  Task<> ParseXmlResponse(std::string reply) {
    // An empty reply means no entries and is not logged, whereas ReadData would warn about it.
    if (reply.empty()) co_return;
    const auto data = ReadData(reply, "GetNews");
    if (!data) co_return;
    for (const XmlElement& element : data->Children("item")) {
      const auto news = co_await CreateNewsItem(element);
      if (!news) continue;
      // Entered before the next await, so another parse that resumes meanwhile finds the uid
      // taken.
      _rawNews[news->Uid()] = news;
      co_await AddLocales(news, "");
      co_await news->Initialize();
      // Published only for entries new from the feed, and only once they are initialized; entries
      // restored from the profile are not announced.
      Message::News::Started::Publish(news);
    }
  }

  // None when the element makes no new entry.
  Task<Ref<INews>> CreateNewsItem(XmlElement element) {
    const auto news = NewsUtility::TryCreateNewsItem(element);
    if (!news) co_return nullptr;
    if (IsHeldBySchedule(news)) {
      Log::Info("News item stopped by EventSchedule: " + news->Uid());
      co_return nullptr;
    }
    // Completed and already held uids are turned away before the config is loaded, so a repeated
    // feed costs no loads for them.
    if (NewsUtility::IsCompleted(news->Uid()) || _rawNews.contains(news->Uid())) co_return nullptr;
    if (!co_await TrySetConfig(news)) co_return nullptr;
    // Another parse may have brought the same uid while the config loaded.
    co_return _rawNews.contains(news->Uid()) ? nullptr : news;
  }

  Task<bool> TrySetConfig(Ref<INews> news) {
    const INews& entry = *news;
    // Charger entries share one config address; any other kind is looked up by its own uid. A load
    // that fails counts as no config, and the caller drops the entry.
    const std::string address = typeid(entry) == typeid(ChargerRewardNews) ? INewsModel::CHARGER_NEWS_UID : news->Uid();
    Ref<INewsConfig> config;
    try {
      config = co_await TryLoadAssetCommand<INewsConfig>(address).Execute();
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    if (!config) {
      Log::Warning("Couldn't find config for news: " + address);
      co_return false;
    }
    news->SetConfig(config);
    co_return true;
  }

  Task<> AddLocales(Ref<INews> news, std::string stepName) {
    const auto pack = news->Config() ? news->Config()->LocalizationPack() : nullptr;
    if (!pack) co_return;
    std::optional<LoadingStep> step;
    // With an empty name, as for feed entries, the texts are added without a loading step being
    // reported.
    if (!stepName.empty()) step.emplace(stepName);
    co_await _localizationService->AddLocales(pack);
    if (step) step->Done();
  }

  void RemoveOutdatedNews() {
    const LoadingStep step("RemoveOutdatedNews");
    const int64_t now = _timeService->CurrentTime().UnixSeconds();
    // Walks the copy that News() makes, because SetComplete can set off other code. The end second
    // itself still counts as running: with an end of 1000 the entry stays at 1000 and is completed
    // at 1001.
    for (const auto& news : News())
      if (news->EndTime() < now && news->State() != NewsState::Complete) news->SetComplete();
    step.Done();
  }

  // The mark stands for news not yet seen, and also for a gift that waits on the board to be taken: a gift seen but
  // left there is still something to come back for, and the mark goes only with the last one. A gift that the lesson
  // still holds back does not count, since a tap on it would give nothing yet.
  void UpdateNewsState() { RefreshExclamation(++_exclamationGeneration).Forget(); }

  // Works out the mark and publishes it, also when it has not changed. The gift is asked only when
  // no unseen entry has settled the matter. If look 4 is still waiting for its gift when look 5
  // starts, look 4 ends without publishing, even if it finishes last.
  Task<> RefreshExclamation(uint64_t generation) {
    const Ref<NewsProvider> self(this);
    bool shown = HasUnseenNews();
    if (!shown)
      if (const auto gift = WaitingGift()) shown = co_await gift->IsTakeable();
    if (generation != _exclamationGeneration) co_return;  // A later look has the last word.
    _forceShowExclamation = shown;
    Message::News::HasNews::Publish(_forceShowExclamation);
  }

  // Gives the first gift in the map's order that is not complete. When that one is completed, the
  // Complete message starts a new look, which finds the next.
  Ref<RewardNews> WaitingGift() const {
    for (const auto& [uid, news] : _rawNews)
      if (const auto gift = As<RewardNews>(news); gift && gift->State() != NewsState::Complete) return gift;
    return nullptr;
  }

  // A complete entry is never shown again, so it cannot be seen: it does not count.
  bool HasUnseenNews() const {
    for (const auto& [uid, news] : _rawNews)
      if (news->Seen() == 0 && !news->IgnoreSeen() && news->State() != NewsState::Complete) return true;
    return false;
  }

  Task<> UpdateRemoteNews() {
    const Ref<NewsProvider> self(this);
    // Waits for the request under way, at first the initial loading, so that its entries are
    // already in the map when this feed is parsed.
    if (_newsRequestCompletionSource) co_await _newsRequestCompletionSource->GetTask().Settled();
    const TaskSource<> done;
    // The source and its number are replaced together with no await between them, so EndRequest
    // can tell from the number whose source the field holds.
    _newsRequestCompletionSource = done;
    const uint64_t generation = ++_requestGeneration;
    const ScopeGuard release([this, done, generation] { EndRequest(done, generation); });
    co_await GetNews();
    UpdateNewsState();
  }

  // A request always ends its source, however it ends; the field is cleared unless a later request holds it.
  void EndRequest(const TaskSource<>& done, uint64_t generation) {
    // Those who wait are released in any case. If request 3 ends when the number is already 4, the
    // field is left alone, since it belongs to request 4.
    done.Complete();
    if (generation == _requestGeneration) _newsRequestCompletionSource.reset();
  }

  static constexpr char NEWS_PATH_KEY[] = "LoadNewsPath";
  static constexpr char NEWS_HASH_PATH_KEY[] = "LoadNewsHashPath";

  Ref<IProfileService> _profileService;
  Ref<ITimeService> _timeService;
  Ref<IResourcesService> _resourcesService;
  Ref<ILocalizationService> _localizationService;
  // Completed entries stay here until the release or the next run; readers such as the popup
  // filter them out by state.
  OrderedMap<std::string, Ref<INews>> _rawNews;
  bool _forceShowExclamation = false;
  uint64_t _exclamationGeneration = 0;
  Subscriptions _compositeDisposable;
  bool _subscribed = false;
  std::optional<TaskSource<>> _newsRequestCompletionSource;
  uint64_t _requestGeneration = 0;

  STORED(NewsProvider, BaseProvider);
};

REGISTER_STORED(NewsProvider);

}  // namespace Tidewell
