/*
 * Turns a JSON request into a checked query and rebuilds the board position for a chosen turn. A
 * short-lived reader starts from the configured defaults, reads the board size, then walks a table
 * that maps field names to member functions, each of which checks its field and stores the result.
 * Afterwards it gives every listed turn its priority, swaps unsupported rules for the nearest
 * supported ones and replays the game once, so that bad input is refused before a search is
 * queued. Faults in a field are thrown as FieldError for the caller to report.
 */
#include "commands/analysis/analysis_query.h"

#include <algorithm>

#include "commands/analysis/query_field.h"
#include "core/global.h"
#include "nn/nn_evaluator.h"
#include "play/setup_keys.h"

using nlohmann::json;

namespace {

using Kind = MoveRestrictions::Kind;

// This is 2^62 - 1. The limit is used with both signs, and either fits an int64_t with room to
// spare.
constexpr int64_t MAX_PRIORITY = (int64_t{1} << 62) - 1;
constexpr double OWNERSHIP_MIN_WEIGHT = 3.0;

// Serves a single request. It keeps references to the JSON object and the context, so both must
// outlive it, and read gives its query away, which is why it can be called on an rvalue alone.
class QueryReader {
 public:
  QueryReader(const json& object, const QueryContext& context);

  AnalysisQuery read() &&;

 private:
  struct FieldRule {
    const char* key;
    void (QueryReader::*read)(const QueryField&);
    const char* messageIfAbsent = nullptr;  // null for an optional field
  };
  static const FieldRule FIELDS[];

  BoardSize size() const { return {query_.boardXSize, query_.boardYSize}; }
  void readBoardSize();
  void requireGridFits(const QueryField& field, int side, int gridSide) const;
  void useSupportedRules();

  void initialStones(const QueryField& field) {
    query_.initialStones = field.parseMovesField(size(), /*allowPass=*/false);
  }
  void moves(const QueryField& field);
  void initialPlayer(const QueryField& field) { query_.initialPlayer = field.parsePlayerField(); }
  void analyzeTurns(const QueryField& field);
  void priorities(const QueryField& field);
  void rules(const QueryField& field);
  void komi(const QueryField& field);
  void whiteHandicapBonus(const QueryField& field);
  void overrideSettings(const QueryField& field);
  // A field named as the search key that it changes.
  void searchSetting(const QueryField& field);
  void analysisPVLen(const QueryField& field);
  // The flag is a template argument, so one function body serves the four include fields and still
  // fits the plain member pointer in FieldRule.
  template <bool AnalysisJsonOptions::*FLAG>
  void include(const QueryField& field) {
    query_.report.*FLAG = field.parseBooleanField();
  }
  void reportDuringSearchEvery(const QueryField& field);
  void priority(const QueryField& field);
  void allowMoves(const QueryField& field);
  void avoidMoves(const QueryField& field) { readRestrictions(field, Kind::Avoid); }
  void readRestrictions(const QueryField& field, Kind kind);

