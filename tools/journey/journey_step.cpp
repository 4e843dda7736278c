/*
 * Splits a script line into words and runs the step whose name the line begins with. Steps enter a
 * shared table through RegisterStep, and each then takes its arguments from the words left after
 * its name.
 */
#include "tools/journey/journey_step.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/diagnostics/errors.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

// Backwards, so that "expect no" comes before "expect".
std::map<std::string, StepFunction, std::greater<>>& Steps() {
  // Made on first use, because JOURNEY_STEP registers from static initialisers in other files,
  // whose order is not fixed.
  static std::map<std::string, StepFunction, std::greater<>> steps;
  return steps;
}

}  // namespace

// Quotes stay in the word, so an empty quoted text survives the final erase, while the gaps left
// by repeated spaces do not. A # starts a comment only at the beginning of a word: a#b is one
// word.
StepWords::StepWords(std::string_view line) : _words(1) {
  bool isQuoted = false;
  for (const char byte : line) {
    if (byte == '#' && _words.back().empty()) break;
    if (byte == '"') isQuoted = !isQuoted;
    byte == ' ' && !isQuoted ? _words.emplace_back() : _words.back() += byte;
  }
  std::erase(_words, "");
}

std::string StepWords::Target() {
  if (IsEmpty()) throw FormatError("the step needs more words");
  std::string word = std::move(_words.front());
  _words.erase(_words.begin());
  return word;
}

std::string StepWords::Text() {
  const std::string word = Target();
  return word.size() >= 2 && word.starts_with('"') && word.ends_with('"') ? word.substr(1, word.size() - 2) : word;
}

std::string StepWords::Rest() { return Join(std::exchange(_words, {}), " "); }

double StepWords::Number() {
  const std::string word = Target();
  if (const auto number = ParseDouble(word)) return *number;
  throw FormatError(word + " is no number");
}

TimeSpan StepWords::Duration() {
  const std::string word = Target();
  for (const auto& [unit, seconds] : {std::pair("ms", 0.001), {"s", 1}, {"m", 60}, {"h", 3600}, {"d", 86400}}) {
    const auto number = ParseDouble(word.substr(0, word.rfind(unit)));
    // Without the unit, rfind finds nothing and the whole word is parsed, so a bare 5 is refused
    // only by the ends_with test. 5m gives 5 times 60 seconds.
    if (word.ends_with(unit) && number) return FromSeconds(*number * seconds);
  }
  throw FormatError(word + " is no length of time, such as 250ms or 2s");
}

bool StepWords::Take(std::string_view phrase) {
  const auto wanted = Split(phrase, " ");
  if (wanted.size() > _words.size() || !std::equal(wanted.begin(), wanted.end(), _words.begin())) return false;
  _words.erase(_words.begin(), _words.begin() + std::ssize(wanted));
  return true;
}

bool RegisterStep(std::string name, StepFunction step) { return Steps().emplace(std::move(name), step).second; }

void RunStep(Journey& journey, std::string_view line) {
  StepWords words(line);
  if (words.IsEmpty()) return;
  // Take removes the name's words only on a match, and the search stops there, so failed tries
  // leave the line whole.
  const auto step = std::ranges::find_if(Steps(), [&](const auto& entry) { return words.Take(entry.first); });
  if (step == Steps().end()) throw FormatError("there is no such step");
  step->second(journey, words);
  if (!words.IsEmpty()) throw FormatError("the step has no use for: " + words.Rest());
}

}  // namespace Tidewell
