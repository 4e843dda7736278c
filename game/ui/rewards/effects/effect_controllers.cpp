/*
 * Turns requests for reward effects into movements of an icon. Each controller says in Accepts
 * which requests it takes, then gets a carrier, borrowed from a factory or made from a prefab, and
 * hands it to one of the movements of the base class. A request with an element goes to the
 * predefined controller whatever its type, and the others are told apart by type, so no two
 * controllers here accept the same request. Battle pass score comes by a message of its own and
 * skips Accepts and Play.
 */
#include "engine/scene/scene_object.h"
#include "game/battle_pass/season/battle_pass_score_token.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effects/base_effect_controller.h"
#include "game/ui/rewards/effects/consumable_effects.h"
#include "game/ui/rewards/predefined_effect_element.h"

namespace Tidewell {

namespace {

// The test for an element keeps these controllers off requests that the predefined one takes,
// which may have the same type.
bool AsksForIcon(const EffectRequest& request, ConsumableEffectType type) {
  return !request.Element && request.Type == type;
}

// A destroyed anchor is treated like a missing one: it is logged and null is returned, so callers
// need only test for null.
Ref<BaseAnchorTarget> RequireAnchor(const EffectRequest& request) {
  const auto anchor = request.FindAnchor();
  if (Alive(anchor)) return anchor;
  Log::Error("Anchor for " + request.Config->Uid() + " is not found.");
  return nullptr;
}

}  // namespace

// An icon hops out of a spot of the map, then flies to its counter.
class DefaultConsumableEffectController final : public BaseEffectController {
  bool Accepts(const EffectRequest& request) const override {
    return AsksForIcon(request, ConsumableEffectType::Default);
  }

  void Play(const EffectRequest& request) override {
    // The map controllers pass the zoom ratio as the icon's scale, where the overlay ones pass 1.
    DropAndFly(BorrowIcon(_effectFactory, request.WorldPosition, ZoomRatio(), request.Config->Icon()), request);
  }

  STORED(DefaultConsumableEffectController, BaseEffectController);
};

// An icon falls towards a spot of the map and fades.
class DefaultDropDownConsumableEffectController final : public BaseEffectController {
  bool Accepts(const EffectRequest& request) const override {
    return AsksForIcon(request, ConsumableEffectType::DefaultDropDown);
  }

  void Play(const EffectRequest& request) override {
    FallAndFade(BorrowIcon(_effectFactory, request.WorldPosition, ZoomRatio(), request.Config->Icon()), request);
  }

  STORED(DefaultDropDownConsumableEffectController, BaseEffectController);
};

// An icon with its count falls on a point of the interface and shrinks.
class OverlayDropDownConsumableEffectController final : public BaseEffectController {
  bool Accepts(const EffectRequest& request) const override {
    return AsksForIcon(request, ConsumableEffectType::OverlayDropDown);
  }

  void Play(const EffectRequest& request) override {
    // This is the one icon here that is borrowed with a text, the grouped count.
    FallAndShrink(BorrowIcon(_effectFactory, request.WorldPosition, 1, request.Config->Icon(),
                             LocalizationUtility::ToGroupedString(request.Count)),
                  request);
  }

  STORED(OverlayDropDownConsumableEffectController, BaseEffectController);
};

// An icon flies from a point of the interface to its counter; so does battle pass score.
class OverlayConsumableEffectController final : public BaseEffectController {
  using ScoreRequest = Message::Effect::Consumable::BeginSpecial;

  void Initialize() override {
    BaseEffectController::Initialize();
    // The factory for score is separate from the one for ordinary icons and may be left unset in
    // the stored data, hence the test.
    if (_specialEffectFactory) _specialEffectFactory->Initialize(Owner());
    _subscriptions += ScoreRequest::Subscribe(this, [this](const ScoreRequest& score) {
      // The message is captured by value, because the delayed call runs after the reference given
      // to this handler may have ended.
      AfterStartDelay(score.Delay, Bind(this, [this, score] { PlayScore(score); }));
    });
  }

