#include <map>

#include "base/json/json.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

// Makes the table of what each level unlocks from the consumables' own "_level", so that nobody keeps it by hand.
void ListConsumablesByLevel(ContentFiles& files) {
  std::multimap<int, std::string> uids;
  for (const auto& [path, bytes] : files) {
    const size_t name = path.rfind('/') + 1;
    if (!path.ends_with(".json") || !path.substr(0, name).ends_with("/Consumables/") || path.contains("catalog."))
      continue;

    // A file that does not parse is the content check's to report.
    const int level = Json::TryParse(bytes, Json::Syntax::WithComments).value_or(Json()).Get<int>("_level");
    if (level > 0) uids.emplace(level, path.substr(name, path.rfind('.') - name));
  }

  Json matches = Json::Array();
  for (const auto& [level, uid] : uids) matches.Add(Json::Object({{"_level", level}, {"_configUid", uid}}));
  files.emplace("economy/Consumables/leveled_uid_match_config.json",
                Json::Object({{"$type", "LeveledUidMatchConfig"}, {"_leveledUidMatches", matches}}).ToText());
}

}  // namespace

REGISTER_PACK_STEP(ListConsumablesByLevel);

}  // namespace Tidewell
