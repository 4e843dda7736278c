/*
 * Scatters sprites over a 1280 by 720 screen from a seeded list of points and times frames of
 * them: drawn by the engine at a still and at a changing camera size, and copied by raw SDL.
 * `SpriteScene` owns the host that the engine benchmarks step. The last benchmark steps a larger
 * scene and draws nothing, which shows the cost of the frame alone.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/measured.h"
#include "engine/assets/assets.h"
#include "engine/host/headless_host.h"
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/software_device.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/sdl/surfaces.h"
#include "engine/world/sprite_renderer.h"

// The same sprites at the same places, both ways on the processor: as the window draws with no graphics card, and
// through SDL's software renderer.
namespace Tidewell {
namespace {

constexpr int DrawnSprites = 2000;
constexpr int SpritePixels = 64;

// The fixed seed gives the same points in the same order for the same count, so both ways of
// drawing get the same overlaps.
std::vector<Vector2> ScatteredPoints(int count) {
  Random random(7);
  std::vector<Vector2> points;
  while (std::ssize(points) < count) points.push_back({random.Range(0.0f, 1280.0f), random.Range(0.0f, 720.0f)});
  return points;
}

struct SpriteScene {
  explicit SpriteScene(int count) {
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Half the view's height in world units: 720 / 64 / 2 = 5.625, so 11.25 units fill the 720
    // pixels and one unit takes 64.
    camera->SetOrthographicSize(720.0f / SpritePixels / 2);
    for (const Vector2 point : ScatteredPoints(count)) {
      const auto renderer = SceneObject::Create("Tree")->AddComponent<SpriteRenderer>();
      renderer->SetSprite(Assets::Load<Sprite>("emoji:🌳"));
      // A tree with a smaller Y gets the higher order: Y 100 gives -100, Y 700 gives -700.
      renderer->SetSortingOrder(RoundToInt(-point.Y));
      renderer->Owner()->SetPosition(camera->ScreenToWorldPoint(point));
    }
  }

  // Declared before `Host`, which is built from its path and is destroyed before it.
  TemporaryFolder Data;
  HeadlessHost Host{BenchHost(Data.Path())};
};

// With `zoomStep` the size keeps changing, so the art is never drawn at a size that it was made at.
void DrawThroughEngine(benchmark::State& state, float zoomStep) {
  SpriteScene scene(DrawnSprites);
  const Ref<Camera> camera = Camera::All().at(0);
  Bitmap screen(Screen::Size());
  SoftwareDevice device(screen);
  for (auto _ : Measured(state)) {
    // With a step of 0.5 the size goes 5.625, 6.125, 5.625 and so on; with 0 it stays put.
    camera->SetOrthographicSize(camera->OrthographicSize() + zoomStep);
    zoomStep = -zoomStep;
    scene.Host.Step();
    DrawFrame(device, Picture::Fit::Near);
  }
}

void DrawStraightWithSdl(benchmark::State& state) {
  const SpriteScene scene(0);
  const Bitmap& art = Assets::Load<Sprite>("emoji:🌳")->BitmapFor({SpritePixels, SpritePixels}, Picture::Fit::Exact);
  const SurfacePointer screen(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_XRGB8888));
  // Declared after `screen`, so it goes before the surface it draws to. Destroying it also frees
  // its texture, which is why `texture` has no deleter.
  const std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>> renderer(
      SDL_CreateSoftwareRenderer(screen.get()));
  SDL_Texture* const texture =
      SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SpritePixels, SpritePixels);
  // The last argument is the bytes in a row: 64 pixels of 4 bytes, 256. The rows must lie one
  // after another from `Row(0)`.
  SDL_UpdateTexture(texture, nullptr, art.Row(0), SpritePixels * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const auto points = ScatteredPoints(DrawnSprites);
  for (auto _ : Measured(state)) {
    SDL_RenderClear(renderer.get());
    for (const auto [x, y] : points) {
      // The points count Y upwards and SDL counts it downwards, and a point is the sprite's
      // centre: (100, 700) puts the target's corner at (68, -12).
      const SDL_FRect target{x - SpritePixels / 2, 720 - y - SpritePixels / 2, SpritePixels, SpritePixels};
      SDL_RenderCopyF(renderer.get(), texture, nullptr, &target);
    }
    // SDL may queue the copies; the flush makes each iteration pay for its own drawing.
    SDL_RenderFlush(renderer.get());
  }
}

void StepWithoutDrawing(benchmark::State& state) {
  SpriteScene scene(5000);
  for (auto _ : Measured(state)) scene.Host.Step();
}

BENCHMARK_CAPTURE(DrawThroughEngine, Still, 0)->Name("Draw/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawThroughEngine, Zooming, 0.5f)->Name("Draw/EngineZooming")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawStraightWithSdl)->Name("Draw/RawSdl")->Unit(benchmark::kMillisecond);
BENCHMARK(StepWithoutDrawing)->Name("Draw/HeadlessFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
