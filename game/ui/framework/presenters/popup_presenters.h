#pragma once

#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/popups/alerts/message_popup.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"

namespace Tidewell {

// Shows the message popup, with one text after another.
class MessagePopupPresenter final : public SimpleUiElementPresenter<MessagePopupModel> {
public:
  explicit MessagePopupPresenter(std::string localizationKey = {});

  // Without a key, these two log that and still show the popup.
  void ShowTarget(ShowElementCallback callback = nullptr) override;
  void ShowTarget(std::string localizationKey);
  void ShowTarget(std::string localizationKey, std::vector<LocalizationTag> localizationTags);
};

// The same for questions.
class ConfirmationPopupPresenter final : public SimpleUiElementPresenter<ConfirmationPopupModel> {
public:
  explicit ConfirmationPopupPresenter(AssetReference overrideViewReference = {});

  using SimpleUiElementPresenter::ShowTarget;
  void ShowTarget(ConfirmationPopupModel::Question question, Action onOk, Action onCancel = nullptr);
  void ShowTarget(std::string localizationKey, Action onOk, Action onCancel = nullptr);
};

}  // namespace Tidewell
