/*
 * Emits sprites in timed rounds, moves them each frame and drops them when their lifetime is over.
 * While enabled, Update runs in the animation stage: it moves the living particles, removes the
 * expired and then lets EmitFor add new ones. Stopping ends the emission only, and the system
 * counts as playing until the last particle is gone. Particles live in the owner's space, so those
 * in flight follow the owner when it moves.
 */
#include "engine/world/particle_system.h"

#include <cmath>

#include "engine/loop/time.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/scene/method_call.h"
#include "engine/scene/scene_object.h"
#include "engine/world/point_bounds.h"

namespace Tidewell {
namespace {

constexpr size_t MostParticles = 1000;

}  // namespace

REGISTER_STORED(ParticleSystem);
REGISTER_METHOD(ParticleSystem, Play);
REGISTER_METHOD(ParticleSystem, Stop);

// Starts a new round but leaves the particles of an earlier one flying.
void ParticleSystem::Play() {
  _isEmitting = true;
  _roundTime = 0;
  _owed = 0;
  Emit(_burst);
}

void ParticleSystem::Emit(int count) {
  // At the limit the rest of the count is dropped, not put off.
  for (; count > 0 && _particles.size() < MostParticles; --count) {
    const float direction = Pick(_directions) * DegreesToRadians;
    _particles.push_back({.Position = _area * Vector2{Pick({-0.5f, 0.5f}), Pick({-0.5f, 0.5f})},
                          .Velocity = Vector2{std::cos(direction), std::sin(direction)} * Pick(_speeds),
                          .Size = Pick(_sizes),
                          .Spin = Pick(_spins),
                          .Lifetime = Pick(_lifetimes)});
  }
}

Rect ParticleSystem::LocalBounds() const {
  // The scale runs from 1 to _endScale, so the larger of the two covers every age.
  return BoundsOfPoints(_particles, _sizes.Y * std::max(_endScale, 1.0f), &Particle::Position);
}

void ParticleSystem::Draw(Painter& painter) const {
  if (!_sprite) return;
  for (const Particle& particle : _particles) {
    const float progress = InverseLerp(0, particle.Lifetime, particle.Age);
    // Dividing by the sprite's width makes Size the drawn width: 0.2 for a sprite 0.5 wide gives a
    // scale of 0.4.
    const float scale = particle.Size * Lerp(1.0f, _endScale, progress) / _sprite->Bounds().Width;
    const Affine pose = Affine::FromPose(particle.Position, {0, 0, particle.Spin * particle.Age}, {scale, scale, 1});
    painter.Draw(*_sprite, Owner()->LocalToWorld() * pose, _sprite->Bounds(),
                 PaintWith(Lerp(_startColor, _endColor, progress)));
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Seeded afresh from the id at each enabling, and before Play, whose burst already draws from
  // it.
  _random = Random(Owner()->Id());
  WhileEnabled(Loop::On(Stage::Animation).Subscribe(this, &ParticleSystem::Update));
  if (_playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  if (!IsPlaying()) return;
  const float seconds = Time::DeltaTime();
  for (Particle& particle : _particles) {
    particle.Age += seconds;
    particle.Velocity += _gravity * seconds;
    particle.Position += particle.Velocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
  // Comes after the moving, so new particles are not aged by the frame that made them.
  if (_isEmitting) EmitFor(seconds);
  // A system that was idle when the frame began has returned above, so one that never played is
  // not destroyed.
  if (_destroyWhenDone && !IsPlaying()) Owner()->Destroy();
}

void ParticleSystem::EmitFor(float seconds) {
  _owed += _rate * seconds;
  Emit(FloorToInt(_owed));
  // Keeps the fraction for later frames: at a rate of 50, a frame of 0.03 seconds owes 1.5, emits
  // 1 and carries 0.5.
  _owed -= std::floor(_owed);
  _roundTime += seconds;
  if (_roundTime < _duration) return;
  _roundTime = 0;
  _isEmitting = _loop;
  if (_loop) Emit(_burst);
}

}  // namespace Tidewell
