/*
 * Keeps one animal on screen busy through a loop: NextAnim plays an animation or starts a step to
 * a free cell, and the end of either leads back to NextAnim. While a step runs, _walk is set and a
 * new state is parked in _waitingState, until OnArrived applies it.
 */
#include "game/economy/animals/yard_animal.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/random_picks.h"
#include "game/economy/animals/yard_animal_view.h"
#include "game/economy/animals/yard_view.h"

namespace Tidewell {

YardAnimal::YardAnimal(const Ref<YardView>& view, Ref<SceneObject> object, AnimalState state, YardCell cell)
    : _view(view),
      _object(std::move(object)),
      _animalView(_object->GetComponent<YardAnimalView>()),
      _skeletonAnimation(_object->GetComponentInChildren<SkeletonAnimation>()),
      _cell(cell),
      _currentState(state),
      _waitingState(state) {}

void YardAnimal::SetState(AnimalState state) {
  _waitingState = state;
  if (_walk) return;
  _currentState = state;
  NextAnim();
}

void YardAnimal::NextAnim() {
  const AnimalAnimations& all = _view->AnimalAnimations;
  const bool isProducing = _currentState == AnimalState::Producing;
  const auto& animations = isProducing ? all.Stand : _currentState == AnimalState::Ready ? all.Full : all.Hungry;
  // Each name goes in as often as its Rate, a negative one counting as zero. Rates 3 and 1 give
  // four names; with two ways of standing the draw is from 0 to 5, and 4 or 5 asks for a step.
  std::vector<std::string> names;
  for (const AnimalAnimation& animation : animations)
    names.insert(names.end(), std::max(animation.Rate, 0), animation.Name);

  // A step weighs one for each way of standing.
  const bool wantsStep =
      isProducing && !animations.empty() && RandomIndex(names.size() + animations.size()) >= names.size();
  _animationEnd.Reset();
  // After a step has begun nothing is subscribed here, since OnArrived carries the loop on. If no
  // cell is free, the animal stands instead.
  if ((wantsStep && TryWalk()) || names.empty()) return;
  const auto entry = _skeletonAnimation->State()->SetAnimation(0, GetRandomItem(names), false);
  _animationEnd = entry->OnComplete.Subscribe(this, &YardAnimal::NextAnim);
}

bool YardAnimal::TryWalk() {
  const auto view = _view.Lock();
  const auto next = view->FindNeighborhoodFreeCell(_cell);
  if (!next) return false;
  // From row 2, column 2 to row 1, column 2 is up and to the right: WalkUp, with the left-facing
  // art turned by 180 degrees.
  const bool goesDown = next->Row > _cell.Row || next->Col > _cell.Col;
  const bool goesRight = next->Row < _cell.Row || next->Col > _cell.Col;
  _cell = *next;

  _object->SetLocalEulerAngles({0, goesRight ? 180.0f : 0.0f, 0});
  _skeletonAnimation->State()->SetAnimation(
      0, goesDown ? view->AnimalAnimations.WalkDown : view->AnimalAnimations.WalkUp, true);
  _walk = Tweens::LocalMove(_object, view->GetCellPos(_cell), view->WalkSpeed)
              ->SetEase(Easing::Linear)
              ->OnComplete(Bind(this, &YardAnimal::OnArrived));
  return true;
}

void YardAnimal::OnArrived() {
  // Cleared first, because SetState only parks the state while _walk is set.
  _walk = nullptr;
  SetState(_waitingState);
}

void YardAnimal::SnapToCell() {
  if (_walk) _walk->Kill();
  _object->SetLocalPosition(_view->GetCellPos(_cell));
  OnArrived();
}

}  // namespace Tidewell
