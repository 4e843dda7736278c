/*
 * Exercises the collection helpers and pools: random picks, searches, map edits, list tails,
 * trees, component containers and pooled factories. The tests share one fixture, and some rely on
 * the engine's random sequence or the captured log. Stateful helpers are driven through a fixed
 * series of calls, where an expected result depends on the calls before it.
 */
#include "game/core/collections/data_container.h"
#include "game/core/collections/lists.h"
#include "game/core/collections/maps.h"
#include "game/core/collections/random_picks.h"
#include "game/core/collections/tree_collection.h"
#include "game/core/pools/factories.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using CollectionsTest = EngineTest;

TEST_F(CollectionsTest, WeightedPicksStayInRange) {
  const std::vector<float> rates{5, 0, 1};
  // The rates sum to 6, and low draws land at the back: 0.2 gives 1.2, more than the last item's
  // 1, so the pick passes the zero rate and lands on index 0.
  EXPECT_EQ(Detail::IndexForDraw(rates, 3, 0), 2u);
  EXPECT_EQ(Detail::IndexForDraw(rates, 3, 0.2f), 0u);
  EXPECT_EQ(Detail::IndexForDraw(rates, 3, 1), 0u);
  // With no rate above zero the index equals the count, one past the end, so a caller has to check
  // it before indexing. GetRandomItem falls back to the last item instead, as 'b' shows below.
  EXPECT_EQ(GetRandomIndex(3, std::vector<float>(3)), 3u);

  Random random(7);
  using Weighted = std::vector<std::pair<char, float>>;
  EXPECT_EQ(GetRandomItem(Weighted{{'a', 0}, {'b', 0}}, random), 'b');
  EXPECT_EQ(GetRandomItem(Weighted{{'a', -1}, {'b', 2}, {'c', 0}}, random), 'b');
}

// The engine's sequence is what later picks draw from, so each pick makes exactly its own draws: a shuffle of n items
// n - 1, a guarded shuffle n whatever its guard says, a seeded pick none.
TEST_F(CollectionsTest, PicksAndShufflesMakeTheirOwnDrawsOnly) {
  Random& engine = Engine::Current().GetRandom();
  const std::vector<int> items{1, 2, 3, 4, 5};
  const auto drawsMade = [&](const std::function<void()>& pick) {
    // Keeps a copy of the generator from before the pick and steps it until its next bits match
    // the engine's. The comparison draws from temporary copies, so it moves neither sequence. Zero
    // to nine draws can be told; beyond that the result is -1.
    Random before = engine;
    pick();
    for (int draws = 0; draws < 10; ++draws, before.NextBits())
      if (Random(before).NextBits() == Random(engine).NextBits()) return draws;
    return -1;
  };

  std::vector<int> shuffled = items;
  EXPECT_EQ(drawsMade([&] { Shuffle(shuffled); }), 4);
  std::vector<int> guarded = items;
  EXPECT_EQ(drawsMade([&] { ShuffleSelf<int>(guarded, [](int) { return false; }); }), 5);
  EXPECT_EQ(guarded, items);
  int seeded = 0;
  EXPECT_EQ(drawsMade([&] { seeded = GetRandomItem(items, 42); }), 0);
  EXPECT_EQ(GetRandomItem(items, 42), seeded);
  EXPECT_EQ(drawsMade([&] { GetRandomItem(std::vector<int>()); }), 0);
}

