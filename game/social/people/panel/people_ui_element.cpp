/*
 * Runs the people bar: its slide, its three tabs and the rules for when the neighbours and help
 * tabs show and can be chosen. Showing the panel starts the rules, makes the proxy and builds the
 * selectors, whose OnSwitched callbacks then create and remove the tab contents. Clan changes
 * arrive through the proxy's event, pass the tab's checks and end in the neighbours' model or in a
 * switch to the friends. _opening is the direction last asked for and _panelVisible the state last
 * reached, so the two may differ while the bar moves. The conditions near the end let narrative
 * data ask about the bar, the clan service and the tutorial.
 */
#include "game/social/people/panel/people_ui_element.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/base_ui_element_condition.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/people_proxy.h"
#include "game/social/people/panel/people_tabs.h"
#include "game/social/people/panel/visit_friend_tooltip.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/tabs/tab_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

// Tab rules.

void PeopleTabConfig::Initialize() {
  // The callback owns copies of the condition lists and shares both events, but doesn't capture
  // the config, so a trigger can fire without needing this object.
  if (!_triggers.empty())
    TriggerExtensions::Initialize(
        _triggers, nullptr,
        [valid = _isValidConditions, visible = _isVisibleConditions, validity = ValidUpdatedEvent,
         visibility = VisibilityUpdatedEvent] { OnTrigger(valid, visible, validity, visibility).Forget(); });
  // Done even without triggers, since the panel also runs the checks directly.
  for (const auto& condition : _isValidConditions) NodeExtensions::Initialize(condition, nullptr);
  for (const auto& condition : _isVisibleConditions) NodeExtensions::Initialize(condition, nullptr);
}

// Takes the list by value because the coroutine may still run after the caller's list is gone.
Task<bool> PeopleTabConfig::CheckAll(Conditions conditions) {
  const std::optional<CheckResult> result = co_await ConditionExtensions::CheckAll(std::move(conditions), false);
  // No result means that nothing objected, so it counts as a pass.
  co_return result ? result->Result : true;
}

Task<bool> PeopleTabConfig::CheckIsValid() const { return CheckAll(_isValidConditions); }
Task<bool> PeopleTabConfig::CheckIsVisible() const { return CheckAll(_isVisibleConditions); }

// The task is let go by its caller, so the parameters come by value and the coroutine owns what it
// uses after a wait. Both checks end before either event is raised, so a listener to one never
// acts while the other answer is still being worked out.
Task<> PeopleTabConfig::OnTrigger(Conditions valid, Conditions visible, std::shared_ptr<Event<bool>> validity,
                                  std::shared_ptr<Event<bool>> visibility) {
  const bool isValid = co_await CheckAll(valid);
  const bool isVisible = co_await CheckAll(visible);
  visibility->Invoke(isVisible);
  validity->Invoke(isValid);
}

// Tab selectors.

void PeopleTabSelectorModel::SetValid(bool valid) {
  _isValid = valid;
  UpdateModel();
}

void PeopleTabSelectorModel::SetVisible(bool visible) {
  _isVisible = visible;
  UpdateModel();
}

void PeopleTabSelector::OnShow() {
  BaseTabSelector::OnShow();
  UpdateText();
  // The rules may already have ruled the tab out by the time it comes up selected. It is then
  // deselected, and the player is told why.
  if (Selected() && !Model()->IsValid()) {
    SetSelected(false);
    ShowInvalidSelectMessage();
  }
  // The mark is named after the tab's index, so the friends tab, with index 2, gets
  // "people_panel2". Changing an index changes the mark's name too.
  _markTarget->AddMark(Format("people_panel{0}", Model()->Index));
}

void PeopleTabSelector::UpdateText() { _peopleTextTarget->SetLocalizationKey(Model()->PeopleLocalizationKey); }

void PeopleTabSelector::OnModelUpdated() {
  BaseTabSelector::OnModelUpdated();
  UpdateView();
}

// At most one of the three views is on. A visible tab that is not valid shows just the disabled
// view, even while selected; a valid one shows the selected or the deselected view; a hidden one
// shows none.
void PeopleTabSelector::UpdateView() {
  const bool visible = Model()->IsVisible();
  const bool valid = Model()->IsValid();
  Owner()->SetActive(visible);
  _peopleTextTarget->Owner()->SetActive(visible);
  SelectedView()->SetActive(visible && valid && Selected());
  DeselectedView()->SetActive(visible && valid && !Selected());
  _disabledTabView->SetActive(visible && !valid);
}

