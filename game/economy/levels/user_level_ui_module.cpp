#include "game/economy/levels/user_level_ui_module.h"

#include <algorithm>
#include <memory>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "game/core/collections/data_container.h"
#include "game/core/messages/input_messages.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/levels/level_commands.h"
#include "game/economy/levels/level_module.h"
#include "game/economy/levels/popups/experience_threshold_popup.h"
#include "game/economy/levels/popups/level_up_popup.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/profile/player/custom_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/queue/delayed_visibility_handler.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

constexpr TimeSpan MAX_FLIGHTS_WAIT = 4s;

Ref<IUiElementsModule> ElementsModule() {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui ? ui->ElementsModule() : nullptr;
}

// A popup the player works in holds a veil under it: one without a veil lets taps through to the map, as the dialogs
// of a lesson that point at it do.
bool IsWorkedIn(const Ref<IUiElementHandler>& handler) {
  if (!handler->IsValidState()) return false;
  if (handler->RootType() == UiElementRootType::Bubble) return IsBubbleWorkedIn(*handler);
  const auto popup = As<IPopupBehaviour>(handler->Behaviour());
  return handler->RootType() == UiElementRootType::Popup && popup && popup->HasVeil();
}

// A bubble that a tap opened to be worked in, in sight or still on its way: its template may not yet have said that it
// is a bubble, but only bubbles give way to popups.
bool IsBubbleOpenedToWork(const Ref<IUiElementHandler>& handler) {
  const auto& model = handler->Model();
  if (model && model->HoldsTools && !IsToolWorkUnderWay()) return false;
  if (handler->State() == UiElementState::Creating) return model && model->IsOpenedByTap && model->GivesWayToPopups;
  return IsBubbleWorkedIn(*handler);
}

// A tool's bubble is worked in while the player works with it: one left open untouched holds nothing up.
bool IsLeftUntouched(const IUiElementHandler& handler) {
  const auto& model = handler.Model();
  return model && model->HoldsTools && !IsToolWorkUnderWay();
}

}  // namespace

bool UserLevelUiModule::IsPopupDelayed() const { return _popupsQueue->Any(); }

Ref<LevelUpPopupModel> UserLevelUiModule::GetLevelUpPopupModel(const LevelRewards& rewards, int newLevel) {
  const auto model = New<LevelUpPopupModel>();
  model->NewLevel = newLevel;
  model->LevelUpUnlockedItemsInfo = _levelModule->CurrentLevel()->UnlockedItems();
  model->RewardConsumableAttachments = rewards;
  model->PickUpReward = [amounts = ToAmounts(rewards), self = Weak(this), key = model.Get(),
                         from = LevelUpSource(newLevel)](Vector3 position) {
    if (const auto module = self.Lock()) module->Collected(key);
    ProcessUnreceivedRewardCommand{amounts, position, LevelUpSourceAction, {}, false, false, from}.Execute().Forget();
  };
  return model;
}

std::vector<Weak<IUiElementHandler>> UserLevelUiModule::WorkedIn() {
  const auto module = ElementsModule();
  const auto queue = module ? module->DefaultQueue() : nullptr;
  std::vector<Weak<IUiElementHandler>> open;
  if (!module) return open;
  if (queue)
    for (const auto& handler : queue->VisibleElements())
      if (IsWorkedIn(handler)) open.emplace_back(handler);
  for (const auto& handler : module->GetHandlers([](const Ref<IUiElementHandler>& handler) {
         return handler->RootType() == UiElementRootType::Bubble && IsWorkedIn(handler);
       }))
    open.emplace_back(handler);
  return open;
}

void UserLevelUiModule::NoteGain() { _workedInAtGain = WorkedIn(); }

