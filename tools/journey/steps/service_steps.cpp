#include <algorithm>

#include "app/local_server_transport.h"
#include "engine/device/platform.h"
#include "engine/device/system_language.h"
#include "server/local_server.h"
#include "server/services/support_server.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

namespace Tidewell {

// From now on, and at every later start, the device speaks that language, as "de"; a game without a language of its
// own follows it, and so does the store.
JOURNEY_STEP(DeviceSpeaks, "device speaks") {
  journey.DeviceLanguage = words.Text();
  SystemLanguage::SetCurrent(journey.DeviceLanguage);
}

JOURNEY_STEP(ExpectReport, "expect report") {
  const SupportServer& support = journey.Game().Server().Server().Support();
  Player::WaitUntil([&] { return !support.Reports().empty(); }, [] { return "the server has no bug report"; });
}

JOURNEY_STEP(ExpectOpened, "expect opened") {
  const std::string part = words.Text();
  const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
  const auto fits = [&](const std::string& url) { return url.contains(part); };
  Player::WaitUntil([&] { return std::ranges::any_of(desktop->OpenedUrls, fits); },
                    [] { return "no such address was opened"; });
}

}  // namespace Tidewell
