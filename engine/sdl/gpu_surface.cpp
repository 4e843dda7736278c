/*
 * Shows frames in a window through SDL's renderer. OpenGpuSurface makes the window and renderer,
 * or returns null where this route will not serve. ShowFrame hands the surface to DrawFrame as a
 * paint device, and Draw turns a quad into two triangles, textured or plain. A texture is made
 * when its bitmap is first drawn and is kept on the bitmap, tied to the renderer by a weak
 * pointer, so that either may go first.
 */
#include <array>

#include "engine/render/frame.h"
#include "engine/sdl/surfaces.h"
#include "engine/sdl/window_surface.h"

namespace Tidewell {
namespace {

// A renderer takes its textures with it when it goes.
struct GpuTexture {
  // Destroying the renderer frees its textures, so a bitmap that outlives it is left with a dead
  // handle; the expired owner tells that it must not be destroyed again.
  ~GpuTexture() {
    if (Handle && !Owner.expired()) SDL_DestroyTexture(Handle);
  }

  std::weak_ptr<SDL_Renderer> Owner;
  SDL_Texture* Handle = nullptr;
};

// The result is source + target * (1 - source alpha): 0.5 at half alpha over 0.2 gives 0.5 + 0.2 *
// 0.5 = 0.6.
SDL_BlendMode PremultipliedBlending() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// OpenGL on the processor is several times slower than drawing there ourselves.
bool IsOpenGlEmulated() {
  constexpr unsigned rendererName = 0x1f01;
  if (!SDL_GL_GetCurrentContext()) return false;
  const auto getString = reinterpret_cast<const char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
  const char* const text = getString ? getString(rendererName) : nullptr;
  const std::string_view name = text ? text : "";
  return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("Software");
}

class GpuSurface final : public WindowSurface, private PaintDevice {
public:
  GpuSurface(WindowPointer window, SDL_Renderer* renderer)
      : _window(std::move(window)), _renderer(renderer, SDL_DestroyRenderer) {}

  SDL_Window& Window() const override { return *_window; }

  Vector2Int PixelSize() const override {
    Vector2Int size;
    SDL_GetRendererOutputSize(_renderer.get(), &size.X, &size.Y);
    return size;
  }

  void ShowFrame() override {
    // SetClip skips a box equal to the remembered one, so last frame's box is forgotten before
    // drawing starts.
    _clip = {};
    DrawFrame(*this, Picture::Fit::Near);
    SDL_RenderPresent(_renderer.get());
  }

private:
  Vector2Int Size() const override { return PixelSize(); }
  bool ScalesCheaply() const override { return true; }

  void Draw(const Quad& quad, const PixelBox& clip) override {
    SDL_Texture* const texture = quad.Pixels ? TextureOf(*quad.Pixels) : nullptr;
    if (quad.Pixels && !texture) return;
    SetClip(clip);

    const uint32_t tint = Bitmap::Pack(quad.Tint);
    const SDL_Color color{static_cast<uint8_t>(tint >> 16), static_cast<uint8_t>(tint >> 8), static_cast<uint8_t>(tint),
                          static_cast<uint8_t>(tint >> 24)};
    const Rect source = quad.Pixels ? TextureRectOf(quad) : Rect{};
    const auto corner = [&](float across, float down) {
      const Vector2 at = quad.Origin + quad.Across * across + quad.Down * down;
      return SDL_Vertex{{at.X, at.Y}, color, {source.X + source.Width * across, source.Y + source.Height * down}};
    };
    // The corners go round from the origin, and both triangles share the diagonal from 0 to 2.
    // Across and Down are free vectors, so a slanted quad needs no case of its own.
    const std::array corners{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
    constexpr std::array triangles{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer.get(), texture, corners.data(), corners.size(), triangles.data(), triangles.size());
  }

  // A stretched slice is sampled from the middle of its outer pixels, so that its neighbours do not bleed in.
  static Rect TextureRectOf(const Quad& quad) {
    const auto [left, top, right, bottom] = quad.Source;
    // Pixels 10 to 20 of a bitmap 100 wide, drawn 40 wide, are read from 10.5 to 19.5, which is
    // 0.105 to 0.195 of the texture. Drawn 10 wide, they keep 0.1 to 0.2.
    const auto inset = [&](Vector2 side, int pixels) {
      return !quad.HasSoftEdges && side.Length() > pixels ? 0.5f : 0;
    };
    const Vector2 margin{inset(quad.Across, right - left), inset(quad.Down, bottom - top)};
    const Vector2 size = quad.Pixels->Area().Size();
    return Rect::FromMinMax({(left + margin.X) / size.X, (top + margin.Y) / size.Y},
                            {(right - margin.X) / size.X, (bottom - margin.Y) / size.Y});
  }

  void SetClip(const PixelBox& clip) {
    if (clip == _clip) return;
    _clip = clip;
    const SDL_Rect area{clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top};
    SDL_RenderSetClipRect(_renderer.get(), &area);
  }

  SDL_Texture* TextureOf(const Bitmap& bitmap) {
    const auto* const held = static_cast<const GpuTexture*>(bitmap.Texture.get());
    if (held && !held->Owner.expired()) return held->Handle;

    SDL_Texture* const texture = SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                   bitmap.Width(), bitmap.Height());
    bitmap.Texture = std::shared_ptr<GpuTexture>(new GpuTexture{_renderer, texture});
    SDL_UpdateTexture(texture, nullptr, bitmap.Row(0), bitmap.Width() * 4);
    SDL_SetTextureBlendMode(texture, PremultipliedBlending());
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
  }

  // Members are destroyed in reverse order, so the renderer goes before the window it draws to.
  WindowPointer _window;
  std::shared_ptr<SDL_Renderer> _renderer;
  PixelBox _clip;
};

}  // namespace

std::unique_ptr<WindowSurface> OpenGpuSurface(Vector2Int size) {
  // Whoever names a driver in SDL_RENDER_DRIVER gets it, emulated or not.
  const char* const driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && std::string_view(driver) == "software") return nullptr;

  // SDL reads this hint while it creates the renderer, so it must be set before.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  WindowPointer window(CreateGameWindow(size, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI));
  SDL_Renderer* const renderer =
      window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return nullptr;
  auto surface = std::make_unique<GpuSurface>(std::move(window), renderer);
  // Quads without a texture take the renderer's blend mode and textured ones their own, so both
  // are given the same. A driver that refuses it is turned down, and the surface takes the window
  // and renderer with it. The emulation check comes this late because it needs the renderer's
  // context.
  if (SDL_SetRenderDrawBlendMode(renderer, PremultipliedBlending()) != 0 || (!driver && IsOpenGlEmulated()))
    return nullptr;
  return surface;
}

}  // namespace Tidewell
