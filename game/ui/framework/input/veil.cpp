/*
 * Dims through the alpha of its image and raises taps as an event by way of the input queue.
 */
#include "game/ui/framework/input/veil.h"

#include "engine/canvas/graphics/image.h"

namespace Tidewell {

float Veil::Transparency() const { return _image->GetColor().A; }

void Veil::SetTransparency(float alpha) { _image->SetColor(_image->GetColor().WithAlpha(alpha)); }

void Veil::OnPointerClick(const PointerEvent& event) {
  // The event is captured by copy, so the queued call does not rely on the caller's reference.
  QueueInput([this, event] { ClickEvent.Invoke(event); });
}

REGISTER_STORED(Veil);

}  // namespace Tidewell
