/*
 * Swaps an image between its own material and a grey copy, and the outlines of the labels below it
 * between their own colour and a fixed grey. Show and Hide both prepare the materials first, so
 * either may be called first and each may be repeated.
 */
#include "game/ui/widgets/images/grayscale_effect.h"

#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(GrayscaleEffect);

namespace {

constexpr Color GreyOutline{0.33f, 0.33f, 0.33f, 1};

}  // namespace

void GrayscaleEffect::Show() {
  InitializeMaterials();
  _image->SetMaterial(_material);
  GreyLabels(true);
}

void GrayscaleEffect::Hide() {
  InitializeMaterials();
  _image->SetMaterial(_originalMaterial);
  GreyLabels(false);
}

void GrayscaleEffect::GreyLabels(bool isGrey) {
  // Colours are recorded only while the list is empty: a second Show would otherwise store the
  // grey as the original. Labels added after that are not greyed.
  if (isGrey && _labelOutlines.empty())
    for (const auto& label : Owner()->GetComponentsInChildren<TextLabel>(Inactive::Include))
      _labelOutlines.emplace_back(label, label->OutlineColor());
  for (const auto& [weak, outline] : _labelOutlines)
    if (const auto label = weak.Lock(); Alive(label)) label->SetOutlineColor(isGrey ? GreyOutline : outline);
}

void GrayscaleEffect::InitializeMaterials() {
  if (Alive(_material)) return;
  // A material that has been destroyed is remembered as null, so Hide never puts a dead one back.
  _originalMaterial = Alive(_image->GetMaterial()) ? _image->GetMaterial() : nullptr;
  _material = _grayScaleMaterial->Copy();
  _material->SetFloat(std::string(Material::EffectAmount), _strength);
}

void GrayscaleEffect::OnValidate() {
  if (!_image) _image = Owner()->GetComponent<Image>();
  if (!_image) Log::Error("no Image component");
  if (!_grayScaleMaterial) Log::Error("no _grayScaleMaterial component");
}

}  // namespace Tidewell
