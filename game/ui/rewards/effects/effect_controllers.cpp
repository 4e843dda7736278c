#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"
#include "game/battle_pass/season/battle_pass_score_token.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/location/camera/camera_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effects/base_effect_controller.h"
#include "game/ui/rewards/effects/consumable_effects.h"
#include "game/ui/rewards/predefined_effect_element.h"

namespace Tidewell {

namespace {

bool AsksForIcon(const EffectRequest& request, ConsumableEffectType type) {
  return !request.Element && request.Type == type;
}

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
    if (_specialEffectFactory) _specialEffectFactory->Initialize(Owner());
    _subscriptions += ScoreRequest::Subscribe(this, [this](const ScoreRequest& score) {
      AfterStartDelay(score.Delay, Bind(this, [this, score] { PlayScore(score); }));
    });
  }

  bool Accepts(const EffectRequest& request) const override {
    return AsksForIcon(request, ConsumableEffectType::Overlay);
  }

  void Play(const EffectRequest& request) override {
    if (const auto anchor = RequireAnchor(request))
      Fly(BorrowIcon(_effectFactory, request.WorldPosition, 1, request.Config->Icon()), anchor, request.Delay,
          [request] { request.PublishEnd(); });
  }

  void PlayScore(const ScoreRequest& score) {
    constexpr float ScoreScaleRatio = 0.96f;
    const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
    const auto anchor = anchors ? anchors->GetAnchor<BattlePassScoreAnchorTarget>() : nullptr;
    if (!Alive(anchor)) return Log::Error("Anchor BattlePassScoreAnchorTarget is not found.");
    Fly(BorrowIcon(_specialEffectFactory, score.WorldPosition, ScoreScaleRatio, score.Config->Icon), anchor,
        score.Delay, [score] { Message::Effect::Consumable::EndSpecial::Publish(score.Config, score.Count); });
  }

  Ref<ConsumableEffectFactory> _specialEffectFactory;

  STORED(OverlayConsumableEffectController, BaseEffectController, _specialEffectFactory);
};

// A slot of a popup itself makes whichever movement is asked for.
class PredefinedConsumableEffectController final : public BaseEffectController {
  bool Accepts(const EffectRequest& request) const override { return request.Element != nullptr; }

  void Play(const EffectRequest& request) override {
    const auto effect = Instantiate(_effectPrefab, Owner());
    effect->Initialize(request.WorldPosition, ZoomRatio(), request.Element);
    if (Alive(request.Element)) request.Element->OnEffectPlayed();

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
    carrier.GiveBack();
  }

  void FlyToCounter(const Borrowed& carrier, const EffectRequest& request) {
    const auto anchor = RequireAnchor(request);
    if (!anchor) return carrier.GiveBack();
    Fly(carrier, anchor, request.Delay, [request] { request.PublishEnd(); });
  }

  Ref<PredefinedConsumableEffect> _effectPrefab;

  STORED(PredefinedConsumableEffectController, BaseEffectController, _effectPrefab);
};

// A decoration put into storage: its picture leaves the map for the shop button, where it waits to be placed again.
class DecorationEffectController final : public BaseEffectController {
  void Initialize() override {
    BaseEffectController::Initialize();
    _subscriptions += Message::Effect::Decoration::Subscribe(this, &DecorationEffectController::PlayStored);
  }

  bool Accepts(const EffectRequest&) const override { return false; }
  void Play(const EffectRequest&) override {}

  // The picture flies with its count beside it, and fades out over the last part of its way.
  void PlayStored(const Message::Effect::Decoration& stored) {
    const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
    const auto shop = Alive(anchors) ? anchors->FindOfType(AnchorType::Shop) : nullptr;
    if (!Alive(shop) || !Alive(stored.PreviewObject)) return;
    const std::string count = std::to_string(stored.Count);
    // A picture of the map flies from where it stands; one of the interface, such as a popup's, from its own place.
    if (const auto picture = stored.PreviewObject->GetComponentInChildren<SpriteRenderer>();
        picture && picture->GetSprite()) {
      const Vector3 mapPoint = stored.WorldPosition;
      FlyAndFade(BorrowIcon(_effectFactory, mapPoint, ZoomRatio(), picture->GetSprite(), count), shop,
                 [mapPoint] { return CameraUtility::GetWorldPositionFromWorldToUi(mapPoint); });
    } else if (const auto image = stored.PreviewObject->GetComponentInChildren<Image>(); image && image->GetSprite()) {
      const Vector3 uiPoint = image->Owner()->Position();
      FlyAndFade(BorrowIcon(_effectFactory, uiPoint, ZoomRatio(), image->GetSprite(), count), shop,
                 [uiPoint] { return uiPoint; });
    }
  }

  // Fully seen until six tenths of the flight, gone at its end.
  void FlyAndFade(const Borrowed& borrowed, const Ref<BaseAnchorTarget>& shop, std::function<Vector3()> source) {
    BaseConsumableEffect* const effect = &*borrowed.Effect;
    const float duration = CurveDuration();
    Tweens::To<float>(
        borrowed.Effect, [] { return 1.0f; }, [effect](float alpha) { effect->SetAlpha(alpha); }, 0, 0.4f * duration)
        ->SetDelay(0.6f * duration);
    Fly(borrowed, shop, {}, [] {}, std::move(source));
  }

  STORED(DecorationEffectController, BaseEffectController);
};

REGISTER_STORED(DefaultConsumableEffectController);
REGISTER_STORED(DefaultDropDownConsumableEffectController);
REGISTER_STORED(OverlayDropDownConsumableEffectController);
REGISTER_STORED(OverlayConsumableEffectController);
REGISTER_STORED(PredefinedConsumableEffectController);
REGISTER_STORED(DecorationEffectController);

}  // namespace Tidewell
