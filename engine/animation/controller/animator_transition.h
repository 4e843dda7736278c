#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/json/json.h"

namespace Tidewell {

// The triggers, bools and integers of one animator. None is declared; what was never set is zero.
class AnimatorParameters {
public:
  int Get(const std::string& name) const;
  void Set(const std::string& name, int value) { _values[name] = {value, false}; }
  void SetTrigger(const std::string& name) { _values[name] = {1, true}; }
  bool IsTrigger(const std::string& name) const { return _values.contains(name) && _values.at(name).IsTrigger; }
  void UseUpIfTrigger(const std::string& name);

private:
  struct Value {
    int Number;
    bool IsTrigger;
  };

  std::map<std::string, Value> _values;
};

// A way to another state, open while all of its tests hold: "Walk && Direction == 2 && !Tired && end".
class AnimatorTransition {
public:
  // From an object of conditions by target; a list of conditions is one transition for each.
  static std::vector<AnimatorTransition> ListFromJson(const Json& json);

  AnimatorTransition(std::string target, std::string_view condition);

  const std::string& Target() const { return _target; }

  bool TestsTrigger(const AnimatorParameters& parameters) const;

  // When it is open, uses up the triggers that it tests.
  bool TryTake(AnimatorParameters& parameters, bool isAtEnd) const;

private:
  struct Test {
    std::string Parameter;
    bool (*Compare)(int, int);
    int Operand;
  };

  static Test ParseTest(const std::string& text);

  std::string _target;
  std::vector<Test> _tests;
  bool _waitsForEnd = false;
};

}  // namespace Tidewell
