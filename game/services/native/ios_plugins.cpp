/*
 * Forwards key store, store page and dialog calls to the iOS plugin object. They fetch it through
 * IosPluginsFor on each call, which throws where the iOS bridge is not available; only
 * KeyChain::Supported asks without throwing.
 */
#include "game/services/native/ios_plugins.h"

#include "base/diagnostics/errors.h"
#include "engine/mobile/ios_bridge.h"

namespace Tidewell {
namespace {

// `feature` only words the error, as in "KeyChain is not supported on this platform". The check
// must come before the bridge is asked for its plugins.
Ref<IIosPlugins> IosPluginsFor(const std::string& feature) {
  if (!IosBridge::IsAvailable()) throw Error(feature + " is not supported on this platform");
  return IosBridge::Plugins();
}

}  // namespace

bool KeyChain::Supported() { return IosBridge::IsAvailable(); }

std::string KeyChain::GetString(const std::string& key) { return IosPluginsFor("KeyChain")->GetKeyChainString(key); }

void KeyChain::SetString(const std::string& key, const std::string& value) {
  IosPluginsFor("KeyChain")->SetKeyChainString(key, value);
}

void KeyChain::DeleteKey(const std::string& key) { IosPluginsFor("KeyChain")->DeleteKeyChainKey(key); }

void AppStore::OpenAppStore(int appId) { IosPluginsFor("AppStore")->OpenAppStore(appId); }

void IosDialogPopup::Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                          std::function<void(int)> onClick) {
  IosPluginsFor("IosDialogPopup")->ShowDialog(title, message, buttons, std::move(onClick));
}

void IosDialogPopup::DismissCurrent() { IosPluginsFor("IosDialogPopup")->DismissDialog(); }

}  // namespace Tidewell
