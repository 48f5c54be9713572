/*
 * Checks how finished games become training rows, from the bytes of a NumpyBuffer through the
 * members of a ZipFile to the files of a TrainingDataWriter. Tests of row contents let the writer
 * print a game as text with textOf, then use filesOf or rowsOf to parse one member back into
 * numbers. Tests of file handling write real archives into a TempDir. The constant SETTINGS is
 * copied before a change, so no test affects another.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>

#include "fileio/numpy_buffer.h"
#include "fileio/training_data_writer.h"
#include "fileio/zip_file.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/sample_game.h"

// tests/e2e/test_training_archive.py checks the rows of the sample game itself, through NumPy.
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The data size matches the 3x2 board of the sample game. A firstFileMinRandProp of 1.0 keeps the
// first file from being cut short, and the fixed seed makes file sizes and names repeatable.
const TrainingDataWriter::Settings SETTINGS{.inputsVersion = 7,
                                            .maxRowsPerFile = 10000,
                                            .firstFileMinRandProp = 1.0,
                                            .dataXLen = 3,
                                            .dataYLen = 2,
                                            .randSeed = "test"};

std::string textOf(const FinishedGameData& game, const TrainingDataWriter::Settings& settings = SETTINGS,
                   int onlyWriteEvery = 1) {
  std::ostringstream out;
  TrainingDataWriter writer(out, settings, onlyWriteEvery);
  writer.writeGame(game);
  writer.flushIfNonempty();
  return out.str();
}

using Rows = std::vector<std::vector<float>>;

// The rows of one member, for each file in the text.
std::vector<Rows> filesOf(const std::string& text, const std::string& member) {
  // A member is printed as a name line, a header line, its rows and a blank line. The name appears
  // once for each file, so the n-th match belongs to the n-th file.
  std::vector<Rows> files;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line != member) continue;
    Rows& rows = files.emplace_back();
    std::getline(in, line);
    while (std::getline(in, line) && !line.empty()) {
      std::istringstream numbers(line);
      rows.emplace_back(std::istream_iterator<float>(numbers), std::istream_iterator<float>());
    }
  }
  return files;
}

Rows rowsOf(const FinishedGameData& game, const std::string& member) {
  return filesOf(textOf(game), member).at(0);
}

// The header is 256 bytes: a 10-byte prefix, then 0x00F6 = 246 bytes of dictionary, padding and
// newline. Going from 250 rows to 0 makes the dictionary shorter, so remains of the first header
// would show up.
TEST(NumpyBuffer, TheHeaderIsCompletedForTheRowsInUse) {
  NumpyBuffer<float> buffer({1000, 6});
  for (const int numRows : {250, 0}) {
    const std::span<const std::byte> bytes = buffer.prepareHeaderWithNumRows(numRows);
    EXPECT_EQ(bytes.size(), 256 + numRows * 6 * 4);
    std::string expected("\x93NUMPY\x01\x00\xF6\x00", 10);
    expected += "{'descr':'<f4','fortran_order':False,'shape':(" + std::to_string(numRows) + ",6)}";
    expected.resize(255, ' ');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 256), expected + "\n");
  }
  EXPECT_EQ(errorOf([] { NumpyBuffer<float>({1LL << 32, 1LL << 32}); }), "NumpyBuffer shape overflows");
  EXPECT_THAT(errorOf([] { NumpyBuffer<float>({1}, std::string(174, 'x')); }),
              StartsWith("Numpy header dict is too long"));
  // The dictionary needs 46 characters up to the opening bracket of the shape, 199 for a hundred
  // ones with their commas and 2 to close, so its 247 characters exceed the 246 bytes after the
  // prefix.
  EXPECT_THAT(errorOf([] { NumpyBuffer<float>(std::vector<int64_t>(100, 1)).prepareHeaderWithNumRows(1); }),
              StartsWith("Numpy header is too long"));
}

TEST(NumpyBuffer, RowsTakeMemoryOnlyOnceUsedAndKeepTheirValuesAsItGrows) {
  // The declared shape stands for about 10^15 bytes, so it can't be filled up front. Writing 300
  // rows makes the storage grow while the earlier rows have to survive.
  NumpyBuffer<int8_t> buffer({int64_t{1} << 40, 1000});
  constexpr int NUM_ROWS = 300;
  for (int i = 0; i < NUM_ROWS; i++) std::ranges::fill(buffer.row(i), static_cast<int8_t>(i));
  const std::span<const std::byte> bytes = buffer.prepareHeaderWithNumRows(NUM_ROWS);
  ASSERT_EQ(bytes.size(), 256 + NUM_ROWS * 1000);
  for (int i = 0; i < NUM_ROWS; i++) {
    // Both sides wrap modulo 256, so row 299 holds 43. The first and last byte together reveal a
    // shifted row.
    EXPECT_EQ(bytes[256 + i * 1000], std::byte(i)) << i;
    EXPECT_EQ(bytes[256 + i * 1000 + 999], std::byte(i)) << i;
  }
}

TEST(ZipFile, AnUnclosedArchiveLeavesNoFile) {
  const TempDir dir;
  const std::byte content[10] = {};
  // The temporary is destroyed at the end of this statement without having been closed, so the
  // check below sees what its destructor left.
  ZipFile(dir.path("archive")).writeBuffer("member", content);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// With onlyWriteEvery at 3, the four rows of the sample game shrink to the first and the fourth,
// hence the 2 in the shape. Ten prefix bytes and 118 characters make 128, half of the header.
// Prefix bytes print as signed numbers: 0x93 is -109 and 0xF6 is -10.
TEST(TrainingDataWriter, TextShowsHalfOfEachHeaderAndEveryNthRow) {
  const std::string text = textOf(makeSampleGame(), SETTINGS, 3);
  std::string header = "{'descr':'|u1','fortran_order':False,'shape':(2,22,1)}";
  header.resize(118, ' ');
  EXPECT_THAT(text, StartsWith("binaryInputNCHWPacked\n-109 78 85 77 80 89 1 0 -10 0 " + header + "\nFC0080"));
  // A policy row has two channels of seven moves, the six points and then the pass. Counted from
  // the top left, B2 has index 1 and B1 index 4, which is where 30000 and 12 stand.
  EXPECT_THAT(text,
              HasSubstr("\n1 1 1 1 1 1 1 0 30000 0 0 12 0 0 \n0 0 0 5 0 0 0 1 1 1 1 1 1 1 \n\nglobalTargetsNC\n"));
}

TEST(TrainingDataWriter, WeightsRepeatRowsAndOnlyTheFirstFileIsCutShort) {
  FinishedGameData game = makeSampleGame();
  // A weight of 200 repeats the row of turn 1 two hundred times, while 0 and -1 write nothing.
  // Each of the 1000 side positions gets a row with a chance of 0.3, so about 300 are expected.
  game.targetWeightByTurn = {0.0f, 200.0f, -1.0f};
  game.sidePositions.assign(1000, game.sidePositions.front());
  for (SidePosition& side : game.sidePositions) side.targetWeight = 0.3f;
  TrainingDataWriter::Settings settings = SETTINGS;
  settings.maxRowsPerFile = 100;
  settings.firstFileMinRandProp = 0.5;

  std::vector<int> sizes;
  std::map<float, int> rowsByVisits;
  for (const Rows& rows : filesOf(textOf(game, settings), "globalTargetsNC")) {
    sizes.push_back(static_cast<int>(rows.size()));
    for (const std::vector<float>& row : rows) rowsByVisits[row[60]]++;
  }
  EXPECT_EQ(rowsByVisits.size(), 2);
  EXPECT_EQ(rowsByVisits[600], 200);
  EXPECT_NEAR(rowsByVisits[9], 300, 60);
  ASSERT_GE(sizes.size(), 4);
  // A second generator with the writer's seed repeats its first draw. At a minimum share of 0.5
  // the first file gets 51 to 100 rows.
  EXPECT_EQ(sizes.front(), 100 - static_cast<int>(Rand("test").nextDouble() * 50));
  EXPECT_THAT(std::vector(sizes.begin() + 1, sizes.end() - 1), Each(100));
}

TEST(TrainingDataWriter, ExtremeScoresLandInTheOuterBins) {
  // The bin is 66 plus the score rounded down, held within 0 to 131: 2.5 gives 68, -64.5 gives 1,
  // and 1e30 is clamped to 131.
  const std::pair<float, size_t> cases[] = {{2.5f, 68},   {-65.5f, 0},  {-64.5f, 1},
                                            {64.5f, 130}, {65.5f, 131}, {1e30f, 131}};
  for (const auto& [score, bin] : cases) {
    FinishedGameData game = makeSampleGame();
    game.whiteValueTargetsByTurn.back().score = score;
    std::vector<float> expected(132);
    expected[bin] = 100;
    EXPECT_EQ(rowsOf(game, "scoreDistrN").front(), expected) << score;
  }
}

TEST(TrainingDataWriter, AGameWithoutResultTeachesNoScore) {
  FinishedGameData game = makeSampleGame();
  game.endHist.isGameFinished = game.endHist.isNoResult = true;
  const std::vector<float> row = rowsOf(game, "globalTargetsNC").at(1);
  for (const int index : {20, 21, 27, 29, 34}) EXPECT_EQ(row[index], 0.0f) << index;
  EXPECT_EQ(row[33], 1.0f);
}

TEST(TrainingDataWriter, FuturePlanesLookEightAndThirtyTwoTurnsAhead) {
  FinishedGameData game = makeSampleGame();
  constexpr int TURNS = 40;
  Board board = game.startBoard;
  game.endHist = game.startHist;
  // White moves on even turns, Black on odd ones. Turns 7 and 31 are the last moves inside the two
  // windows, 8 and 32 the first ones outside, so looking one turn too far or too short would show.
  const std::map<int, const char*> stoneAtTurn = {{7, "B2"}, {8, "C2"}, {31, "A1"}, {32, "B1"}};
  for (int turn = 0; turn < TURNS; turn++) {
    const Loc loc = Location::ofString(stoneAtTurn.contains(turn) ? stoneAtTurn.at(turn) : "pass", board);
    game.endHist.makeBoardMoveAssumeLegal(board, loc, turn % 2 == 0 ? P_WHITE : P_BLACK);
  }
  game.targetWeightByTurn.resize(TURNS);
  game.policyTargetsByTurn.resize(TURNS);
  game.rawNNStatsByTurn.resize(TURNS);
  game.whiteValueTargetsByTurn.resize(TURNS + 1);

  const std::vector<float> planes = rowsOf(game, "valueTargetsNCHW").front();
  // Six values make a plane, from the top left. Plane 2 has A2 from the start board and B2 from
  // turn 7; plane 3 adds White at C2 and Black at A1, but not B1 from turn 32.
  EXPECT_THAT(std::span(planes).subspan(12, 6), ElementsAre(-1, -1, 0, 0, 0, 0));
  EXPECT_THAT(std::span(planes).subspan(18, 6), ElementsAre(-1, -1, 1, -1, 0, 0));
}

TEST(TrainingDataWriter, RefusesWhatItCannotWrite) {
  const auto errorWith = [](auto change) {
    TrainingDataWriter::Settings settings = SETTINGS;
    FinishedGameData game = makeSampleGame();
    change(settings, game);
    return errorOf([&] { textOf(game, settings); });
  };
  EXPECT_EQ(errorWith([](auto& settings, auto&) { settings.inputsVersion = 8; }),
            "TrainingDataWriter: Unsupported inputs version: 8");
  EXPECT_EQ(errorWith([](auto& settings, auto&) { settings.firstFileMinRandProp = 1.5; }),
            "TrainingDataWriter: firstFileMinRandProp not in [0,1]: 1.5");
  EXPECT_THAT(errorWith([](auto& settings, auto&) { settings.maxRowsPerFile = 0; }), HasSubstr("at least 1"));
  EXPECT_THAT(errorWith([](auto& settings, auto&) { std::swap(settings.dataXLen, settings.dataYLen); }),
              EndsWith("Board size 3x2 is larger than the data size 2x3"));
  EXPECT_THAT(errorWith([](auto&, auto& game) { game.rawNNStatsByTurn.clear(); }), EndsWith("no full training data"));
}

TEST(TrainingDataWriter, RowsOutliveAFailedWrite) {
  const TempDir dir;
  TrainingDataWriter::Settings settings = SETTINGS;
  settings.maxRowsPerFile = 4;
  TrainingDataWriter writer(dir.path("missing"), settings);
  EXPECT_THAT(errorOf([&] { writer.writeGame(makeSampleGame()); }), HasSubstr("zip file " + dir.path("missing")));

  std::filesystem::create_directory(dir.path("missing"));
  writer.writeGame(makeSampleGame());
  // Two full files of four rows account for both games, so the rows of the failed write were kept
  // and the flush finds nothing left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("missing")), {}), 2);
  EXPECT_EQ(writer.flushIfNonempty(), std::nullopt);
}

TEST(TrainingDataWriter, AFailedRenameIsAnErrorAndKeepsTheArchive) {
  const TempDir dir;
  const auto writeArchive = [&] {
    TrainingDataWriter writer(dir.path(), SETTINGS);
    writer.writeGame(makeSampleGame());
    return writer.flushIfNonempty().value();
  };
  // The same seed chooses the same name again.
  const std::string name = writeArchive();
  const auto size = std::filesystem::file_size(name);
  std::filesystem::remove(name);
  // A directory under the target name makes the rename fail, while the .tmp file beside it can
  // still be written.
  std::filesystem::create_directory(name);
  EXPECT_THAT(errorOf(writeArchive), AllOf(HasSubstr(name + ".tmp"), testing::ContainsRegex("\\.npz.*\\.npz")));
  EXPECT_EQ(std::filesystem::file_size(name + ".tmp"), size);
}

TEST(FinishedGameData, PrintsItsTargets) {
  std::ostringstream out;
  makeSampleGame().printDebug(out);
  // Matching stops at the hash label, so the expectation doesn't depend on hash values.
  EXPECT_THAT(out.str(), StartsWith("bName first\nwName second\nbIdx 0\nwIdx 0\nstartPla O\nstart\nHASH: "));
  EXPECT_THAT(out.str(), HasSubstr("targetWeightByTurn 2 1 unrounded 1.25\n"
                                   "policyTargetsByTurn 0 unreducedNumVisits 800 \n"
                                   "policyTargetsByTurn 1 unreducedNumVisits 600 B2 30000 B1 12 \n"
                                   "policyTargetsByTurn 2 unreducedNumVisits 400 pass 7 \n"
                                   "whiteValueTargetsByTurn 0 0.5 0.25 0.25 -1.5 - \n"
                                   "whiteValueTargetsByTurn 1 0.25 0.75 0 -1 -3 \n"));
  EXPECT_THAT(out.str(), HasSubstr("Raw Stats -0.5 6 1.25\nRaw Stats 0 0 0\nXXO\nX.O\nXX.\n..O\n001\n100\n"
                                   " -1.000 -0.500 0.000\n 0.000 0.062 1.000\n"
                                   "Side position 0\ntargetWeight 1 unrounded 1\nHASH: "));
}

}  // namespace
