/*
 * Fills a model for the game's alert popup and lets the popup's buttons answer the alert.
 */
#include "game/network/errors/popup_error_alert.h"

#include "game/network/commands/reload_game_command.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/alert_message_popup.h"

namespace Tidewell {

void PopupErrorAlert::Show(const ErrorTexts& texts) {
  _model = New<AlertMessageModel>();
  _model->HeaderText = texts.Header;
  _model->MessageText = texts.Message;
  _model->OkOverrideText = texts.Ok;
  _model->RetryOverrideText = texts.Retry;
  _model->ReloadOverrideText = texts.Reload;
  // The comparisons rest on the order of the levels; Medium is the one that gets two buttons.
  _model->ShowOk = Level() < ErrorHandlingLevel::Medium;
  _model->ShowRetry = Level() == ErrorHandlingLevel::Medium;
  _model->ShowReload = Level() > ErrorHandlingLevel::Warning;
  _model->OkAction = Bind(this, [this] { Close(); });
  _model->RetryAction = Bind(this, [this] { Close(HandleErrorResult::Retry); });
  _model->ReloadAction = Bind(this, &PopupErrorAlert::Reload);

  // No singleton: the alert that this one replaces may still be on its way out.
  ShowElementCommand(_model, false).Execute().Forget();
}

void PopupErrorAlert::Hide() {
  // The model is null when the alert was closed before Show, and after the first Hide.
  if (_model) HideElementSafeCommand(std::exchange(_model, nullptr)).Execute().Forget();
}

void PopupErrorAlert::Reload() {
  ReloadGameCommand().Execute().Forget();
  // Answers without Close, so the popup stays up and the alert goes on turning away failures of
  // its level or milder while the game reloads.
  Answer(HandleErrorResult::Throw);
}

}  // namespace Tidewell
