#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/math/random.h"
#include "base/stored/stored.h"
#include "base/time/time_span.h"
#include "game/voyages/expedition_config.h"

namespace Tidewell {

class BaseConfig;
class ExpeditionContext;
class ILocationItemsProvider;

// What a reward action paid, by consumable uid, for the messages below it to show.
using ExpeditionAmounts = std::map<std::string, int>;

// What one action keeps for one voyage.
class IExpeditionActionContext : public virtual Object {};

// A node of a voyage's events. The same objects serve every voyage; whatever belongs to one voyage is in its
// contexts, under the action's id.
class IExpeditionAction : public virtual Object {
public:
  virtual uint64_t Id() const = 0;
  virtual const std::vector<Ref<IExpeditionAction>>* Actions() const = 0;  // Null for a leaf.
  virtual void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                   const ExpeditionAmounts* parameters) = 0;
  virtual bool IsChildAction(const Ref<IExpeditionAction>& child, const Ref<IExpeditionAction>& parent) const = 0;
  virtual void Initialize(ExpeditionActionContexts& contexts) = 0;
};

class BaseExpeditionActionConfig : public IExpeditionAction {
public:
  uint64_t Id() const override { return _contextUid; }
  bool IsChildAction(const Ref<IExpeditionAction>&, const Ref<IExpeditionAction>&) const override { return false; }
  // A new id, from the counter of the whole program, for this action and then each child.
  void Initialize(ExpeditionActionContexts& contexts) override;

  const std::string& ActionName() const { return _actionName; }

  // The first id that the next initialisation hands out.
  static uint64_t NextUid();

protected:
  // This action's context in the voyage; null when it has none.
  Ref<IExpeditionActionContext> ContextOf(const ExpeditionContext& expedition) const;
  template <class T>
  Ref<T> GetOrAddContext(ExpeditionActionContexts& contexts) const {
    auto& context = contexts[_contextUid];
    if (!As<T>(context)) context = New<T>();
    return As<T>(context);
  }

  static int Draw(Random& random, int lowest, int last) { return random.Range(lowest, last + 1); }
  // One value, or a draw between the two.
  static int DrawFrom(Random& random, const std::vector<int>& values);
  // The voyage's events time, in whole seconds.
  static int64_t EventsSeconds(const ExpeditionContext& expedition);

  uint64_t _contextUid = 0;
  std::string _actionName;  // The stored type's name.
};

class BaseExpeditionActionsContainer : public BaseExpeditionActionConfig {
public:
  const std::string& Uid() const { return _uid; }
  const std::vector<Ref<IExpeditionAction>>* Actions() const override { return &_actions; }
  bool IsChildAction(const Ref<IExpeditionAction>& child, const Ref<IExpeditionAction>& parent) const override;

protected:
  void RunChildren(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                   const ExpeditionAmounts* parameters) const;

  std::string _uid;
  std::vector<Ref<IExpeditionAction>> _actions;

  STORED(BaseExpeditionActionsContainer, Object, _uid, _actions);
};

// Runs the child of the highest threshold of loaded boxes that the voyage reaches.
class ByFilledBoxNumberConfig : public BaseExpeditionActionsContainer {
public:
  const std::vector<int>& Number() const { return _number; }

protected:
  std::vector<int> _number;

  STORED(ByFilledBoxNumberConfig, BaseExpeditionActionsContainer, _number);
};

class ByFilledBoxNumber final : public ByFilledBoxNumberConfig {
public:
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(ByFilledBoxNumber, ByFilledBoxNumberConfig);
};

// Runs the child whose span of events time, in seconds, holds the present one.
class ByTimeConfig : public BaseExpeditionActionsContainer {
public:
  const std::vector<int>& Seconds() const { return _seconds; }
  std::vector<std::string> Validate() const;

protected:
  std::vector<int> _seconds;

  STORED(ByTimeConfig, BaseExpeditionActionsContainer, _seconds);
};

class ByTime final : public ByTimeConfig {
public:
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(ByTime, ByTimeConfig);
};

// Runs the child whose span of the voyage's progress holds the present one.
class ByTravelProgressConfig : public BaseExpeditionActionsContainer {
public:
  const std::vector<float>& Progress() const { return _progress; }
  std::vector<std::string> Validate() const;

protected:
  std::vector<float> _progress;

  STORED(ByTravelProgressConfig, BaseExpeditionActionsContainer, _progress);
};

class ByTravelProgress final : public ByTravelProgressConfig {
public:
  static float GetProgress(const ExpeditionContext& expedition);

  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(ByTravelProgress, ByTravelProgressConfig);
};

// Runs one child, drawn by weight.
class ExpeditionRandomConfig : public BaseExpeditionActionsContainer {
public:
  const std::vector<float>& Rates() const { return _rates; }
  std::vector<std::string> Validate() const;

protected:
  std::vector<float> _rates;

  STORED(ExpeditionRandomConfig, BaseExpeditionActionsContainer, _rates);
};

class ExpeditionRandom final : public ExpeditionRandomConfig {
public:
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(ExpeditionRandom, ExpeditionRandomConfig);
};

// Once the voyage is past its turning point, tells the ship to come home from there.
class TryTurnBack final : public BaseExpeditionActionConfig {
public:
  static constexpr char START_TURN_BACK[] = "ExpeditionEvent.START_TURN_BACK";

