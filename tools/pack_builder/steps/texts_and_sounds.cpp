/*
 * Replaces the ".texts" and ".sound" files of the content with what is made from them: JSON assets
 * under "texts/" and WAV files beside their descriptions. Both steps use ConsumeSources to parse,
 * hand over and remove their sources.
 */
#include "base/stored/stored_reader.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/sounds/synthesiser.h"
#include "tools/pack_builder/texts/text_packs.h"

namespace Tidewell {

namespace {

// Takes the JSON files of one kind out of the content, and hands each to `use`.
void ConsumeSources(ContentFiles& files, std::string_view extension, const auto& use) {
  for (auto file = files.begin(); file != files.end();) {
    const auto& [path, bytes] = *file;
    if (!path.ends_with(extension)) {
      ++file;
      continue;
    }
    try {
      use(path, Json::Parse(bytes, Json::Syntax::WithComments));
    } catch (const FormatError& error) {
      throw ContentError(path + ": " + error.what());
    }
    // Erased only after `use` returns, because `path` and `bytes` refer into this entry.
    file = files.erase(file);
  }
}

void GatherTexts(ContentFiles& files) {
  TextPacks packs;
  ConsumeSources(files, ".texts", [&](const std::string& path, const Json& texts) { packs.Add(path, texts); });
  // Waits until all sources are read, since several files may add to one pack.
  for (const auto& [address, asset] : packs.Assets()) files["texts/" + address + ".json"] = asset.ToText();
}

void SynthesiseSounds(ContentFiles& files) {
  ConsumeSources(files, ".sound", [&](const std::string& path, const Json& description) {
    // "a/bell.sound" becomes "a/bell.wav".
    files[path.substr(0, path.rfind('.')) + ".wav"] = SynthesiseSound(description);
  });
}

}  // namespace

REGISTER_PACK_STEP(GatherTexts);
REGISTER_PACK_STEP(SynthesiseSounds);

}  // namespace Tidewell
