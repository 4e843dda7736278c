#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

// The editor and the web player are the hosts that a game made in an engine's editor meets besides the devices.
enum class RuntimePlatform { Editor = 7, IPhone = 8, Android = 11, Desktop = 13, WebPlayer = 17 };
ENUM_NAMES(RuntimePlatform, Editor, IPhone, Android, Desktop, WebPlayer);

struct MessageBox {
  std::string Title;
  std::string Message;
  std::vector<std::string> Buttons;
};

// What the system around the game does for it. The window host brings the real one.
class IDesktop : public virtual Object {
public:
  virtual std::string Clipboard() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  // False when nothing took the address, as on a desktop with no browser or mail program.
  virtual bool OpenUrl(const std::string& url) = 0;

  // Blocks until it is answered: the index of the button, or nothing when the box was closed.
  virtual std::optional<size_t> ShowMessageBox(const MessageBox& box) = 0;
};

// The desktop of a run with no window: it remembers what it was asked.
struct RecordingDesktop final : IDesktop {
  std::string Clipboard() const override { return ClipboardText; }
  void SetClipboard(const std::string& text) override { ClipboardText = text; }
  bool OpenUrl(const std::string& url) override {
    OpenedUrls.push_back(url);
    return OpensUrls;
  }
  std::optional<size_t> ShowMessageBox(const MessageBox& box) override;

  std::string ClipboardText;
  std::vector<std::string> OpenedUrls;
  bool OpensUrls = true;  // False for a desktop that has nothing to open them with.
  std::vector<MessageBox> ShownBoxes;
  std::vector<size_t> Answers;  // For the boxes to come, in order; without one a box is closed.
};

struct Platform {
  static RuntimePlatform Current();
  static void SetCurrent(RuntimePlatform platform);  // For tests of the phones' code.

  static const Ref<IDesktop>& Desktop();
  static void SetDesktop(Ref<IDesktop> desktop);

  // Only web and mail addresses are opened: the text may come from a server. False when none was.
  static bool OpenUrl(const std::string& url);
};

}  // namespace Tidewell