// A bucket of goods by rate: a draw of 0 takes the first, and a target that rounding puts past the running sum (here
// 1e8 swallows the ones, or the total comes out a step above the sum of the rates) takes the last that has a rate.
TEST_F(CollectionsTest, RatedPicksReachTheirTargetOrTakeTheLast) {
  const std::vector<float> quarters{1, 3};
  const std::vector<float> rounded{1e8f, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<float> lastNil{0.2f, 0.05f, 0.2f, 0};
  const std::vector<float> firstNil{0, 5};
  const std::vector<float> allNil{0, 0};
  const struct {
    // Spans only view the named vectors above, which therefore have to outlive the table.
    std::span<const float> Rates;
    // Scaled by the sum of the rates to give the target, and reaching it exactly counts: for {1,
    // 3}, 0.25 gives 1 and takes index 0, while 0.26 gives 1.04 and takes index 1.
    double Draw;
    size_t Index;
  } cases[] = {{quarters, 0, 0},         {quarters, 0.25, 0}, {quarters, 0.26, 1}, {quarters, 1, 1}, {rounded, 1, 7},
               {lastNil, 0.99999995, 2}, {firstNil, 0, 0},    {firstNil, 0.5, 1},  {allNil, 1, 0}};
  for (const auto& each : cases) EXPECT_EQ(Detail::IndexForRateDraw(each.Rates, each.Draw), each.Index) << each.Draw;
}

TEST_F(CollectionsTest, TiesGoToTheFirstUnlessTheLastIsAskedFor) {
  const std::vector<std::string> words{"a", "bb", "cc"};
  const auto length = [](const std::string& word) { return word.size(); };
  EXPECT_EQ(FindMax(words, length), "bb");
  EXPECT_EQ(FindMax(words, length, true), "cc");
  EXPECT_EQ(FindMin(std::vector<std::string>{"a", "b"}, length, true), "b");
  // Empty input gives a default value and a logged warning, not an exception.
  EXPECT_EQ(FindMin(std::vector<std::string>(), length), "");
  EXPECT_EQ(LoggedLineWith("Collection is empty"),
            "[Warning (Default)] Collection is empty - returning default value.");
  EXPECT_EQ(RemoveDuplicates(std::vector{1, 2, 1, 3, 2}), (std::vector{1, 2, 3}));
  // Four values have no middle one, so the two nearest, 2 and 3, are averaged.
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5f);
  EXPECT_THROW(GetSubArray(words, 4), NotFoundError);
}

// What an absent key gives, what a second entry under a key does, and what is taken out.
TEST_F(CollectionsTest, MapsAddTakeAndReplaceAsTheyPromise) {
  std::map<std::string, int> counts{{"a", 7}, {"b", 1}, {"c", 7}, {"d", 7}};
  EXPECT_TRUE(RemoveByValue(counts, 7));
  EXPECT_FALSE(RemoveByValue(counts, 7));
  EXPECT_EQ(counts, (std::map<std::string, int>{{"b", 1}}));

  EXPECT_EQ(AddNGet(counts, "e", 5), 5);
  EXPECT_THROW(AddNGet(counts, "e", 6), Error);
  // Merge overwrites where AddNGet refuses: e goes from 5 to 9.
  Merge(counts, std::map<std::string, int>{{"e", 9}, {"f", 2}});
  EXPECT_EQ(counts, (std::map<std::string, int>{{"b", 1}, {"e", 9}, {"f", 2}}));

  EXPECT_EQ(TryGetAndRemove(counts, "e"), 9);
  EXPECT_EQ(TryGetAndRemove(counts, "e"), std::nullopt);
  EXPECT_EQ(PullOut(counts, "f"), 2);
  EXPECT_EQ(PullOut(counts, "f"), 0);
  EXPECT_EQ(GetValueOrDefault(counts, "b"), 1);
  EXPECT_EQ(GetValueOrDefault(counts, "z"), 0);
  // Only b is left, so looking up the absent z inserted nothing.
  EXPECT_EQ(counts.size(), 1u);
}

// Each look gives what came at the end since the last one, or all when the list changed otherwise.
TEST_F(CollectionsTest, AListTailGivesWhatCameSinceTheLastLook) {
  // Items are shared pointers because the tail tells them apart by identity, not by value.
  const auto item = [](int value) { return std::make_shared<int>(value); };
  const auto one = item(1);
  const auto two = item(2);
  const auto three = item(3);
  const auto four = item(4);
  ListTail<std::shared_ptr<int>> tail;
  const auto look = [&](const std::vector<std::shared_ptr<int>>& items) {
    const auto seen = tail.Next(items);
    std::string given = seen.Whole ? "whole:" : "";
    for (const auto& value : seen.Items) given += std::to_string(*value);
    return given;
  };
  // Order matters, as each row is judged against the one before it. After {one, two}, a list that
  // still has two in second place and three behind it gives just 3.
  const std::vector<std::pair<std::vector<std::shared_ptr<int>>, std::string>> looks{
      {{}, "whole:"},
      {{one, two}, "whole:12"},
      {{one, two}, ""},
      {{one, two, three}, "3"},
      {{two, three, four}, "whole:234"},  // One went before the last seen, and another came.
      {{two, three}, "whole:23"},         // The last seen went.
      {{two, three, item(3)}, "3"},       // An equal item is another one.
      {{}, "whole:"},
  };
  for (const auto& [items, given] : looks) EXPECT_EQ(look(items), given) << given;
}

