/*
 * Runs a player's multi-step achievements from loading to claiming. A provider copies them from
 * configs, restores their stored records, initializes them and then joins the service, which
 * merges the lists of the providers it holds. From there triggers drive the flow: a raise checks
 * the first idle step, and success marks it completed, hands its progress on, stores the record
 * and announces it. A later claim closes the step. Step states change in memory first, and a
 * command then writes the whole record to the profile model and publishes the update, so listeners
 * hear of it after the write.
 */
#include <algorithm>

#include "base/async/when.h"
#include "base/containers/ordered_map.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "game/core/configs/base_config.h"
#include "game/core/documents/serializable.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/achievement_notification_popup_model.h"
#include "game/narrative/achievements/i_achievement.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/game_services/game_service_providers.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_elements_module.h"

namespace Tidewell {

namespace {

// The list of step states shares one JSON object with whatever the active step's condition writes,
// so a condition must not use this key for its own data.
constexpr char StatesKey[] = "s";

}  // namespace

// These words are the stored form of a state, and ToEnum must know each of them. Completed is
// written as "complete", not "completed"; changing a word here would make existing records read as
// Idle. The lines after the switch are reached only by a value outside the enumerators.
std::string AchievementStepStateConverter::ToString(AchievementStepState state) {
  switch (state) {
    case AchievementStepState::Idle:
      return "idle";
    case AchievementStepState::Completed:
      return "complete";
    case AchievementStepState::Closed:
      return "closed";
  }
  LogUnknownArgumentError("value", std::to_string(static_cast<int>(state)));
  return "idle";
}

// An unknown word is logged and read as Idle instead of throwing, so one bad entry leaves its step
// open and the rest of the record can still be read.
AchievementStepState AchievementStepStateConverter::ToEnum(const std::string& text) {
  if (text == "idle") return AchievementStepState::Idle;
  if (text == "complete") return AchievementStepState::Completed;
  if (text == "closed") return AchievementStepState::Closed;
  LogUnknownArgumentError("value", text);
  return AchievementStepState::Idle;
}

// One step: a goal, its texts and its reward.
class AchievementStep final : public Node, public IAchievementStep, public IProgressable, public ISerializable {
public:
  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    if (IsBlank(_headerKey)) problems.emplace_back("_headerKey: a step needs its title");
    if (IsBlank(_descriptionKey)) problems.emplace_back("_descriptionKey: a step needs its description");
    return problems;
  }
  const std::string& HeaderKey() const override { return _headerKey; }
  const std::string& DescriptionKey() const override { return _descriptionKey; }
  AchievementStepState GetAchievementStepState() const override { return _achievementStepState; }
  void SetAchievementStepState(AchievementStepState state) override { _achievementStepState = state; }
  const Ref<AttachmentContainer>& GetAttachmentContainer() const override { return _attachmentContainer; }
  const std::string& AppleUid() const override { return _appleId; }

  // A step without a condition returns a default CheckResult at once. The passive flag goes to the
  // condition unchanged.
  Task<CheckResult> Check(bool passive) override {
    if (!_condition) co_return CheckResult{};
    co_return co_await _condition->Check(passive);
  }

  uint32_t CurrentProgress() const override {
    if (const auto progress = As<IProgressable>(_condition)) return progress->CurrentProgress();
    return _achievementStepState == AchievementStepState::Closed ? 1 : 0;
  }

  // A condition that keeps no count is shown as a goal of 1.
  uint32_t TargetProgress() const override {
    const auto progress = As<IProgressable>(_condition);
    return progress ? progress->TargetProgress() : 1;
  }

  // The step adds no keys of its own: the condition writes straight into the achievement's record,
  // and the step's state is stored by the achievement. The result is true even when the condition
  // has nothing to store.
  bool TrySerialize(Json& output) const override {
    if (const auto serializable = As<ISerializable>(_condition)) serializable->TrySerialize(output);
    return true;
  }

  // Progress stored by a condition without a serialize id is read as the authored "condition" id.
  bool TryDeserialize(const Json& input) override {
    // A condition that cannot be restored is no failure; the step simply has nothing to read.
    const auto serializable = As<ISerializable>(_condition);
    if (!serializable) return true;
    // The input is const, so the key is moved in a copy: {"null": {...}} becomes {"condition":
    // {...}}, and the other keys reach the condition as they were.
    Json stored = input;
    if (const Json* unnamed = stored.Find("null"); unnamed && unnamed->IsObject()) {
      Json entry = *unnamed;
      stored.Remove("null");
      stored.Set("condition", std::move(entry));
    }
    serializable->TryDeserialize(stored);
    return true;
  }

private:
  void OnInitialize() override {
    if (_condition) NodeExtensions::Initialize(_condition, GetSharedData());
  }
  void OnRelease() override {
    if (_condition) _condition->Release();
  }

