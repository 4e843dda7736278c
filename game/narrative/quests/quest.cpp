/*
 * Carries one quest through its states. StartSubQuest and StopSubQuest settle the state of the
 * quest from its steps and then queue RunMessages, which a frame later compares the state left
 * with the state reached, opens the popup, closes a quest that is kept out of the panel, publishes
 * and stores. Close runs the close actions and then starts the quests that follow. ForceClose and
 * ForceClear set the state directly and go round that path. A stored state must be read by
 * OnTryDeserialize before OnInitialize runs, since OnInitialize decides from it whether the quest
 * has to be finished.
 */
#include "game/narrative/quests/quest.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

namespace {

// The common start of the log lines about a step; for the uid "a" it gives: SubQuest with
// "subQuestUid: a".
std::string SubQuestText(const std::string& subQuestUid) {
  return "SubQuest with \"subQuestUid: " + subQuestUid + "\"";
}

}  // namespace

// Returns the first step of that uid and passes over null entries. A miss is logged here, so
// StartSubQuest and StopSubQuest just return on null.
Ref<ISubQuest> Quest::TryGetSubQuest(const std::string& subQuestUid) const {
  for (const auto& subQuest : _subQuests)
    if (subQuest && subQuest->Uid() == subQuestUid) return subQuest;
  Log::Error(SubQuestText(subQuestUid) + " is not found!", LogTag::Quests);
  return nullptr;
}

std::vector<Ref<IQuestDescription>> Quest::QuestDescriptions() const {
  std::vector<Ref<IQuestDescription>> descriptions;
  for (const auto& subQuest : _subQuests)
    if (subQuest) std::ranges::copy(subQuest->QuestDescriptions(), std::back_inserter(descriptions));
  return descriptions;
}

// Loops over a copy of the step list, because the coroutine may be suspended at each step and a
// change to _subQuests meanwhile would break the iteration.
Task<std::vector<Ref<IQuestReward>>> Quest::GetRewards() {
  std::vector<Ref<IQuestReward>> rewards;
  for (const auto subQuests = _subQuests; const auto& subQuest : subQuests)
    if (subQuest) std::ranges::copy(co_await subQuest->GetQuestsRewards(), std::back_inserter(rewards));
  co_return rewards;
}

// The quest popup claims after it has closed the quest, and a second tap may claim again while the first waits: the
// rewards are paid once all the same.
Task<> Quest::ClaimRewards(std::optional<Vector3> effectPosition) {
  // The flag is raised before the first co_await; raised any later, a second call could get in
  // while GetRewards is suspended and pay again.
  if (std::exchange(_rewardsClaimed, true)) co_return;
  Message::Quest::ClaimReward::Publish(Ref<IQuest>(this));

  std::vector<Ref<IItemConsumableAttachment>> attachments;
  for (const auto& reward : co_await GetRewards())
    if (reward) std::ranges::copy(reward->ConsumableAttachments(), std::back_inserter(attachments));

  // Without a context the grant carries an empty location uid.
  AddConsumablesCommand grant{.Consumables = ToAmounts(attachments),
                              .LocationUid = _context ? _context->LocationUid() : std::string(),
                              .SourceActionName = "quest",
                              .SourceObjectName = _uid};
  // The pieces take off before the count grows, so that the counters hold the amount back until it lands instead of
  // showing it at once and then dropping back as the first piece lands.
  if (effectPosition) EffectUtility::CreateOverlayConsumableEffects(*effectPosition, attachments, 0, false);
  // Not awaited: ClaimRewards ends without waiting for the grant to finish.
  grant.Execute().Forget();
}

Ref<ICharacterConfig> Quest::GetCharacterConfig() const { return _characterConfig; }

// False as well when there is no location service or no location config to ask.
bool Quest::IsFinalQuest() const {
  const auto locations = LocationUtility::Service();
  const auto config = locations ? locations->GetLocationConfig() : nullptr;
  return config && Contains(config->CompleteLocationQuestsUids(), _uid);
}

// A step starts from Idle, or again from Completed when forceStart is set. A Started or Skipped
// step is refused with an error even when forced.
void Quest::StartSubQuest(const std::string& subQuestUid, bool forceStart) {
  const Ref<ISubQuest> subQuest = TryGetSubQuest(subQuestUid);
  if (!subQuest) return;
  const SubQuestState state = subQuest->State();
  if (state != SubQuestState::Idle && !(forceStart && state == SubQuestState::Completed)) {
    Log::Error(SubQuestText(subQuestUid) + " is already started! QuestUid: " + _uid, LogTag::Quests);
    return;
  }
  // Comes before Start because Complete and Skip refuse a quest that is not Started: a step that
  // ended within its own Start would otherwise be turned away. A forced start also takes a
  // Completed quest back to Started.
  SetState(QuestState::Started);
  subQuest->Start();
  SendMessages();
}

