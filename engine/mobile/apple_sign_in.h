#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/loop/engine.h"

namespace Tidewell {

// What Sign in with Apple answers: a credential, or an error (1001 is a cancel by the user).
struct AppleCredential {
  std::string UserId;
  std::string FullName;  // Empty when the credential is not an Apple ID's.
};

struct AppleAuthorizationError {
  static constexpr int CANCELED = 1001;

  int Code = 1000;
  std::string LocalizedFailureReason;
  std::string LocalizedDescription;
};

using AppleSignInAnswer = std::variant<AppleCredential, AppleAuthorizationError>;

// The platform's Sign in with Apple. No host has it; tests say that it is supported and what it answers next. An
// answer is delivered by the next Update, as the platform's manager does.
struct AppleSignInPlatform final : EngineModule {
  using OnAnswer = std::function<void(const AppleSignInAnswer&)>;

  static AppleSignInPlatform& Current() { return Engine::Module<AppleSignInPlatform>(); }

  void LoginWithAppleId(OnAnswer onAnswer) { _pending = std::move(onAnswer); }
  void QuickLogin(OnAnswer onAnswer) { _pending = std::move(onAnswer); }

  void Update() {
    if (!_pending) return;
    const OnAnswer answer = std::exchange(_pending, {});
    answer(NextAnswer);
  }

  void Revoke(const std::string& message) const {
    if (OnCredentialsRevoked) OnCredentialsRevoked(message);
  }

  bool IsSupported = false;
  AppleSignInAnswer NextAnswer = AppleAuthorizationError{.Code = 1000, .LocalizedFailureReason = "unknown"};
  std::function<void(const std::string&)> OnCredentialsRevoked;

private:
  OnAnswer _pending;
};

}  // namespace Tidewell
