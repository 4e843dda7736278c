/*
 * Records console lines while it lives, keeping errors in a second list that tests can empty by
 * matching text.
 */
#include "tools/journey/error_watch.h"

#include <algorithm>

namespace Tidewell {

ErrorWatch::ErrorWatch() {
  // The sink holds this object's address, so the watch must stay in place until its destructor
  // restores the former sink.
  _formerSink = Console::SetSink([this](Console::Severity severity, std::string_view line) {
    _lines.emplace_back(line);
    if (severity == Console::Severity::Error) _errors.emplace_back(line);
  });
}

ErrorWatch::~ErrorWatch() { Console::SetSink(std::move(_formerSink)); }

// Taken errors are gone, so a repeated call returns 0, yet WasLogged still finds them.
int ErrorWatch::Take(std::string_view text) {
  return static_cast<int>(std::erase_if(_errors, [&](const std::string& error) { return error.contains(text); }));
}

bool ErrorWatch::WasLogged(std::string_view text) const {
  return std::ranges::any_of(_lines, [&](const std::string& line) { return line.contains(text); });
}

std::string ErrorWatch::LineWith(std::string_view text) const {
  const auto line = std::ranges::find_if(_lines, [&](const std::string& each) { return each.contains(text); });
  return line == _lines.end() ? std::string() : *line;
}

}  // namespace Tidewell
