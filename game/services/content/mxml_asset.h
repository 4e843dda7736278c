#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// A text document as content.
class MxmlAsset final : public BaseConfig {
public:
  const std::string& Text() const { return _text; }

private:
  std::string _text;

  STORED(MxmlAsset, BaseConfig, _text);
};

}  // namespace Tidewell
