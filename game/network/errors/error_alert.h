#pragma once

#include "base/async/task_source.h"
#include "game/network/errors/error_handling_level.h"

namespace Tidewell {

// What an alert says, ready to be shown.
struct ErrorTexts {
  std::string Header;
  std::string Message;
  std::string Ok;
  std::string Retry;
  std::string Reload;
};

// One alert of the global error handler. It holds back alerts of its level until it is closed, and one whose answer
// reloads the game is closed only by the session's end.
class ErrorAlert : public virtual Object {
public:
  static constexpr char OK_BUTTON_KEY[] = "button.ok";
  static constexpr char RETRY_BUTTON_KEY[] = "server.no_connection.retry";
  static constexpr char RELOAD_BUTTON_KEY[] = "server.no_connection.button";

  explicit ErrorAlert(ErrorHandlingLevel level) : _level(level) {}

  ErrorHandlingLevel Level() const { return _level; }
  bool IsClosed() const { return _isClosed; }
  Task<HandleErrorResult> Result() const { return _result.GetTask(); }

  virtual void Show(const ErrorTexts& texts) = 0;

  // Takes the alert away. An earlier answer stands.
  void Close(HandleErrorResult result = HandleErrorResult::Throw) {
    if (!std::exchange(_isClosed, true)) Hide();
    Answer(result);
  }

protected:
  virtual void Hide() = 0;

  void Answer(HandleErrorResult result) const { _result.Complete(result); }

private:
  ErrorHandlingLevel _level;
  TaskSource<HandleErrorResult> _result;
  bool _isClosed = false;
};

}  // namespace Tidewell