// A tab that is not valid never reaches the base class, so the current selection stays as it is.
void PeopleTabSelector::SelectTab() {
  if (Model()->IsValid())
    BaseTabSelector::SelectTab();
  else
    ShowInvalidSelectMessage();
}

void PeopleTabSelector::ShowInvalidSelectMessage() {
  // The friends selector is given no callback, and calling an empty std::function would throw.
  if (Model()->ShowInvalidSelectMessage)
    Model()->ShowInvalidSelectMessage(Owner()->Position(), Model()->InvalidSelectMessageKey);
}

// The panel.

void PeopleUiElement::OnShow() {
  // The conditions have to be initialized before UpdateTabSelectors, which starts the first checks
  // on them.
  _helpPeopleTabConfig.Initialize();
  _neighborsPeopleTabConfig.Initialize();
  EngineEvents() += _button->OnClick.Subscribe(this, &PeopleUiElement::OnClick);
  EngineEvents() += Message::Shop::FriendlyMoveStart::Subscribe(this, &PeopleUiElement::CloseForPlacing);
  EngineEvents() += Message::Ui::BackClose::Subscribe(this, &PeopleUiElement::CloseOnBack);
  // Made before UpdateTabSelectors, which puts the proxy into the neighbours' model at once.
  _peopleProxy = New<PeopleProxy>();
  // Kept in _tabBindings so that OnHide can drop it before it disposes of the proxy.
  _tabBindings += _peopleProxy->NeighborhoodChangedEvent.Subscribe(this, &PeopleUiElement::OnNeighborhoodChanged);
  UpdateTabSelectors();
  SwitchTabs(!_opening);
  _peopleBar->SetAnchoredPosition(_closedPosition->AnchoredPosition());
}

void PeopleUiElement::OnHide() {
  _movement.CancelAndRenew();
  _tabBindings.Clear();
  // The field is emptied before Dispose, so code that tests _peopleProxy, such as the neighbours'
  // OnSwitched, finds null rather than a disposed proxy.
  if (const auto proxy = std::exchange(_peopleProxy, nullptr)) proxy->Dispose();
  _peopleContent = nullptr;
}

void PeopleUiElement::SwitchTabs(bool active) {
  _peopleTabTarget->Owner()->SetActive(active);
  _tabsContentRoot->SetActive(active);
}

