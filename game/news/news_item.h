#pragma once

#include <cstdint>
#include <string>

#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/json/json.h"
#include "base/time/date_time.h"
#include "game/core/configs/base_config.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class LocalizationPackConfig;
class Sprite;
class Timer;
class XmlElement;

// One value at a time; a new entry holds none until its first change.
enum class NewsState { None = 0, Idle = 1, Started = 2, Seen = 4, Complete = 8 };

// What an entry shows: its icon, and the pack that holds its texts.
class INewsConfig : public virtual IConfig {
public:
  virtual const Ref<Sprite>& Icon() const = 0;
  virtual const Ref<LocalizationPackConfig>& LocalizationPack() const = 0;
};

class NewsConfig final : public BaseConfig, public INewsConfig {
public:
  const Ref<Sprite>& Icon() const override { return _icon; }
  const Ref<LocalizationPackConfig>& LocalizationPack() const override { return _localizationPackConfig; }

  // Every entry shows its icon.
  std::vector<std::string> Validate() const;

private:
  Ref<Sprite> _icon;
  Ref<LocalizationPackConfig> _localizationPackConfig;  // May be unset.

  STORED(NewsConfig, BaseConfig, _icon, _localizationPackConfig);
};

// One entry of the news feed, with a life of its own: started, seen, complete. Times are server seconds.
class INews : public virtual ILogicModule {
public:
  Event<TimeSpan> OnTimerTick;  // The time left, at every tick of the entry's timer.

  virtual const std::string& Uid() const = 0;
  virtual const std::string& Type() const = 0;
  virtual NewsState State() const = 0;
  virtual int Priority() const = 0;
  virtual int64_t StartTime() const = 0;
  virtual int64_t EndTime() const = 0;
  virtual int64_t Duration() const = 0;
  virtual int64_t From() const = 0;
  virtual int64_t Seen() const = 0;  // 0 while never seen.
  virtual bool IgnoreSeen() const = 0;
  virtual const Ref<INewsConfig>& Config() const = 0;
  virtual void SetConfig(Ref<INewsConfig> config) = 0;

  virtual void SetStarted() = 0;
  virtual void SetSeen() = 0;
  virtual void SetComplete() = 0;
  virtual void Clicked() = 0;

  // The record kept in the player's state, written in a fixed order; reading takes any order.
  virtual bool TryDeserialize(const Json& record) = 0;
  virtual bool TrySerialize(Json& record) const = 0;
  // An `item` element of the feed.
  virtual bool TryDeserialize(const XmlElement& element) = 0;
};

// What every kind shares: its fields, its state changes, its timer to `till`, and both of its formats.
class BaseNews : public BaseLogicModule, public INews {
public:
  explicit BaseNews(std::string uid, std::string subtype) : _uid(std::move(uid)), Subtype(std::move(subtype)) {}

  const std::string& Uid() const override { return _uid; }
  const std::string& Type() const override { return Subtype; }
  NewsState State() const override { return _state; }
  int Priority() const override { return _priority; }
  int64_t StartTime() const override { return _startTime; }
  int64_t EndTime() const override { return _till; }
  int64_t Duration() const override { return _duration; }
  int64_t From() const override { return _from; }
  int64_t Seen() const override { return _seen; }
  bool IgnoreSeen() const override { return _ignoreSeen; }
  const Ref<INewsConfig>& Config() const override { return _config; }
  void SetConfig(Ref<INewsConfig> config) override { _config = std::move(config); }
  bool HasRunningTimer() const { return _activeTimer != nullptr; }

  void SetStarted() override;
  void SetSeen() override;
  void SetComplete() override;
  void Clicked() override;

  bool TryDeserialize(const Json& record) override;
  bool TrySerialize(Json& record) const override;
  bool TryDeserialize(const XmlElement& element) override;

protected:
  virtual void OnStateUpdate() {}
  virtual void OnComplete() {}

  Task<> OnInitialize() override;
  void OnRelease() override;

  void SetState(NewsState state);
  void InitTimeFromNow(int64_t duration);
  void WriteNews();
  void StartTimer();
  void ReleaseTimer();
  // The base completion: a complete entry stays complete and grants nothing again.
  void CompleteNow();

  std::string _uid;
  std::string _type;
  int64_t _duration = 0;
  int _version = 0;
  int64_t _from = 0;
  int64_t _till = 0;
  int _priority = 0;
  int64_t _startTime = 0;
  bool _ignoreSeen = false;
  int64_t _seen = 0;
  bool _showNewBanner = false;
  bool _updateAvailable = false;

public:
  const std::string Subtype;

private:
  void OnTimerRunOut();

  Ref<Timer> _activeTimer;
  Subscriptions _timerSubscriptions;
  NewsState _state = NewsState::None;
  Ref<INewsConfig> _config;
};

inline bool HasState(NewsState state, NewsState flag) {
  return (static_cast<int>(state) & static_cast<int>(flag)) != 0;
}

}  // namespace Tidewell