  AchievementStepState _achievementStepState = AchievementStepState::Idle;
  TextKey _headerKey;
  TextKey _descriptionKey;
  std::string _appleId;
  Ref<ICondition> _condition;
  Ref<AttachmentContainer> _attachmentContainer;

  STORED(AchievementStep, Node, _achievementStepState, _headerKey, _descriptionKey, _appleId, _condition,
         _attachmentContainer);
};

// A goal in steps. Only the first step that is not done is checked; a done step waits for its claim while the next
// one counts on.
class Achievement final : public Node, public IAchievement, public ISerializable {
public:
  std::vector<std::string> Validate() const {
    if (IsBlank(_uid)) return {"_uid: an achievement needs its uid"};
    return {};
  }
  // The caller gets its own list, but the references point to the live steps, so a state set
  // through them changes this achievement.
  std::vector<Ref<IAchievementStep>> AchievementSteps() const override {
    return {_achievementSteps.begin(), _achievementSteps.end()};
  }
  const std::string& Uid() const override { return _uid; }
  const Ref<Sprite>& Icon() const override { return _icon; }

  // Only a Completed step can be closed, and the state changes before the write starts. A second
  // call for the same step therefore returns false, as does one for a null or Idle step. True
  // means closed in memory: the write is not awaited.
  bool TryCloseAchievementStep(const Ref<IAchievementStep>& step) override {
    if (!step || step->GetAchievementStepState() != AchievementStepState::Completed) return false;
    step->SetAchievementStepState(AchievementStepState::Closed);
    UpdateAchievementCommand{Ref<IAchievement>(this)}.Execute().Forget();
    return true;
  }

  bool TrySerialize(Json& output) const override {
    // Once no step is open, the record shrinks to a single "closed" that stands for all the steps,
    // and no condition progress is written.
    const bool open = std::ranges::any_of(_achievementSteps, [](const auto& step) {
      return step->GetAchievementStepState() != AchievementStepState::Closed;
    });
    Json states = Json::Array();
    if (!open) {
      states.Add("closed");
      output.Set(StatesKey, std::move(states));
      return true;
    }
    // Writing stops after the first idle step, since the ones behind it have not been reached.
    // Four steps standing at closed, completed, idle, idle are stored as ["closed", "complete",
    // "idle"].
    for (const auto& step : _achievementSteps) {
      states.Add(AchievementStepStateConverter::ToString(step->GetAchievementStepState()));
      if (step->GetAchievementStepState() == AchievementStepState::Idle) break;
    }
    output.Set(StatesKey, std::move(states));
    // Only the first idle step's progress is kept. When each step is done but some are unclaimed,
    // there is no such step and the record holds the states alone.
    if (const auto active = As<ISerializable>(FirstIdleStep())) active->TrySerialize(output);
    return true;
  }

  // Reads what TrySerialize wrote. The states must be set before the progress is read, because
  // they decide which step is the first idle one and so receives it.
  bool TryDeserialize(const Json& input) override {
    if (const Json* states = input.Find(StatesKey); states && states->IsArray()) {
      const auto& items = states->Items();
      const auto stateAt = [&](size_t index) {
        return AchievementStepStateConverter::ToEnum(items[index].IsString() ? items[index].String() : std::string());
      };
      // A single entry needs its own rule: ["closed"] closes all the steps, while ["idle"] or
      // ["complete"] speaks of the first step alone. A first step closed with the second still
      // idle is stored as two entries, so it is not mistaken for the short form.
      if (items.size() == 1 && !_achievementSteps.empty()) {
        const AchievementStepState state = stateAt(0);
        if (state == AchievementStepState::Closed)
          for (const auto& step : _achievementSteps) step->SetAchievementStepState(state);
        else
          _achievementSteps.front()->SetAchievementStepState(state);
      } else {
        // The lists may differ in length. Steps beyond the stored entries keep the state they
        // have, and entries beyond the last step are ignored.
        for (size_t i = 0; i < items.size() && i < _achievementSteps.size(); ++i)
          _achievementSteps[i]->SetAchievementStepState(stateAt(i));
      }
    }
    // A count that cannot be read is left at its start, as a quest's is: the farm starts all the same.
    const auto active = As<ISerializable>(FirstIdleStep());
    if (!active) return true;
    try {
      active->TryDeserialize(input);
    } catch (const FormatError& error) {
      Log::Error(Format("The stored step of achievement '{}' could not be read whole: {}", _uid, error.what()));
    }
    return true;
  }

private:
  // Expects the stored record to be read already, since the closing check picks the first idle
  // step. That check is passive and calls TryCompleteAchievementStep directly, so a step found
  // done here is stored and raises the completion event, but shows no banner and is not reported
  // to the game services.
  void OnInitialize() override {
    TriggerExtensions::Initialize(_triggers, GetSharedData(), Bind(this, &Achievement::OnTriggered));
    NodeExtensions::Initialize(_achievementSteps, GetSharedData());
    if (const auto step = FirstIdleStep()) TryCompleteAchievementStep(step, true).Forget();
  }

