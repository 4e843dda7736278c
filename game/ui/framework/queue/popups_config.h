/*
 * Holds, as stored data, the templates of popups and the two text keys of the news rewards. The
 * base class carries what features share, and the final class adds two templates and the check.
 * Nothing here sets a field after loading: there are only getters, and the STORED lists name the
 * fields for the storage.
 */
#pragma once

#include <string>

#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// The templates that features put over their generic popup models.
class IPopupsConfig : public BaseConfig {
public:
  // These getters hand out references to the config's own fields, so a caller that may outlive the
  // config needs a copy.
  const AssetReference& LocationCloseView() const { return _locationCloseView; }
  const AssetReference& CantChangeLocationView() const { return _cantChangeLocationView; }
  const AssetReference& RequireQuestCompletionView() const { return _requireQuestCompletionView; }
  const AssetReference& ConfirmBuyView() const { return _confirmBuyView; }
  const AssetReference& ConfirmView() const { return _confirmView; }
  const AssetReference& SetNicknameView() const { return _setNicknameView; }
  const AssetReference& RequestJoinView() const { return _requestJoinView; }
  const AssetReference& CloseObsoleteLocationView() const { return _closeObsoleteLocationView; }
  // The field is a TextKey, which has to give a std::string that lives as long as it does: from a
  // temporary, the returned reference would dangle.
  const std::string& NewsRewardsHeaderKey() const { return _newsRewardsHeaderKey; }
  const std::string& NewsRewardsTitleKey() const { return _newsRewardsTitleKey; }

private:
  AssetReference _locationCloseView;
  AssetReference _cantChangeLocationView;
  AssetReference _requireQuestCompletionView;
  AssetReference _confirmView;
  AssetReference _confirmBuyView;
  AssetReference _setNicknameView;
  AssetReference _requestJoinView;
  AssetReference _closeObsoleteLocationView;
  // Unlike the templates, the two keys have defaults.
  TextKey _newsRewardsHeaderKey = "popup.collections.reward";
  TextKey _newsRewardsTitleKey = "popup.news.reward_bubble_speech";

  // A new field has to be added here as well as above, under the same name.
  STORED(IPopupsConfig, BaseConfig, _locationCloseView, _cantChangeLocationView, _requireQuestCompletionView,
         _confirmView, _confirmBuyView, _setNicknameView, _requestJoinView, _closeObsoleteLocationView,
         _newsRewardsHeaderKey, _newsRewardsTitleKey);
};

class PopupsConfig final : public IPopupsConfig {
public:
  // Validate does not look at this template or the next, so either can be unset without a report.
  const AssetReference& LoadingPopupView() const { return _loadingPopupView; }
  const AssetReference& SendBugReportPopupView() const { return _sendBugReportPopupView; }

  // Every template that a feature reads is named. The obsolete location's is read by none, and may stay empty. The
  // rewards' own config of this kind holds their two keys alone.
  std::vector<std::string> Validate() const;

private:
  AssetReference _loadingPopupView;
  AssetReference _sendBugReportPopupView;

  // Names IPopupsConfig as its base, so the inherited fields are not listed again.
  STORED(PopupsConfig, IPopupsConfig, _loadingPopupView, _sendBugReportPopupView);
};

}  // namespace Tidewell