// Ends a step in one of three ways: skipped wins over forceQuestClose, and with neither the step
// completes, taking the quest with it if it was the last one open.
void Quest::StopSubQuest(const std::string& subQuestUid, bool skipped, bool forceQuestClose) {
  const Ref<ISubQuest> subQuest = TryGetSubQuest(subQuestUid);
  if (!subQuest) return;
  // An Idle step is logged but goes on to be stopped. A Completed one goes on only when the quest
  // is to be force-closed, and a Skipped one never does.
  switch (subQuest->State()) {
    case SubQuestState::Idle:
      Log::Error(SubQuestText(subQuestUid) + " is not started! QuestUid: " + _uid, LogTag::Quests);
      break;
    case SubQuestState::Started:
      break;
    case SubQuestState::Completed:
      if (!forceQuestClose) return;
      break;
    case SubQuestState::Skipped:
      return;
    default:
      LogUnknownArgumentError("State", std::to_string(static_cast<int>(subQuest->State())));
      return;
  }
  if (skipped) return Skip(subQuest);
  if (forceQuestClose) return Close(true).Forget();

  // The step being stopped counts as done, since its own state changes only later, in Stop. With a
  // Completed, b Started and c Idle, stopping b gives false because of c; were c Skipped, it would
  // give true.
  const bool closeQuest = std::ranges::all_of(_subQuests, [&](const Ref<ISubQuest>& other) {
    return !other || other->Uid() == subQuestUid || other->State() == SubQuestState::Completed ||
           other->State() == SubQuestState::Skipped;
  });
  Complete(subQuest, closeQuest);
}

// The state of the quest is set before the step stops, so whatever runs inside Stop already sees a
// Completed quest. With closeQuest false the quest stays Started and the messages still go out.
void Quest::Complete(const Ref<ISubQuest>& subQuest, bool closeQuest) {
  if (_currentState != QuestState::Started) {
    Log::Error("Quest is not started! QuestUid: " + _uid, LogTag::Quests);
    return;
  }
  if (closeQuest) SetState(QuestState::Completed);
  subQuest->Stop(false);
  SendMessages();
}

// Skipping one step skips the whole quest, whatever the other steps have reached. Close is not
// called from here, so neither the close actions nor the following quests are run by it.
void Quest::Skip(const Ref<ISubQuest>& subQuest) {
  if (_currentState != QuestState::Started) {
    Log::Error("Quest is not started! QuestUid: " + _uid, LogTag::Quests);
    return;
  }
  SetState(QuestState::Skipped);
  subQuest->Stop(true);
  SendMessages();
}

// Does nothing for a quest already Closed, so a repeated call cannot run the close actions twice.
// Unforced, it accepts only a Completed quest; force lets it through from the other states, as
// StopSubQuest needs when it ends a quest early.
Task<> Quest::Close(bool force) {
  if (_currentState == QuestState::Closed) co_return;
  if (_currentState != QuestState::Completed && !force) {
    Log::Error(Format("Quest is not completed! QuestUid: {}. CurrentState = {}", _uid, EnumName(_currentState)),
               LogTag::Quests);
    co_return;
  }
  SetState(QuestState::Closed);
  // Stored at once, not with the messages a frame later: its claim pays at once, and a player who leaves the location
  // before that frame would find the quest complete again, to be claimed a second time.
  if (const auto model = ProfileServiceUtility::GetModel<IQuestsModel>()) model->UpdateQuest(*this);
  // Runs after the state is set, so that an action which asks about this quest finds it Closed.
  ActionExtensions::Run(_closeActions);
  SendMessages();
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!quests) co_return;
  // The following quests start one after another, each awaited, over a copy of the list that stays
  // valid across the waits. Passing false keeps their own required quests in force, so being
  // listed here is not enough to start one.
  for (const auto next = _nextQuestUids; const auto& uid : next) co_await quests->StartQuest(uid, false);
}

// Changes the state and publishes Updated, nothing more: no close actions, rewards or following
// quests, and nothing is stored from here.
void Quest::ForceClose() {
  _previousState = _currentState;
  _currentState = QuestState::Closed;
  Message::Quest::Updated::Publish(Ref<IQuest>(this), false, false);
}

