/*
 * Writes finished games, one record line each, to a randomly named file, or does nothing if the
 * directory name was empty.
 */
#include "commands/training/game_record_file.h"

#include "commands/training/driver.h"
#include "fileio/write_sgf.h"

GameRecordFile::GameRecordFile(const std::string& dir) {
  if (!dir.empty()) file_.emplace(dir + "/" + Driver::randomHex() + ".sgfs");
}

void GameRecordFile::write(const FinishedGameData& game) {
  if (file_) file_->write(WriteSgf::gameRecordLine(game));
}

void GameRecordFile::close() {
  if (file_) file_->close();
}
