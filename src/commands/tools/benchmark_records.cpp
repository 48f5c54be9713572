/*
 * Holds one built-in game for each board size from 9 to 19 as a bare string of coordinate letters
 * and turns the chosen one into SGF text on request. The table is indexed by the size less the
 * smallest size, so its entries must follow the sizes in order and without a gap. A request checks
 * the size, picks the string, writes a short header and then adds one node for every two letters.
 * Nothing is kept between calls, so each call builds its text afresh.
 */
#include "commands/tools/benchmark_records.h"

#include <string_view>

#include "core/errors.h"

namespace {

// Synthetic games, drawn at random with a taste for local replies and captures; they are not good Go. Each move is its
// two SGF letters, and each list one literal over several lines. Changing one changes the positions that the benchmark
// measures.
constexpr std::string_view MOVES_BY_SIZE[] = {
    // 9 x 9
    ("gcfgccdadcfcedfecedgbhbedeegdfffefgggegdhehdfdfbbacbidichcibhdcgehdiddhbgfhghfigcdeeecdbbbebacafcfbigicidhbgahch"
     "eihihhagiiaiihfhfighbchifaeagbgacaha"),
    // 10 x 10
    ("ccgddghhggehfhffdfegdddeefcgcfcdbgchceeeheeibdedhdhghfghfcdcfggffigbgcdbbcaagafjgigejecdgjfeddfafbhaabcdbaejddec"
     "fdhihchjgifhdhbhhbibgacdiafiddgjjbbebfic"),
    // 11 x 11
    ("iihcdhccfcdccecddfehchcididjdecfcggifhffedfiidbfhgifhegggfghhhhfeffgfdeggeiebicjejeibgdgbhjbicjeekacihighifjbkkf"
     "kdjcgchdafbebbddeebdcbdbgdhbaehaiajadkibjdbjfefkakckagajjijhijjgjjkjkiecfb"),
    // 12 x 12
    ("djccjjidhcgcicifihhjfjejfieidiiegjghjhijjiehffgefdfcecgdgfkiiihigigkfkckedcjgleedehkkkdhcgchcfdfcedddkelflfedcdl"
     "cdbfcbdbbcbbabcaebdabadgekcleacihhigjgjejdkdjfjcbhafbekgfhggfgefhgegbgaebiadackhliagikfahlhffbhagalhbdhbahljibia"
     "gbjaijjlkjjbkbhdiclkjkbjaj"),
    // 13 x 13
    ("ddkddjjkekejdichijkkeifkfjjchdhccgdgkjkfkckejdjglcidfljegdgkcfdhdfdefdedfcgcdceecejffgfehfckdkcibjdlelclkgehgicd"
     "ccggfhffgfghgeefbdbckhjjkihgacecadhhbbcaebegcjfifhfglbfigjhkfhiciefiljjifhbeiffihjaefhdbiiafbhfiealddafbcbhlbahi"
     "faaggbhbfhjhklfiikjllllifhmimjfilhlmmhlgfhmgilfilfglmflefhkmmllkmkfihmjm"),
    // 14 x 14
    ("lddclkclcjcicefkgkikjkjlfjglgjekeldjkkllilkdlchkiihhggfhdgghfickbjlekckekhlhlifcbagchdejegdlfmhlimklljkjhabfcfed"
     "ffkbjckalmjdicibmlmjkijjjiijmgkfieigjfgffdfgdfeefededhhgjhkmkngdjmhigijelfifjglgmhkgmfhjeidiehlbnbmbemflgegbdbdd"
     "llklncblbnefhefndncmbmhfjlhmgmhcidmenegnmdle"),
    // 15 x 15
    ("cmmmmdcceccddcdhcgchdgfcfbgcjchcgdhejfmfmhlgddhhghfgfddeflhkimgmfmdlkmjljnlmljmklkmlhlgnijgjfidjckcjcllflckdnhmj"
     "kkllklknhdgfhgkojmhmilihhfnclhjjgeidjdjkkjieffefdfegfemibgjigghiibifigjeceldiceekehbaemghelejejbjabeiacfkbgbafah"
     "gaebhahcfcmendmcodhbgbmogclbbfkccebdedcfnfeaceehdiojeiekencfkgkfceadkhcfbhbjbiaiceajfhcibkdkejcfkaagbgbidmeljhli"
     "njnmnkoiogniohnlgihjikokkiiigkglfjfkemdncobobnloaoamhknecn"),
    // 16 x 16
    ("ccnnmdcmdlendmfncnkfmecljdhdidjckdkclnnmnfndbfmkmjnkminhnjdiejfbgcgfdkbmemdnfmgninhnjngdfceddddedcdhdjcjcicobnbl"
     "aibjmfmcogmgchhlhmimkmgbgmfkekckbdjjjlboangifjgjeiehfghffolcaojfigldgkicjmilhkmnmmmokndgamflelfiglikijjkkkllklml"
     "cfbelmomjikjjhkikhokjglgmhlikobhhjcgbingohojnifhfkifbpcpajaplhheffdfbpahakghljkidpikihhidogoaecebgkjeojjilhcjkoi"
     "neoeagkglikjiigelkncpdfekicomplonplphogpkbibcpecebfdcdnojjfpopggeadbadabpppndanabocbcabbbaofpglejelffaefhhmeal"),
    // 17 x 17
    ("dddoncnnnooonpidompmokojnhphcmckdkdndlcjdjcididfkcmclcoendmeldmbockdhdgcfececcecjkedfbmdodofnfngdgkelemgogmhlioh"
     "nepgdcbddeninlefnjoinkkkhniohofninihipjolnkogdglgkgjnqhkfkejhghijijjcfcdhlikjljdjcichbcgchflfjgifhbfdhkfkgekigil"
     "fihmjmjnjpeiehelknklllijimkmnmlokplmdmgmmolpmlmnonopfofpmmmjgffclnhegobgbiajagpfmfacmnclcncoeognlfjgcalhahbhkhqa"
     "enepgqjhpabcqbiijbaikibjapafmkkbmikjljkniqhphqgpembmeqdphffqgeiejfiffmdqhljebkbnkalbffaklakqnbjqmamblbgbhcblfaql"
     "plibmcqmhmgmfnglipcppnpkpipjqijphqolqjfggnlgflgqpliqegeedbbbggghqnpoqkiagahhqlqopmbp"),
    // 18 x 18
    ("opdpccpddidjdlcmckcicjdkfkejkpmokonompbibgdgceefcfcgcdddedfdlckdkcomoopmeeecdedcngpfoehqgpeodndmenelclfqidhdicog"
     "hphonhkhmijihiofnfppeiqgiopnonokohphpipjojljmknkhngmgofpocnencmdcnbmoipkplkelfjgmeldndolqlqhmjnanbmcjchcgcnjnili"
     "ghpeodpcrdqerffmfloacpggehegdfqibrbodobpcoeknplpjpkrlqlokngkfjemfoepfghgihjfjhmhjqiqkqmgkfighfgqffnnmmlrnqoqchbh"
     "dhkiikiljkijiimrinpbqdqbrbgdgfgegbpqacaababccadbqopoqpqqjjnrmqhjabhkfahbraqchhhejdqnqmqkreroobjemapambrcfhdgbdaf"
     "bbegfirprlimjljnjoorqrjmlmprkmhmglqarkrrielelggjifkgrjqfrhrgriqjfcrmgajaplql"),
    // 19 x 19
    ("qcccppdqgqepcpkpiqjphplplqkqckcjbhdgfgfefhdhcfdeedfcgciclcjcmqnpqppqpopnpmqkqipjqnonopfdgdgbhchdhbhegfbbqerdrgqf"
     "oggaebpipgqhjgplqlolljpfodmcncocombidiqjnbmdrihjhlnmqmpkdjdlcmcndonnmnmpkojojmlmcibjehghknjjjfkhjhhsrjsiijhkkekf"
     "kcldobchbgkgifsjrhqgsgrekdjejdpcpenemfmhiehghfskdmdnnqcgpdpbiigeeehaibjalbkanioicbjbigiarqqqqocedddfcdmobfbcdcei"
     "gipagghhlnmmnlnkmkmlmjgpipdkgjfkejfpdpnjdbdaihhiilhninhmgnekfjelfihcidhbgoeocoapnhjrkscaeababrbokkjkjilimibnbkcl"
     "aibpcqmgajcscrdrfqeqikgkgldskjkljlkmscrclkkifbslsmiojnfofnqboelecjqdsdsbnaseemofngamndphblabadoqosnrflgm"),
};
// Sizes 9 to 19 need 19 - 9 + 1 = 11 entries. This stops the build when the limits and the table
// no longer agree in number, but it cannot see two entries in the wrong order or a move that lies
// outside its board.
static_assert(std::size(MOVES_BY_SIZE) == MAX_BENCHMARK_BOARD_SIZE - MIN_BENCHMARK_BOARD_SIZE + 1);

}  // namespace

