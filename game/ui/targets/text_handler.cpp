#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/localization/i_localization_service.h"
#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Localises text targets: when they are bound, when their key or tags change, and when the language does.
class TextHandler final : public BaseUiHandler<TextTarget> {
  // The loading screen and the consent popup, which have no keys, show before the service exists.
  ILocalizationService& Localization() {
    if (!_localization) {
      _localization = Session::Service::Get<ILocalizationService>();
      _languageChanges = _localization->LanguageChangedEvent().Subscribe(this, &TextHandler::OnLocalizationChanged);
    }
    return *_localization;
  }

  void OnRelease() override { _languageChanges.Reset(); }

  void AddTarget(const Ref<TextTarget>& target) override {
    BaseUiHandler::AddTarget(target);
    SetLocalizableText(target);
    WhileHeld(target, target->LocalizationKeyChangedEvent.Subscribe(this, &TextHandler::SetLocalizableText));
  }

  void SetLocalizableText(const Ref<TextTarget>& target) {
    const std::string& key = target->LocalizationKey();
    if (!IsBlank(key)) target->SetText(Localization().GetLocalized(key, target->ContextTags()));
  }

  void OnLocalizationChanged() {
    for (const auto& target : std::vector(Targets())) {
      if (!Alive(target)) {
        Log::Error("(TextHandler) Missing target reference found!");
        continue;
      }
      SetLocalizableText(target);
      target->RefreshText();
    }
  }

  Ref<ILocalizationService> _localization;
  Subscription _languageChanges;

  STORED(TextHandler, BaseUiHandler);
};

REGISTER_STORED(TextHandler);

}  // namespace Tidewell
