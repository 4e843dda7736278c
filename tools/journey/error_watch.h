#pragma once

#include <string>
#include <vector>

#include "base/diagnostics/console.h"

namespace Tidewell {

// Takes over the console for as long as it lives, and keeps the errors until somebody has accounted for them.
class ErrorWatch {
public:
  ErrorWatch();
  ErrorWatch(const ErrorWatch&) = delete;
  ErrorWatch& operator=(const ErrorWatch&) = delete;
  ~ErrorWatch();

  // Removes the errors that hold `text`, and answers how many there were.
  int Take(std::string_view text);

  const std::vector<std::string>& Errors() const { return _errors; }
  bool WasLogged(std::string_view text) const;
  // The first line that holds the text, or nothing.
  std::string LineWith(std::string_view text) const;

private:
  std::vector<std::string> _lines;
  std::vector<std::string> _errors;
  Console::Sink _formerSink;
};

}  // namespace Tidewell
