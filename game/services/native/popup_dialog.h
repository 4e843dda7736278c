#pragma once

#include <string>
#include <vector>

#include "base/events/event.h"

namespace Tidewell {

class IAndroidObject;

// A dialog of the platform, which its user disposes of when it has been answered.
class IPopupDialog : public virtual Object {
public:
  virtual bool IsVisible() const = 0;
  virtual void Show(std::string title, std::string message, std::vector<std::string> buttons) = 0;
  virtual void Hide() = 0;
  virtual void Dispose() = 0;

  Event<int> OnButtonEvent;
};

// A dialog of the Android plugin. It leaves the screen while the application is paused, and comes back after.
class PopupDialogProxy final : public IPopupDialog {
public:
  explicit PopupDialogProxy(Ref<IAndroidObject> dialog) : _dialog(std::move(dialog)) {}

  bool IsVisible() const override;
  void Show(std::string title, std::string message, std::vector<std::string> buttons) override;
  void Hide() override;
  void Dispose() override;

private:
  void OnConstructed() override;
  void OnPauseChanged(bool isPaused);
  void ShowDialog();

  Ref<IAndroidObject> _dialog;
  Subscription _pauseSubscription;
  bool _isPaused = false;
  bool _showed = false;
  std::string _title;
  std::string _message;
  std::vector<std::string> _buttons;
};

}  // namespace Tidewell
