/*
 * Turns the text of a condition into integer comparisons and checks them against an animator's
 * parameters. Text is parsed when a transition is built, so a malformed test throws there and not
 * in play. TryTake then reads the parameters and changes them only once the transition is open.
 */
#include "engine/animation/controller/animator_transition.h"

#include <algorithm>
#include <functional>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

template <class Comparison>
bool Compares(int value, int operand) {
  return Comparison{}(value, operand);
}

std::string ParameterName(std::string_view text) {
  std::string name = Trim(text);
  // Also catches tests that no sign split in two: "a < b < c" gives three sides, arrives here
  // whole and is refused.
  if (name.empty() || name.find_first_of(" !=<>&|") != name.npos)
    throw FormatError(Format("\"{}\" is no name of a parameter", name));
  return name;
}

}  // namespace

int AnimatorParameters::Get(const std::string& name) const {
  const auto found = _values.find(name);
  return found == _values.end() ? 0 : found->second.Number;
}

void AnimatorParameters::UseUpIfTrigger(const std::string& name) {
  if (IsTrigger(name)) _values.erase(name);
}

std::vector<AnimatorTransition> AnimatorTransition::ListFromJson(const Json& json) {
  std::vector<AnimatorTransition> transitions;
  for (const auto& [target, conditions] : json.Members())
    for (const Json& condition : conditions.IsArray() ? conditions.Items() : std::vector<Json>{conditions})
      transitions.emplace_back(target, condition.String());
  return transitions;
}

AnimatorTransition::AnimatorTransition(std::string target, std::string_view condition) : _target(std::move(target)) {
  for (const std::string& test : Split(condition, "&&")) {
    if (Trim(test) == "end")
      _waitsForEnd = true;
    else
      _tests.push_back(ParseTest(Trim(test)));
  }
}

bool AnimatorTransition::TestsTrigger(const AnimatorParameters& parameters) const {
  return std::ranges::any_of(_tests, [&](const Test& test) { return parameters.IsTrigger(test.Parameter); });
}

bool AnimatorTransition::TryTake(AnimatorParameters& parameters, bool isAtEnd) const {
  const auto holds = [&](const Test& test) { return test.Compare(parameters.Get(test.Parameter), test.Operand); };
  // Triggers are untouched until everything holds, so a failed try leaves them for another
  // transition.
  if ((_waitsForEnd && !isAtEnd) || !std::ranges::all_of(_tests, holds)) return false;
  for (const Test& test : _tests) parameters.UseUpIfTrigger(test.Parameter);
  return true;
}

AnimatorTransition::Test AnimatorTransition::ParseTest(const std::string& text) {
  // Signs of two characters stand first: split at "<", "Direction <= 2" would leave "= 2" as the
  // operand.
  static constexpr std::pair<std::string_view, bool (*)(int, int)> comparisons[] = {
      {"==", Compares<std::equal_to<>>},   {"!=", Compares<std::not_equal_to<>>},
      {"<=", Compares<std::less_equal<>>}, {">=", Compares<std::greater_equal<>>},
      {"<", Compares<std::less<>>},        {">", Compares<std::greater<>>}};
  for (const auto& [sign, compare] : comparisons) {
    const auto sides = Split(text, sign);
    if (sides.size() == 2) return {ParameterName(sides[0]), compare, Json(Trim(sides[1])).As<int>()};
  }
  // "!Tired" becomes Tired == 0, which holds for a parameter that was never set; a bare "Walk"
  // becomes Walk != 0, so negative numbers pass too.
  if (text.starts_with('!')) return {ParameterName(text.substr(1)), Compares<std::equal_to<>>, 0};
  return {ParameterName(text), Compares<std::not_equal_to<>>, 0};
}

}  // namespace Tidewell