TEST_F(CollectionsTest, TreesAreWalkedDepthFirst) {
  TreeCollection<char> tree;
  const auto values = [](const auto& nodes) {
    std::string walked;
    for (const auto& node : nodes) walked += node->Value();
    return walked;
  };
  EXPECT_EQ(values(tree.Nodes()), "");
  const auto a = tree.Add('A');
  // Add returns the new node, so D goes under B, not under A.
  a->Add('B')->Add('D');
  a->Add('C');
  tree.Add('E');
  EXPECT_EQ(values(tree.Nodes()), "ABDCE");
  // Nodes leaves out the node it is called on, while GetValues starts with it.
  EXPECT_EQ(values(a->Nodes()), "BDC");
  EXPECT_EQ(a->GetValues(), (std::vector{'A', 'B', 'D', 'C'}));
  tree.Clear();
  EXPECT_TRUE(tree.RootNodes().empty() && tree.Nodes().empty());
  // The handle a keeps its subtree usable after the tree has let go of it.
  EXPECT_EQ(values(a->Nodes()), "BDC");
}

TEST_F(CollectionsTest, ComponentsAreFoundByAnyOfTheirTypes) {
  const auto data = New<DataContainer>();
  const auto pool = New<SimplePool<int>>();
  data->AddComponent(pool);
  EXPECT_TRUE(data->GetComponent<IPool<int>>() == pool);
  // The same interface that GetComponent has just resolved gives nothing here, so the two lookups
  // can't be swapped.
  EXPECT_FALSE(data->TryGetComponent<IPool<int>>());
  data->AddValue("count", 3);
  EXPECT_EQ(data->TryGetValue<int>("count"), 3);
  // A value stored under another type throws; it isn't reported as absent.
  EXPECT_THROW(data->TryGetValue<std::string>("count"), InvalidCastError);
}

TEST_F(CollectionsTest, APooledFactoryReusesWhatItTookBackAndDestroysWhatThePoolRefuses) {
  // A pool that takes nothing.
  class FullPool final : public IPool<int> {
  public:
    std::optional<int> TryPop() override { return std::nullopt; }
    bool TryPush(int) override { return false; }
  };
  // Journal that the callbacks append to, so one string checks both which ran and in what order.
  std::string calls;
  const auto inner = New<DelegateFactory<int, int>>(
      [&](int model) {
        calls += "make" + std::to_string(model) + " ";
        return model * 10;
      },
      [&](int instance) { calls += "destroy" + std::to_string(instance) + " "; });
  const auto pooled = New<SmartFactory<int, int>>(inner, New<SimplePool<int>>());
  pooled->OnPop = [&](int instance, int model) {
    calls += "pop" + std::to_string(instance) + "/" + std::to_string(model) + " ";
  };
  pooled->OnPush = [&](int instance) { calls += "push" + std::to_string(instance) + " "; };
  EXPECT_EQ(pooled->Create(1), 10);
  EXPECT_EQ(pooled->Create(2), 20);
  pooled->Destroy(10);
  pooled->Destroy(20);
  // The pool hands back the last instance pushed, 20, and OnPop receives it with the new model 3;
  // the inner factory makes nothing.
  EXPECT_EQ(pooled->Create(3), 20);
  EXPECT_EQ(calls, "make1 make2 push10 push20 pop20/3 ");

  calls.clear();
  const auto refusing = New<SmartFactory<int, int>>(inner, New<FullPool>());
  // Set so that the missing push40 shows a refused instance skipping OnPush and going to the inner
  // factory's destroy.
  refusing->OnPush = pooled->OnPush;
  EXPECT_EQ(refusing->Create(4), 40);
  refusing->Destroy(40);
  EXPECT_EQ(calls, "make4 destroy40 ");
}

}  // namespace Tidewell