  const json& object_;
  const QueryContext& context_;
  AnalysisQuery query_;
  std::vector<int> turns_;           // as listed, with any repeats
  std::vector<int64_t> priorities_;  // one for each of turns_, or none
  int64_t priority_ = 0;
};

constexpr char RULES_REQUIRED[] =
    R"(Must specify rules string, such as "chinese" or "tromp-taylor", or a JSON object with detailed rules parameters.)";

// Only the first fault is reported, and later fields win over overrideSettings, so the order matters.
const QueryReader::FieldRule QueryReader::FIELDS[] = {
    {"initialStones", &QueryReader::initialStones},
    {"moves", &QueryReader::moves, "Must specify an array of [player,location] pairs"},
    {"initialPlayer", &QueryReader::initialPlayer},
    {"analyzeTurns", &QueryReader::analyzeTurns},
    {"priorities", &QueryReader::priorities},
    {"rules", &QueryReader::rules, RULES_REQUIRED},
    {"komi", &QueryReader::komi},
    {"whiteHandicapBonus", &QueryReader::whiteHandicapBonus},
    {"overrideSettings", &QueryReader::overrideSettings},
    {"maxVisits", &QueryReader::searchSetting},
    {"analysisPVLen", &QueryReader::analysisPVLen},
    {"rootFpuReductionMax", &QueryReader::searchSetting},
    {"rootPolicyTemperature", &QueryReader::searchSetting},
    {"includeMovesOwnership", &QueryReader::include<&AnalysisJsonOptions::includeMovesOwnership>},
    {"includeOwnership", &QueryReader::include<&AnalysisJsonOptions::includeOwnership>},
    {"includePolicy", &QueryReader::include<&AnalysisJsonOptions::includePolicy>},
    {"includePVVisits", &QueryReader::include<&AnalysisJsonOptions::includePVVisits>},
    {"reportDuringSearchEvery", &QueryReader::reportDuringSearchEvery},
    {"priority", &QueryReader::priority},
    {"allowMoves", &QueryReader::allowMoves},
    {"avoidMoves", &QueryReader::avoidMoves},
};

QueryReader::QueryReader(const json& object, const QueryContext& context) : object_(object), context_(context) {
  const QueryDefaults& defaults = context.defaults;
  // The id was found to be text when the line was parsed, so this does not throw for requests that
  // came that way.
  query_.id = object["id"].get<std::string>();
  query_.assumeMultipleStartingBlackMovesAreHandicap = defaults.assumeMultipleStartingBlackMovesAreHandicap;
  query_.params = defaults.params.search;
  query_.report = {.perspective = defaults.params.perspective,
                   .analysisPVLen = defaults.analysisPVLen,
                   .ownershipMinWeight = OWNERSHIP_MIN_WEIGHT,
                   .preventEncore = defaults.preventCleanupPhase};
}

AnalysisQuery QueryReader::read() && {
  // The board size comes ahead of the table because the fields that hold locations need it to
  // parse them.
  readBoardSize();
  // Handlers lean on earlier ones: analyzeTurns checks against the number of moves, priorities
  // compares its length with turns_, and komi and whiteHandicapBonus change what rules has
  // written.
  for (const auto& [key, readField, messageIfAbsent] : FIELDS) {
    if (object_.contains(key)) {
      (this->*readField)({key, object_[key]});
    } else if (messageIfAbsent != nullptr) {
      throw FieldError{key, messageIfAbsent};
    }
  }
  // A repeated turn is analysed once and its last priority wins: turns 3, 3 with priorities 1, 5
  // leave turn 3 with 5.
  for (size_t i = 0; i < turns_.size(); i++) {
    query_.priorityByTurn[turns_[i]] = priorities_.empty() ? priority_ : priorities_[i];
  }
  // Waits until the fields that alter the rules have been read, and precedes the replay below,
  // which plays by the final rules.
  useSupportedRules();
  // An illegal move drops the whole query, even if it comes after the last turn to analyse.
  query_.positionAt(static_cast<int>(query_.moves.size()));
  return std::move(query_);
}

void QueryReader::readBoardSize() {
  const std::string message = "Must provide an integer from 2 to " + Global::intToString(Board::MAX_LEN);
  // Both fields are fetched before either value is checked, and both values are checked before
  // either is compared with the net.
  const QueryField x = QueryField::of(object_, "boardXSize", message);
  const QueryField y = QueryField::of(object_, "boardYSize", message);
  query_.boardXSize = static_cast<int>(x.parseIntegerField(2, Board::MAX_LEN, message));
  query_.boardYSize = static_cast<int>(y.parseIntegerField(2, Board::MAX_LEN, message));
  requireGridFits(x, query_.boardXSize, context_.nnEval.getNNXLen());
  requireGridFits(y, query_.boardYSize, context_.nnEval.getNNYLen());
}

void QueryReader::requireGridFits(const QueryField& field, int side, int gridSide) const {
  const bool exact = context_.nnEval.getRequireExactNNLen();
  // With a grid side of 19, an exact net takes 19 alone, while otherwise 9 or 13 pass too and 20
  // is refused.
  if (exact ? side == gridSide : side <= gridSide) return;
  field.fail(
      Global::strprintf("The neural net is configured for a size of %s %d", exact ? "exactly" : "at most", gridSide));
}

void QueryReader::useSupportedRules() {
  bool supported = false;
  const Rules nearest = context_.nnEval.getSupportedRules(query_.rules, supported);
  if (supported) return;
  // The text is built before the rules are replaced, so it names both the requested and the
  // substituted ones.
  context_.warn("rules", "Rules " + query_.rules.toString() + " not supported by neural net, using " +
                             nearest.toString() + " instead");
  query_.rules = nearest;
}

void QueryReader::moves(const QueryField& field) {
  query_.moves = field.parseMovesField(size(), /*allowPass=*/true);
  // Without analyzeTurns, the position after the last move is analysed: three moves give turn 3.
  turns_ = {static_cast<int>(query_.moves.size())};
}

void QueryReader::analyzeTurns(const QueryField& field) {
  turns_.clear();
  for (const auto turn : field.parseIntegerListField("Must specify an array of integers indicating turns to analyze")) {
    // A turn number counts the moves already played, so a game of three moves allows 0 to 3, with
    // 0 being the initial position. The cast below relies on this check.
    if (turn < 0 || turn > query_.moves.size()) field.fail(Global::strprintf("Invalid turn number: %.0Lf", turn));
    turns_.push_back(static_cast<int>(turn));
  }
}

void QueryReader::priorities(const QueryField& field) {
  const auto values = field.parseIntegerListField("Must specify an array of integers indicating priorities");
  // Without listed turns there is nothing to pair the values with. Tested ahead of the length,
  // since moves has already put one turn into turns_.
  if (!object_.contains("analyzeTurns")) field.fail("Can only specify when also specifying analyzeTurns");
  // Repeats count here, because turns_ keeps the list as it was sent.
  if (values.size() != turns_.size()) field.fail("Must be of matching length to analyzeTurns");
  for (const auto value : values) {
    if (value < -MAX_PRIORITY || value > MAX_PRIORITY) field.fail(Global::strprintf("Invalid priority: %.0Lf", value));
    priorities_.push_back(static_cast<int64_t>(value));
  }
}

void QueryReader::rules(const QueryField& field) {
  // Text and object forms share one path from here: both are handed to the rules parser as a
  // string.
  if (!field.value.is_string() && !field.value.is_object()) field.fail(RULES_REQUIRED);
  const std::string text = field.asText();
  if (!Rules::tryParseRules(text, query_.rules)) field.fail("Could not parse rules: " + Global::quoteInput(text));
}

void QueryReader::komi(const QueryField& field) {
  const std::string message = "Must be a integer or half-integer from -150.0 to 150.0";
  // Overwrites the komi in the rules read before, so an explicit field wins over what the rule set
  // brought.
  query_.rules.komi = static_cast<float>(field.parseDoubleField(Rules::MIN_USER_KOMI, Rules::MAX_USER_KOMI, message));
  // 7 and 7.5 pass, 7.25 does not. A range check alone would let the last one through.
  if (!Rules::komiIsIntOrHalfInt(query_.rules.komi)) field.fail(message);
}

void QueryReader::whiteHandicapBonus(const QueryField& field) {
  if (!field.value.is_string()) field.fail("Must be a string");
  try {
    query_.rules.whiteHandicapBonusRule = Rules::parseWhiteHandicapBonusRule(field.asText());
  } catch (const StringError& error) {
    // Rethrown as a field fault, so that handleLine can answer under the request's id.
    field.fail(error.what());
  }
}

void QueryReader::overrideSettings(const QueryField& field) {
  if (!field.value.is_object()) field.fail("Must be an object");
  if (field.value.empty()) return;
  ConfigParser::KeyValues overrides;
  for (const auto& member : field.value.items()) {
    // Values become text because the config parser works on strings, so a number, a boolean and a
    // string take the same route.
    overrides[member.key()] = QueryField{field.key, member.value()}.asText();
  }

  // Works on a copy, so the overrides affect this query and leave the engine's config as it was.
  ConfigParser cfg(context_.cfg);
  // Done before the overrides go in, so that the mark falls on keys already in the config and not
  // on the new ones.
  cfg.markAllKeysUsedWithPrefix("");
  cfg.overrideKeys(overrides);
  try {
    // Loads the parameters afresh from config plus overrides, with the engine's own perspective as
    // the default.
    const AnalysisParams params = loadAnalysisParams(cfg, context_.defaults.params.perspective);
    // Refuses overrides of parameters that cannot change once the engine has started.
    SearchParams::failIfParamsDifferOnUnchangeableParameter(context_.defaults.params.search, params.search);
    query_.params = params.search;
    query_.report.perspective = params.perspective;
  } catch (const StringError& error) {
    field.fail(std::string("Could not set settings: ") + error.what());
  }
  // Has to follow the load, since reading a key is what marks it as used. What remains are names
  // that nothing asked for, such as a misspelt key.
  const std::vector<std::string> unknown = cfg.unusedKeys();
  if (!unknown.empty()) field.fail("Unknown config params: " + Global::quoteInput(Global::concat(unknown, ",")));
}

void QueryReader::searchSetting(const QueryField& field) {
  // The field's name is the lookup key, so a new entry in FIELDS that uses this handler needs a
  // matching search key.
  const Setup::SearchKey& row = Setup::searchKey(field.key);
  const KeyRange range = row.rangeWhileRunning();
  // The type of the parameter behind the row decides how the input is checked: an int64_t member
  // takes whole numbers, the others take reals.
  const bool isWhole = std::holds_alternative<int64_t SearchParams::*>(row.field);
  const double value =
      isWhole ? static_cast<double>(field.parseIntegerField(static_cast<int64_t>(range.min),
                                                            static_cast<int64_t>(range.max),
                                                            "Must be an integer from " + describeWholeBounds(range)))
              : field.parseDoubleField(range.min, range.max, "Must be a number from " + describeRealBounds(range));
  row.whileRunning.apply(query_.params, value);
}

void QueryReader::analysisPVLen(const QueryField& field) {
  query_.report.analysisPVLen = static_cast<int>(field.parseIntegerField(1, 1000, "Must be an integer from 1 to 1000"));
}

void QueryReader::reportDuringSearchEvery(const QueryField& field) {
  query_.reportDuringSearchEvery =
      field.parseDoubleField(0.001, 1000000.0, "Must be number of seconds from 0.001 to 1000000.0");
}

void QueryReader::priority(const QueryField& field) {
  // Tested here rather than in priorities, so a request with both has the fault reported against
  // this field.
  if (object_.contains("priorities")) field.fail("Cannot specify both priority and priorities");
  priority_ = field.parseIntegerField(-MAX_PRIORITY, MAX_PRIORITY, "Must be a number between -2^62 and 2^62");
}

void QueryReader::allowMoves(const QueryField& field) {
  // As allowMoves stands before avoidMoves in FIELDS, a request with both is refused here before
  // avoidMoves is read.
  if (object_.contains("avoidMoves")) field.fail("Cannot specify both allowMoves and avoidMoves");
  readRestrictions(field, Kind::AllowOnly);
}

void QueryReader::readRestrictions(const QueryField& field, Kind kind) {
  constexpr char MALFORMED[] = "Must be a list of dicts with subfields 'player', 'moves', 'untilDepth'";
  if (!field.value.is_array()) field.fail(MALFORMED);
  // An empty list passes and adds no restriction. Avoid lists may hold several entries, which are
  // added in turn.
  if (kind == Kind::AllowOnly && field.value.size() > 1) field.fail("Currently allowMoves only allows one entry");

  for (const json& entry : field.value) {
    // Also refuses an entry that is not an object, because contains is false for other JSON
    // values.
    if (!entry.contains("moves") || !entry.contains("untilDepth") || !entry.contains("player")) field.fail(MALFORMED);
    // The inner values are wrapped under their own names, so a fault in one is reported as
    // "player", "moves" or "untilDepth".
    const Player pla = QueryField{"player", entry["player"]}.parsePlayerField();
    const std::vector<Loc> locs = QueryField{"moves", entry["moves"]}.parseBoardLocsField(size());
    // The upper limit of 1000000000 fits an int, so the cast keeps the value.
    const auto untilDepth = static_cast<int>(
        QueryField{"untilDepth", entry["untilDepth"]}.parseIntegerField(1, 1000000000, "Must be a positive integer"));
    query_.restrictions.add(kind, pla, locs, untilDepth, Board::arraySize(query_.boardXSize, query_.boardYSize));
  }
}

// An explicit player wins, then the colour of the first move. With neither, White starts if the
// board holds handicap stones and Black if not, so the stones must be placed before this is
// called.
Player firstPlayer(const AnalysisQuery& query, const Board& initialBoard) {
  if (query.initialPlayer) return *query.initialPlayer;
  if (!query.moves.empty()) return query.moves.front().pla;
  return BoardHistory::numHandicapStonesOnBoard(initialBoard) > 0 ? P_WHITE : P_BLACK;
}

}  // namespace

