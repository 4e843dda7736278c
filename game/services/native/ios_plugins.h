#pragma once

#include <functional>
#include <string>
#include <vector>

// The game's calls into iOS. On any other platform each of them is an Error.
namespace Tidewell {

// The device's key store, which outlives the installation. Ask Supported first.
namespace KeyChain {

bool Supported();
std::string GetString(const std::string& key);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);

}  // namespace KeyChain

namespace AppStore {

void OpenAppStore(int appId);

}  // namespace AppStore

namespace IosDialogPopup {

// `onClick` gets the index of the pressed button.
void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
          std::function<void(int)> onClick);
void DismissCurrent();

}  // namespace IosDialogPopup
}  // namespace Tidewell
