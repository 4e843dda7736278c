/*
 * Puts lines into four kinds of speech bubble, handing over localization keys rather than finished
 * text. Two follow the updates of their model, and the other two read it when they are shown.
 */
#include "game/ui/bubbles/speech_bubbles.h"

#include "engine/canvas/controls/button.h"
#include "game/core/log/log.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(ClickableSpeechBubble);
REGISTER_STORED(SpeechBubble);
REGISTER_STORED(NpcBubble);
REGISTER_STORED(RequeredContractBubble);

void ClickableSpeechBubble::OnModelUpdated() { _descriptionTarget->SetLocalizationKey(Model()->DescriptionKey); }

void SpeechBubble::OnModelUpdated() { _descriptionTarget->SetLocalizationKey(Model()->DescriptionKey); }

void NpcBubble::OnShow() { _descriptionTarget->SetLocalizationKey(Model()->DescriptionKey); }

RequeredContractBubbleModel::RequeredContractBubbleModel()
    : ClickAboutButton([] { Log::Error("TODO: need implemented this logic"); }) {}

void RequeredContractBubble::OnShow() {
  // Both getters are called without a check, so the owner has to set them before the bubble shows.
  _header->SetLocalizationKey(Model()->GetTitleLocalizationKey());
  _requeredContractText->SetLocalizationKey(Model()->Description());
  EngineEvents() += _aboutButton->OnClick.Subscribe(this, [this] {
    // Read at the tap, so an action assigned after showing is the one that runs.
    if (const Action action = Model()->ClickAboutButton) action();
  });
}

}  // namespace Tidewell
