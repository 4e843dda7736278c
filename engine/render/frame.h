#pragma once

#include <string>

#include "engine/render/paint_device.h"
#include "engine/render/picture.h"

namespace Tidewell {

// Draws what every camera sees, and then the overlays.
void DrawFrame(PaintDevice& device, Picture::Fit fit);

// The screen as it would be drawn now. These need no window.
Bitmap CaptureScreen();
void SaveScreenshot(const std::string& pngPath);

}  // namespace Tidewell
