#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/subscription.h"
#include "engine/scene/component.h"
#include "game/social/clans/clan_role.h"

namespace Tidewell {

class ClanIcon;
class IPlayer;
class IUiElement;
class IUiElementPresenter;
class ListTarget;
class LoadingWheelController;
class NeighborhoodModel;
class SceneObject;
class TextTarget;
struct ClanInfoViewData;

// One clan as a whole: its emblem, name, tag and description, language, minimum level, members against the limit,
// access, regatta trophies and member list. A member of the shown clan taps a member's line for what they may do.
// The popups that show a clan hold one.
class ClanInfoView final : public Component {
public:
  void Initialize(Ref<ClanInfoViewData> data);
  void Refresh(Ref<ClanInfoViewData> data);
  void UpdatePlaces();
  void Dispose();

private:
  Task<> DrawMemberList(Ref<NeighborhoodModel> clan);
  static std::vector<std::string> RegattaPlayers();
  void OnItemClicked(Ref<NeighborhoodModel> clan, Ref<IPlayer> member, Ref<IUiElement> item,
                     std::function<void(ClanRole)> roleChanged);

  Ref<TextTarget> _nameField;
  Ref<TextTarget> _descriptionField;
  Ref<TextTarget> _languageField;
  Ref<TextTarget> _minLevelField;
  Ref<TextTarget> _peopleField;
  Ref<TextTarget> _enterTypeField;
  Ref<TextTarget> _tagField;
  Ref<ClanIcon> _clanIcon;
  Ref<TextTarget> _placeGold;
  Ref<TextTarget> _placeSilver;
  Ref<TextTarget> _placeBronze;
  Ref<ListTarget> _itemsRoot;
  Ref<SceneObject> _memberItemPrefab;
  Ref<LoadingWheelController> _loadingWheelController;  // Turns while the members load.

  Ref<ClanInfoViewData> _data;
  Subscription _emblemTooltipPresenter;
  Ref<IUiElementPresenter> _tooltipPresenter;
  CancellationSource _drawing;

  STORED(ClanInfoView, Component, _nameField, _descriptionField, _languageField, _minLevelField, _peopleField,
         _enterTypeField, _tagField, _clanIcon, _placeGold, _placeSilver, _placeBronze, _itemsRoot, _memberItemPrefab,
         _loadingWheelController);
};

}  // namespace Tidewell
