#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

class Sprite;

// A login of the social network.
struct SocialAccessToken {
  std::string UserId;
  std::string TokenString;
  int64_t ExpirationUnixSeconds = 0;
};

struct SocialLoginResult {
  bool Cancelled = false;
  std::string Error;
  Json ResultDictionary = Json::Object();
  std::optional<SocialAccessToken> AccessToken;
};

struct SocialLoginStatusResult {
  std::string Error;
  bool Failed = false;
  std::optional<SocialAccessToken> AccessToken;
};

struct SocialGraphResult {
  std::string Error;
  std::string RawResult;
  Json ResultDictionary = Json::Object();
  Ref<Sprite> Texture;  // For a picture's path.
};

struct SocialAppRequestResult {
  bool Cancelled = false;
  std::string Error;
  std::string RequestId;
};

// Stands in for a phone's SDK of the social network, which it reaches at Deployment::SocialNetworkUrl. Its login is a
// card over everything, from the template "Social/SignIn", which takes every tap, Back and Escape and keeps to real
// time: the player logs in or makes an account, and then grants the profile and the friend list. A login's token is
// kept in the secure store, so that it holds across starts until the logout or its end. Every answer comes on the
// main thread, in a later frame.
struct SocialSdk {
  static constexpr const char* NETWORK_NAME = "Quayside";

  static bool IsInitialized();
  // `onHideGame` hears false while a card of the SDK covers the game, and true when it is shown again.
  static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame);
  static void ActivateApp();
  static int ActivationCount();

  // A token is held, and its end has not come.
  static bool IsLoggedIn();
  static std::optional<SocialAccessToken> CurrentAccessToken();

  // A login asked while the card is up gets the card's answer.
  static void LogInWithReadPermissions(std::vector<std::string> permissions,
                                       std::function<void(const SocialLoginResult&)> callback);
  // Answers from the token held, without a card.
  static void RetrieveLoginStatus(std::function<void(const SocialLoginStatusResult&)> callback);
  static void Api(std::string path, std::function<void(const SocialGraphResult&)> callback);
  // A card with the invitation; the answer comes when it closes.
  static void AppRequest(std::string message, std::function<void(const SocialAppRequestResult&)> callback);
  static void LogOut();

  // The words of the cards in the player's language, by the path of the text's part: "Login/Title". The keys
  // "error.wrong_login", "error.passwords_differ" and "error.unreachable" are the lines shown under the fields.
  static void SetCardTexts(std::map<std::string, std::string> texts);

  static bool IsCardShown();
};

// The share sheet of a phone: on the desktop a card with the subject, the text, Copy and Close.
struct ShareSheet {
  // `onClosed` comes when the card closes.
  static void Share(std::string subject, std::string text, std::function<void()> onClosed = {});
  static bool IsShown();
  // What the card's words are, as with SocialSdk::SetCardTexts: "Copy", "Close", "Copied".
  static void SetCardTexts(std::map<std::string, std::string> texts);
};

}  // namespace Tidewell