  bool Accepts(const EffectRequest& request) const override {
    return AsksForIcon(request, ConsumableEffectType::Overlay);
  }

  void Play(const EffectRequest& request) override {
    // The anchor is looked up before an icon is borrowed, so that without one there is nothing to
    // give back.
    if (const auto anchor = RequireAnchor(request))
      Fly(BorrowIcon(_effectFactory, request.WorldPosition, 1, request.Config->Icon()), anchor, request.Delay,
          [request] { request.PublishEnd(); });
  }

  void PlayScore(const ScoreRequest& score) {
    constexpr float ScoreScaleRatio = 0.96f;
    const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
    // A missing handler leaves the anchor null and ends in the same error as a missing anchor.
    const auto anchor = anchors ? anchors->GetAnchor<BattlePassScoreAnchorTarget>() : nullptr;
    if (!Alive(anchor)) return Log::Error("Anchor BattlePassScoreAnchorTarget is not found.");
    // The end message carries the config and count of the request that began the flight, so its
    // listeners learn how much has landed.
    Fly(BorrowIcon(_specialEffectFactory, score.WorldPosition, ScoreScaleRatio, score.Config->Icon), anchor,
        score.Delay, [score] { Message::Effect::Consumable::EndSpecial::Publish(score.Config, score.Count); });
  }

  Ref<ConsumableEffectFactory> _specialEffectFactory;

  STORED(OverlayConsumableEffectController, BaseEffectController, _specialEffectFactory);
};

// A slot of a popup itself makes whichever movement is asked for.
class PredefinedConsumableEffectController final : public BaseEffectController {
  // Tests only that an element was given, not that it still lives; Play checks that before it
  // calls the element.
  bool Accepts(const EffectRequest& request) const override { return request.Element != nullptr; }

  void Play(const EffectRequest& request) override {
    // A fresh copy of the prefab is made for each request, so several slots can have their effects
    // under way together.
    const auto effect = Instantiate(_effectPrefab, Owner());
    effect->Initialize(request.WorldPosition, ZoomRatio(), request.Element);
    // Comes after Initialize, which is given the element as it looked until then. GiveRewardItem,
    // for one, hides its count in this call.
    if (Alive(request.Element)) request.Element->OnEffectPlayed();

    // Wrapped as a borrowed icon, the copy can use the same movements as the others. Giving it
    // back destroys it, as it came from no factory.
    const Borrowed carrier{effect, [effect] { effect->Owner()->Destroy(); }};
    switch (request.Type) {
      case ConsumableEffectType::Default:
        return DropAndFly(carrier, request);
      case ConsumableEffectType::DefaultDropDown:
        return FallAndFade(carrier, request);
      case ConsumableEffectType::Overlay:
        return FlyToCounter(carrier, request);
      case ConsumableEffectType::OverlayDropDown:
        return FallAndShrink(carrier, request);
    }
    LogUnknownArgumentError("_consumableEffectType", EnumName(request.Type));
    // Every case above returns, so this is reached only with a type outside the four. The carrier
    // exists by then and would otherwise stay in the scene.
    carrier.GiveBack();
  }

  void FlyToCounter(const Borrowed& carrier, const EffectRequest& request) {
    const auto anchor = RequireAnchor(request);
    // Unlike in the overlay controller, the carrier has already been made when the anchor is
    // looked up, so it has to be given back here.
    if (!anchor) return carrier.GiveBack();
    Fly(carrier, anchor, request.Delay, [request] { request.PublishEnd(); });
  }

  Ref<PredefinedConsumableEffect> _effectPrefab;

  STORED(PredefinedConsumableEffectController, BaseEffectController, _effectPrefab);
};

REGISTER_STORED(DefaultConsumableEffectController);
REGISTER_STORED(DefaultDropDownConsumableEffectController);
REGISTER_STORED(OverlayDropDownConsumableEffectController);
REGISTER_STORED(OverlayConsumableEffectController);
REGISTER_STORED(PredefinedConsumableEffectController);

}  // namespace Tidewell