Ref<ExperienceThresholdPopupModel> UserLevelUiModule::GetThresholdPopupModel(const ExperienceThreshold& threshold) {
  const LevelRewards rewards = threshold.RewardAttachments();
  const auto model = New<ExperienceThresholdPopupModel>();
  model->Earned = threshold;
  model->CurrentLevel = threshold.Level();
  model->LevelUpRequiredExperience = threshold.LevelUpExperience();
  model->EarnedAtExperience = threshold.RequiredExperience();
  StandNow(*model);
  if (!rewards.empty()) model->RewardItemConsumableAttachment = rewards.front();
  model->PickUpReward = [amounts = ToAmounts(rewards), levels = _levelModule, self = Weak(this), key = model.Get(),
                         from = LevelGiftSource(threshold.Level())](Vector3 position) {
    if (const auto module = self.Lock()) module->Collected(key);
    const std::string action = Format("{0}_{1}", "ExperienceThreshold", levels->LevelCount());
    ProcessUnreceivedRewardCommand{amounts, position, action, "threshold_reward", false, false, from}
        .Execute()
        .Forget();
  };
  return model;
}

// The popup may wait its turn while more experience comes: it reads the level again as it shows. A level that the
// player has left since shows full.
void UserLevelUiModule::StandNow(ExperienceThresholdPopupModel& model) const {
  if (!model.Earned) return;
  const ExperienceThreshold& threshold = *model.Earned;
  const bool inItsLevel = threshold.Level() == _levelModule->LevelCount();
  model.CurrentExperience = inItsLevel ? _levelModule->ExperienceCount() : threshold.LevelUpExperience();
  model.CurrentLevelExperienceThresholds =
      inItsLevel ? _levelModule->GetExperienceThresholds() : threshold.LevelThresholds();
}

void UserLevelUiModule::ShowPopup(Ref<IUiElementModel> model, std::vector<ConsumableAmount> pays,
                                  std::vector<Weak<IUiElementHandler>> workedIn) {
  if (!pays.empty()) _held.emplace_back(model.Get(), std::move(pays));
  _popupsQueue->Execute(Bind(this, [this, model, workedIn = std::move(workedIn)] { return RunPopup(model, workedIn); }))
      .Forget();
}

Task<> UserLevelUiModule::OnInitialize() {
  _popupsQueue = New<AwaitableOperationQueue>(AwaitableOperationQueue::Mode::Manual);
  _subscriptions += Message::Effect::Consumable::Begin::Subscribe(this, &UserLevelUiModule::OnEffectBegin);
  _subscriptions += Message::Effect::Consumable::End::Subscribe(this, &UserLevelUiModule::OnEffectEnd);
  _subscriptions +=
      Message::Location::Transition::Subscribe(this, [this](const Message::Location::Transition& transition) {
        if (transition.TransitionType != LocationStateTransition::Enter) return;
        // The change of location has killed the flights, which never announce their end.
        _effectCount = 0;
        TryShowNext();
      });
  return {};
}

std::map<std::string, int> UserLevelUiModule::HeldRewards() const {
  std::map<std::string, int> held;
  for (const auto& [model, amounts] : _held)
    for (const auto& [config, count] : amounts)
      if (config) held[config->Uid()] += count;
  return held;
}

void UserLevelUiModule::Collected(const IUiElementModel* model) {
  std::erase_if(_held, [model](const auto& entry) { return entry.first == model; });
}

void UserLevelUiModule::OnRelease() {
  _held.clear();
  _workedInAtGain.clear();
  _subscriptions.Clear();
  _popupsQueue->Dispose();
  if (_trigger) _trigger->Cancel();
}

