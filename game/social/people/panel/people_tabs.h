/*
 * Declares the contents of the people bar's three tabs, each as a model with the element that
 * shows it, and two small icon elements. The panel instantiates a tab's template when the tab is
 * selected and gives it a model that carries the shared PeopleProxy. Every tab does its work from
 * OnModelUpdated, so a change reaches the screen through the model. The friends and help models
 * hold just the proxy, while the neighbours' model also receives the clan and its members later.
 */
#pragma once

#include <string>
#include <vector>

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ClanIcon;
class IFacebookService;
class IPeopleService;
class IUiElementPresenter;
class IPlayer;
class ListTarget;
class NeighborhoodModel;
class PeopleProxy;
class SceneObject;
class TextTarget;
class UserSlot;

struct FriendsTabModel final : BaseUiElementModel {
  // The type is written with its namespace because the member bears the same name, and a class may
  // not use a plain name for the type and then declare a member under it.
  Ref<Tidewell::PeopleProxy> PeopleProxy;
};

struct HelpTabModel final : BaseUiElementModel {
  Ref<Tidewell::PeopleProxy> PeopleProxy;
};

// The panel keeps one of these for as long as it is shown and gives it to each new content of the
// tab, so the clan and members set earlier are still there when the player returns to it.
class NeighborsTabModel final : public BaseUiElementModel {
public:
  Ref<Tidewell::PeopleProxy> PeopleProxy;

  const Ref<Tidewell::NeighborhoodModel>& NeighborhoodModel() const { return _neighborhoodModel; }
  void SetNeighborhoodModel(Ref<Tidewell::NeighborhoodModel> model);
  // A reference into the model: copy the list to keep it past the next SetNeighborhoodMembers.
  const std::vector<Ref<IPlayer>>& NeighborhoodMembers() const { return _neighborhoodMembers; }
  void SetNeighborhoodMembers(std::vector<Ref<IPlayer>> members);

private:
  Ref<Tidewell::NeighborhoodModel> _neighborhoodModel;
  std::vector<Ref<IPlayer>> _neighborhoodMembers;
};

// The tutorial bot, the player's friends, and invite slots up to a least number of slots.
class FriendsTab final : public BaseUiElement<FriendsTabModel> {
public:
  void UpdateContent();
  void ShowVisitTooltip(const std::string& userId, const Ref<IUiElement>& slot);

private:
  Task<> OnCreateElement() override;
  void OnHide() override;
  void OnModelUpdated() override { UpdateContent(); }
  Task<> Rebuild();

  Ref<ListTarget> _iconsTarget;
  Ref<UserSlot> _userSlot;
  int _minSlotsNumber = 0;
  Ref<IPeopleService> _peopleManager;
  Ref<IFacebookService> _facebookService;
  Subscription _disposable;
  Ref<IUiElementPresenter> _tooltip;

  STORED(FriendsTab, BaseUiElement, _iconsTarget, _userSlot, _minSlotsNumber);
};

// The friends who hold a gift for the player.
class HelpTab final : public BaseUiElement<HelpTabModel> {
public:
  Task<> UpdateContent();
  void ShowVisitTooltip(const std::string& userId, const Ref<IUiElement>& slot);

private:
  Task<> OnCreateElement() override;
  void OnHide() override;
  // The override returns nothing, so the task is started and let go. The caller doesn't learn when
  // the content is ready.
  void OnModelUpdated() override { UpdateContent().Forget(); }

  Ref<ListTarget> _iconsTarget;
  Ref<UserSlot> _userSlot;
  Ref<SceneObject> _emptyText;
  Subscription _disposable;
  Ref<IUiElementPresenter> _tooltip;

  STORED(HelpTab, BaseUiElement, _iconsTarget, _userSlot, _emptyText);
};

// The player's clan mates, under the clan's emblem.
class NeighborsTab final : public BaseUiElement<NeighborsTabModel> {
public:
  void UpdateNeighborhoodMembers(const std::vector<Ref<IPlayer>>& members);
  void ShowVisitTooltip(const std::string& userId, const Ref<IUiElement>& slot);

private:
  Task<> OnCreateElement() override;
  void OnModelUpdated() override;
  void OnHide() override;
  void OnEmblemClick() const;

  Ref<ListTarget> _iconsTarget;
  Ref<UserSlot> _userSlot;
  Ref<SceneObject> _neighborhoodIsEmpty;
  Ref<ClanIcon> _clanIcon;
  Ref<Button> _clanButton;  // The emblem, which opens the clan.
  Ref<IUiElementPresenter> _tooltip;

  STORED(NeighborsTab, BaseUiElement, _iconsTarget, _userSlot, _neighborhoodIsEmpty, _clanIcon, _clanButton);
};

// Empty, but BaseUiElement needs a model type even for an icon that shows no data.
struct InviteIconModel final : BaseUiElementModel {};

class InviteIcon final : public BaseUiElement<InviteIconModel> {
  void OnShow() override;

  Ref<Button> _button;

  STORED(InviteIcon, BaseUiElement, _button);
};

struct NeighborIconModel final : BaseUiElementModel {
  std::string Name;
  int Level = 0;
};

class NeighborIcon final : public BaseUiElement<NeighborIconModel> {
  void OnShow() override;

  Ref<TextTarget> _nameLabel;
  Ref<TextTarget> _level;
  Ref<Button> _button;

  STORED(NeighborIcon, BaseUiElement, _nameLabel, _level, _button);
};

}  // namespace Tidewell
