#pragma once

#include <utility>
#include <vector>

#include "base/async/busy_flag.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/news/news_item.h"

namespace Tidewell {

// A notice; its button opens the game's community page.
class SimpleNews : public BaseNews {
public:
  explicit SimpleNews(std::string uid, std::string subtype = "simple");
  void Clicked() override;

private:
  bool _alternativeSocialNetwork = false;
};

// What a new version brings.
class UpdateNews : public SimpleNews {
public:
  explicit UpdateNews(std::string uid, std::string subtype = "update")
      : SimpleNews(std::move(uid), std::move(subtype)) {}
  bool UpdateAvailable() const { return _updateAvailableInFeed; }
  bool TryDeserialize(const XmlElement& element) override;
  using SimpleNews::TryDeserialize;

private:
  bool _updateAvailableInFeed = false;  // Kept in memory only.
};

// New event locations in a version; held back while the events schedule runs.
class UpdateLocationsNews final : public UpdateNews {
public:
  explicit UpdateLocationsNews(std::string uid) : UpdateNews(std::move(uid), "update_location") {}
};

class InfoLensNews final : public BaseNews {
public:
  explicit InfoLensNews(std::string uid) : BaseNews(std::move(uid), "info_lens") {}
};

using NewsRewards = std::vector<std::pair<std::string, int>>;

// Grants its rewards, once, when it completes: by a tap once the lesson is over, or when its time runs out.
class RewardNews : public BaseNews {
public:
  explicit RewardNews(std::string uid, std::string subtype = "reward") : BaseNews(std::move(uid), std::move(subtype)) {}

  const NewsRewards& Rewards() const { return _rewards; }
  const std::optional<std::string>& LocalConsumablesMapUid() const { return _localConsumablesMapUid; }
  // What a grant changed at once, and what waits for the list's Collect.
  struct Grant {
    ConsumableChanges Changes;
    std::vector<ConsumableAmount> Owed;
  };
  // Grants into the stored counts, without a word to the counters, what is the player's at once.
  Task<Grant> GiveRewards();
  // Whether a tap would take it now: not while the lesson still holds gifts back.
  static Task<bool> IsTakeable();

  void SetComplete() override;
  void Clicked() override;
  bool TryDeserialize(const Json& record) override;
  bool TrySerialize(Json& record) const override;
  bool TryDeserialize(const XmlElement& element) override;

protected:
  void OnComplete() override;

  std::optional<std::string> _localConsumablesMapUid;  // None or empty: wherever the player is then.
  NewsRewards _rewards;

private:
  Task<> CompleteAfterTutorial();
  Task<> GiveAndShowRewards();
  Task<> ShowRewards() const;
  // Only counts of 0 or more are granted; a negative one would take goods away.
  NewsRewards GrantableRewards() const;

  BusyFlag _checkingTutorial;
};

class CustomRewardNews final : public RewardNews {
public:
  explicit CustomRewardNews(std::string uid) : RewardNews(std::move(uid), "custom_reward") {}
};

// A grant that came with the player's state from outside; lasts seven days.
class ChargerRewardNews final : public RewardNews {
public:
  static constexpr int REWARD_DURATION_DAYS = 7;

  explicit ChargerRewardNews(std::string uid) : RewardNews(std::move(uid), "charger") {}
  ChargerRewardNews(std::string uid, NewsRewards rewards, std::string locationUid);
};

// Announces an event location: it counts down to the location's end, and its button travels there.
class LocationEventNews final : public BaseNews {
public:
  explicit LocationEventNews(std::string uid) : BaseNews(std::move(uid), "location_event") {}

  const std::string& LocationUid() const { return _locationUid; }
  const Ref<Timer>& LocationTimer() const { return _locationTimer; }

  void Clicked() override;
  bool TryDeserialize(const Json& record) override;
  bool TrySerialize(Json& record) const override;
  bool TryDeserialize(const XmlElement& element) override;

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

private:
  void OnCompletedTime();
  void ReleaseLocationTimer();

  std::string _locationUid;
  Ref<Timer> _locationTimer;
  Subscription _locationTimerDone;
};

}  // namespace Tidewell
