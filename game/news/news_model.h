#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

class INews;
class XmlElement;

// The news kept between sessions: the record of every entry that has started and is not complete, and the uids of
// the completed ones, in completion order.
class INewsModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  static constexpr char STARTED_KEY[] = "started";
  static constexpr char COMPLETE_KEY[] = "complete";
  // The config that every charger entry shares.
  static constexpr char CHARGER_NEWS_UID[] = "CReward";

  // A member whose value is no object comes with none. Each call reads the state again.
  virtual std::vector<std::pair<std::string, std::optional<Json>>> Entries() const = 0;
  virtual std::vector<std::string> CompletedNews() const = 0;
  virtual void UpdateNews(const Ref<INews>& news) = 0;
  virtual void CompleteNews(const Ref<INews>& news) = 0;
};

struct UpdateNewsCommand {
  Task<> Execute(this UpdateNewsCommand self);
  Ref<INews> News;
};

struct CompleteNewsCommand {
  Task<> Execute(this CompleteNewsCommand self);
  Ref<INews> News;
};

namespace NewsUtility {

inline constexpr char SIMPLE[] = "simple";
inline constexpr char UPDATE[] = "update";
inline constexpr char INFO_LENS[] = "info_lens";
inline constexpr char UPDATE_LOCATION[] = "update_location";
inline constexpr char REWARD[] = "reward";
inline constexpr char LOCATION_EVENT[] = "location_event";
inline constexpr char CHARGER[] = "charger";
inline constexpr char CUSTOM_REWARD[] = "custom_reward";

// The environment's pages of the community.
inline constexpr char COMMUNITY[] = "community";
inline constexpr char COMMUNITY_TWITTER[] = "community_twitter";

// A uid becomes a step of a stored path, so it must be one step: not empty, no "." and no space.
bool IsStorableUid(const std::string& uid);

// From a stored record under its key; none for a record of no known kind or a uid that cannot be stored.
Ref<INews> TryCreateNewsItem(const std::string& uid, const Json& record);
// From an `item` element of the feed.
Ref<INews> TryCreateNewsItem(const XmlElement& element);

bool IsCompleted(const std::string& uid);

}  // namespace NewsUtility

}  // namespace Tidewell