// Used both for the config at start-up and for overrideSettings, so a key means the same in either
// place.
AnalysisParams loadAnalysisParams(ConfigParser& cfg, Player defaultPerspective) {
  AnalysisParams params;
  params.search = Setup::loadSingleParams(cfg, Setup::MODE_ANALYSIS, Setup::Engine::ANALYSIS);
  params.perspective = Setup::parseReportAnalysisWinratesAs(cfg, defaultPerspective);
  return params;
}

// Replays the game from the initial stones up to the given turn. The number must lie between 0 and
// the number of moves, since the loop indexes moves without a check.
AnalysisPosition AnalysisQuery::positionAt(int turnNumber) const {
  Board board(boardXSize, boardYSize);
  for (const Move& stone : initialStones) board.setStone(stone.loc, stone.pla);
  Player pla = firstPlayer(*this, board);
  BoardHistory history(board, pla, rules, 0);
  history.setAssumeMultipleStartingBlackMovesAreHandicap(assumeMultipleStartingBlackMovesAreHandicap);

  for (int turn = 0; turn < turnNumber; turn++) {
    const Move& move = moves[turn];
    // The same colour may move twice running, as in Black, Black. The history then restarts from
    // the current board with that player to move, keeping the encore phase, and any simple ko is
    // lifted because the alternation it depends on is broken.
    if (move.pla != pla) {
      board.clearSimpleKoLoc();
      history.clear(board, move.pla, rules, history.encorePhase);
      // Set again because the history has just been cleared.
      history.setAssumeMultipleStartingBlackMovesAreHandicap(assumeMultipleStartingBlackMovesAreHandicap);
    }
    // The number in the message counts from zero, so an illegal third move is reported as move 2.
    if (!history.makeBoardMoveTolerant(board, move.loc, move.pla, report.preventEncore)) {
      throw FieldError{"moves",
                       "Illegal move " + Global::intToString(turn) + ": " + Location::toString(move.loc, board)};
    }
    // The next move is expected from the other side; a mismatch is handled at the top of the loop.
    pla = opponentOf(move.pla);
  }
  return {std::move(board), std::move(history), pla};
}

AnalysisQuery parseAnalysisQuery(const json& object, const QueryContext& context) {
  return QueryReader(object, context).read();
}
