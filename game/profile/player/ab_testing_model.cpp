/*
 * Keeps two cohort maps in the state, the assigned and the forced, and lays the forced over the
 * assigned when asked for the tests in force. Both maps are read through ReadOrReset, which
 * replaces an unreadable one. Forced tests can also wait in the device preferences, from where the
 * constructor moves them into the state.
 */
#include "game/profile/player/ab_testing_model.h"

#include "base/text/format.h"
#include "engine/storage/preferences.h"
#include "game/core/log/log.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class AbTestingModel final : public BaseModel, public IAbTestingModel {
public:
  AbTestingModel(std::string modelPath, Ref<IPipe> pipe) : BaseModel(std::move(modelPath), std::move(pipe)) {
    if (Preferences::HasKey(DEBUG_AB_TESTS_KEY)) RestoreDebugTests();
  }

  Ref<const Cohorts> AbTests() override {
    const Ref<Cohorts> remembered = ReadOrReset(_abTests, AB_TESTS_KEY, "tests");
    const Ref<Cohorts> forced = ReadOrReset(_debugAbTests, DEBUG_AB_TESTS_KEY, "debug tests");
    if (forced->empty()) return remembered;

    // A copy, so that the forced cohorts do not leak into the assigned map. With {a: 1, b: 2}
    // assigned and {b: 5, c: 0} forced, the result holds a: 1, b: 5 and c: 0.
    auto tests = Ref<Cohorts>(std::make_shared<Cohorts>(*remembered));
    for (const auto& [uid, cohort] : *forced) {
      tests->erase(uid);
      tests->emplace(uid, cohort);
    }
    return tests;
  }
  Ref<const Cohorts> AssignedAbTests() override { return ReadOrReset(_abTests, AB_TESTS_KEY, "tests"); }
  void SetAbTests(const Cohorts& tests) override { _abTests.SetValue(Pipe(), tests); }

  Ref<const Cohorts> DebugAbTests() override { return ReadOrReset(_debugAbTests, DEBUG_AB_TESTS_KEY, "debug tests"); }
  void SetDebugAbTests(const Cohorts& tests) override { _debugAbTests.SetValue(Pipe(), tests); }

  void SaveDebugAbTests(const Cohorts& tests) override {
    try {
      Preferences::SetString(DEBUG_AB_TESTS_KEY, Json::From(tests).ToText());
      Preferences::Save();
    } catch (const std::exception& error) {
      Log::Error(Describe("saving debug tests", error));
    }
  }

private:
  // Both keys serve as whole pipe paths, not joined to the model's path. The debug key also names
  // the device preference.
  static constexpr char AB_TESTS_KEY[] = "abTests";
  static constexpr char DEBUG_AB_TESTS_KEY[] = "debugAbTests";

  static std::string Describe(const std::string& activity, const std::exception& error) {
    return Format("[AbTestingModel] Exception occured when {}.\nMessage:{}", activity, error.what());
  }

  void RestoreDebugTests() {
    try {
      const Json tests = Json::Parse(Preferences::GetString(DEBUG_AB_TESTS_KEY));
      if (!tests.IsObject()) throw FormatError("The saved tests are no object");
      // Only the outer kind has been checked by now; whether the members are cohort numbers shows
      // when ReadOrReset reads them.
      Pipe()->Write(DEBUG_AB_TESTS_KEY, tests);
      // Comes last: an exception from the steps before leaves the saved text in place for the next
      // construction to try again.
      Preferences::DeleteKey(DEBUG_AB_TESTS_KEY);
    } catch (const std::exception& error) {
      Log::Error(Describe("restoring debug tests", error));
    }
  }

  // The cohorts are the one part of the state that is mended rather than met as damage: a set that is no map of
  // cohort numbers is replaced by an empty one, with a warning, and the player joins the tests afresh.
  bool OddKindIsDamage() const override { return false; }

  Ref<Cohorts> ReadOrReset(ModelProperty<Cohorts>& property, const std::string& key, const std::string& name) {
    std::optional<FormatError> unreadable;
    // The callback may not throw, so it carries the error out in a variable. The reset waits until
    // Inspect has returned, because writing inside would change the document while its token is
    // being looked at.
    Pipe()->Inspect(key, typeid(Json), [&](const Json* stored) {
      // Missing or null is not unreadable: it goes on to the property without a warning.
      if (!stored || stored->IsNull()) return;
      try {
        (void)stored->As<Cohorts>();
      } catch (const FormatError& error) {
        unreadable = error;
      }
    });
    if (!unreadable) return property.GetValue(Pipe());
    Log::Warning(Describe("getting " + name, *unreadable));
    // Stores the empty map rather than just returning one, so that later reads find a readable
    // value.
    property.SetValue(Pipe(), Cohorts{});
    return property.GetValue(Pipe());
  }

  ModelProperty<Cohorts> _abTests{AB_TESTS_KEY};
  ModelProperty<Cohorts> _debugAbTests{DEBUG_AB_TESTS_KEY};
};

REGISTER_STATE_MODEL(AbTestingModel, "abTests");

}  // namespace Tidewell
