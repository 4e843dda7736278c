/*
 * Checks what survives or ends when an engine restarts, a process dies or a web request drags on.
 * Preferences are read back after a restart, the lock on a data folder is tried within one process
 * and across forked ones, and the web tests put a HandTransport in place of the network, so that a
 * test decides when a reply or a report of progress comes.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/async/task_source.h"
#include "base/bytes/files.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/preferences.h"
#include "engine/web/web.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using DeviceTest = EngineTest;

struct HandTransport final : IWebTransport {
  Task<WebResponse> Send(WebRequest request, CancellationToken token) override {
    Request = std::move(request);
    // Ties the reply to the token, so that a request given up by the engine shows as a cancelled
    // reply task.
    Reply.CancelWith(token);
    return Reply.GetTask();
  }

  WebRequest Request;
  TaskSource<WebResponse> Reply;
};

TEST_F(DeviceTest, PreferencesSurviveARestartAndADamagedFile) {
  Preferences::SetString("user", "an:1");
  Preferences::SetFloat("volume", 1);
  RestartEngine();
  // Cut off inside its first key, this cannot be parsed, so the values must come from elsewhere.
  WriteFileAtomically(DataFolder() + "/preferences.json", "{\"us");
  EXPECT_EQ(Preferences::GetString("user"), "an:1");
  EXPECT_EQ(Preferences::GetFloat("volume"), 1);
  // A text is no integer: the caller's default comes back.
  EXPECT_EQ(Preferences::GetInt("user", 5), 5);
}

TEST_F(DeviceTest, TheDataFolderAdmitsOneInstance) {
  const DataFolderLock first(DataFolder());
  EXPECT_THROW(DataFolderLock second(DataFolder()), Error);
}

// A game killed while a child that it forked lives on, as the desktop's message box does, leaves the folder free.
TEST(DataFolderLockTest, AKilledGamesChildHoldsNoLock) {
  const TemporaryFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    const DataFolderLock lock(folder.Path());
    // The copy says it is there once its fork has returned, with whatever it lets go of by then let go.
    if (fork() == 0) {
      // The test is this process's grandparent and learns its pid only through the pipe; the read
      // also waits until the lock is held.
      const pid_t box = getpid();
      (void)!write(ready[1], &box, sizeof box);
      pause();
      _exit(0);
    }
    pause();
  }
  pid_t box = 0;
  ASSERT_EQ(read(ready[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
  EXPECT_THROW(DataFolderLock taken(folder.Path()), Error);
  kill(game, SIGKILL);
  // Returns only once the game has ended and its descriptors are closed.
  waitpid(game, nullptr, 0);
  ASSERT_EQ(kill(box, 0), 0) << "the child lives on";
  EXPECT_NO_THROW(DataFolderLock again(folder.Path()));
  kill(box, SIGKILL);
}

TEST_F(DeviceTest, ARequestNeverEndsInline) {
  const auto transport = New<HandTransport>();
  Web::SetTransport(transport);
  // Completed before the request is sent, so that Send could end at once if nothing held it back.
  transport->Reply.Complete(WebResponse::Received(500, "oops"));
  const auto response = Web::Send({.Url = "https://example.test"});
  EXPECT_FALSE(response.IsDone());
  EXPECT_EQ(Await(response).Result, WebResult::ProtocolError);
}

TEST_F(DeviceTest, ADownloadTimesOutOnlyWhenItStalls) {
  const auto transport = New<HandTransport>();
  Web::SetTransport(transport);
  const auto response = Web::Send({.Url = "https://example.test", .IdleTimeout = 3s});
  // Four rounds of 2 s make 8 s, yet no gap between reports reaches 3 s.
  for (int received = 1; received < 5; ++received) {
    RunFor(2s);
    transport->Request.OnProgress(received, 10);
  }
  EXPECT_FALSE(response.IsDone());
  EXPECT_EQ(Await(response, 4s).Result, WebResult::ConnectionError);
  EXPECT_TRUE(transport->Reply.GetTask().IsCancelled());
}

}  // namespace
}  // namespace Tidewell
