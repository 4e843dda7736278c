/*
 * Fills the folder's name into a localized alert and shows it as a message box from a short-lived
 * engine on that same folder.
 */
#include "app/data_folder_alert.h"

#include "base/diagnostics/console.h"
#include "base/text/text.h"
#include "engine/content/built_in_content.h"
#include "engine/loop/engine.h"
#include "engine/sdl/sdl_window.h"
#include "game/services/localization/packs/pack_texts.h"

namespace Tidewell {
namespace {

constexpr char TitleKey[] = "data_folder.unwritable.title";
constexpr char MessageKey[] = "data_folder.unwritable";
constexpr char OkKey[] = "button.ok";

}  // namespace

MessageBox UnwritableDataFolderBox(const std::string& folder) {
  const PackTexts texts = PackTexts::OfErrorAlerts();
  return {texts.Get(TitleKey), ReplaceAll(texts.Get(MessageKey), "{folder}", folder), {texts.Get(OkKey)}};
}

void ShowUnwritableDataFolderBox(const std::string& folder, const std::string& contentFolder) {
  try {
    // The engine stays in scope until the box has closed, because the texts are looked up through
    // it and the content opened on it.
    const Engine engine({.DataFolder = folder});
    BuiltInContent::Open(contentFolder + "/builtin");
    SdlWindow::ShowMessageBoxAlone(UnwritableDataFolderBox(folder));
  } catch (const std::exception& error) {
    // An error ends here as a warning, so the caller can still rethrow the one that brought it
    // here.
    Console::Warning(std::string("The box that says so cannot be shown: ") + error.what());
  }
}

}  // namespace Tidewell
