#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task_source.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/social/clans/i_neighborhood_service.h"

namespace Tidewell {

class ChatProxy;
class ConfirmationPopupPresenter;
class EnterMessagePopupModel;
class MessagePopupPresenter;
class NeighborhoodConfig;
class NeighborhoodModel;
struct NeighborhoodCreatePopupModel;
struct NeighborhoodViewPopupModel;
struct ClanCreationData;

// The clan house once built: a tap opens the clan popup that fits the player.
class NeighborhoodStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(NeighborhoodStateConfig, BaseStateConfig);
};

// Drives the clan popups: they call back into it for every clan action.
class NeighborhoodState final : public BaseState<NeighborhoodStateConfig> {
public:
  void ShowNeighborhoodPopup();
  bool HideNeighborhoodPopup();
  // The clan popups' search starts again from its first page.
  void ForgetSearch();
  void ShowMessagePopup(std::string key, std::vector<LocalizationTag> tags = {});
  void ShowConfirmationPopup(std::string key, std::optional<LocalizationTag> tag, Action onOk,
                             std::vector<LocalizationTag> moreTags = {});
  Ref<NeighborhoodConfig> GetNeighborhoodConfig() const { return _neighborhoodConfig; }
  // A tag is typed with its "#"; the search goes without it.
  static std::string GetImprovedString(const std::string& text);

  // One page of clans: a new search, or the next page of the last one, which never repeats a clan.
  Task<bool> SearchNeighborhood(std::string searchText, bool isNewSearch);
  const std::vector<Ref<NeighborhoodModel>>& LastFoundClans() const { return *_lastFoundClans; }

  Task<> Join(Ref<NeighborhoodModel> clan);
  // Asks a closed clan to let the player in, with a few words for its leaders.
  Task<> RequestJoin(Ref<NeighborhoodModel> clan);
  // Another clan's info popup in place of the clan popup; Back shows `previousPopup` again.
  void ShowClanInfoPopup(Ref<NeighborhoodModel> clan, Ref<IUiElementModel> previousPopup, bool hideButtons = false);
  // Shows this popup in place of the one shown.
  void ShowPopup(Ref<IUiElementModel> popup);
  // The info popup of any clan, loaded from the clan server, as a tap on its emblem elsewhere asks for.
  Task<> OpenNeighborhoodPopup(int64_t neighborhoodId, bool hideButtons);
  // Changes the player's clan as its edit form asks.
  Task<> UpdateNeighborhood(ClanCreationData data);
  void TryToQuit();
  // The clan's chat, in place of the clan popup.
  void ShowChat();
  void SetMemberRole(std::string memberId, ClanRole role, Action onComplete);
  Task<> KickMember(std::string memberId);

private:
  Task<> OnEnter() override;
  void OnExit() override;
  Task<> OnViewClick();
  Task<> ChooseAndShowPopup();
  static bool IsStanding(const Ref<IUiElementModel>& popup);
  void BuildPopupModels();
  void ShowJoinRequestPopup(int64_t neighborhoodId);
  void ShowAlertNeighborhood();

  Ref<INeighborhoodService> _neighborhoodManager;
  Ref<NeighborhoodConfig> _neighborhoodConfig;
  Ref<MessagePopupPresenter> _messagePopupPresenter;
  Ref<ConfirmationPopupPresenter> _confirmPopupPresenter;
  Ref<IUiElementModel> _shownPopup;
  Ref<NeighborhoodViewPopupModel> _viewPopupModel;
  Ref<NeighborhoodCreatePopupModel> _createPopupModel;
  Ref<EnterMessagePopupModel> _joinRequestPopup;
  Ref<ChatProxy> _chatProxy;
  AssetReference _joinRequestView;
  Task<> _openNeighborhoodPopup;  // While one runs, a tap on an emblem is ignored.
  // Done once the popups' models are made: a tap that comes while their configs still load waits for it.
  TaskSource<> _popupModelsBuilt;
  std::vector<std::string> _allFoundClans;
  Ref<std::vector<Ref<NeighborhoodModel>>> _lastFoundClans;
};

}  // namespace Tidewell
