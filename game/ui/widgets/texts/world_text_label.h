#pragma once

#include "base/stored/text_key.h"
#include "engine/scene/component.h"

namespace Tidewell {

class WorldText;

// A fixed text on the map in the player's language, such as a sign that names what stands beside it.
class WorldTextLabel final : public Component {
  void OnEnable() override;

  Ref<WorldText> _text;
  TextKey _key;

  STORED(WorldTextLabel, Component, _text, _key);
};

}  // namespace Tidewell
