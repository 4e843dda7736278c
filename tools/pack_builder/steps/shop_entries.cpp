/*
 * Fills the shop's tabs from the ".shop" files among the content, then removes those files. The
 * shop's own file names the tabs; each short entry is expanded to its stored form, announced in
 * the files of the levels that allow it, and filed under its tab by unlock level. Level files are
 * rewritten along the way, the shop's file once at the end. Without the shop's file nothing is
 * changed.
 */
#include <algorithm>
#include <map>

#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {

namespace {

constexpr char ShopTabsFile[] = "commerce/shop/Shop/Items.json";

// The stored form of an entry that is written as in docs/content.md.
Json ExpandShopEntry(const std::string& uid, const Json& written) {
  Json limits = Json::Array();
  for (const auto& [level, copies] : written["limits"].Members())
    limits.Add(Json::Object({{"_requiredLevel", Json(level).As<int>()}, {"_maxItemQuantity", copies}}));

  Json prices = Json::Array();
  const std::string currency = "Consumables/" + written.Get<std::string>("currency", "coin");
  for (const Json& count : written["price"].Items())
    prices.Add(Json::Object({{"ItemConsumableConfig", currency}, {"Count", count}}));
  // UnlockLevelOf reads the first limit, so an entry without one must not get past here.
  if (limits.Size() == 0 || prices.Size() == 0) throw FormatError("an entry needs a price and a limit");

  Json view = written.Get<Json>("_shopItemView", Json::Object());
  view.Set("_locationItemConfigReference", "LocationItems/" + uid);
  Json entry = Json::Object({{"_uid", uid},
                             {"_shopItemQuantityInfos", limits},
                             {"_shopItemPriceInfos", Json::Array({Json::Object({{"_prices", prices}})})}});
  // Fields written with an underscore are taken over as they are and replace the derived ones. The
  // view is set again afterwards, as this copy would bring back the written one without its
  // location reference.
  for (const auto& [key, value] : written.Members())
    if (key.starts_with('_')) entry.Set(key, value);
  entry.Set("_shopItemView", view);
  return entry;
}

int UnlockLevelOf(const Json& entry) {
  return entry["_shopItemQuantityInfos"].Items().at(0).Get<int>("_requiredLevel");
}

// Each level that allows the item, or more of it, says so; unless its file already does.
void AddToLevelUnlocks(ContentFiles& files, const Json& entry) {
  const Json& uid = entry["_uid"];
  int allowedBefore = 0;
  for (const Json& row : entry["_shopItemQuantityInfos"].Items()) {
    const int allowed = row.Get<int>("_maxItemQuantity");
    // Updated before any row is skipped, so a level without a file still counts for the next.
    // Limits of 1 at level 3 and 4 at level 5 give a new item with _count 0, then one that is not
    // new with _count 3.
    const int before = std::exchange(allowedBefore, allowed);
    const auto file = files.find(Format("economy/levels/Levels/{}.json", row.Get<int>("_requiredLevel")));
    if (file == files.end() || entry.Get<bool>("_showOnlyWhenInStorage")) continue;

    Json level = ParseContentFile(file->first, file->second);
    Json unlocks = level.Get<Json>("_unlockedItems", Json::Array());
    if (std::ranges::any_of(unlocks.Items(), [&](const Json& unlock) { return unlock["_localizationKey"] == uid; }))
      continue;
    unlocks.Add(Json::Object({{"$type", "LevelUpUnlockedLocationItemInfo"},
                              {"_localizationKey", uid},
                              {"_locationItemConfig", "LocationItems/" + uid.String()},
                              {"_isNew", before == 0},
                              {"_count", before == 0 ? 0 : std::max(0, allowed - before)}}));
    level.Set("_unlockedItems", unlocks);
    // Replaces only the bytes of a file that exists; GatherShopEntries is looping over `files`
    // during this call, so nothing may be added or removed here.
    file->second = level.ToText();
  }
}

// Fills the shop's tabs from the features' ".shop" files, by unlock level. A tab that gets nothing is left out.
void GatherShopEntries(ContentFiles& files) {
  if (!files.contains(ShopTabsFile)) return;
  Json shop = ParseContentFile(ShopTabsFile, files.at(ShopTabsFile));
  std::map<std::string, std::multimap<int, Json>> entriesByTab;
  // Gives every tab an empty list, so that a failed lookup below means an unknown tab and the
  // later at() finds each one.
  for (const Json& tab : shop["_shopTabInfos"].Items()) entriesByTab[tab["_groupType"].String()];

  for (const auto& [path, bytes] : files) {
    if (!path.ends_with(".shop")) continue;
    const Json entries = ParseContentFile(path, bytes);
    for (const auto& [uid, written] : entries.Members()) try {
        const auto tab = entriesByTab.find(written["tab"].String());
        if (tab == entriesByTab.end()) throw FormatError("the shop has no such tab");
        const Json entry = ExpandShopEntry(uid, written);
        AddToLevelUnlocks(files, entry);
        // Entries with the same unlock level stay in the order in which they were read.
        tab->second.emplace(UnlockLevelOf(entry), entry);
      } catch (const FormatError& error) {
        // The inner errors do not know where they arose, so the file and the entry are put in
        // front.
        throw ContentError(Format("{}: {}: {}", path, uid, error.what()));
      }
  }
  // Done after the loop, which must not lose the element it stands on.
  std::erase_if(files, [](const auto& file) { return file.first.ends_with(".shop"); });

  Json tabs = Json::Array();
  for (Json tab : shop["_shopTabInfos"].Items()) {
    Json entries = Json::Array();
    for (const auto& [level, entry] : entriesByTab.at(tab["_groupType"].String())) entries.Add(entry);
    tab.Set("_shopItemInfos", entries);
    if (entries.Size() > 0) tabs.Add(tab);
  }
  shop.Set("_shopTabInfos", tabs);
  files[ShopTabsFile] = shop.ToText();
}

}  // namespace

REGISTER_PACK_STEP(GatherShopEntries);

}  // namespace Tidewell