// Leaves the state of the quest alone and only asks the steps to complete. The copy of the list
// guards the loop against a change made by what a step sets off.
void Quest::ForceComplete() {
  for (const auto subQuests = _subQuests; const auto& subQuest : subQuests)
    if (subQuest) subQuest->ForceComplete();
}

// Both states go back to Idle, so that a later RunMessages does not take the quest for one that
// has just left Completed.
void Quest::ForceClear() {
  _previousState = QuestState::Idle;
  _currentState = QuestState::Idle;
  Message::Quest::Updated::Publish(Ref<IQuest>(this), false, false);
}

void Quest::StopAlreadyRun() {
  for (const auto& subQuest : _subQuests)
    if (subQuest) subQuest->StopAlreadyRun();
}

void Quest::Deinit() {
  ReflexExtensions::DeinitRecursively(_closeActions);
  for (const auto subQuests = _subQuests; const auto& subQuest : subQuests)
    if (subQuest) subQuest->Deinit();
}

// Remembers one step back only. Started, then Completed, then Closed within one frame leaves
// Completed as the previous state and Closed as the current one, and RunMessages acts on that
// pair. Setting the same state twice makes both equal.
void Quest::SetState(QuestState state) {
  _previousState = _currentState;
  _currentState = state;
}

// Does nothing before OnInitialize or after OnRelease, when there is no operation to run in.
void Quest::SendMessages() {
  if (_operation) _operation->Run(Bind(this, &Quest::RunMessages)).Forget();
}

Task<> Quest::RunMessages(CancellationToken token) {
  // Both states are read after this wait, not when the change was made, so the switches below see
  // where the quest has ended up.
  co_await NextFrame(token);
  const Ref<IQuest> self(this);

  // Having just left Completed, the quest makes room for the others: the popup comes up if a
  // Completed or Started quest can be shown.
  switch (_previousState) {
    case QuestState::Completed:
      if (_openPopupOnComplete) ShowQuestPanel(false);
      break;
    case QuestState::Idle:
    case QuestState::Started:
    case QuestState::Closed:
    case QuestState::Skipped:
      break;
    default:
      LogUnknownArgumentError("_previousState", std::to_string(static_cast<int>(_previousState)));
  }

  switch (_currentState) {
    case QuestState::Completed:
      // A quest kept out of the panel cannot be claimed there, so it closes itself. This pass ends
      // here because Close queues another, which publishes and stores the Closed state.
      if (!_showInPanel) {
        Close(false).Forget();
        co_return;
      }
      if (_openPopupOnComplete) {
        // The publishing and storing at the end of the method wait for this delay too.
        co_await Delay(FromSeconds(AUTO_OPEN_DELAY), token);
        ShowQuestPanel(true);
      }
      break;
    case QuestState::Closed:
      Message::Other::Event::Publish("QuestEvent.CLOSED");
      Message::Quest::Closed::Publish(self);
      break;
    case QuestState::Skipped:
      // A skipped quest sends the same general event as a closed one, but not the Closed message,
      // so listeners of that message do not hear of a skip.
      Message::Other::Event::Publish("QuestEvent.CLOSED");
      break;
    default:
      break;
  }

  Message::Quest::StateUpdated::Publish(self);
  UpdateQuestCommand{.Quest = self}.Execute().Forget();
}

// With onlyCompleted a quest waiting to be claimed is needed to open the popup; without it a
// Started one will do. Quests hidden from the panel never count.
void Quest::ShowQuestPanel(bool onlyCompleted) {
  const QuestPredicate shown = [onlyCompleted](const Ref<IQuest>& quest) {
    return quest->ShowInPanel() && (quest->CurrentState() == QuestState::Completed ||
                                    (!onlyCompleted && quest->CurrentState() == QuestState::Started));
  };
  if (!QuestUtility::CanShowQuestPopup(shown)) return;
  const auto model = New<QuestPopupModel>();
  // A function rather than a list, so that the popup gets the quests as they are when it asks.
  model->Quests = [] { return QuestUtility::GetActiveQuests(); };
  ShowElementCommand(model, true).Execute().Forget();
}

