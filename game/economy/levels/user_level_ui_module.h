#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task_source.h"
#include "game/core/providers/logic_module.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/levels/level_config.h"
#include "game/ui/rewards/effect_messages.h"

namespace Tidewell {

class AwaitableOperationQueue;
class IUiElementHandler;
class IUiElementModel;
class LevelModule;
struct ExperienceThresholdPopupModel;
struct LevelUpPopupModel;

// Shows the popups of thresholds and levels one at a time, each once the rewards of the one before have landed.
class UserLevelUiModule final : public BaseLogicModule {
public:
  explicit UserLevelUiModule(Ref<LevelModule> levelModule) : _levelModule(std::move(levelModule)) {}

  bool IsPopupDelayed() const;
  // The popup whose turn it is waits for what the player works in, or for his work to end.
  bool IsHeldByPlayer() const { return _heldByPlayer; }
  Ref<LevelUpPopupModel> GetLevelUpPopupModel(const LevelRewards& rewards, int newLevel);
  Ref<ExperienceThresholdPopupModel> GetThresholdPopupModel(const ExperienceThreshold& threshold);
  // `pays` is what the popup's collection takes from the record; until then nothing else pays it. `workedIn` is what
  // the player was working in when it was earned (`WorkedIn`): it shows once each of those has gone.
  void ShowPopup(Ref<IUiElementModel> model, std::vector<ConsumableAmount> pays = {},
                 std::vector<Weak<IUiElementHandler>> workedIn = {});
  // What the player works in now: the popups in sight over a veil, and the bubbles that a tap on the map opened.
  static std::vector<Weak<IUiElementHandler>> WorkedIn();
  // A gain of experience: what the player works in now holds up the rewards that it brings, the level-up's among them,
  // and not what the level-up itself brings (the question whether the island pleases, say).
  void NoteGain();
  const std::vector<Weak<IUiElementHandler>>& WorkedInAtGain() const { return _workedInAtGain; }
  std::map<std::string, int> HeldRewards() const;

private:
  Task<> OnInitialize() override;
  void OnRelease() override;
  Task<> RunPopup(Ref<IUiElementModel> model, std::vector<Weak<IUiElementHandler>> workedIn);
  // The gift's level as it stands now: its bar, its count and its markers read one moment.
  void StandNow(ExperienceThresholdPopupModel& model) const;
  void TryShowNext();
  static Task<> FingerLifted();
  static Task<> AnswerCome(CancellationToken token);
  Task<> FlightsLanded(CancellationToken token);
  static Task<> Gone(std::vector<Weak<IUiElementHandler>> elements, CancellationToken token);
  static Task<> AllGone(std::vector<Weak<IUiElementHandler>> elements, CancellationToken token);
  Task<> RewardsTaken(CancellationToken token);
  void OnEffectBegin(const Message::Effect::Consumable::Begin& effect);
  void OnEffectEnd(const Message::Effect::Consumable::End& effect);
  void Collected(const IUiElementModel* model);

  Ref<LevelModule> _levelModule;
  Ref<AwaitableOperationQueue> _popupsQueue;
  std::optional<TaskSource<>> _trigger;  // Ends the turn of the popup that shows.
  Subscriptions _subscriptions;
  int _effectCount = 0;
  bool _heldByPlayer = false;
  std::vector<std::pair<const IUiElementModel*, std::vector<ConsumableAmount>>> _held;  // By popups not collected yet.
  std::vector<Weak<IUiElementHandler>> _workedInAtGain;
};

}  // namespace Tidewell