  // Cancelling ends the banner waits still pending; the source is renewed so that the achievement
  // can be initialized again with a live token.
  void OnRelease() override {
    _banners.CancelAndRenew();
    NodeExtensions::Release(_triggers);
    NodeExtensions::Release(_achievementSteps);
  }

  Ref<IAchievementStep> FirstIdleStep() const {
    for (const auto& step : _achievementSteps)
      if (step && step->GetAchievementStepState() == AchievementStepState::Idle) return step;
    return nullptr;
  }

  // One raise checks one step. If it completes, the step after it waits for a later raise, even if
  // the progress carried over already meets its goal. With no idle step left, a raise does
  // nothing.
  void OnTriggered() {
    if (const auto step = FirstIdleStep()) CompleteAndTell(step).Forget();
  }

  // The step is held by value so that it outlives the caller's local variable across the awaits.
  // The banner is started without being awaited, because it may wait long for popups to close and
  // must not delay the message or the reports.
  Task<> CompleteAndTell(Ref<IAchievementStep> step) {
    if (!co_await TryCompleteAchievementStep(step, false)) co_return;
    ShowBannerWhenClear(step->HeaderKey()).Forget();
    Message::Other::Achievements::Got::Publish(Ref<IAchievement>(this), step);
    if (const auto googlePlay = Session::Provider::TryGet<IGooglePlayServiceProvider>())
      googlePlay->CompleteAchievementStep(step->AppleUid()).Forget();
    if (const auto gameCenter = Session::Provider::TryGet<IGameCenterProvider>())
      gameCenter->CompleteAchievementStep(step->AppleUid()).Forget();
  }

  // The banner stands at the top of the screen, where a popup has its title, and the level that completes a step opens
  // the level-up popup once its experience has landed. The banner shows while no popup is visible or waiting its
  // turn, for its whole time: a popup that opens over it sends it away until the popups have closed. The banner of
  // another step that is up goes first.
  Task<> ShowBannerWhenClear(std::string headerKey) {
    for (;;) {
      co_await WaitUntil([] { return !IsPopupShownOrDue(); }, _banners.Token());
      const auto notification = New<AchievementNotificationPopupModel>();
      notification->DescriptionKey = headerKey;
      const auto shown = co_await ShowElementCommand(notification, true).Execute();
      // Without a valid element there is nothing to wait on, so the banner is given up and not
      // tried again.
      if (!shown || !shown->IsValidState()) co_return;
      // Linked to the achievement's own source, so a release ends this round's waits too, while
      // cancelling the round leaves the banners of other steps alone.
      const auto round = CancellationSource::Linked(_banners.Token());
      // Getting back an element with another model means that a different banner is up. Wait until
      // it hides, then try again from the check for popups.
      if (shown->Model() != notification) {
        co_await WaitHide(shown).WithToken(round.Token());
        continue;
      }
      // Index 0 means the banner hid by itself and is finished; index 1 means a popup is shown or
      // due. Cancelling the round afterwards stops the popup wait, which would otherwise go on
      // polling after the banner has gone.
      const size_t ended = co_await WhenAny({WaitHide(shown), WaitUntil(&IsPopupShownOrDue, round.Token())});
      round.Cancel();
      if (ended == 0) co_return;
      // The hide is awaited before the next turn, so the old banner is gone before a new one is
      // asked for.
      co_await HideElementCommand(notification).Execute();
    }
  }

