/*
 * Each presenter makes its popup model once, in its constructor, and uses it again for every show.
 * The overloads write the new contents into that model and then go through the common ShowTarget,
 * so a call replaces the key or question of the one before.
 */
#include "game/ui/framework/presenters/popup_presenters.h"

#include "game/core/log/log.h"

namespace Tidewell {

MessagePopupPresenter::MessagePopupPresenter(std::string localizationKey)
    : SimpleUiElementPresenter(New<MessagePopupModel>()) {
  Model()->LocalizationKey = std::move(localizationKey);
}

void MessagePopupPresenter::ShowTarget(ShowElementCallback callback) {
  if (Model()->LocalizationKey.empty()) Log::Error("Localization key is null.");
  SimpleUiElementPresenter::ShowTarget(std::move(callback));
}

void MessagePopupPresenter::ShowTarget(std::string localizationKey) {
  Model()->LocalizationKey = std::move(localizationKey);
  // Resolves to the callback overload, the only one that can be called without arguments, and so
  // passes its check for an empty key.
  ShowTarget();
}

void MessagePopupPresenter::ShowTarget(std::string localizationKey, std::vector<LocalizationTag> localizationTags) {
  Model()->LocalizationKey = std::move(localizationKey);
  Model()->LocalizationTags = std::move(localizationTags);
  // Names the base class, and so goes past the check for an empty key.
  SimpleUiElementPresenter::ShowTarget();
}

ConfirmationPopupPresenter::ConfirmationPopupPresenter(AssetReference overrideViewReference)
    : SimpleUiElementPresenter(New<ConfirmationPopupModel>(), std::move(overrideViewReference)) {}

void ConfirmationPopupPresenter::ShowTarget(ConfirmationPopupModel::Question question, Action onOk, Action onCancel) {
  Model()->UpdateParameters(std::move(question), std::move(onOk), std::move(onCancel));
  ShowTarget();
}

void ConfirmationPopupPresenter::ShowTarget(std::string localizationKey, Action onOk, Action onCancel) {
  ShowTarget(ConfirmationPopupModel::Question{std::move(localizationKey), {}, {}}, std::move(onOk),
             std::move(onCancel));
}

}  // namespace Tidewell
