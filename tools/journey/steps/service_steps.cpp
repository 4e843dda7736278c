#include <algorithm>

#include "app/local_server_transport.h"
#include "base/text/format.h"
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

// From now on the desktop has nothing to open an address with, as one without a browser or mail program.
JOURNEY_STEP(DesktopOpensNothing, "the desktop opens nothing") {
  Cast<RecordingDesktop>(Platform::Desktop())->OpensUrls = false;
}

// The desktop's next message box is answered with that button, counted from 0; unanswered, a box is closed.
JOURNEY_STEP(DesktopAnswers, "the desktop answers") {
  Cast<RecordingDesktop>(Platform::Desktop())->Answers.push_back(static_cast<size_t>(words.Number()));
}

// A message box whose title, text or a button holds that text has been shown.
JOURNEY_STEP(ExpectMessageBox, "expect message box") {
  const std::string part = words.Text();
  const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
  const auto fits = [&](const MessageBox& box) {
    return box.Title.contains(part) || box.Message.contains(part) ||
           std::ranges::any_of(box.Buttons, [&](const std::string& button) { return button.contains(part); });
  };
  Player::WaitUntil([&] { return std::ranges::any_of(desktop->ShownBoxes, fits); },
                    [] { return "no such message box was shown"; });
}

JOURNEY_STEP(ExpectClipboard, "expect clipboard") {
  const std::string part = words.Text();
  const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
  Player::WaitUntil([&] { return desktop->ClipboardText.contains(part); },
                    [&] { return Format("the clipboard holds \"{}\"", desktop->ClipboardText); });
}

}  // namespace Tidewell