void PeopleUiElement::UpdateTabSelectors() {
  _neighborsTabModel = New<NeighborsTabModel>();
  _neighborsTabModel->PeopleProxy = _peopleProxy;

  // The panel holds the selector models and they hold this callback, so a strong reference here
  // would close a cycle. Once the panel is gone the message is simply dropped.
  const auto showMessage = [weak = Weak<PeopleUiElement>(Ref<PeopleUiElement>(this))](Vector3 position,
                                                                                      const std::string& key) {
    if (const auto panel = weak.Lock()) panel->ShowInvalidSelectMessage(position, key);
  };

  _neighborTabSelectorModel = New<PeopleTabSelectorModel>();
  _neighborTabSelectorModel->Index = 0;
  _neighborTabSelectorModel->PeopleLocalizationKey = _neighborsPeopleTabConfig.TabNameKey();
  _neighborTabSelectorModel->InvalidSelectMessageKey = _neighborsPeopleTabConfig.InactiveMessageKey();
  _neighborTabSelectorModel->ShowInvalidSelectMessage = showMessage;
  _neighborTabSelectorModel->OnSwitched = Bind(this, [this](bool selected) {
    UpdateTabContent(_neighborsTabTemplate, _neighborsTabModel, selected);
    // Runs on leaving the tab as well as on entering it, since it does not look at selected.
    if (_peopleProxy) _peopleProxy->UpdateNeighborhoodState().Forget();
  });

  _helpTabSelectorModel = New<PeopleTabSelectorModel>();
  _helpTabSelectorModel->Index = 1;
  _helpTabSelectorModel->PeopleLocalizationKey = _helpPeopleTabConfig.TabNameKey();
  _helpTabSelectorModel->InvalidSelectMessageKey = _helpPeopleTabConfig.InactiveMessageKey();
  _helpTabSelectorModel->ShowInvalidSelectMessage = showMessage;
  _helpTabSelectorModel->OnSwitched = Bind(this, [this](bool selected) {
    const auto model = New<HelpTabModel>();
    model->PeopleProxy = _peopleProxy;
    UpdateTabContent(_helpTabTemplate, model, selected);
  });

  _friendsTabSelectorModel = New<PeopleTabSelectorModel>();
  _friendsTabSelectorModel->Index = 2;
  _friendsTabSelectorModel->PeopleLocalizationKey = _friendsLocalizationKey;
  // The friends tab has no config and thus no rules: its model keeps the defaults, valid and
  // visible. That makes it fit to be the first choice and the one to fall back on.
  _friendsTabSelectorModel->DefaultSelected = true;
  _friendsTabSelectorModel->OnSwitched = Bind(this, [this](bool selected) {
    const auto model = New<FriendsTabModel>();
    model->PeopleProxy = _peopleProxy;
    UpdateTabContent(_friendsTabTemplate, model, selected);
  });

  BindTab(_neighborTabSelectorModel, _neighborsPeopleTabConfig).Forget();
  BindTab(_helpTabSelectorModel, _helpPeopleTabConfig).Forget();
  // UpdateNeighborhoodTab selects the friends by position 2, so this order must agree with that
  // call and with the Index values above.
  _peopleTabTarget->SetSelectors(
      _peopleTabSelectorTemplate,
      std::vector{_neighborTabSelectorModel, _helpTabSelectorModel, _friendsTabSelectorModel});
}

// The config is a copy, but its events are shared pointers, so the subscriptions below hear what
// the panel's own config raises.
Task<> PeopleUiElement::BindTab(Ref<PeopleTabSelectorModel> model, PeopleTabConfig config) {
  const CancellationToken token = Token();
  const bool valid = co_await config.CheckIsValid();
  // The panel may have been hidden during the wait. Stopping here keeps a late answer from
  // changing the model or adding to bindings that OnHide has already cleared.
  token.ThrowIfCancelled();
  model->SetValid(valid);
  const bool visible = co_await config.CheckIsVisible();
  token.ThrowIfCancelled();
  model->SetVisible(visible);
  _tabBindings += config.ValidUpdatedEvent->Subscribe(model.Get(), [model](bool value) { model->SetValid(value); });
  _tabBindings +=
      config.VisibilityUpdatedEvent->Subscribe(model.Get(), [model](bool value) { model->SetVisible(value); });
}

// One _peopleContent serves all tabs, so the old tab's deselection must come before the new tab's
// selection. In the other order, the deselection would remove the content just made.
void PeopleUiElement::UpdateTabContent(const Ref<UiElementCore>& tabTemplate, const Ref<IUiElementModel>& model,
                                       bool selected) {
  if (!selected) {
    if (const auto content = std::exchange(_peopleContent, nullptr)) UnregisterElement(content);
    return;
  }
  const auto content = Instantiate(tabTemplate, _tabsContentRoot);
  content->Owner()->SetName(tabTemplate->Owner()->Name());
  // The model is set before the element is registered, so the content has its data from the start.
  content->SetModel(model);
  _peopleContent = content;
  RegisterElement(content, _tabsContentRoot);
  Message::Other::Event::Publish("friend_tab_changed");
}

void PeopleUiElement::ShowInvalidSelectMessage(Vector3 position, const std::string& key) {
  ShowUiFlyingTextCommand(key, position + Vector3{0, 1, 0}).Execute().Forget();
}

// The bar comes up over the foot of the town as a popup would: the bubble or factory panel that was open there goes,
// as it goes for the popups of the other buttons, rather than peek out above the bar.
void PeopleUiElement::OnClick() {
  // Stops a slide that is still running. The token for the new slide must be taken after this
  // call, or it would be cancelled already. A click halfway thus turns the bar round from where it
  // stands.
  _movement.CancelAndRenew();
  _opening = !_opening;
  if (_opening)
    Message::Ui::HideBubbles::Publish();
  else
    HideSlotTooltip();
  Move(_movement.Token()).Forget();
}

