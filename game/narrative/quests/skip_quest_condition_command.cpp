#include "base/async/busy_flag.h"
#include "engine/loop/engine.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"

namespace Tidewell {

namespace {

// The tasks whose skip is being paid for. The interface does not await the command, so a second tap must not pay
// again while the first payment waits for the player.
struct SkipsRegistry final : EngineModule {
  void Stop() override { Paying.Clear(); }

  BusySet<const IQuestDescription*> Paying;
};

BusySet<const IQuestDescription*>& Paying() { return Engine::Module<SkipsRegistry>().Paying; }

bool IsSkipped(const Ref<IQuestDescription>& description) {
  const auto condition = As<BaseCondition>(description);
  return condition && condition->IsSkipped();
}

}  // namespace

Task<> SkipQuestConditionCommand::Execute(this SkipQuestConditionCommand self) {
  const Ref<IQuestDescription> task = self.QuestDescription;
  if (!task || IsSkipped(task)) co_return;
  const auto paying = Paying().TryHold(task.Get());
  if (!paying) co_return;

  const auto diamond = Global::Config::Consumable::GetDiamondConfig();
  const std::string currency = diamond ? diamond->Uid() : std::string();
  const auto pay = [&](bool breakAfterBank) {
    return SpendConsumablesCommand{.ConsumableUid = currency,
                                   .ConsumableCount = task->SkipPrice(),
                                   .SpendReason = "skip_quest_condition",
                                   .SpendObjectName = task->DescriptionLocalizationKey(),
                                   .BreakAfterBankPurchase = breakAfterBank}
        .Execute();
  };
  // The task may be done by the time the player is back from the bank with the diamonds: then it costs nothing. A
  // bank closed by the end of the session is no way back: the skip ends with the session.
  const CancellationToken session = Session::Token();
  bool paidAtOnce = true;
  try {
    co_await pay(true);
  } catch (const CancelledError&) {
    if (session.IsCancelled()) throw;
    paidAtOnce = false;
  }
  if (!paidAtOnce) {
    if (ConsumableUtility::GetConsumableCount(currency) < task->SkipPrice()) throw CancelledError();
    if (co_await task->Completed()) co_return;
    co_await pay(false);
  }
  task->Skip();
  Message::Quest::SkipCondition::Publish(task);
}

}  // namespace Tidewell
