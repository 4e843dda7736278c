#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "engine/loop/engine.h"

namespace Tidewell {

// Values that features share for as long as the program runs; a reload keeps them.
class SessionInfoContainer final : public EngineModule {
public:
  static SessionInfoContainer& Current() { return Engine::Module<SessionInfoContainer>(); }

  void SetValue(const std::string& key, std::any value) { _values[key] = std::move(value); }

  // Nothing when the key is missing or holds another type.
  template <class T>
  std::optional<T> TryGetValue(const std::string& key) const {
    const auto found = _values.find(key);
    const T* const value = found == _values.end() ? nullptr : std::any_cast<T>(&found->second);
    return value ? std::optional(*value) : std::nullopt;
  }

  bool BotMarketButtonDisabled = false;
  bool BattlePassAddScoreButtonEnabled = false;

private:
  std::map<std::string, std::any> _values;
};

}  // namespace Tidewell