// Back closes the open bar, as its button does, before it asks to leave the game.
void PeopleUiElement::CloseOnBack(const Message::Ui::BackClose& back) {
  // Tests _opening rather than _panelVisible, so Back also closes a bar that is still sliding
  // open, while one already closing lets Back through. Setting Closed tells the other listeners
  // that Back has been used.
  if (!_opening || back.Closed) return;
  back.Closed = true;
  OnClick();
}

// A slot's Visit stands beside the bar and goes with it, however the bar closes.
void PeopleUiElement::HideSlotTooltip() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  if (!elements) return;
  // Picked by the type of their model, so a tooltip goes whichever tab opened it.
  for (const auto& handler : elements->GetHandlers([](const Ref<IUiElementHandler>& handler) {
         return handler && Is<VisitFriendTooltipModel>(handler->Model());
       }))
    HideElementCommand(handler).Execute().Forget();
}

// An item taken up to be placed needs the town: the open bar slides away rather than stand under the placing's price
// and buttons.
void PeopleUiElement::CloseForPlacing() {
  // OnClick toggles, so without this test a closed bar would open.
  if (_opening) OnClick();
}

// Slides the bar from where it stands to the end that _opening names, with the tabs switched off
// on the way. The slide ends once DeltaTime has added up to 0.2, whatever the distance. From 100
// to 500 with frames of 0.05, the bar stands at about 200, 300, 400 and 500.
Task<> PeopleUiElement::Move(CancellationToken token) {
  SwitchTabs(false);
  const float start = _peopleBar->AnchoredPosition().X;
  const float end = (_opening ? _openPosition : _closedPosition)->AnchoredPosition().X;
  float ratio = 0;
  do {
    ratio += Time::DeltaTime() * 5;
    // A long frame can carry the ratio past 1: a DeltaTime of 0.3 gives 1.5. The clamp makes the
    // bar land on its end instead of beyond it.
    _peopleBar->SetAnchoredPosition({start + (end - start) * std::clamp(ratio, 0.0f, 1.0f), 0});
    // The token lets a new click or a hide end the slide at this wait, before the lines below
    // report a state that the bar has not reached.
    co_await NextFrame(token);
  } while (ratio < 1);

  SwitchTabs(_opening);
  // Set before the event goes out, so a listener that asks PanelVisible gets the new state.
  _panelVisible = _opening;
  Message::Other::Event::Publish("TutorEvent.FRIENDS_PANEL_VISIBLE_CHANGE");
  if (_opening && _peopleProxy && CurrentSelectorModel() == _neighborTabSelectorModel)
    _peopleProxy->UpdateNeighborhoodState().Forget();
}

bool PeopleUiElement::HoldsOpen(const SceneObject& object) const {
  // _panelVisible changes only when a slide ends, so the answer stays false during the first
  // opening and can still be true while the bar closes.
  if (!_panelVisible || !_peopleBar) return false;
  const auto bar = _peopleBar->Owner();
  // A slot's tooltip, with its Visit button, stands beside the bar that opened it and goes on from there.
  return (bar && object.IsChildOf(*bar)) || object.GetComponentInParent<VisitFriendTooltip>();
}

// Finds the tab by its model. If no selector matches, the bar's own position is used, so a message
// still has a place to appear.
Vector3 PeopleUiElement::NeighborsTabPosition() const {
  for (const auto& selector : _peopleTabTarget->Selectors())
    if (selector->SelectorModel() == _neighborTabSelectorModel)
      if (const auto view = As<TabSelectorCore>(selector)) return view->Owner()->Position();
  return _peopleBar->Owner()->Position();
}

// Null when no tab is selected, so callers can compare the result with a model directly.
Ref<PeopleTabSelectorModel> PeopleUiElement::CurrentSelectorModel() const {
  const auto& current = _peopleTabTarget->CurrentSelector();
  return current ? As<PeopleTabSelectorModel>(current->SelectorModel()) : nullptr;
}

void PeopleUiElement::OnNeighborhoodChanged(const Ref<NeighborhoodModel>& model,
                                            const std::vector<Ref<IPlayer>>& members) {
  UpdateNeighborhoodTab(model, members).Forget();
}

