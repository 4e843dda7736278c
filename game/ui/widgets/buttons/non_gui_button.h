#pragma once

#include "engine/scene/component.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/services/localization/localization_tag.h"

namespace Tidewell {

class Sprite;
class SpriteRenderer;
class WorldText;

// A button on the map, with an icon and a label for each of its two states. Once disabled, it stays deaf.
class NonGuiButton final : public Component, public IMapClickHandler {
public:
  enum class StateType { Disabled, Enabled };
  NESTED_ENUM_NAMES(StateType, Disabled, Enabled);

  // Changes the look, but does not undo Hide.
  void Show(bool isEnabled) const;
  // What stands for the names in braces of the states' labels, from the next Show on.
  void SetLabelTags(LocalizationTags tags) { _labelTags = std::move(tags); }
  // Puts another text over the state's label, for a button whose tap does something other than its state says. The
  // next Show gives the state's own label back.
  void ShowLabel(const TextKey& key) const;
  void Hide() const;

  Event<> OnClick;
  void OnMapClick(bool) override;

private:
  struct StateDescription {
    StateType Type = StateType::Disabled;
    Ref<Sprite> Icon;
    TextKey LocalizationKey;

    STORED_RECORD(Type, Icon, LocalizationKey);
  };

  void OnDisable() override;

  Ref<SpriteRenderer> _icon;
  Ref<WorldText> _label;  // The map has no canvas: its texts are the world's.
  std::vector<StateDescription> _stateDescriptions;
  bool _isDeaf = false;
  LocalizationTags _labelTags;

  STORED(NonGuiButton, Component, _icon, _label, _stateDescriptions);
};

}  // namespace Tidewell
