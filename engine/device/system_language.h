#pragma once

#include <string>

namespace Tidewell {

// The language that the device's owner has chosen, as a lower-case code such as "de". On the virtual clock it is "en"
// until it is set, so that a run is the same on every machine.
struct SystemLanguage {
  static const std::string& Current();
  static void SetCurrent(std::string code);
};

}  // namespace Tidewell
