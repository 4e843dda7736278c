#pragma once

#include <string>

#include "base/async/busy_flag.h"
#include "base/async/cancellation.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"

namespace Tidewell::Message::Ui {
struct BackClose;
}

namespace Tidewell {

class Button;
class MarkTarget;
class NeighborhoodModel;
class NeighborsTabModel;
class PeopleProxy;
class RectTransform;
class SceneObject;
class TabTarget;
class TextTarget;
class IPlayer;

// When one of the people bar's tabs shows, and when it can be chosen.
class PeopleTabConfig {
public:
  const std::string& TabNameKey() const { return _tabNameKey; }
  const std::string& InactiveMessageKey() const { return _inactiveMessageKey; }

  void Initialize();
  // Both hold for empty lists.
  Task<bool> CheckIsValid() const;
  Task<bool> CheckIsVisible() const;

  // Raised after a trigger has fired, with the answers of the checks.
  std::shared_ptr<Event<bool>> VisibilityUpdatedEvent = std::make_shared<Event<bool>>();
  std::shared_ptr<Event<bool>> ValidUpdatedEvent = std::make_shared<Event<bool>>();

  std::string _tabNameKey;
  std::string _inactiveMessageKey;
  Triggers _triggers;
  Conditions _isValidConditions;
  Conditions _isVisibleConditions;

  STORED_RECORD(_tabNameKey, _inactiveMessageKey, _triggers, _isValidConditions, _isVisibleConditions);

private:
  static Task<bool> CheckAll(Conditions conditions);
  static Task<> OnTrigger(Conditions valid, Conditions visible, std::shared_ptr<Event<bool>> validity,
                          std::shared_ptr<Event<bool>> visibility);
};

class PeopleTabSelectorModel final : public BaseTabSelectorModel {
public:
  bool IsValid() const { return _isValid; }
  void SetValid(bool valid);
  bool IsVisible() const { return _isVisible; }
  void SetVisible(bool visible);

  std::string InvalidSelectMessageKey;
  std::string PeopleLocalizationKey;
  std::function<void(Vector3, const std::string&)> ShowInvalidSelectMessage;
  int Index = 0;

private:
  bool _isValid = true;
  bool _isVisible = true;
};

class PeopleTabSelector final : public BaseTabSelector<PeopleTabSelectorModel> {
  void OnShow() override;
  void OnModelUpdated() override;
  void UpdateView() override;
  void SelectTab() override;
  void UpdateText();
  void ShowInvalidSelectMessage();

  Ref<SceneObject> _disabledTabView;
  Ref<TextTarget> _peopleTextTarget;
  Ref<MarkTarget> _markTarget;

  STORED(PeopleTabSelector, TabSelectorCore, _disabledTabView, _peopleTextTarget, _markTarget);
};

// The bar at the foot of the town that slides open on the people the player knows.
class PeopleUiElement final : public BaseUiElement<BaseUiElementModel> {
public:
  // Once an opening has ended; false again once a closing has.
  bool PanelVisible() const { return _panelVisible; }
  // The object stands in the bar while it is open, as a friend's slot does, or in the tooltip of one of its slots.
  bool HoldsOpen(const SceneObject& object) const;

private:
  void OnShow() override;
  void OnHide() override;
  void OnClick();
  void CloseForPlacing();
  void CloseOnBack(const Message::Ui::BackClose& back);
  static void HideSlotTooltip();
  Task<> Move(CancellationToken token);
  void SwitchTabs(bool active);
  void UpdateTabSelectors();
  Task<> BindTab(Ref<PeopleTabSelectorModel> model, PeopleTabConfig config);
  void UpdateTabContent(const Ref<UiElementCore>& tabTemplate, const Ref<IUiElementModel>& model, bool selected);
  void ShowInvalidSelectMessage(Vector3 position, const std::string& key);
  void OnNeighborhoodChanged(const Ref<NeighborhoodModel>& model, const std::vector<Ref<IPlayer>>& members);
  Task<> UpdateNeighborhoodTab(Ref<NeighborhoodModel> model, std::vector<Ref<IPlayer>> members);
  Ref<PeopleTabSelectorModel> CurrentSelectorModel() const;
  Vector3 NeighborsTabPosition() const;

  Ref<Button> _button;
  Ref<RectTransform> _peopleBar;
  Ref<RectTransform> _closedPosition;
  Ref<RectTransform> _openPosition;
  Ref<TabTarget> _peopleTabTarget;
  Ref<PeopleTabSelector> _peopleTabSelectorTemplate;
  Ref<SceneObject> _tabsContentRoot;
  Ref<UiElementCore> _neighborsTabTemplate;
  Ref<UiElementCore> _helpTabTemplate;
  Ref<UiElementCore> _friendsTabTemplate;
  std::string _friendsLocalizationKey;
  std::string _clanUnreachableMessageKey;  // Said when the neighbours give way to the friends for want of an answer.
  PeopleTabConfig _helpPeopleTabConfig;
  PeopleTabConfig _neighborsPeopleTabConfig;

  Ref<PeopleTabSelectorModel> _neighborTabSelectorModel;
  Ref<PeopleTabSelectorModel> _helpTabSelectorModel;
  Ref<PeopleTabSelectorModel> _friendsTabSelectorModel;
  Ref<IUiElement> _peopleContent;
  Ref<PeopleProxy> _peopleProxy;
  Ref<NeighborsTabModel> _neighborsTabModel;
  Subscriptions _tabBindings;
  CancellationSource _movement;
  BusyFlag _updatingNeighborhoodTab;
  bool _panelVisible = false;
  bool _opening = false;

  STORED(PeopleUiElement, BaseUiElement, _button, _peopleBar, _closedPosition, _openPosition, _peopleTabTarget,
         _peopleTabSelectorTemplate, _tabsContentRoot, _neighborsTabTemplate, _helpTabTemplate, _friendsTabTemplate,
         _friendsLocalizationKey, _clanUnreachableMessageKey, _helpPeopleTabConfig, _neighborsPeopleTabConfig);
};

}  // namespace Tidewell