Task<> UserLevelUiModule::RunPopup(Ref<IUiElementModel> model, std::vector<Weak<IUiElementHandler>> workedIn) {
  // A popup that ends without being collected leaves its rewards to the next start.
  const ScopeGuard forget([&] { Collected(model.Get()); });
  const ScopeGuard notHeld([this] { _heldByPlayer = false; });
  co_await FingerLifted();
  bool waitedForWork = IsToolWorkUnderWay();
  _heldByPlayer = waitedForWork;
  co_await ToolWorkEnded(_popupsQueue->Token());
  _heldByPlayer = false;
  co_await FlightsLanded(_popupsQueue->Token());
  // A line that names what the same gains brought, as a voyage's pay, is read before the popup covers it.
  co_await WaitUntil([] { return !IsLineBeingRead(); }, _popupsQueue->Token());
  // From here on, what it waits for is the player's, and may take him as long as he likes.
  _heldByPlayer = true;
  co_await Gone(std::move(workedIn), _popupsQueue->Token());
  // The way that a lens shows is what the player asked for: the popup waits until its arrow has gone.
  if (IsAskedWayShown()) {
    co_await WaitUntil([] { return !IsAskedWayShown(); }, _popupsQueue->Token());
    waitedForWork = true;
  }
  // The tap that ended the player's work (the press that let the arrow go, the tap after the tool) asked for something
  // of its own, and the popup comes after it: once it has come, and gone if he works in it.
  if (waitedForWork) {
    co_await FingerLifted();
    co_await NextFrame(_popupsQueue->Token());
    co_await AnswerCome(_popupsQueue->Token());
    co_await Gone(WorkedIn(), _popupsQueue->Token());
  }
  // Work that he began while it waited (a drag of feed onto the mill, begun as the flights of the goods that earned it
  // were landing) holds it up as well: it comes once that work has ended, after what the work brought (the box that
  // says what is missing for a product) and once he has left the bubble that he works from.
  while (IsToolWorkUnderWay() || Input::IsPressed()) {
    _heldByPlayer = true;
    co_await FingerLifted();
    co_await ToolWorkEnded(_popupsQueue->Token());
    co_await NextFrame(_popupsQueue->Token());
    co_await AnswerCome(_popupsQueue->Token());
    co_await Gone(WorkedIn(), _popupsQueue->Token());
  }
  _heldByPlayer = false;
  // What it waited for may have gone with a trip away from the town, where no level's popup shows.
  co_await WaitUntil(LocationUtility::IsInTown, _popupsQueue->Token());
  // Its turn begins as it shows: flights that landed while it waited, as those of the claim that earned it, do not
  // end it.
  const TaskSource<> turn = _trigger.emplace();
  turn.Keep(Message::Ui::Element::Hid::Subscribe([turn, model](const Message::Ui::Element::Hid& hid) {
    if (hid.ElementModel == model) turn.Complete();
  }));
  const ScopeGuard end([&] { turn.Complete(); });
  // The popups that may wait (an offer that the new level brought, say) wait also for the rewards of this one to land.
  if (const auto gift = As<ExperienceThresholdPopupModel>(model)) StandNow(*gift);
  const auto data = New<DataContainer>();
  data->AddComponent(New<DelayedVisibilityHandler>(
      [self = Ref<UserLevelUiModule>(this)](CancellationToken token) { return self->RewardsTaken(std::move(token)); }));
  const auto handler =
      co_await ShowElementCommand({.Model = model, .HashType = HashGenerationType::ByModelRef, .DataContainer = data})
          .Execute();
  if (!handler || !handler->IsValidState()) co_return;
  if (const auto levelUp = As<LevelUpPopupModel>(model))
    ProfileServiceUtility::GetModel<ICustomModel>()->RemoveLevelUnseen(levelUp->NewLevel);
  co_await turn.GetTask();
}

// The popup's rewards set off as it closes.
Task<> UserLevelUiModule::RewardsTaken(CancellationToken token) {
  co_await NextFrame(token);
  co_await FlightsLanded(token);
}

// What a tap has asked for may still be on its way, as the shop that it opens is while its list is built.
Task<> UserLevelUiModule::AnswerCome(CancellationToken token) {
  co_await WaitUntil(
      [] {
        const auto module = ElementsModule();
        return !module || !module->HasHandler([](const Ref<IUiElementHandler>& handler) {
          return handler->AskedByPlayer && handler->State() == UiElementState::Creating;
        });
      },
      token);
}

