/*
 * Picks the network to load from a directory that holds one subdirectory for each.
 * newestSubdirectory scans the directory once and keeps the best candidate, and findLatestModel
 * then looks for a model file inside that one alone. The directory may change during the scan, so
 * an entry that vanishes before its time is read is passed over and the scan goes on.
 */
#include "fileio/load_model.h"

#include <chrono>
#include <filesystem>

#include "core/logger.h"

namespace {

// In order of preference.
constexpr const char* MODEL_FILE_NAMES[] = {"model.bin.gz", "model.txt.gz", "model.bin", "model.txt"};

// Nothing for any other entry, or for one that a trainer has moved away since it was listed.
std::optional<int64_t> directoryTime(const std::filesystem::directory_entry& entry) {
  if (!entry.is_directory()) return std::nullopt;
  try {
    const auto time = std::chrono::file_clock::to_sys(entry.last_write_time());
    // Rounded down to whole seconds, so directories modified at 1000.2 and 1000.9 both give 1000
    // and count as a tie.
    return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
  } catch (const std::filesystem::filesystem_error& error) {
    if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
    throw;
  }
}

std::optional<LoadModel::LatestModel> newestSubdirectory(const std::string& modelsDir) {
  std::optional<LoadModel::LatestModel> newest;
  for (const auto& entry : std::filesystem::directory_iterator(modelsDir)) {
    const std::optional<int64_t> time = directoryTime(entry);
    const std::string name = entry.path().filename().string();
    // Directory iteration has no defined order, so on equal times the name comparison keeps the
    // choice from depending on it.
    if (time && (!newest || *time > newest->time || (*time == newest->time && name < newest->name))) {
      newest = {.name = name, .dir = std::string(modelsDir).append("/").append(name), .time = *time};
    }
  }
  return newest;
}

}  // namespace

std::optional<LoadModel::LatestModel> LoadModel::findLatestModel(const std::string& modelsDir, Logger& logger) {
  std::optional<LatestModel> model = newestSubdirectory(modelsDir);
  if (!model) return LatestModel{};
  for (const char* fileName : MODEL_FILE_NAMES) {
    model->file = model->dir + "/" + fileName;
    // `file` is rewritten on each try, so on return it holds the first path that exists.
    if (std::filesystem::exists(model->file)) return model;
  }
  logger.write("Warning: Skipping model " + model->name + " due to not finding model.{bin,txt} or model.{bin,txt}.gz");
  return std::nullopt;
}