  const std::vector<Ref<IExpeditionAction>>* Actions() const override { return nullptr; }
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(TryTurnBack, Object);
};

// One line of the voyage's log.
class ExpeditionTextMessage final : public virtual Object {
public:
  static constexpr char COMMON[] = "ExpeditionMessage.COMMON";
  static constexpr char REWARD[] = "ExpeditionMessage.REWARD";
  static constexpr char FAILURE[] = "ExpeditionMessage.FAILURE";
  static constexpr char SAILING[] = "ExpeditionMessage.SAILING";

  ExpeditionTextMessage(std::string text, std::optional<ExpeditionAmounts> tags, TimeSpan time,
                        std::string type = COMMON)
      : _time(time), _text(std::move(text)), _type(std::move(type)), _tags(std::move(tags)) {}

  TimeSpan EventsTime() const { return _time; }
  std::string Time() const;  // As the player reads it.
  const std::string& Text() const { return _text; }
  const std::string& MessageType() const { return _type; }
  const std::optional<ExpeditionAmounts>& Tags() const { return _tags; }

private:
  TimeSpan _time;
  std::string _text;
  std::string _type;
  std::optional<ExpeditionAmounts> _tags;
};

// Adds a line to the log, drawn among its texts.
class ExpeditionMessageConfig : public BaseExpeditionActionConfig {
public:
  const std::vector<std::string>& Messages() const { return _messages; }
  const std::string& Type() const { return _type; }
  bool UseLastIndex() const { return _useLastIndex; }
  const std::vector<Ref<IExpeditionAction>>* Actions() const override { return nullptr; }

protected:
  std::vector<std::string> _messages;
  std::string _type = ExpeditionTextMessage::COMMON;
  bool _useLastIndex = false;

  STORED(ExpeditionMessageConfig, Object, _messages, _type, _useLastIndex);
};

class ExpeditionMessageContext final : public IExpeditionActionContext {
public:
  std::vector<float> Rates;  // Each text's: a tenth after every use. No pick reads them.
};

class ExpeditionMessage final : public ExpeditionMessageConfig {
public:
  // The index that the last message action took, in the whole program; -1 before the first.
  static int LastMessageIndex();
  static void SetLastMessageIndex(int index);

  void Initialize(ExpeditionActionContexts& contexts) override;
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(ExpeditionMessage, ExpeditionMessageConfig);
};

// Pays a few coins and some experience at once.
class CreateMicroRewardConfig : public BaseExpeditionActionsContainer {
protected:
  int _coinsMin = 0;
  int _coinsMax = 0;
  int _expMin = 0;
  int _expMax = 0;

  STORED(CreateMicroRewardConfig, BaseExpeditionActionsContainer, _coinsMin, _coinsMax, _expMin, _expMax);
};

class CreateMicroReward final : public CreateMicroRewardConfig {
public:
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(CreateMicroReward, CreateMicroRewardConfig);
};

// Pays what the voyage's rates have earned since the last payment, and may find an item.
class CreateRewardConfig : public BaseExpeditionActionsContainer {
public:
  const Ref<BaseConfig>& Item() const { return _item; }

protected:
  Ref<BaseConfig> _item;
  int _minNumber = 1;
  int _maxNumber = 1;
  int _addRandomMinReward = 0;
  int _addRandomMaxReward = 0;
  std::vector<Ref<IExpeditionAction>> _negativeActions;  // When nothing was paid.

  STORED(CreateRewardConfig, BaseExpeditionActionsContainer, _item, _minNumber, _maxNumber, _addRandomMinReward,
         _addRandomMaxReward, _negativeActions);
};

class CreateReward final : public CreateRewardConfig {
public:
  void Initialize(ExpeditionActionContexts& contexts) override;
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  STORED(CreateReward, CreateRewardConfig);
};

// Finds one of a few items that the town does not hold yet, or fails.
class CreateTrophyRewardConfig : public BaseExpeditionActionsContainer {
public:
  const std::vector<Ref<BaseConfig>>& Types() const { return _types; }
  std::vector<std::string> Validate() const;

protected:
  int _addRandomMinReward = 0;
  int _addRandomMaxReward = 0;
  int _rewardMultiplier = 1;
  Ref<IExpeditionAction> _failAction;
  std::vector<Ref<BaseConfig>> _types;
  std::vector<float> _ratesInternal;

  STORED(CreateTrophyRewardConfig, BaseExpeditionActionsContainer, _addRandomMinReward, _addRandomMaxReward,
         _rewardMultiplier, _failAction, _types, _ratesInternal);
};

class CreateTrophyRewardContext final : public IExpeditionActionContext {
public:
  std::vector<float> Rates;
  float FailRate = 0;
};

class CreateTrophyReward final : public CreateTrophyRewardConfig {
public:
  void Initialize(ExpeditionActionContexts& contexts) override;
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;
  // Whether the location holds no item of that uid.
  bool CheckCanCreate(const std::string& uid) const;

  STORED(CreateTrophyReward, CreateTrophyRewardConfig);

private:
  Ref<ILocationItemsProvider> _locationItemManager;
};

// The coins and experience that the voyage's rates have earned and that no earlier payment took, with a bonus.
struct EarnedPayout {
  int Coins = 0;
  int Xp = 0;
};
EarnedPayout GetEarnedPayout(const ExpeditionContext& expedition, Random& random, int bonusMin, int bonusMax);

}  // namespace Tidewell
