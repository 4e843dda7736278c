/*
 * Picks one language item from a simple pack when constructed and answers from it afterwards, so a
 * later change of language does not reach an existing object.
 */
#include "game/services/localization/packs/pack_texts.h"

#include "engine/assets/assets.h"
#include "game/core/log/log.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/language_commands.h"
#include "game/services/localization/packs/localization_simple_pack_config.h"
#include "game/services/localization/packs/pack_texts.h"

namespace Tidewell {

// The language is asked for only when there is a pack; EN is just a filler otherwise.
PackTexts::PackTexts(const Ref<ILocalizationPackConfig>& pack)
    : PackTexts(pack, pack ? GetLanguageCommand().Execute().Result() : Language::EN) {}

PackTexts::PackTexts(const Ref<ILocalizationPackConfig>& pack, Language language) {
  if (!pack) return;
  _item = pack->FindLocalization(language);
  if (_item) return;
  Log::Warning("A pack of texts lacks the language " + EnumName(language));
  // Only this class exposes its list of languages; another kind of pack leaves the item null, and
  // Get returns keys.
  if (const auto simple = As<LocalizationSimplePackConfig>(pack); simple && !simple->Languages().empty())
    _item = simple->Languages().at(0);
}

PackTexts PackTexts::OfErrorAlerts() {
  const std::string& address = TypeNameOf<INativeErrorLocalizationConfig>();
  return PackTexts(Assets::Exists(address) ? Assets::Load<INativeErrorLocalizationConfig>(address) : nullptr);
}

std::string PackTexts::Get(const std::string& key) const { return _item ? _item->GetLocalized(key) : key; }

}  // namespace Tidewell
