#pragma once

#include <functional>
#include <string>

#include "base/object/ref.h"
#include "base/stored/asset_reference.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

class IDataContainer;
class IUiElementBehaviour;
class IUiElementHandler;
class IUiElementModel;

// Which requests for one template are the same element: all whose models are of one class, or those of one model.
enum class HashGenerationType { ByModelType, ByModelRef };

using ShowElementCallback = std::function<void(Ref<IUiElementHandler>)>;

// What a show asks for besides the model: another template, layer or behaviour, and whom to tell once it stands.
struct ShowElementParameters {
  Ref<IUiElementModel> Model{};
  HashGenerationType HashType = HashGenerationType::ByModelType;
  AssetReference OverrideViewReference{};
  UiElementLayer OverrideLayer = UiElementLayer::Default;
  Ref<IUiElementBehaviour> OverrideBehaviour{};
  // May hold a popup behaviour model, a visibility checker and a delay handler.
  Ref<IDataContainer> DataContainer{};
  // Called once the creation has ended, well or not; not for a request that found its element already there.
  ShowElementCallback Callback{};
  std::string ReleaseTrigger{};
  // A popup that the game brings up by itself to announce something (an offer, an event's or a season's start, a
  // story's news), not the answer to what the player did: the popup queue shows it only at a calm moment, one at a
  // time.
  bool ComesByItself = false;
};

}  // namespace Tidewell
