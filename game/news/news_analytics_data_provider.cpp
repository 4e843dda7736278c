/*
 * Turns each ButtonClicked message into one event with four parameters: the subtype, the button,
 * and the entry's kind and uid.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/news/news_item.h"
#include "game/news/news_messages.h"

namespace Tidewell {

// Tells our own backend of every press of a news button: an entry's, the popup's social button, a reward's claim.
class NewsAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // The handler holds a plain `this`, so the subscription must end before the provider does.
    subscriptions.push_back(
        On<Message::News::ButtonClicked>([this](const Message::News::ButtonClicked& message) { Send(message); }));
    return subscriptions;
  }

  void Send(const Message::News::ButtonClicked& message) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, _subtypeKey);
    parameters.Add(_buttonKey, message.Button);
    // A press can come without an entry. Its kind and uid are then sent as empty strings, so the
    // event has the same four keys either way.
    parameters.Add(_newsTypeKey, message.NewsItem ? message.NewsItem->Type() : std::string());
    parameters.Add(_newsIdKey, message.NewsItem ? message.NewsItem->Uid() : std::string());
    SendEvent(std::move(parameters));
  }

  std::string _subtypeKey = "button_clicked";
  std::string _buttonKey = "button";
  std::string _newsTypeKey = "news_type";
  std::string _newsIdKey = "news_id";

  STORED(NewsAnalyticsDataProvider, KwlAnalyticsDataProvider, _subtypeKey, _buttonKey, _newsTypeKey, _newsIdKey);
};

REGISTER_STORED(NewsAnalyticsDataProvider);

}  // namespace Tidewell
