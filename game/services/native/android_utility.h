#pragma once

#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class IPopupDialog;

// The calls into our Android plugin. On any other platform they do nothing, and the dialogs are null.
namespace AndroidUtility {

int GetRandom();
void RateUs(const std::string& id);
Ref<IPopupDialog> CreatePopup();
Ref<IPopupDialog> CreateRatePopup();
void OpenGooglePlay(const std::string& id);
void RunMethod(const std::string& name);
void Restart();

// Restarts without the plugin: it ends the process, and has the alarm service launch the game a second later.
void RestartPure();

}  // namespace AndroidUtility

namespace CanOpenURL {

// Whether an Android package is installed.
bool CheckUrl(const std::string& packageName);

}  // namespace CanOpenURL
}  // namespace Tidewell
