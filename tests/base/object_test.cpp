#include "base/object/object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Tidewell {
namespace {

struct IFirst : public virtual Object {
  int First = 1;
};
struct ISecond : public virtual Object {
  int Second = 2;
};
struct IThird : public virtual Object {
  int Third = 3;
};

// The same interfaces in other orders and depths, so that each lies elsewhere in each class.
struct FirstThenSecond : IFirst, ISecond {};
struct SecondThenFirst : ISecond, IFirst {};
struct AllThree : IThird, SecondThenFirst {};
struct OnlyThird final : IThird {};

// Asks, while it is being built, whether it is an IThird: the class that derives from it adds that later.
struct AsksWhileBuilt : IFirst {
  AsksWhileBuilt() { WasThirdWhileBuilt = Detail::CastByVtable<IThird>(static_cast<IFirst*>(this)) != nullptr; }
  bool WasThirdWhileBuilt = true;
};
struct BecomesThird : AsksWhileBuilt, IThird {};

TEST(Object, CastsFindWhatDynamicCastFinds) {
  const std::vector<Ref<Object>> objects{New<FirstThenSecond>(), New<SecondThenFirst>(), New<AllThree>(),
                                         New<OnlyThird>(),       New<FirstThenSecond>(), New<AllThree>()};
  // Twice over, so that the second round meets the casts that the first one kept.
  for (int round = 0; round < 2; ++round) {
    for (const Ref<Object>& object : objects) {
      EXPECT_EQ(As<IFirst>(object).Get(), dynamic_cast<IFirst*>(object.Get()));
      EXPECT_EQ(As<ISecond>(object).Get(), dynamic_cast<ISecond*>(object.Get()));
      EXPECT_EQ(As<OnlyThird>(object).Get(), dynamic_cast<OnlyThird*>(object.Get()));
      if (const Ref<ISecond> second = As<ISecond>(object)) {
        EXPECT_EQ(As<IFirst>(second).Get(), dynamic_cast<IFirst*>(second.Get()));
        EXPECT_EQ(As<IThird>(second).Get(), dynamic_cast<IThird*>(second.Get()));
        EXPECT_EQ(As<IFirst>(second)->First, 1);
      }
      EXPECT_EQ(Is<IThird>(object), dynamic_cast<IThird*>(object.Get()) != nullptr);
    }
  }
}

TEST(Object, AClassBeingBuiltIsNotYetWhatItBecomes) {
  for (int round = 0; round < 2; ++round) {
    const Ref<BecomesThird> built = New<BecomesThird>();
    EXPECT_FALSE(built->WasThirdWhileBuilt);
    EXPECT_EQ(As<IThird>(Ref<IFirst>(built)).Get(), static_cast<IThird*>(built.Get()));
    EXPECT_FALSE(New<AsksWhileBuilt>()->WasThirdWhileBuilt);
  }
}

// An object's life ends with its last Ref, whoever still holds a Weak; one that fails in its constructor leaves
// nothing alive; an over-aligned one keeps its alignment.
TEST(Object, EndsWithItsLastRefAndFailsCleanly) {
  struct Counted final : IFirst, ISecond {
    explicit Counted(int& alive, bool fail = false) : Alive(alive) {
      if (fail) throw std::runtime_error("not made");
      ++Alive;
    }
    ~Counted() override { --Alive; }
    int& Alive;
  };
  struct alignas(64) Wide final : IFirst {
    char Bytes[64] = {};
  };

  int alive = 0;
  Ref<Counted> object = New<Counted>(alive);
  const Weak<ISecond> weak = Ref<ISecond>(object);
  Ref<IFirst> first = object;
  EXPECT_EQ(alive, 1);
  object = nullptr;
  EXPECT_TRUE(weak.Lock() != nullptr);
  EXPECT_EQ(first->First, 1);
  first = nullptr;
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(weak.Lock() == nullptr);

  EXPECT_THROW(New<Counted>(alive, true), std::runtime_error);
  EXPECT_EQ(alive, 0);

  const Ref<Wide> wide = New<Wide>();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.Get()) % 64, 0u);
  EXPECT_EQ(wide->shared_from_this().get(), static_cast<Object*>(wide.Get()));
}

}  // namespace
}  // namespace Tidewell
