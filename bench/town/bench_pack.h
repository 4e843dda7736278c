#pragma once

#include <string>

namespace Tidewell {

// The content pack of the town benchmarks, and what the stored towns must know of it.

// Quests of the bench that follow goods, contracts and items, so that every harvest and every new item checks them.
inline constexpr int RunningQuests = 50;
inline constexpr int ClosedQuests = 280;
inline constexpr int StartedQuests = 20;

// The first lesson, which a grown town has long finished: until then it holds the bakery and the cafeteria back.
inline constexpr const char* LessonQuests[] = {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill",
                                               "feed_hens"};

// The whole first line of quests, which a grown town has closed too: past it, the town's later quests run.
inline constexpr const char* FirstLineQuests[] = {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill",
                                                  "feed_hens", "cook_dish",  "fill_order"};

// The events configuration lists the bench's past islands and permanent expeditions beside the starter pack's.
inline constexpr int ClosedEventRecords = 30;
inline constexpr int PermanentRecords = 8;

enum class BenchPack { Plain, Quests, LessonHolds, Events, Season, FeatureAnalytics };

// The starter pack with no limits in the shop, which would hide all but a few fields, factories and trees of a town,
// and without the order givers and the shore in its first layout. Written once for each kind, on first use.
const std::string& PackWithoutLimits(BenchPack kind = BenchPack::Plain);

}  // namespace Tidewell