void Quest::OnInitialize() {
  // Must come first: SendMessages, used further down, is silent without the operation.
  _operation.emplace();
  // The arrows that its nodes ask for take their turns with its priority.
  if (const auto& sharedData = GetSharedData()) sharedData->SetValue<int>(PointerTurns::PRIORITY_KEY, _priority);
  NodeExtensions::Initialize(_closeActions, GetSharedData());
  for (const auto& subQuest : _subQuests) {
    if (!subQuest) continue;
    // The step is given its quest before it is initialized, so that its own initialization can
    // already turn to it.
    subQuest->SetQuest(Ref<IQuest>(this));
    NodeExtensions::Initialize(subQuest, GetSharedData());
  }

  // A quest that was left complete before it could close itself closes now, or its line would stop here.
  if (_currentState == QuestState::Completed && !_showInPanel) SendMessages();
  if (_currentState != QuestState::Started) return;
  // ForceComplete may already carry the quest out of Started by way of its steps, which is why the
  // state is tested again below.
  if (_closeOnReloadGame) ForceComplete();
  // Stricter than the test in StopSubQuest: a Skipped or null step makes this false. A Started
  // quest with no steps at all passes and completes at once.
  const bool allCompleted = std::ranges::all_of(_subQuests, [](const Ref<ISubQuest>& subQuest) {
    return subQuest && subQuest->State() == SubQuestState::Completed;
  });
  if (allCompleted && _currentState == QuestState::Started) {
    SetState(QuestState::Completed);
    SendMessages();
  }
}

// Cancels the pending messages before the nodes are released, so that a waiting RunMessages does
// not go on with a released quest.
void Quest::OnRelease() {
  if (_operation) _operation->Cancel();
  _operation.reset();
  NodeExtensions::Release(_closeActions);
  NodeExtensions::Release(_subQuests);
}

std::vector<AssetUid> Quest::GetAssets() const {
  std::vector<Ref<INode>> nodes(_closeActions.begin(), _closeActions.end());
  nodes.insert(nodes.end(), _subQuests.begin(), _subQuests.end());
  return AssetsOf(nodes);
}

// An Idle, Closed or Skipped quest stores just its state and the extra mark. Steps and the watched
// flag are added while it is Started or Completed.
bool Quest::OnTrySerialize(Json& output) const {
  output.Set(STATE_KEY, QuestStateConverter::ToString(_currentState));
  if (_isExtra) output.Set(EXTRA_KEY, true);
  if (_currentState != QuestState::Started && _currentState != QuestState::Completed) return true;

  Json subQuests = Json::Object();
  for (const auto& subQuest : _subQuests) {
    const auto serializable = As<ISerializable>(subQuest);
    if (!serializable) continue;
    Json stored = Json::Object();
    // Steps are stored under their uid, so two steps of one quest must not share a uid. A step
    // that declines to serialize gets no entry.
    if (serializable->TrySerialize(stored)) subQuests.Set(subQuest->Uid(), std::move(stored));
  }
  output.Set(SUB_QUESTS_KEY, std::move(subQuests));
  output.Set(WATCHED_KEY, _watched);
  return true;
}

// Steps and the watched flag are read back for a Started quest alone; for other states the method
// stops after the state. Missing or wrongly typed values leave the defaults and still count as
// success.
bool Quest::OnTryDeserialize(const Json& input) {
  if (const Json* state = input.Find(STATE_KEY); state && state->IsString())
    _currentState = QuestStateConverter::ToEnum(state->String());
  if (_currentState != QuestState::Started) return true;
  if (const Json* watched = input.Find(WATCHED_KEY); watched && watched->IsBool()) _watched = watched->As<bool>();
  const Json* subQuests = input.Find(SUB_QUESTS_KEY);
  if (!subQuests || !subQuests->IsObject()) return true;
  for (const auto& subQuest : _subQuests) {
    const auto serializable = As<ISerializable>(subQuest);
    // Found by uid and not by position, so steps can be reordered in content without mixing up
    // their progress. A step with no stored entry keeps its initial values.
    const Json* stored = serializable ? subQuests->Find(subQuest->Uid()) : nullptr;
    if (!stored || !stored->IsObject()) continue;
    // A value that cannot be read is left at its start: the quest comes back, where a failure would stop the farm.
    try {
      serializable->TryDeserialize(*stored);
    } catch (const FormatError& error) {
      Log::Error(
          Format("The stored step '{}' of quest '{}' could not be read whole: {}", subQuest->Uid(), _uid, error.what()),
          LogTag::Quests);
    }
  }
  return true;
}

// Each subquest checks itself as it loads.
std::vector<std::string> Quest::Validate() const {
  for (size_t index = 0; index < _subQuests.size(); ++index)
    if (!_subQuests[index]) return {Format("_subQuests[{}]: a subquest that is null is no step of the quest", index)};
  return {};
}

REGISTER_CHECKED_STORED(Quest);

}  // namespace Tidewell