// Takes copies because it waits for checks after the event that brought the arguments has
// returned.
Task<> PeopleUiElement::UpdateNeighborhoodTab(Ref<NeighborhoodModel> model, std::vector<Ref<IPlayer>> members) {
  // Changes that come while one is handled are dropped.
  const auto updating = _updatingNeighborhoodTab.TryHold();
  if (!updating) co_return;

  const bool visible = co_await _neighborsPeopleTabConfig.CheckIsVisible();
  _neighborTabSelectorModel->SetVisible(visible);
  // A hidden tab needs no further work: its validity is left as it was and the selection is not
  // moved.
  if (!visible) co_return;
  const bool valid = co_await _neighborsPeopleTabConfig.CheckIsValid();
  _neighborTabSelectorModel->SetValid(valid);
  if (!valid || !model || !model->IsValid()) {
    // Read before Select(2), which makes the friends current; afterwards it could no longer be
    // told that the player was on the neighbours.
    const bool shown = CurrentSelectorModel() == _neighborTabSelectorModel;
    // Position 2 exists only if there are at least three selectors.
    if (const auto selectors = _peopleTabTarget->Selectors(); selectors.size() > 2) _peopleTabTarget->Select(2);
    // The player who looked at the neighbours learns why they gave way to the friends: the farm belongs to no clan
    // yet, or to one that did not answer.
    if (valid && shown && _panelVisible) {
      // An id of 0 means no clan and gives the tab's inactive message. Any other id, such as 7,
      // means that the clan exists but its data did not come, and gives the unreachable message.
      const bool inClan = ProfileServiceUtility::GetModel<IStateModel>()->NeighborhoodId() != 0;
      ShowInvalidSelectMessage(NeighborsTabPosition(),
                               inClan ? _clanUnreachableMessageKey : _neighborsPeopleTabConfig.InactiveMessageKey());
    }
    co_return;
  }
  // While another tab is current the data is not kept. Nothing is lost, as switching to the
  // neighbours asks the proxy again.
  if (CurrentSelectorModel() == _neighborTabSelectorModel) {
    _neighborsTabModel->SetNeighborhoodModel(model);
    _neighborsTabModel->SetNeighborhoodMembers(members);
  }
}

// The bar has been opened and stays so.
class PeoplePanelVisibleCondition final : public BaseUiElementCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto panel = TryGetUiElement<PeopleUiElement>();
    // False when the panel is not there at all, as well as while it is closed.
    co_return CheckResult{.Result = panel && panel->PanelVisible()};
  }

  STORED(PeoplePanelVisibleCondition, BaseUiElementCondition);
};

// A clan service is there to ask.
class NeighborhoodServiceRegisteredCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    co_return CheckResult{.Result = Session::Service::TryGet<INeighborhoodService>() != nullptr};
  }

  STORED(NeighborhoodServiceRegisteredCondition, BaseCondition);
};

// The first lesson still runs.
class HardTutorialRunningCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
    const auto tutorial = abTests ? abTests->TryGetModule<IUpdatedTutorialAbTestModule>() : nullptr;
    // Without the service or its module the lesson counts as not running. The short circuit also
    // keeps the wait from being reached with a null tutorial.
    co_return CheckResult{.Result = tutorial && !co_await tutorial->IsHardTutorialEnded()};
  }

  STORED(HardTutorialRunningCondition, BaseCondition);
};

// A button of the bar that has nothing to do yet.
struct BotIconModel final : BaseUiElementModel {};

class BotIcon final : public BaseUiElement<BotIconModel> {
  void OnShow() override {
    EngineEvents() += _button->OnClick.Subscribe([] { Log::Warning("Not implemented yet."); });
  }

  Ref<Button> _button;

  STORED(BotIcon, BaseUiElement, _button);
};

REGISTER_STORED(PeopleTabSelector);
REGISTER_STORED(PeopleUiElement);
REGISTER_STORED(PeoplePanelVisibleCondition);
REGISTER_STORED(NeighborhoodServiceRegisteredCondition);
REGISTER_STORED(BotIcon);
REGISTER_STORED(HardTutorialRunningCondition);

}  // namespace Tidewell
