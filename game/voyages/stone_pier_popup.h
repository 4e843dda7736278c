#pragma once

#include <functional>

#include "base/math/color.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/services/audio/audio_data.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/voyages/expedition_actions.h"

namespace Tidewell {

class DecorationEventBalance;
class ExpeditionBox;
class ExpeditionController;
class Sprite;

// The voyage's screen: the boxes to fill while the ship is moored, its log and finds while it is out.
struct StonePierPopupModel final : BaseUiElementModel {
  Ref<ExpeditionController> Controller;
  std::string CaptainStartingSpeech;
  AssetReferenceAudioClip ClickClip;
  Ref<DecorationEventBalance> DecorationEventBalanceConfig;
  // The event's tokens that loaded boxes paid while the popup was open, to fly when it closes.
  std::function<void(std::vector<ConsumableInfo>)> SpawnRewards;
};

struct StonePierBoxItemModel final : BaseUiElementModel {
  Ref<Tidewell::ExpeditionBox> ExpeditionBox;
  std::function<void(Ref<Tidewell::ExpeditionBox>)> SelectExpeditionBox;
  AssetReferenceAudioClip ClickClip;
  bool IsSelected = false;
};

// Asks before the ship sails with a box still empty.
struct StonePierConfirmPopupModel final : BaseUiElementModel {
  std::function<void()> Confirmed;
};

// One line of the log.
struct ExpeditionMessageItemModel final : BaseUiElementModel {
  std::string Text;  // A text key.
  std::string Time;
  std::optional<ExpeditionAmounts> Tags;
  Color TextColor = Color::White();
  bool Back = false;
};

// One good of the beach bar's bonus that a loaded box brings besides the voyage.
struct BoxBonusItemModel final : BaseUiElementModel {
  ConsumableInfo Item;
};

// A trophy that the voyage found.
struct TrophyItemModel final : BaseUiElementModel {
  std::string Uid;
  Ref<Sprite> Icon;
};

}  // namespace Tidewell
