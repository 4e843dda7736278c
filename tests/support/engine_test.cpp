/*
 * Gives each test an engine whose clock moves only when the test steps it. The waiting methods all
 * come down to `Engine::Step`, and `RestartEngine` swaps the engine while the log watch and the
 * data folder live on.
 */
#include "tests/support/engine_test.h"

#include "engine/assets/assets.h"
#include "engine/host/headless_host.h"
#include "engine/loop/time.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

class OneFileSource final : public IAssetSource {
public:
  // The address is taken from the path before the file is moved away. This relies on `_address`
  // being declared before `_file`, as members are initialised in that order.
  explicit OneFileSource(AssetFile file) : _address(AddressOfPath(file.Path)), _file(std::move(file)) {}

  bool Contains(const std::string& address) const override { return address == _address; }
  std::optional<AssetFile> Read(const std::string&) const override { return _file; }
  std::vector<std::string> Addresses() const override { return {_address}; }

private:
  std::string _address;
  AssetFile _file;
};

}  // namespace

// A session filters the log as its settings say, for the rest of the process: each test begins unfiltered, as it
// would alone.
EngineTest::EngineTest() {
  Log::UpdateSettings({~LogType{}, ~LogTag{}});
  RestartEngine();
}

EngineTest::~EngineTest() {
  // The engine goes first, so that errors logged while it shuts down are counted too.
  _engine.reset();
  for (const std::string& error : _log.Errors()) ADD_FAILURE() << "Unexpected error in the log: " << error;
}

void EngineTest::Step(int frames) {
  for (; frames > 0; --frames) Engine::Current().Step(FrameLength);
}

void EngineTest::RunFor(TimeSpan duration) {
  const TimeSpan start = Time::RealTime();
  // What is left is read off the clock after each step, because frames may differ in length.
  for (TimeSpan left = duration; left > TimeSpan::zero(); left = start + duration - Time::RealTime())
    Engine::Current().Step(LongWaitFrame(duration - left, left, FrameLength));
}

void EngineTest::RunUntil(const std::function<bool()>& condition, TimeSpan limit) {
  // The condition is tested before the limit and before any step: one that already holds costs no
  // frame.
  for (const TimeSpan end = Time::RealTime() + limit; !condition(); Step())
    if (Time::RealTime() >= end) throw Error("What the test waits for has not happened in time.");
}

void EngineTest::RestartEngine(TimeSpan later) {
  // Must be worked out while the old engine exists. Started at 9:00 with 5 minutes run, an hour
  // `later` gives 10:05; the first start ignores `later`.
  const DateTime start = _engine ? *_engine->Options().VirtualStart + Time::RealTime() + later
                                 : DateTime::FromCalendar({.Year = 2026, .Month = 6, .Day = 1, .Hour = 9});
  _engine.reset();
  _engine = std::make_unique<Engine>(EngineOptions{.DataFolder = DataFolder(), .VirtualStart = start});
}

void EngineTest::AddAsset(const std::string& path, const std::string& text) {
  Assets::Mount(New<OneFileSource>(AssetFile{path, text}));
}

}  // namespace Tidewell
