#include "game/narrative/tutorial/require_quests_decorator.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "base/stored/stored_copier.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_quest_configs.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/view.h"
#include "game/narrative/quest_popup/show_quest_popup_command.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

namespace Tidewell {

namespace {

bool IsOpen(const std::optional<QuestState>& state) { return state && !QuestStateExtensions::IsClosed(*state); }

class RequireQuestsStateDecorator final : public BaseStateDecorator<RequireQuestsStateDecoratorConfig> {
public:
  Task<> Enter() override {
    _quests = ConcreteConfig->GetQuests();
    _isEntered = true;
    // Before the location's quests are loaded none of them would be found, and the item would go free: only the
    // message that they have loaded is trusted without asking.
    const auto check = [this] {
      if (QuestUtility::AreLocationQuestsReady()) TryComplete().Forget();
    };
    _compositeDisposable += Message::Quest::Updated::Subscribe(this, check, 0);
    _compositeDisposable += Message::Location::Transition::Subscribe(this, check, 0);
    _compositeDisposable +=
        Message::Quest::QuestsProviderLoadedMessage::Subscribe(this, [this] { TryComplete().Forget(); }, 0);
    if (const auto view = View()) _click = view->ClickEvent().Subscribe(this, &RequireQuestsStateDecorator::DoClick);
    InitializeTraits();
    if (QuestUtility::AreLocationQuestsReady()) TryComplete().Forget();
    return {};
  }

  // The held state was never entered, so there is nothing below to leave.
  void Exit() override {
    _isEntered = false;
    Unsubscribe();
  }

private:
  // Several checks may wait at once: only the first to find nothing open lets go.
  Task<> TryComplete() {
    if (!co_await CheckCompletion()) co_return;
    // A check that was still waiting when the item left this state lets nothing go.
    if (_lens->Completed || !_isEntered) co_return;
    Unsubscribe();
    _lens->Completed = true;
    RemoveDecorator();
  }

  Task<bool> CheckCompletion() {
    const std::string open = co_await GetRequireQuestCompletion();
    co_return std::ranges::all_of(open, [](unsigned char c) { return std::isspace(c); });
  }

  // The first required quest that is not closed yet, or nothing.
  Task<std::string> GetRequireQuestCompletion() {
    const auto locations = Session::Service::TryGet<ILocationService>();
    const auto quests = Session::Service::TryGet<IQuestsService>();
    if (!locations || !quests) co_return std::string();
    const Ref<ILocationConfig> location = locations->GetLocationConfig();
    if (ConcreteConfig->CheckAll()) {
      const auto configs = co_await LocationConfigExtensions::TryGetQuestConfigs(location, _quests);
      if (!configs) co_return std::string();
      for (const auto& config : *configs) {
        if (!config) continue;
        const std::string uid = config->QuestUid();
        if (IsOpen(co_await quests->GetQuestState(uid))) co_return uid;
      }
      co_return std::string();
    }
    const auto config = co_await LocationConfigExtensions::TryGetQuestConfig(location, _quests);
    if (!config) co_return std::string();
    const std::string uid = config->QuestUid();
    co_return IsOpen(co_await quests->GetQuestState(uid)) ? uid : std::string();
  }

  void DoClick() {
    if (ConcreteConfig->IgnoreClick()) return;
    [](this auto, Ref<RequireQuestsStateDecorator> self) -> Task<> {
      const std::string uid = co_await self->GetRequireQuestCompletion();
      if (uid.empty()) co_return;
      co_await ShowRequireQuestCompletionPopupCommand{._requiredQuestUid = uid}.Execute();
    }(this)
                                                                .Forget();
  }

  // The trait is the config's, shared by all its items: the decorator that entered last decides. Its test holds the
  // release flag rather than the decorator, which is dropped once it lets go.
  void InitializeTraits() {
    const auto item = Parent();
    const auto trait = item ? item->TryGetTrait<IAvailableForLensTrait>() : nullptr;
    if (!trait) return;
    trait->Initialize([lens = _lens, blocks = ConcreteConfig->BlockLens()] { return !blocks || lens->Completed; });
  }

  void Unsubscribe() {
    _compositeDisposable.Clear();
    _click.Reset();
  }

  struct LensHold {
    bool Completed = false;
  };

  LocationConfigExtensions::LocationQuests _quests;
  std::shared_ptr<LensHold> _lens = std::make_shared<LensHold>();
  Subscriptions _compositeDisposable;
  Subscription _click;
  bool _isEntered = false;
};

bool RunsInPanel(const Ref<IQuest>& quest) {
  return quest && quest->CurrentState() == QuestState::Started && quest->ShowInPanel();
}

}  // namespace

REGISTER_STORED(RequireQuestsStateDecoratorConfig);

std::vector<std::pair<std::string, std::vector<std::string>>> RequireQuestsStateDecoratorConfig::GetQuests() const {
  std::vector<std::pair<std::string, std::vector<std::string>>> quests;
  for (const auto& element : _quests) quests.emplace_back(element.LocationUid(), element.QuestsUids());
  return quests;
}

// Every decorated state keeps a copy of its own.
Ref<IState> RequireQuestsStateDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  return MakeDecorator<RequireQuestsStateDecorator>(std::move(state), DeepCopy(Ref(this)), std::move(removeDecorator));
}

Ref<IQuest> ShowRequireQuestCompletionPopupCommand::ChooseQuest(const IQuestsService& quests,
                                                                const std::string& requiredQuestUid) {
  const auto all = quests.Quests();
  const auto required =
      std::ranges::find_if(all, [&](const Ref<IQuest>& quest) { return quest && quest->Uid() == requiredQuestUid; });
  if (required != all.end() && RunsInPanel(*required)) return *required;
  if (auto parent = quests.FindParentQuest(requiredQuestUid, RunsInPanel)) return parent;
  const auto first = std::ranges::find_if(all, RunsInPanel);
  return first != all.end() ? *first : nullptr;
}

// The popup names the quest beside the quest book of an event location. The town has no quest book, so a click on a
// held item there shows nothing.
Task<> ShowRequireQuestCompletionPopupCommand::Execute(this ShowRequireQuestCompletionPopupCommand self) {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  const Ref<IQuest> quest = quests ? ChooseQuest(*quests, self._requiredQuestUid) : nullptr;
  if (!quest) co_return;
  co_await Session::Provider::RunAndGet<ILocationLogicProvider>();
  const auto module = LocationLogicProviderExtension::GetModule<IEventLocationModule>();
  if (!module) co_return;

  const auto data = module->Data();
  Ref<IEventLocationConfig> eventConfig;
  if (data)
    if (const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(data->Uid).Execute(); found.IsValid)
      eventConfig = As<IEventLocationConfig>(found.Config);
  const auto model = New<ConfirmDialogPopupModel>();
  model->Icon = eventConfig ? eventConfig->QuestBookIcon() : nullptr;
  model->OnOk = [uid = quest->Uid()] { ShowQuestPopupCommand{.QuestUid = uid}.Execute().Forget(); };
  const auto popups = co_await Global::Config::Ui::LoadPopupsConfig();
  co_await ShowElementCommand(model, false, popups ? popups->RequireQuestCompletionView() : AssetReference()).Execute();
}

}  // namespace Tidewell
