#pragma once

#include "base/async/task.h"

namespace Tidewell {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

// Stands in for an ad-mediation SDK. It always starts, says that consent applies, and remembers the consent.
struct AdSdk {
  // Answers in a later frame.
  static Task<ConsentDialogState> Initialize();

  static bool HasUserConsent();
  static void SetHasUserConsent(bool consents);
};

}  // namespace Tidewell