  // True only for the check that completed the step: two raises in one frame check it twice, and it completes once.
  Task<bool> TryCompleteAchievementStep(Ref<IAchievementStep> step, bool passive) {
    if (step->GetAchievementStepState() != AchievementStepState::Idle) co_return false;
    const CheckResult outcome = co_await step->Check(passive);
    // The state is tested again because another check may have completed the step while this one
    // was suspended. Without this test both would store it and announce it.
    if (step->GetAchievementStepState() != AchievementStepState::Idle) co_return false;
    if (outcome.Result) {
      // The state must change before CarryProgress runs: that method looks up the first idle step,
      // which would otherwise still be this one.
      step->SetAchievementStepState(AchievementStepState::Completed);
      if (_dataSharing) CarryProgress(step);
    }
    // A check that only moved the count is stored as well, so partial progress is kept. The write
    // comes after the carry, so the record already holds the next step's starting progress.
    if (outcome.Result || outcome.Changes) UpdateAchievementCommand{Ref<IAchievement>(this)}.Execute().Forget();
    if (outcome.Result) Message::Other::Event::Publish("AchievementStep.COMPLETE");
    co_return outcome.Result;
  }

  // Passes progress on through JSON: the completed step writes its record into an empty object,
  // and the next idle step reads it as if it had been stored. A count of 12 written by the first
  // is thus offered to the second, if its condition reads the same keys. After the last step there
  // is no receiver and nothing happens.
  void CarryProgress(const Ref<IAchievementStep>& completed) {
    const auto from = As<ISerializable>(completed);
    const auto to = As<ISerializable>(FirstIdleStep());
    if (!from || !to) return;
    Json progress = Json::Object();
    from->TrySerialize(progress);
    to->TryDeserialize(progress);
  }

  std::string _uid;
  // When true, a completed step's progress is handed to the next one; when false, the next step
  // begins from its own start.
  bool _dataSharing = true;
  Ref<Sprite> _icon;
  Triggers _triggers;
  std::vector<Ref<IAchievementStep>> _achievementSteps;
  // Runtime state, left out of the stored fields below. Its token ends the banner waits when the
  // achievement is released.
  CancellationSource _banners;

  STORED(Achievement, Node, _uid, _dataSharing, _icon, _triggers, _achievementSteps);
};

// One achievement, in an asset of its own.
class AchievementConfig final : public BaseConfig, public IAchievementConfig {
public:
  std::string AchievementUid() const override { return _achievement ? _achievement->Uid() : std::string(); }
  int Index() const override { return _index; }
  // Hands out a copy, so that states and counts gained in play do not alter the achievement held
  // by the config.
  Ref<IAchievement> CreateAchievement() const override { return _achievement ? DeepCopy(_achievement) : nullptr; }

private:
  Ref<IAchievement> _achievement;
  int _index = 0;

  STORED(AchievementConfig, BaseConfig, _achievement, _index);
};

// The player's achievements, one table for the whole game.
class AchievementsModel final : public BaseModel, public IAchievementsModel {
public:
  AchievementsModel(std::string modelPath, Ref<IPipe> pipe) : BaseModel(std::move(modelPath), std::move(pipe)) {}

  std::vector<std::pair<std::string, Json>> Entries() const override {
    std::vector<std::pair<std::string, Json>> entries;
    for (const auto& [uid, stored] : *_achievements.GetValue(Pipe())) entries.emplace_back(uid, stored);
    return entries;
  }

  void RemoveAchievement(const IAchievement& achievement) override {
    _achievements.RemoveValue(Pipe(), achievement.Uid());
  }

  // The record is built afresh from the achievement's current state. If the achievement cannot be
  // serialized, the table is left untouched.
  void UpdateAchievement(const IAchievement& achievement) override {
    const auto serializable = dynamic_cast<const ISerializable*>(&achievement);
    Json stored = Json::Object();
    if (serializable && serializable->TrySerialize(stored)) _achievements.AddValue(Pipe(), achievement.Uid(), stored);
  }

private:
  // A step's record of another kind would read as no progress, and the next count would write over it.
  Task<> OnInitialized() override {
    // Null passes along with objects; a value of another kind, such as a number or a list, is
    // reported as damage under the path of its uid.
    for (const auto& [uid, stored] : *_achievements.GetValue(Pipe()))
      if (!stored.IsObject() && !stored.IsNull()) Pipe()->ThrowDamage(PathOf(uid), "it is no record of an achievement");
    return {};
  }

