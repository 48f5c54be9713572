/*
 * Checks how the latest model is chosen from a directory: each model is a subdirectory, the newest
 * by modification time wins, and a preferred file is then looked for inside it.
 */
#include "fileio/load_model.h"

#include <gmock/gmock.h>
#include <utime.h>

#include <filesystem>
#include <sstream>

#include "core/logger.h"
#include "support/files.h"

namespace {

using testing::FieldsAre;
using testing::HasSubstr;
using testing::Optional;

class ModelsDirectory : public testing::Test {
 protected:
  ModelsDirectory() { logger.addOStream(log); }

  // Creating a file changes the time of its directory, so the time is set after the write, also
  // when a second file is added to a model.
  void addFile(const std::string& model, const std::string& file, time_t time) {
    dir.write(model + "/" + file, "");
    const utimbuf times{.actime = time, .modtime = time};
    ASSERT_EQ(utime(dir.path(model).c_str(), &times), 0);
  }

  auto latest() { return LoadModel::findLatestModel(dir.path(), logger); }

  TempDir dir;
  std::ostringstream log;
  Logger logger;
};

TEST_F(ModelsDirectory, WithoutSubdirectoriesYieldsTheRandomModel) {
  // A model file at the top level is not a model directory, and a dangling link is passed over
  // without an error.
  dir.write("model.bin.gz", "");
  std::filesystem::create_symlink("nowhere", dir.path("dangling"));
  EXPECT_THAT(latest(), Optional(FieldsAre("random", "/dev/null", "/dev/null", 0)));
  EXPECT_THROW(LoadModel::findLatestModel(dir.path("missing"), logger), std::filesystem::filesystem_error);
}

TEST_F(ModelsDirectory, YieldsTheNewestModelWithItsPreferredFile) {
  // b and c are equally new, and b is expected. Inside b, model.txt.gz is preferred to model.bin.
  addFile("a", "model.bin.gz", 1700000000);
  addFile("c", "model.bin.gz", 1700000005);
  addFile("b", "model.bin", 1700000005);
  addFile("b", "model.txt.gz", 1700000005);
  EXPECT_THAT(latest(), Optional(FieldsAre("b", dir.path("b/model.txt.gz"), dir.path("b"), 1700000005)));
}

TEST_F(ModelsDirectory, DoesNotFallBackOnAnOlderModel) {
  addFile("a", "model.txt", 1700000000);
  addFile("b", "notes.txt", 1700000005);
  // The newest directory has no model file, so the result is empty although a would do.
  EXPECT_FALSE(latest());
  EXPECT_THAT(log.str(),
              HasSubstr("Warning: Skipping model b due to not finding model.{bin,txt} or model.{bin,txt}.gz\n"));
}

}  // namespace
