#pragma once

#include "base/events/event.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class Image;

// Dims what lies under it, and catches the taps there.
class Veil final : public SelfSustainableInputQueueHandler, public IPointerPressHandler {
public:
  // The alpha of its image.
  float Transparency() const;
  void SetTransparency(float alpha);

  Event<PointerEvent> ClickEvent;

private:
  void OnPointerClick(const PointerEvent& event) override;

  Ref<Image> _image;

  STORED(Veil, SelfSustainableInputQueueHandler, _image);
};

}  // namespace Tidewell
