/*
 * Builds a frame by passing one Painter over the cameras in the order Camera::All gives, then once
 * more without a camera, over the whole screen area. RenderState picks the renderers for each
 * pass. Screenshots run the same DrawFrame into a bitmap in memory.
 */
#include "engine/render/frame.h"

#include "base/bytes/files.h"
#include "base/diagnostics/console.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_state.h"
#include "engine/render/screen.h"
#include "engine/render/software_device.h"
#include "engine/sdl/image_files.h"

namespace Tidewell {
namespace {

void DrawView(Painter& painter, const Camera* camera) {
  const Affine worldToScreen = camera ? camera->WorldToScreen() : Affine{};
  const Rect viewport = camera ? camera->PixelRect() : Screen::Area();
  painter.SetView(worldToScreen, viewport);
  for (const Renderer* renderer : RenderState::Current().DrawingOrder(camera)) {
    try {
      // A renderer that throws is reported and the loop goes on, so the rest of the frame still
      // draws.
      renderer->Draw(painter);
    } catch (...) {
      Console::ReportUnobserved(std::current_exception());
      painter.SetView(worldToScreen, viewport);  // It may have left a clip behind.
    }
  }
}

}  // namespace

void DrawFrame(PaintDevice& device, Picture::Fit fit) {
  Picture::BeginFrame();
  Painter painter(device, fit);
  const auto cameras = Camera::All();
  // A background with alpha below 1 would let the device's earlier content show through, so black
  // goes under it.
  if (cameras.empty() || cameras.front()->BackgroundColor().A < 1) painter.Clear(Color::Black());
  for (const Ref<Camera>& camera : cameras) {
    painter.Clear(camera->BackgroundColor());
    DrawView(painter, camera.Get());
  }
  DrawView(painter, nullptr);
}

Bitmap CaptureScreen() {
  Bitmap screen(Screen::Size());
  SoftwareDevice device(screen);
  DrawFrame(device, Picture::Fit::Exact);
  return screen;
}

void SaveScreenshot(const std::string& pngPath) { WriteFileAtomically(pngPath, EncodePng(CaptureScreen())); }

}  // namespace Tidewell
