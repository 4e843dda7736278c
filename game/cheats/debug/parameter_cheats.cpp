/*
 * Cheat buttons that write one entry of the cheat service's parameter table, and one that toggles
 * a cheat group. The base class works out the on/off flag and asks the virtual Value() for the
 * payload. The float and int variants differ only in what they return there.
 */
#include <any>

#include "base/text/format.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"

namespace Tidewell {

// Switches one parameter of the testers' table; its label says whether it is on.
class SetParameterCheat : public BaseCheat {
public:
  std::string Name() const override {
    if (!CheatUtility::Service()) return _name;
    return Format("{0} [{1}]", _name, CheatUtility::IsCheatEnabled(_parameter) ? "True" : "False");
  }

  void Use() override {
    const auto service = CheatUtility::Service();
    if (!service) return;
    // A toggle flips the flag the service holds now; otherwise the configured _enabled is written,
    // so a second press writes the same entry again. The value goes along in both cases, even when
    // switching off.
    const bool enabled = _toggle ? !service->GetCheat(_parameter).Enabled : _enabled;
    service->SetCheat(_parameter, CheatValue{.Enabled = enabled, .Value = Value()});
  }

protected:
  virtual std::any Value() const { return {}; }

  CheatParameters _parameter = CheatParameters::Speedup;
  bool _toggle = false;
  bool _enabled = false;

  STORED(SetParameterCheat, BaseCheat, _parameter, _toggle, _enabled);
};

class SetFloatParameterCheat final : public SetParameterCheat {
  // The std::any holds exactly a float: a std::any_cast to double or int would fail on it.
  std::any Value() const override { return _value; }

  float _value = 0;

  STORED(SetFloatParameterCheat, SetParameterCheat, _value);
};

class SetIntParameterCheat final : public SetParameterCheat {
  std::any Value() const override { return _value; }

  int _value = 0;

  STORED(SetIntParameterCheat, SetParameterCheat, _value);
};

// Shows or hides the language switcher of the debug button.
class LocalizationGroupCheat final : public BaseCheat {
  void Use() override {
    if (const auto service = CheatUtility::Service()) service->ToggleCheatGroup(CheatGroup::Localization);
  }

  STORED(LocalizationGroupCheat, BaseCheat);
};

REGISTER_STORED(SetParameterCheat);
REGISTER_STORED(SetFloatParameterCheat);
REGISTER_STORED(SetIntParameterCheat);
REGISTER_STORED(LocalizationGroupCheat);

}  // namespace Tidewell
