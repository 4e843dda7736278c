#pragma once

#include <string>
#include <vector>

#include "base/time/time_span.h"

// Defines a step of the journey language, in any file: `JOURNEY_STEP(Back, "back") { Player::Back(); }`. The body
// sees `journey` and `words`, and throws to fail. Where two steps fit a line, the longer name wins.
#define JOURNEY_STEP(Id, name)                                                               \
  static void Id##Step(Journey& journey, StepWords& words);                                  \
  [[maybe_unused]] static const bool Is##Id##StepRegistered = RegisterStep(name, &Id##Step); \
  static void Id##Step([[maybe_unused]] Journey& journey, [[maybe_unused]] StepWords& words)

// Defines what `fixture Name` runs: something that no player can reach yet, such as a popup with a sample model.
#define JOURNEY_FIXTURE(Name) JOURNEY_STEP(Name##Fixture, "fixture " #Name)

namespace Tidewell {

class Journey;

// The words of a line after the step's name. A quoted text is one word; asking for one that is missing throws.
class StepWords {
public:
  explicit StepWords(std::string_view line);

  bool IsEmpty() const { return _words.empty(); }

  std::string Target();  // As written.
  std::string Text();    // Without its quotes.
  std::string Rest();    // All that is left, such as a piece of JSON.
  double Number();
  TimeSpan Duration();  // 250ms, 2s, 5m, 1h, 3d

  // Takes the phrase if it comes next.
  bool Take(std::string_view phrase);

private:
  std::vector<std::string> _words;
};

using StepFunction = void (*)(Journey&, StepWords&);

bool RegisterStep(std::string name, StepFunction step);
void RunStep(Journey& journey, std::string_view line);

}  // namespace Tidewell
