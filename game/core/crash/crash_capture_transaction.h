#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

// A named record around a call that could bring the game down, such as a native dialog: open while the call runs,
// with the steps it logs. Like the crash keeper's containers it is kept in memory only, for whoever looks at what is
// in flight; nothing of it is written anywhere.
class CrashCaptureTransaction final : public virtual Object {
public:
  explicit CrashCaptureTransaction(std::string name, bool autoOpen = false);

  void Open();
  void Close();
  // Adds a line to the log, or puts the message in the place of all of it.
  void SetLog(std::string_view message);
  void ReplaceLog(std::string_view message);

  bool Active() const { return _active; }
  const std::string& Name() const { return _name; }
  const std::string& Log() const { return _log; }

  // Those open now, oldest first.
  static std::vector<Ref<CrashCaptureTransaction>> OpenTransactions();

private:
  void OnConstructed() override;

  std::string _name;
  std::string _log;
  bool _autoOpen;
  bool _active = false;
};

// A transaction of that name, open for as long as the scope lasts.
class CrashCaptureScope final {
public:
  explicit CrashCaptureScope(std::string name) : _transaction(New<CrashCaptureTransaction>(std::move(name), true)) {}
  ~CrashCaptureScope() { _transaction->Close(); }
  CrashCaptureScope(const CrashCaptureScope&) = delete;
  CrashCaptureScope& operator=(const CrashCaptureScope&) = delete;

  CrashCaptureTransaction& operator*() const { return *_transaction; }
  CrashCaptureTransaction* operator->() const { return _transaction.Get(); }

private:
  Ref<CrashCaptureTransaction> _transaction;
};

}  // namespace Tidewell
