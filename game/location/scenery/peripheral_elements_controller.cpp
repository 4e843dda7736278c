/*
 * Fills an area with a random number of moving elements when the location effect is initialized.
 * Each copy is scaled, given its sorting layer and, if asked, scattered over the area before its
 * movement starts, because its first path begins where it stands. Without an area or a parent it
 * logs an error and creates nothing.
 */
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/location/grid/location.h"
#include "game/location/scenery/peripheral_element.h"
#include "game/location/sorting/wrapped_sorting_layer.h"

namespace Tidewell {

// Lets a few peripheral elements loose in an area of the location.
class PeripheralElementsController final : public Component, public ILocationEffect {
  template <class Number>
  struct MinMax {
    Number min = 1;
    Number max = 1;

    STORED_RECORD(min, max);
  };

  void Initialize() override {
    if (!_area) return Log::Error("Area is not assigned");
    if (!_elementsParent) return Log::Error("Elements Parent is not assigned");

    Random& random = Engine::Current().GetRandom();
    const int count = random.Range(_numberOfElements.min, _numberOfElements.max + 1);
    // Drawn once, so the whole group shares a speed, while the scale is drawn for each element.
    const float speed = random.Range(_speed.min, _speed.max);
    // Kinds are taken in turn from a random first one: with 3 kinds, a first of 2 and a count of
    // 4, the picks are 2, 0, 1, 2. The emptiness test in the loop keeps the remainder from
    // dividing by zero.
    const size_t firstKind = RandomIndex(_elements.size());
    for (int index = 0; index < count && !_elements.empty(); ++index)
      CreateElement(_elements.at((firstKind + static_cast<size_t>(index)) % _elements.size()), index)
          ->StartMovement(_area->Bounds(), _minimalDuration, speed);
  }

  void Release() override {}

  Ref<PeripheralElement> CreateElement(const Ref<PeripheralElement>& kind, int index) const {
    Random& random = Engine::Current().GetRandom();
    const auto element = Instantiate(kind, _elementsParent.Lock());
    const Ref<SceneObject> object = element->Owner();
    object->SetName(Format("{} {}", object->Name(), index));
    object->SetLocalScale(object->LocalScale() * random.Range(_scale.min, _scale.max));
    _sortingLayer.ApplyTo(*element->GetRenderer());
    // X and Y fall anywhere within the bounds, while Z comes from the parent; the paths then keep
    // that Z. With the option off, the copy is not moved here.
    if (const Rect area = _area->Bounds(); _randomizeStartingPositions)
      object->SetPosition({area.Min() + area.Size() * Vector2{random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f)},
                           _elementsParent->Position().Z});
    return element;
  }

  Ref<Renderer> _area;
  Weak<SceneObject> _elementsParent;
  MinMax<int> _numberOfElements;
  bool _randomizeStartingPositions = true;
  float _minimalDuration = 0;
  MinMax<float> _scale;
  MinMax<float> _speed;
  WrappedSortingLayer _sortingLayer;
  std::vector<Ref<PeripheralElement>> _elements;

  STORED(PeripheralElementsController, Component, _area, _elementsParent, _numberOfElements,
         _randomizeStartingPositions, _minimalDuration, _scale, _speed, _sortingLayer, _elements);
};

REGISTER_STORED(PeripheralElementsController);

}  // namespace Tidewell