std::string getBenchmarkSGFData(int boardSize) {
  // Both limits are themselves allowed. The test has to come before the lookup, because a smaller
  // size would give a negative index and a larger one would read past the end of the table.
  if (boardSize < MIN_BENCHMARK_BOARD_SIZE || boardSize > MAX_BENCHMARK_BOARD_SIZE) {
    throw StringError("getBenchmarkSGFData: unsupported board size");
  }
  // Size 9 gives index 0, size 13 index 4 and size 19 index 10. The view points into a string
  // literal, so no letters are copied here.
  const std::string_view moves = MOVES_BY_SIZE[boardSize - MIN_BENCHMARK_BOARD_SIZE];
  // The header sets no handicap and a komi of 7.5 for every size. Its opening parenthesis stays
  // open until the return statement adds the closing one.
  std::string sgf = "(;FF[4]GM[1]SZ[" + std::to_string(boardSize) + "]HA[0]KM[7.5]";
  // Two letters make one move, so a string of 8 letters gives turns 0 to 3. The division drops a
  // single letter left over at the end without an error.
  for (size_t turn = 0; turn < moves.size() / 2; turn++) {
    // The colour comes from the turn number alone, with Black on the even turns. In the 9 x 9
    // game, turn 0 takes the letters at 0 and 1 and gives ;B[gc], and turn 1 takes those at 2 and
    // 3 and gives ;W[fg]. Taking one pair out of a list would therefore swap the colours of all
    // the moves after it.
    sgf.append(turn % 2 == 0 ? ";B[" : ";W[").append(moves.substr(2 * turn, 2)).append("]");
  }
  return sgf + ")";
}
