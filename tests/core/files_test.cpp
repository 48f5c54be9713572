/*
 * Checks how files are read, collected and replaced, what the errors say, and what the logger
 * writes. Each test works in a temporary directory of its own. Failures are brought about by the
 * system itself, through missing directories, a directory in place of a file, the device /dev/full
 * and a limit on file size, so the tests need a Linux-like platform.
 */
#include "support/files.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "core/global.h"
#include "core/logger.h"
#include "core/output_file.h"
#include "core/platform.h"
#include "support/errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> filesBelow(const std::string& dir) {
  std::vector<std::string> files;
  // The filter sees the bare name and not the path: comparing with "skip" is enough to leave out
  // sub/skip.
  Global::collectFiles(
      dir, [](const std::string& name) { return name != "skip"; }, files);
  return files;
}

TEST(Files, AreReadRawAndCollectedSorted) {
  const TempDir dir;
  // The explicit length keeps the null byte, at which the text would otherwise end.
  const std::string bytes("a\r\n\0\xff", 5);
  for (const char* name : {"z", "sub/b", "sub/skip", "a"}) dir.write(name, bytes);
  EXPECT_EQ(Global::readFile(dir.path("a")), bytes);
  EXPECT_EQ(errorOf<IOError>([&] { Global::readFile(dir.path()); }), "File not found: " + dir.path());
  EXPECT_THAT(filesBelow(dir.path()), ElementsAre(dir.path("a"), dir.path("sub/b"), dir.path("z")));
}

TEST(Files, FailuresNameThePath) {
  const TempDir dir;
  const std::string file = dir.write("file", "");
  // An existing directory is no error, but a file in its place is, and so is a missing parent,
  // since only the last level is made.
  EXPECT_NO_THROW(MakeDir::make(dir.path()));
  EXPECT_THAT(errorOf([&] { MakeDir::make(file); }), HasSubstr(file));
  EXPECT_THAT(errorOf([&] { MakeDir::make(dir.path("a/b")); }), HasSubstr(dir.path("a/b")));
  EXPECT_THAT(errorOf([&] { OutputFile{dir.path()}; }), HasSubstr(dir.path()));
  // This device can be opened, but writing to it fails for lack of space.
  EXPECT_THAT(errorOf([] { OutputFile("/dev/full").write("x"); }), HasSubstr("/dev/full"));
  EXPECT_THAT(errorOf([&] { renameOrThrow(file, dir.path("a/b")); }), HasSubstr(file + " to " + dir.path("a/b")));
}

TEST(Files, AFailedReplacementLeavesTheOldFile) {
  const TempDir dir;
  const std::string file = dir.write("file", "old");
  // Runs in the child process of EXPECT_EXIT, so the limit does not reach the other tests. A write
  // past 10 bytes would normally kill the process with SIGXFSZ; with the signal ignored, the write
  // fails with an error that replaceFile can report. The exit code tells the parent whether the
  // message was the expected one.
  const auto replaceOnAFullDisk = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit tenBytes = {10, 10};
    setrlimit(RLIMIT_FSIZE, &tenBytes);
    std::_Exit(errorOf([&] { replaceFile(file, std::string(100, 'x')); }).starts_with("Could not write") ? 0 : 1);
  };
  EXPECT_EXIT(replaceOnAFullDisk(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(Global::readFile(file), "old");
  replaceFile(file, "new");
  EXPECT_EQ(Global::readFile(file), "new");
  // Neither the failed nor the successful replacement may leave a temporary file beside the old
  // one.
  EXPECT_THAT(filesBelow(dir.path()), ElementsAre(file));
}

TEST(Files, AReplacementKeepsLinksAndPermissions) {
  namespace fs = std::filesystem;
  const TempDir dir;
  const std::string file = dir.write("file", "old");
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(file, ownerOnly);
  fs::create_symlink(file, dir.path("link"));

  replaceFile(dir.path("link"), "new");
  // The new text must arrive in the target of the link; replacing the link itself would leave
  // "old" here.
  EXPECT_EQ(Global::readFile(file), "new");
  EXPECT_EQ(fs::status(file).permissions(), ownerOnly);
}

TEST(Logger, AppendsWholeEntriesAndWarnsOfAFileItCannotOpen) {
  const TempDir dir;
  Logger logger;
  testing::internal::CaptureStderr();
  // A log file that cannot be opened brings a warning on stderr and no exception.
  logger.addFile(dir.path("missing/log"));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(dir.path("missing/log")));

  logger.addFile(dir.write("log", "old\n"));
  logger.write("stamped");
  logger.setLogTime(false);
  *logger.createOStream() << "two " << 2 << "\nlines" << std::endl << "never flushed";
  // std::endl completes an entry, so its two lines share one prefix, and the text after it does
  // not reach the file. Once the time is switched off, only ": " remains of the prefix.
  EXPECT_THAT(Global::readFile(dir.path("log")),
              testing::MatchesRegex("old\n[-0-9]{10} [:0-9]{8}[-+][0-9]{4}: stamped\n: two 2\nlines\n"));
}

}  // namespace
