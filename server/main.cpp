/*
 * Runs the game's servers as one command-line program: main turns the arguments into options, and
 * ServeUntilSignal builds the host and the server and then waits for SIGINT or SIGTERM. The host
 * comes before the server, because its URL goes into the server's options. Friendships and the
 * quiet mode are set before the host starts to serve. An exception on the way ends in main's
 * handler, which prints it and returns 1.
 */
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/diagnostics/console.h"
#include "base/time/date_time.h"
#include "server/http/https_host.h"
#include "server/local_server.h"

using namespace Tidewell;

namespace {

// The link /proc/self/exe names the running binary on Linux, so the result doesn't depend on the
// working directory.
std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Two accounts, each an id or an e-mail, separated by a comma.
void MakeFriends(LocalServer& server, const std::string& pair) {
  const size_t comma = pair.find(',');
  if (comma == std::string::npos) throw std::runtime_error("--friends takes two accounts separated by a comma");
  // A name with an '@' is looked up as an e-mail, any other is taken as an id as it stands. An
  // empty half, as in "a,", is refused.
  const auto account = [&](const std::string& name) {
    const std::string id = name.contains('@') ? server.SocialAccountOf(name) : name;
    if (id.empty()) throw std::runtime_error("Nobody of the social network has the e-mail given to --friends");
    return id;
  };
  server.MakeSocialFriends(account(pair.substr(0, comma)), account(pair.substr(comma + 1)));
}

void ServeUntilSignal(LocalServer::Options options, int port, const std::vector<std::string>& friends,
                      bool playersOnly) {
  // Blocked before any thread starts, so that only sigwait sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (const int signal : {SIGINT, SIGTERM}) sigaddset(&stopSignals, signal);
  // Threads inherit this mask. With a signal left unblocked, its default action would end the
  // process before any destructor ran.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Declared before the host and filled after it: locals die in reverse order, so the host is gone
  // before the server that it serves.
  std::optional<LocalServer> server;
  HttpsHost host(options.DataFolder, port);
  options.PublicUrl = host.Url();
  server.emplace(std::move(options));
  for (const std::string& pair : friends) MakeFriends(*server, pair);
  if (playersOnly) {
    server->SetBotsPaused(true);
    server->SetBotsBefriendNewAccounts(false);
    server->SetOffers(LocalServer::NoOffers());
    server->SetEventsSchedule(LocalServer::NoEventsSchedule());
    server->SetLocations(LocalServer::NoLocations());
    server->SetBattlePasses(LocalServer::NoBattlePasses());
  }
  host.Serve(*server);
  // The game is built beside the server, and neither need be on the PATH.
  std::printf("Play with: %s --server %s --ca-file %s\n", (ProgramFolder() / "tidewell").c_str(), host.Url().c_str(),
              host.CertificateFile().c_str());
  // Into a pipe, stdout is buffered in full, and the line would stay unseen while sigwait blocks.
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) try {
  LocalServer::Options options;
  options.StaticFolder = ProgramFolder().parent_path() / "pack";
  int port = 8443;

  CLI::App command("Tidewell's servers, over HTTPS on this machine only.");
  command.add_option("--port", port, "0 takes any free port")->check(CLI::Range(0, 65535))->capture_default_str();
  command.add_option("--data-dir", options.DataFolder, "Holds the database and the certificate")->required();
  command.add_option("--content", options.StaticFolder, "The content pack to publish")->capture_default_str();
  command.add_option("--testers", options.Testers, "Player ids, separated by commas, who get the testers' tools");
  std::vector<std::string> friends;
  // CLI11 splits no value here, as no delimiter is set, so each pair arrives whole.
  command.add_option("--friends", friends, "Makes two accounts of the social network friends: ID,ID or E-MAIL,E-MAIL");
  double hoursAhead = 0;
  command
      .add_option("--clock-ahead", hoursAhead,
                  "Runs the servers' clock, and so the game's, that many hours ahead, to play a week by hand")
      ->check(CLI::Range(0.0, 24.0 * 366));
  bool playersOnly = false;
  command.add_flag(
      "--players-only", playersOnly,
      "The bots keep still and befriend no new account, and nothing is offered or scheduled: for players among "
      "themselves");
  CLI11_PARSE(command, argc, argv);
  // Zero keeps the default clock; 1.5 hours give 5,400 seconds, captured by value because the
  // clock outlives this block.
  if (hoursAhead > 0) {
    const TimeSpan ahead = FromSeconds(hoursAhead * 3600);
    options.Clock = [ahead] { return DateTime::SystemNow() + ahead; };
  }

  ServeUntilSignal(std::move(options), port, friends, playersOnly);
  return 0;
} catch (const std::exception& error) {
  Console::Error(error.what());
  return 1;
}
