/*
 * Asks the server for news and describes the player to it. Both commands pass a name for the log
 * and an address to RequestNews, which fills one set of parameters in two passes, the common
 * values and then the profile's, and posts it. The profile pass gathers its values from the
 * player's models, the session's services and the news provider, waiting for the language and the
 * consumables before it writes anything.
 */
#include "game/news/news_requests.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/commands/write_common_parameters_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/request_utility.h"
#include "game/network/requests/uri.h"
#include "game/news/news_item.h"
#include "game/news/news_model.h"
#include "game/news/news_provider.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/device/device_service.h"
#include "game/services/localization/language_commands.h"

namespace Tidewell {
namespace {

// Both arguments are taken by value because the commands return this task without awaiting it, so
// the coroutine needs its own copies. The parameters live in its frame, which keeps the writers'
// reference to them good.
Task<std::string> RequestNews(std::string commandName, Ref<IUriDescriptor> address) {
  try {
    RequestParameters parameters;
    co_await WriteCommonParametersCommand(parameters).Execute();
    co_await WriteProfileNewsParametersCommand(parameters).Execute();
    co_return co_await RequestBuilder::BuildPost(address, parameters, Channel::DirectLowErrors,
                                                 RequestOptions{.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)})
        ->SendRequest();
  } catch (const CancelledError&) {
    // Passed on so that a cancelled request is not logged as an error and taken for an empty
    // reply.
    throw;
  } catch (const std::exception& error) {
    Log::Error(Format("[{0}] An error occured when getting news.\nException: {1}", commandName, error.what()));
  }
  co_return std::string();
}

}  // namespace

Task<std::string> GetNewsInitialInfoCommand::Execute(this GetNewsInitialInfoCommand) {
  return RequestNews("GetNewsInitialInfoCommand", Uri::Create("base_news_url", "news-initial-info"));
}

Task<std::string> GetNewsCommand::Execute(this GetNewsCommand) {
  return RequestNews("GetNewsCommand", Uri::Create("news_url"));
}

Task<std::vector<std::pair<std::string, uint32_t>>> WriteProfileNewsParametersCommand::GetConsumables(
    Ref<IConsumablesModel> model) {
  std::vector<std::pair<std::string, uint32_t>> pairs;
  for (const auto& [uid, count] : model->GetConsumables(LocationUtility::GetCurrentLocationUid())) {
    Ref<IConsumableConfig> config = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute();
    // A uid without an item config gets a temporary one, so the check below still decides whether
    // it is reported.
    if (!config) config = New<TemporaryConsumableConfig>(uid);
    if (config->AddToServerOfferRequest()) pairs.emplace_back(uid, static_cast<uint32_t>(count));
  }
  co_return pairs;
}

uint32_t WriteProfileNewsParametersCommand::GetLastPurchaseDate(uint32_t storedDate,
                                                                const std::vector<RealCurrencyConsumption>& records) {
  // Records dated 100, 200 and 300 give index 1, so 200; a single record leaves the stored date in
  // use. The mask below keeps the low 32 bits of the date.
  if (records.size() < 2) return storedDate;
  return static_cast<uint32_t>(records.at(records.size() - 2).Date & 0xffffffffu);
}

// Started means any state but Complete here; the other states are not told apart.
std::vector<std::string> WriteProfileNewsParametersCommand::GetStartedNews(const std::vector<Ref<INews>>& news) {
  std::vector<std::string> uids;
  for (const auto& entry : news)
    if (entry->State() != NewsState::Complete) uids.push_back(entry->Uid());
  return uids;
}

// The command is copied into the coroutine, so it may be called on a temporary, but the parameters
// it refers to must live until the task ends. The state and consumables models must exist, as they
// are used without a check.
Task<> WriteProfileNewsParametersCommand::Execute(this WriteProfileNewsParametersCommand self) {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto consumables = ProfileServiceUtility::GetModel<IConsumablesModel>();
  const auto newsModel = ProfileServiceUtility::GetModel<INewsModel>();
  const Language language = co_await GetLanguageCommand().Execute();
  const auto counts = co_await GetConsumables(consumables);
  std::vector<std::pair<std::string, uint32_t>> reported;
  // Drops a pair only when it has neither uid nor count: an empty uid with 3 stays, and so does a
  // named good with 0.
  for (const auto& [uid, count] : counts)
    if (!uid.empty() || count != 0) reported.emplace_back(uid, count);

  const auto locations = LocationUtility::GetLocationsData(LocationUtility::Service()->LocationModels());
  // The provider may be absent, as may the news model: the list of started or completed news then
  // goes out empty.
  const auto provider = Session::Provider::TryGet<INewsProvider>();
  const auto purchases = state->RealCurrencyConsumptions();

  SpecifiedModifier modifier(self._parameters);
  modifier.WriteVersion(state->CurrentVersion())
      .WriteLocale(EnumName(language))
      .WriteRegistrationDate(state->RegistrationDate())
      .WriteRegion(Session::Service::Get<IDeviceService>()->Region())
      .WriteOfferType(NEWS_MESSAGE)
      .WriteRealSpent(state->AcquisitionTotalCost())
      .WriteRealSpentDate(GetLastPurchaseDate(state->LastPurchaseDate(), *purchases))
      .WriteRealSpentLast(state->LastPurchasePrice())
      .WriteRealSpentMax(state->MaxPurchasePrice())
      .WriteRealSpentTimes(state->PurchaseCount())
      .WriteServerTime(Session::Service::Get<ITimeService>()->CurrentTime())
      .WriteDebugMode(true)
      .WriteChina(EnvironmentUtility::GetVariable(CHINA_KEY, "false"))
      .WriteConsumables(reported)
      .WriteStartedLocations(RequestUtility::GetStartedLocations(locations))
      .WriteStartedNews(GetStartedNews(provider ? provider->News() : std::vector<Ref<INews>>{}))
      .WriteCompletedNews(newsModel ? newsModel->CompletedNews() : std::vector<std::string>{});
}

}  // namespace Tidewell
