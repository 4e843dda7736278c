#pragma once

#include "base/async/task_source.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Asks for a line of text. Any way of closing it but OK cancels.
class EnterMessagePopupModel final : public BaseUiElementModel {
public:
  using TextCallback = std::function<void(std::string)>;

  explicit EnterMessagePopupModel(std::string defaultText = {}, TextCallback onOk = nullptr, Action onCancel = nullptr);

  void UpdateParameters(std::string defaultText, TextCallback onOk, Action onCancel);
  const std::string& DefaultText() const { return _defaultText; }
  void OnOkInvoke(const std::string& text) const;
  void OnCancelInvoke() const;

  // For a caller that would rather await the text.
  std::optional<TaskSource<std::string>> ResultSource;

private:
  std::string _defaultText;
  TextCallback _onOk;
  Action _onCancel;
};

}  // namespace Tidewell
