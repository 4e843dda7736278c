#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"
#include "game/profile/state/consumptions.h"

namespace Tidewell {

class IConsumablesModel;
class INews;

// Whether the news button shows its mark at start. The reply's text, or empty when the request failed.
struct GetNewsInitialInfoCommand {
  Task<std::string> Execute(this GetNewsInitialInfoCommand self);
};

// The server's news entries, as XML text; empty when the request failed.
struct GetNewsCommand {
  Task<std::string> Execute(this GetNewsCommand self);
};

// Describes the player to the news server, so that it can choose what to list.
class WriteProfileNewsParametersCommand {
public:
  static constexpr char NEWS_MESSAGE[] = "news_message";
  static constexpr char CHINA_KEY[] = "china";

  explicit WriteProfileNewsParametersCommand(RequestParameters& parameters) : _parameters(parameters) {}

  Task<> Execute(this WriteProfileNewsParametersCommand self);

  // The held counts of the goods that are told to the servers' offers.
  static Task<std::vector<std::pair<std::string, uint32_t>>> GetConsumables(Ref<IConsumablesModel> model);
  // The last purchase is not counted: with two records or more, the one before it.
  static uint32_t GetLastPurchaseDate(uint32_t storedDate, const std::vector<RealCurrencyConsumption>& records);
  static std::vector<std::string> GetStartedNews(const std::vector<Ref<INews>>& news);

private:
  RequestParameters& _parameters;
};

}  // namespace Tidewell
