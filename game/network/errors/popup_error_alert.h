#pragma once

#include "game/network/errors/error_alert.h"

namespace Tidewell {

struct AlertMessageModel;

// An error alert in the game's own interface.
class PopupErrorAlert final : public ErrorAlert {
public:
  using ErrorAlert::ErrorAlert;

  void Show(const ErrorTexts& texts) override;

private:
  void Hide() override;
  void Reload();

  Ref<AlertMessageModel> _model;
};

}  // namespace Tidewell
