/*
 * Launches the game with a short process list that loads little more than the network services,
 * and records the requests that reach its local server for tests to search.
 */
#include "tests/support/network_test.h"

#include "engine/device/platform.h"
#include "game/core/collections/lists.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/state/state_commands.h"

namespace Tidewell {

void NetworkTest::BeginConnection() {
  // Comes first because the local server belongs to the game; the assets are then mounted before
  // the first launch frame is stepped.
  BeginGame();
  AddAsset("LogSettings.json", R"({"$type": "LogSettingsConfig", "_logOptions": [{"_logBuild": "Debug",
      "_logType": ["Info", "Warning", "Error", "Exception"], "_logTag": ["Default", "Network", "Time"]}]})");
  AddAsset("Process/Launch.json", R"({"$type": "ProcessesConfig", "_processes": [
      {"$type": "LoadServicesProcess", "_servicesContainer": [
        {"_service": {"$type": "MessageService"}},
        {"_service": {"$type": "DesktopNativeService"},
         "_platformOverrides": [{"_platform": "Android", "_service": {"$type": "AndroidNativeService"}},
                                {"_platform": "IPhone", "_service": {"$type": "IosNativeService"}}]},
        {"_service": {"$type": "DeviceService"}}, {"_service": {"$type": "FacebookService"}},
        {"_service": "Services/Network"}, {"_service": {"$type": "TimeService"}}]},
      {"$type": "RegisterProvidersProcess", "_daemonProviders": [{"$type": "MinimizeGameProvider"}]}]})");
  AddAsset("Process/Release.json", R"({"$type": "ProcessesConfig"})");
  if (GameOptions.ServerUrl.empty())
    _recording = Server().OnRequest.Subscribe([this](WebRequest request) {
      // The kept request would otherwise hold on to the caller's callback and whatever it
      // captured.
      request.OnProgress = nullptr;
      _requests.push_back(std::move(request));
    });
}

void NetworkTest::Connect() {
  BeginConnection();
  RunUntilLaunched();
}

RecordingDesktop& NetworkTest::Desktop() { return *Cast<RecordingDesktop>(Platform::Desktop()); }

std::vector<WebRequest> NetworkTest::RequestsTo(std::string_view path) const {
  // Matches any part of the address, so "state" finds both "/adapters/state" and
  // "/adapters/set-state". With an outside server nothing is recorded and the result is empty.
  return Where(_requests, [&](const WebRequest& request) { return request.Url.contains(path); });
}

Json NetworkTest::ReadState() {
  return Json::Parse(Await(GetStateCommand(EnvironmentUtility::GetPlayerIdentifier().Id()).Execute()));
}

std::string NetworkTest::FailureOf(const Task<>& task, TimeSpan limit) {
  // A task that is not done in time throws here, so a timeout is not mistaken for the task's own
  // failure.
  RunUntil([&] { return task.IsDone(); }, limit);
  return task.Failure() ? MessageOf(task.Failure()) : "no failure";
}

}  // namespace Tidewell