// Under the finger a popup would end a sweep of the sickle or the seeds half way.
Task<> UserLevelUiModule::FingerLifted() {
  if (!Input::IsPressed()) co_return;
  const TaskSource<> lifted;
  lifted.Keep(Input::OnPointerButton().Subscribe([lifted](int pointer, bool isPressed) {
    if (pointer == 0 && !isPressed) lifted.Complete();
  }));
  co_await lifted.GetTask();
}

// A popup would cover the goods of a harvest that still fly to their counters. Flights that never announce their end
// hold it up for a few seconds at most.
Task<> UserLevelUiModule::FlightsLanded(CancellationToken token) {
  const TimeSpan deadline = Time::GameTime() + MAX_FLIGHTS_WAIT;
  co_await WaitUntil([self = Ref<UserLevelUiModule>(this),
                      deadline] { return self->_effectCount < 1 || Time::GameTime() >= deadline; },
                     token);
}

// A popup that came up over what the player works in (a claim among the achievements, a speed-up in a factory's
// bubble) would hide it, and once its veil had settled the player's next tap there, meant for what it hid, would close
// it unseen. It waits until each of those has gone, however it went: hidden, hiding, destroyed, or its model shown
// anew by another element. A bubble is left also at a press on the map beside it, which takes it away in any case;
// but when that press is a tap on another item, the bubble that it opens is what the player works in next, and the
// popup waits for that one too. A tool's bubble, which opens again at the next field after each tap on its sickle, is
// left once the player's work with it has ended (`IsToolWorkUnderWay`), even where it stays open.
Task<> UserLevelUiModule::Gone(std::vector<Weak<IUiElementHandler>> elements, CancellationToken token) {
  while (!elements.empty()) {
    co_await AllGone(std::move(elements), token);
    // The item's bubble opens as the finger lifts, once the map has taken the tap.
    co_await FingerLifted();
    co_await NextFrame(token);
    const auto module = ElementsModule();
    elements.clear();
    if (module)
      for (const auto& handler : module->GetHandlers(IsBubbleOpenedToWork)) elements.emplace_back(handler);
  }
}

Task<> UserLevelUiModule::AllGone(std::vector<Weak<IUiElementHandler>> elements, CancellationToken token) {
  const auto pressedAway = std::make_shared<bool>(false);
  const auto isGone = [pressedAway](const Weak<IUiElementHandler>& weak) {
    const auto handler = weak.Lock();
    const auto module = ElementsModule();
    if (!handler || !module || module->TryGetHandler(handler->Model()) != handler) return true;
    // A bubble on its way has no view yet.
    if (handler->State() != UiElementState::Creating && !handler->IsValidState()) return true;
    if (IsLeftUntouched(*handler)) return true;
    return *pressedAway && handler->RootType() != UiElementRootType::Popup;
  };
  std::erase_if(elements, isGone);
  if (elements.empty()) co_return;
  const Subscription presses = Message::Input::PointerDown::Subscribe([pressedAway](const auto& down) {
    if (!down.PointedElement) *pressedAway = true;
  });
  co_await WaitUntil([elements = std::move(elements), isGone] { return std::ranges::all_of(elements, isGone); }, token);
}

void UserLevelUiModule::TryShowNext() {
  if (!LocationUtility::IsInTown()) return;
  if (const auto run = _popupsQueue->ExecuteNext()) run->Forget();
}

void UserLevelUiModule::OnEffectBegin(const Message::Effect::Consumable::Begin& effect) {
  if (effect.Count > 0 && effect.ConsumableEffectType != ConsumableEffectType::DefaultDropDown) ++_effectCount;
}

void UserLevelUiModule::OnEffectEnd(const Message::Effect::Consumable::End& effect) {
  if (!effect.Config || effect.Count < 1 || _effectCount < 1 || --_effectCount > 0) return;
  if (const auto trigger = _trigger) trigger->Complete();
  TryShowNext();
}

}  // namespace Tidewell
