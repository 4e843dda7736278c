#pragma once

#include "base/math/random.h"
#include "engine/render/renderer.h"

namespace Tidewell {

class Sprite;

// Throws out small sprites that fly, turn and fade, in the space of its object. Ranges are [lowest, highest].
class ParticleSystem final : public Renderer {
public:
  void Play();
  void Stop() { _isEmitting = false; }  // What is flying flies on.
  void Clear() { _particles.clear(); }
  void Emit(int count);
  bool IsPlaying() const { return _isEmitting || !_particles.empty(); }
  size_t ParticleCount() const { return _particles.size(); }

  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  struct Particle {
    Vector2 Position;
    Vector2 Velocity;
    float Size;
    float Spin;
    float Lifetime;
    float Age = 0;
  };

  void Update();
  void EmitFor(float seconds);
  float Pick(Vector2 range) { return _random.Range(range.X, range.Y); }

  Ref<Sprite> _sprite;
  bool _playOnEnable = true;
  bool _loop = false;
  bool _destroyWhenDone = false;
  float _duration = 1;
  int _burst = 0;   // At the start of each round.
  float _rate = 0;  // In a second.
  Vector2 _area;
  Vector2 _lifetimes{1, 1};
  Vector2 _speeds{1, 1};
  Vector2 _directions{0, 360};  // Degrees; 90 is up.
  Vector2 _sizes{0.2f, 0.2f};   // The width, in units of the world.
  Vector2 _spins;               // Degrees in a second.
  Vector2 _gravity;
  float _endScale = 1;
  Color _startColor;
  Color _endColor = Color::White().WithAlpha(0);

  std::vector<Particle> _particles;
  Random _random{0};  // Its own, so that an effect never changes what the game draws by lot.
  bool _isEmitting = false;
  float _roundTime = 0;
  float _owed = 0;

  STORED(ParticleSystem, Renderer, _sprite, _playOnEnable, _loop, _destroyWhenDone, _duration, _burst, _rate, _area,
         _lifetimes, _speeds, _directions, _sizes, _spins, _gravity, _endScale, _startColor, _endColor);
};

}  // namespace Tidewell
