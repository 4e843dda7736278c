#pragma once

#include <optional>
#include <string>

#include "base/events/event.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/targets/base_ui_target.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class TextLabel;

// One text of a template: localised from a key and tags, or set by code.
class TextTarget : public BaseUiTarget {
public:
  const std::string& LocalizationKey() const;
  const LocalizationTags& ContextTags() const { return _contextTags; }
  const Ref<TextLabel>& Label() const { return _text; }

  // As it is. A target with a key shows its localised text again at the next change of key, tags or language.
  void SetText(std::string text);
  // A blank key brings back the template's.
  void SetLocalizationKey(std::string key);
  void AddContextTag(LocalizationTag tag);
  void RefreshLocalization();
  void RefreshText();

  void SetColor(Color color);
  void SetAlpha(float alpha);
  void SetMaterial(const GraphicMaterial& material);
  // Shows or hides the text; the target itself stays bound.
  void SetEnabled(bool value);
  // Multiply the rectangle's height by the number of lines, and its width by the number of characters.
  void SetPreferredHeight();
  void SetPreferredWidth();

  Event<Ref<TextTarget>> LocalizationKeyChangedEvent;

protected:
  void OnValidate() override;

private:
  Ref<TextLabel> _text;
  TextKey _key;
  std::string _overridedKey;
  LocalizationTags _contextTags;
  std::optional<Color> _colorUnderMaterial;

  STORED(TextTarget, BaseUiTarget, _text, _key);
};

}  // namespace Tidewell