  mutable ModelProperty<OrderedMap<std::string, Json>> _achievements{ModelPath()};
};

REGISTER_STATE_MODEL(AchievementsModel, "achievements");

// While experience still leads somewhere, each step counts, even one without attachments. After
// that a step counts only if it holds a consumable with a count above zero whose uid is worth
// showing. WaitingRewardsCount and HasCompletedAchievement both use this test, so a change here
// affects both.
bool PaysAnythingWorthShowing(const IAchievementStep& step) {
  if (!ExperienceLeadsNowhere()) return true;
  const auto container = step.GetAttachmentContainer();
  if (!container) return false;
  for (const auto& attachment : container->GetAttachmentsOf<IItemConsumableAttachment>()) {
    const auto config = attachment ? attachment->GetItemConsumableConfig() : nullptr;
    if (config && attachment->Count() > 0 && RewardWorthShowing(config->Uid())) return true;
  }
  return false;
}

int WaitingRewardsCount(const std::vector<Ref<IAchievement>>& achievements) {
  int count = 0;
  for (const auto& achievement : achievements)
    for (const auto& step : achievement->AchievementSteps())
      count += step->GetAchievementStepState() == AchievementStepState::Completed && PaysAnythingWorthShowing(*step);
  return count;
}

// Takes itself by value: callers run it on a temporary and forget the task, so the coroutine must
// own its copy of the command. Updated is published only once the model update has finished, and
// not at all if that throws.
Task<> UpdateAchievementCommand::Execute(this UpdateAchievementCommand self) {
  const Ref<IAchievement> achievement = self.Achievement;
  co_await UpdateModelCommand<IAchievementsModel>([achievement](const Ref<IAchievementsModel>& model) {
    model->UpdateAchievement(*achievement);
  }).Execute();
  Message::Other::Achievements::Updated::Publish(achievement);
}

// Restores and runs the achievements once the location's items stand.
class AchievementDataProvider final : public BaseProvider, public IAchievementDataProvider, public IAssetsHolder {
public:
  const std::vector<Ref<IAchievement>>& Achievements() const override { return _achievements; }
  std::vector<AssetUid> GetAssets() const override { return ValidAssets(_achievementConfigReferences); }

private:
  // The order matters: configs, then the location's items, then stored records, then
  // initialization, and only at the end the service. Initializing sets up triggers and checks the
  // first idle step, so it must see the restored states.
  Task<> OnRun() override {
    // The loads are all created before the first is awaited. Awaiting them in list order keeps the
    // achievements in the order of the references, whichever load finishes first.
    std::vector<Task<Ref<IAchievementConfig>>> loads;
    for (const auto& reference : _achievementConfigReferences)
      loads.push_back(Load<IAchievementConfig>(reference, ReleaseTrigger()));
    std::vector<Ref<IAchievementConfig>> configs;
    for (auto& load : loads) configs.push_back(co_await load);

    co_await Session::Provider::Run<ILocationItemsProvider>();
    _achievementService = Session::Service::Get<IAchievementService>();
    _achievementsModel = ProfileServiceUtility::GetModel<IAchievementsModel>();

    // Without a model the list is empty and the achievements begin in the state their configs give
    // them. A stored record that matches no config is passed over here, not deleted.
    const auto stored =
        _achievementsModel ? _achievementsModel->Entries() : std::vector<std::pair<std::string, Json>>();
    _achievements.clear();
    for (const auto& config : configs) {
      const auto achievement = config ? config->CreateAchievement() : nullptr;
      if (!achievement) continue;
      const auto entry =
          std::ranges::find_if(stored, [&](const auto& pair) { return pair.first == achievement->Uid(); });
      if (const auto serializable = As<ISerializable>(achievement); serializable && entry != stored.end())
        serializable->TryDeserialize(entry->second);
      _achievements.push_back(achievement);
    }
    // One SharedData is common to all the achievements of this provider.
    const auto sharedData = New<SharedData>();
    for (const auto& achievement : _achievements) NodeExtensions::Initialize(achievement, sharedData);
    // Joining publishes Initialized, so the list must be complete and initialized by now for
    // listeners that read it at once.
    co_await _achievementService->AddProvider(Ref<IAchievementDataProvider>(this));
  }

