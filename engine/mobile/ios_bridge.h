#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

// What an iOS host gives the engine: the key chain, the store and the system's alerts.
class IIosPlugins : public virtual Object {
public:
  virtual std::string GetKeyChainString(const std::string& key) = 0;  // Empty when there is none.
  virtual void SetKeyChainString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKeyChainKey(const std::string& key) = 0;

  virtual void OpenAppStore(int appId) = 0;

  virtual void ShowDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                          std::function<void(int)> onClick) = 0;
  virtual void DismissDialog() = 0;
};

// The way to the iOS plugins, when the host has them.
class IosBridge {
public:
  static void Install(Ref<IIosPlugins> plugins);
  static bool IsAvailable();

  // Null on every other platform.
  static Ref<IIosPlugins> Plugins();
};

}  // namespace Tidewell
