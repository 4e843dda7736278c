/*
 * Gives a text its localization key, and leaves it alone when the target is null or the key blank.
 */
#include "game/ui/popups/template_texts.h"

#include "base/text/text.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void SetKeyUnlessBlank(const Ref<TextTarget>& target, const std::string& key) {
  if (target && !IsBlank(key)) target->SetLocalizationKey(key);
}

}  // namespace Tidewell