  void OnRelease() override {
    // The provider leaves the service first, so the service no longer lists achievements that are
    // being released. If the service is already gone, there is nothing to leave.
    if (const auto service = _achievementService.Lock()) service->RemoveProvider(Ref<IAchievementDataProvider>(this));
    // The list is emptied before the first release, so code that asks for Achievements() meanwhile
    // finds none. The loop's own copy keeps the objects alive until it ends.
    for (const auto achievements = std::exchange(_achievements, {}); const auto& achievement : achievements)
      achievement->Release();
    _achievementsModel = nullptr;
    _achievementService = nullptr;
  }

  std::vector<AssetReference> _achievementConfigReferences;
  std::vector<Ref<IAchievement>> _achievements;
  Ref<IAchievementsModel> _achievementsModel;
  Weak<IAchievementService> _achievementService;  // The service holds this provider.

  STORED(AchievementDataProvider, BaseProvider, _achievementConfigReferences);
};

// The achievements of every running set; the first set's wins a uid.
class AchievementService final : public BaseService, public IAchievementService {
public:
  // Built anew on each call, in the order in which the providers joined. If two sets hold the same
  // uid, the one met first is kept and the later one is skipped.
  std::vector<Ref<IAchievement>> Achievements() const override {
    std::vector<Ref<IAchievement>> achievements;
    for (const auto& provider : _providers)
      for (const auto& achievement : provider->Achievements())
        if (std::ranges::none_of(achievements, [&](const auto& known) { return known->Uid() == achievement->Uid(); }))
          achievements.push_back(achievement);
    return achievements;
  }

  bool HasCompletedAchievement() const override {
    return std::ranges::any_of(_providers, [](const auto& provider) {
      return std::ranges::any_of(provider->Achievements(), [](const Ref<IAchievement>& achievement) {
        return std::ranges::any_of(achievement->AchievementSteps(), [](const auto& step) {
          return step->GetAchievementStepState() == AchievementStepState::Completed && PaysAnythingWorthShowing(*step);
        });
      });
    });
  }

  Task<> AddProvider(Ref<IAchievementDataProvider> provider) override {
    _providers.push_back(std::move(provider));
    Message::Other::Achievements::Initialized::Publish();
    return {};
  }

  // Removing a provider that is not in the list changes nothing. No message is published.
  void RemoveProvider(const Ref<IAchievementDataProvider>& provider) override { std::erase(_providers, provider); }

private:
  Task<> OnRun() override { return {}; }
  void OnRelease() override { _providers.clear(); }

  std::vector<Ref<IAchievementDataProvider>> _providers;

  STORED(AchievementService, BaseService);
};

struct AchievementStepMapItem {
  std::string _inGameUid;
  std::string _inStoreUid;

  STORED_RECORD(_inGameUid, _inStoreUid);
};

// The store's ids of the steps.
class GooglePlayAchievementStepsConfig final : public BaseConfig, public IGooglePlayAchievementStepsConfig {
public:
  // The map is built from the list on the first lookup, so later calls only search it. An unknown
  // step id throws NotFoundError, so a caller must be ready for that.
  std::string GetStoreAchievementUid(const std::string& inGameAchievementStepUid) const override {
    if (!_achievementsMapDictionary) {
      _achievementsMapDictionary.emplace();
      for (const auto& item : _achievementsMap)
        if (!_achievementsMapDictionary->emplace(item._inGameUid, item._inStoreUid).second)
          throw Error("The achievement step " + item._inGameUid + " is mapped twice");
    }
    const auto found = _achievementsMapDictionary->find(inGameAchievementStepUid);
    if (found == _achievementsMapDictionary->end())
      throw NotFoundError("Cannot find achievement step with uid: " + inGameAchievementStepUid);
    return found->second;
  }

private:
  std::vector<AchievementStepMapItem> _achievementsMap;
  // Mutable because the const lookup fills it. The optional tells a map not yet built from one
  // built out of an empty list.
  mutable std::optional<std::unordered_map<std::string, std::string>> _achievementsMapDictionary;

  STORED(GooglePlayAchievementStepsConfig, BaseConfig, _achievementsMap);
};

// The two types registered as checked are those that define Validate.
REGISTER_CHECKED_STORED(AchievementStep);
REGISTER_CHECKED_STORED(Achievement);
REGISTER_STORED(AchievementConfig);
REGISTER_STORED(AchievementDataProvider);
REGISTER_STORED(AchievementService);
REGISTER_STORED(GooglePlayAchievementStepsConfig);

}  // namespace Tidewell
