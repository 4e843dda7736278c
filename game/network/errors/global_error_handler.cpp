#include "game/network/errors/global_error_handler.h"

#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/network/errors/native_error_alert.h"

namespace Tidewell {
namespace {

constexpr char NO_CONNECTION_HEADER_KEY[] = "predefined.native.alert.connection.title";
constexpr char NO_CONNECTION_NATIVE_KEY[] = "predefined.native.alert.connection.text";

struct ShownAlert final : EngineModule {
  Ref<ErrorAlert> Alert;
};

// Null, or an alert that may have been closed since.
Ref<ErrorAlert>& ActiveAlert() { return Engine::Module<ShownAlert>().Alert; }

// Logs the failure, and answers whether it ends there.
bool IsRequiredThrowErrorResult(const ErrorContent& content, ErrorHandlingLevel level, bool forceReport) {
  if (level == ErrorHandlingLevel::Disable) return true;
  const std::string line = Format("Level {0}, Error is '[{1}] {2}'", EnumName(level), content.Header, content.Message);
  if (level == ErrorHandlingLevel::Warning && !forceReport)
    Log::Warning(line);
  else
    Log::Error(line);

  const auto& shown = ActiveAlert();
  return level == ErrorHandlingLevel::Low || (shown && !shown->IsClosed() && shown->Level() >= level);
}

Task<HandleErrorResult> ShowAlertPopup(ErrorContent userContent, ErrorHandlingLevel level) {
  const Ref<ErrorAlert> alert = New<NativeErrorAlert>(std::move(userContent), level);

  // Whoever waits for the replaced alert may fail again at once, and must find this one in its place.
  if (const auto replaced = std::exchange(ActiveAlert(), alert)) replaced->Close();
  if (!alert->IsClosed()) alert->Show();
  return alert->Result();
}

}  // namespace

Task<HandleErrorResult> GlobalErrorHandler::HandleError(std::string header, std::string message,
                                                        ErrorHandlingLevel level, bool forceReport) {
  return HandleCustomError({NO_CONNECTION_HEADER_KEY, NO_CONNECTION_NATIVE_KEY}, {header, message}, level, forceReport);
}

Task<HandleErrorResult> GlobalErrorHandler::HandleCustomError(ErrorContent userContent, ErrorContent debugContent,
                                                              ErrorHandlingLevel level, bool forceReport) {
  if (IsRequiredThrowErrorResult(debugContent, level, forceReport)) co_return HandleErrorResult::Throw;
  co_return co_await ShowAlertPopup(std::move(userContent), level);
}

void GlobalErrorHandler::Clear() {
  if (const auto alert = std::exchange(ActiveAlert(), nullptr)) alert->Close();
}

}  // namespace Tidewell
