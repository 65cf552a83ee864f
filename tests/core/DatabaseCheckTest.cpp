/*
 * Runs a database text through checkDatabase and checks the CheckProblem records it returns: each
 * record's kind, line, game title, id, cheat description, message, severity and rule. It also
 * checks the text that problemLine, problemsJson, problemsGithub, problemsSarif and problemSummary
 * make from those records. Most cases build a CR LF text in place and keep only the errors, so
 * that the code rules' warnings do not shift the expected lists. Tests that need the real code
 * lists read them from the shared data directory and skip when they are absent. Those tests hold
 * chunked reading and the quick verdict to what one reading and full decoding of every record
 * give.
 */
#include "validate/DatabaseCheck.h"

#include "CheckAgreement.h"
#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "validate/GameSharkCode.h"
#include "validate/ValidateEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace zam;

namespace {

// Every line gets its own CR LF, the last one too, so a case that needs an unfinished last line
// appends it after the call; an empty list gives an empty text.
std::string crlf(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines)
        text.append(line).append("\r\n");
    return text;
}

// One problem a case must report, matched by position. A message left empty matches any message,
// since every string starts with the empty one.
struct Expected {
    ProblemKind kind;
    std::size_t line;
    std::string message = {}; // when given, the start of the message
};

// Writes each problem as a compiler-style line under the file name "f". It serves the failure
// messages and also compares two problem lists as text in the chunk test.
std::string describe(const std::vector<CheckProblem>& problems)
{
    std::string out;
    for (const CheckProblem& p : problems)
        out += problemLine("f", p) + "\n";
    return out;
}

// The errors alone: the cases that test them hold codes that the code rules warn of.
std::vector<CheckProblem> errorsOf(const std::vector<CheckProblem>& problems)
{
    std::vector<CheckProblem> errors;
    // copy_if keeps the reported order, so the expected lists stay positional once warnings and
    // notes are dropped.
    std::copy_if(problems.begin(), problems.end(), std::back_inserter(errors),
        [](const CheckProblem& p) { return p.severity == Severity::Error; });
    return errors;
}

// The name goes into SCOPED_TRACE; the text is a whole file; the expected problems stand in the
// order the check reports them.
struct Case {
    const char* name;
    std::string text;
    std::vector<Expected> expected;
};

const std::string kGood = "#Racer#SLUS-00001\r\n\"Infinite Time\r\n.Race mode\r\n80012345 03E7\r\n";

TEST(DatabaseCheck, FindsEachKindOfProblemOnItsLine)
{
    const std::vector<Case> cases = {
        { "clean",
            kGood
                + crlf({ ";remark", "", "\"Select Car", "800A1234 00??", "?00-0F", "&Car Names", "$00 First",
                    "\xA7R Speed", "D0054321 ????", ".end" }),
            {} },
        { "two games with one header", kGood + kGood + ".end\r\n",
            { { ProblemKind::DuplicateGame, 5, "An earlier game on line 1" } } },
        { "two records of one description",
            kGood + crlf({ "\"Other", "80012345 0001", "&Infinite Time", "$01 One", ".end" }),
            { { ProblemKind::DuplicateCheat, 7, "An earlier cheat of this game on line 2" } } },
        { "lines before the first record",
            crlf({ "#Racer#SLUS-00001", ";fine", "   ", "80012345 0001", "\"A", "80012345 0001", ".end" }),
            { { ProblemKind::NoCheat, 4 } } },
        { "no end line", kGood, { { ProblemKind::MissingEndLine, 5 } } },
        { "last line without CR LF", kGood + ".end\r\n;x", { { ProblemKind::TextAfterEndLine, 6 } } },
        // The last line is read without its CR LF too, and every reported line is a line of the file.
        { "last line without CR LF and no end line", kGood + "80012345 0001",
            { { ProblemKind::UnfinishedLastLine, 5 }, { ProblemKind::MissingEndLine, 5 } } },
        { "end line without CR LF", kGood + ".end", { { ProblemKind::UnfinishedLastLine, 5 } } },
        { "a header on the last line without CR LF is a game", kGood + "#Racer#SLUS-00001",
            { { ProblemKind::DuplicateGame, 5 }, { ProblemKind::UnfinishedLastLine, 5 },
                { ProblemKind::MissingEndLine, 5 } } },
        { "a comment that reads as the end line", kGood + crlf({ "\"Lives", ". end", "80012345 0001", ".end" }),
            { { ProblemKind::Entry, 5, "A comment cannot be just 'end'" } } },
        { "a line that reads as the end line once trimmed",
            crlf({ "#Racer#SLUS-00001", "\"A", "80012345 0001", ".end ", "\"B", "80012345 0002", " .END", "\"C",
                "80012345 0003", ".end" }),
            { { ProblemKind::Entry, 5,
                  "This cheat cannot be selected: line 4 above it is read as the end line \".end\"." },
                { ProblemKind::Entry, 8, "This cheat cannot be selected: line 4" } } },
        { "bare LF", "#Racer#SLUS-00001\r\n\"A\n80012345 0001\r\n.end\r\n",
            { { ProblemKind::BareLineFeed, 2 }, { ProblemKind::Entry, 2, "You should provide a game shark code." } } },
        { "bare LF inside a line of a code's length", "#Racer#SLUS-00001\r\n\"A\r\n80012\n45 03E7\r\n.end\r\n",
            { { ProblemKind::Entry, 2, "The game shark codes should be valid hex codes." },
                { ProblemKind::BareLineFeed, 3 } } },
        { "LF only: checked as converted", "#Racer#SLUS-00001\n\"A\n90012345 0001\n.end\n",
            { { ProblemKind::LineFeedFile, 1 },
                { ProblemKind::Entry, 2, "Invalid game shark opcode in '900123450001'" } } },
        { "text after the end line", kGood + ".end\r\njunk\r\n;more\r\n", { { ProblemKind::TextAfterEndLine, 6 } } },
        { "a line between an end line and the next game", kGood + ".END\r\nstray\r\n" + kGood + ".end\r\n",
            { { ProblemKind::NoGame, 6 }, { ProblemKind::DuplicateGame, 7 } } },
        { "entry check", kGood + crlf({ "\"Lives/Energy", "80012345 0001", "\"Wild", "80012345 00??", ".end" }),
            { { ProblemKind::Entry, 5, "For path in description use \\ instead" },
                { ProblemKind::Entry, 7, "You are using wild cards in the Game Shark code." } } },
        { "bad id once per game, records checked as well",
            crlf({ "#Racer#SLUM-00001", "\"A", "80012345 0001", "\"B", "8001234 0001", ".end" }),
            { { ProblemKind::Game, 1, "The game id is invalid. It should include" },
                { ProblemKind::Entry, 4, "The game shark codes should be valid hex codes." } } },
        { "a small-letter id is shown in capitals", crlf({ "#Racer#slus-00001", "\"A", "80012345 0001", ".end" }), {} },
        { "description with blanks at its end cannot be selected",
            kGood + crlf({ "\"Blanks  ", "80012345 0001", ".end" }),
            { { ProblemKind::Entry, 5, "This cheat cannot be selected" } } },
        { "a record repeated directly is read as one",
            crlf({ "#Racer#SLUS-00001", "\"A", "80012345 00??", "\"A", "?00-FF", ".end" }),
            { { ProblemKind::DuplicateCheat, 4 } } },
        { "an indented marker ends the record for the decoder",
            crlf({ "#Racer#SLUS-00001", "\"A", "80012345 0001", "  \"B", "80012345 00??", ".end" }), {} },
        { "a list of extensions and a joker",
            crlf({ "#Racer#SLUS-00001", "&Names", "$1 One", "$123 Many", "\xA7N Joker", "D0012345 ??00", "$00 x",
                ".end" }),
            { { ProblemKind::Entry, 5, "You have specified a joker code." } } },
        { "no database", "just words", { { ProblemKind::NotADatabase, 1 } } },
    };
    // The cases run in one test, so one list of failures names every case that went wrong by its
    // trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CheckProblem> problems = errorsOf(checkDatabase(c.text));
        // An ASSERT returns from the whole test body, so a count mismatch stops the remaining
        // cases; it also guards the indexing of c.expected below.
        ASSERT_EQ(problems.size(), c.expected.size()) << describe(problems);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].kind, c.expected[i].kind) << describe(problems);
            EXPECT_EQ(problems[i].line, c.expected[i].line) << describe(problems);
            // Only the start of the message is compared, so the wording after it can grow without
            // breaking these cases.
            EXPECT_TRUE(problems[i].message.starts_with(c.expected[i].message)) << problems[i].message;
            // Lines are cut at CR LF, so no message may keep a carriage return from the line it
            // quotes.
            EXPECT_EQ(problems[i].message.find('\r'), std::string::npos);
        }
    }
}

TEST(DatabaseCheck, NamesTheGameAndTheCheat)
{
    // The line "oops" stands between the header and the first record. "9001 0001" is no valid
    // code, and a line starting with byte 0xA7 opens a record whose D0 code under it draws the
    // joker message.
    const auto problems = errorsOf(checkDatabase(
        crlf({ "#Racer#SLUS-00001", "oops", "\"Bad", "9001 0001", "\xA7N Joke", "D0012345 0000", ".end" })));
    // There are three errors in line order: the stray line, the bad code of "Bad", and the joker
    // record "Joke".
    ASSERT_EQ(problems.size(), 3u);
    // A problem before any cheat still names its game, and it has an empty description.
    EXPECT_EQ(problems[0],
        (CheckProblem { ProblemKind::NoCheat, 2, "Racer", "SLUS-00001", "",
            "This line stands before the game's first cheat and belongs to none." }));
    EXPECT_EQ(problems[1].description, "Bad");
    EXPECT_EQ(problems[2].description, "Joke");
    EXPECT_EQ(problems[2].message, "You have specified a joker code.");
}

TEST(DatabaseCheck, WritesCompilerStyleLinesAndJson)
{
    // The title's bytes 0xE9 and 0x80 come out as the UTF-8 sequences shown below. The quotes and
    // the backslash in the description stay as they are in this format.
    const CheckProblem entry { ProblemKind::Entry, 12, "Caf\xE9 \x80", "SLUS-00001", "Say \"hi\"\\now",
        "You should provide a game shark code." };
    // The layout is file:line: severity: title (id) "description": message. Parts whose texts are
    // empty are left out, as the game problem (no description) and the file problem (neither)
    // show.
    EXPECT_EQ(problemLine("db.inf", entry),
        "db.inf:12: error: Caf\xC3\xA9 \xE2\x82\xAC (SLUS-00001) \"Say \"hi\"\\now\": You should provide a game shark "
        "code.");
    const CheckProblem game { ProblemKind::Game, 3, "Racer", "SLUM-1", "", "The game id is invalid." };
    EXPECT_EQ(problemLine("db.inf", game), "db.inf:3: error: Racer (SLUM-1): The game id is invalid.");
    const CheckProblem file { ProblemKind::MissingEndLine, 40, "", "", "", "No end." };
    EXPECT_EQ(problemLine("db.inf", file), "db.inf:40: error: No end.");
    // Warnings and notes end with their rule as a compiler flag, "[-W" plus the rule name; errors
    // carry no rule and no bracket.
    const CheckProblem warning { ProblemKind::CodeWarning, 7, "Racer", "SLUS-00001", "Lives", "80012345 0001: odd.",
        Severity::Warning, "odd-address" };
    EXPECT_EQ(problemLine("db.inf", warning),
        "db.inf:7: warning: Racer (SLUS-00001) \"Lives\": 80012345 0001: odd. [-Wodd-address]");
    const CheckProblem note { ProblemKind::CodeWarning, 8, "Racer", "SLUS-00001", "", "Mirror.", Severity::Note,
        "ram-mirror" };
    EXPECT_EQ(problemLine("db.inf", note), "db.inf:8: note: Racer (SLUS-00001): Mirror. [-Wram-mirror]");

    // An empty list is still a valid JSON array.
    EXPECT_EQ(problemsJson("a\"b.inf", {}), "[]\n");
    // There is one object per line, with commas between them and none after the last. Quotes and
    // backslashes are escaped in the file name as well as in the texts, and errors carry an empty
    // rule.
    EXPECT_EQ(problemsJson("a\"b.inf", { entry, file }),
        "[\n"
        "  {\"file\": \"a\\\"b.inf\", \"line\": 12, \"title\": \"Caf\xC3\xA9 \xE2\x82\xAC\", \"id\": \"SLUS-00001\", "
        "\"description\": \"Say \\\"hi\\\"\\\\now\", \"message\": \"You should provide a game shark code.\", "
        "\"severity\": \"error\", \"rule\": \"\"},\n"
        "  {\"file\": \"a\\\"b.inf\", \"line\": 40, \"title\": \"\", \"id\": \"\", \"description\": \"\", "
        "\"message\": \"No end.\", \"severity\": \"error\", \"rule\": \"\"}\n"
        "]\n");
    EXPECT_NE(problemsJson("f", { warning }).find("\"severity\": \"warning\", \"rule\": \"odd-address\"}"),
        std::string::npos);
    const CheckProblem control { ProblemKind::Entry, 1, "A\tB\x01", "", "", "" };
    EXPECT_NE(problemsJson("f", { control }).find("\"A\\tB\\u0001\""), std::string::npos);

    // A text of the file stays on its line: every control character is written out, and the
    // bytes Windows-1252 leaves undefined (C1 controls once in UTF-8) by their byte.
    const CheckProblem forged { ProblemKind::Entry, 2, "Ra\rcer", "SLUS-00001", "Odd\nf:1: error: forged\x1B[2J\x7F",
        "The cheat \"A\tB\x81\" on line 1 has the same code lines." };
    // The file name is escaped like the texts, so "new\nline.inf" cannot split the line either.
    // Byte 0x81 in the message is kept as \x81 rather than converted.
    EXPECT_EQ(problemLine("new\nline.inf", forged),
        "new\\nline.inf:2: error: Ra\\rcer (SLUS-00001) \"Odd\\nf:1: error: forged\\x1B[2J\\x7F\": The cheat "
        "\"A\\tB\\x81\" on line 1 has the same code lines.");
    // In the UTF-8 file name those bytes are parts of characters.
    EXPECT_EQ(problemLine("caf\xC3\x81.inf", file), "caf\xC3\x81.inf:40: error: No end.");
}

// Neither a file name nor a text of the file can end a workflow command early or start one.
TEST(DatabaseCheck, WritesGithubAnnotationsWithTheirTextsEscaped)
{
    const CheckProblem entry { ProblemKind::Entry, 12, "Caf\xE9", "SLUS-00001", "100%, \"x\"\n::error::forged",
        "You should provide a game shark code." };
    const CheckProblem note { ProblemKind::CodeWarning, 8, "Racer", "SLUS-00001", "", "Mirror.", Severity::Note,
        "ram-mirror" };
    const CheckProblem file { ProblemKind::NotADatabase, 0, "", "", "", "Not a database." };
    EXPECT_EQ(problemsGithub("d,b:1%\r\n.inf", { entry, note, file }),
        "::error file=d%2Cb%3A1%25%0D%0A.inf,line=12,title=entry-check::Caf\xC3\xA9 (SLUS-00001) \"100%25, "
        "\"x\"\\n::error::forged\": You should provide a game shark code.\n"
        "::notice file=d%2Cb%3A1%25%0D%0A.inf,line=8,title=ram-mirror::Racer (SLUS-00001): Mirror.\n"
        "::error file=d%2Cb%3A1%25%0D%0A.inf,line=1,title=entry-check::Not a database.\n");
    // No problems means no output at all, not even an empty line.
    EXPECT_EQ(problemsGithub("f", {}), "");
}

// The artifact's URI: a relative name stays relative, an absolute one is a file:// URI, and
// whatever a URI cannot hold as it is is percent-encoded.
TEST(DatabaseCheck, SarifNamesTheFileAsAUri)
{
    const CheckProblem file { ProblemKind::MissingEndLine, 40, "", "", "", "No end." };
    // The lambda takes the value of the first "uri" key. The 8 skips the eight characters of the
    // key, colon, space and opening quote.
    const auto uriOf = [&](std::string_view name) {
        const std::string sarif = problemsSarif(name, { file });
        const std::size_t at = sarif.find("\"uri\": \"") + 8;
        return sarif.substr(at, sarif.find('"', at) - at);
    };
    // In a relative name, the space and '#' are percent-encoded and the slash is kept as a path
    // separator.
    EXPECT_EQ(uriOf("lists/code list#1.inf"), "lists/code%20list%231.inf");
    EXPECT_EQ(uriOf("/home/u/caf\xC3\xA9.inf"), "file:///home/u/caf%C3%A9.inf");
    EXPECT_EQ(uriOf("C:\\lists\\a.inf"), "file:///C:/lists/a.inf");
    // Here the colon is encoded, so the name is not read as a URI with scheme "a".
    EXPECT_EQ(uriOf("a:b.inf"), "a%3Ab.inf");
    // The problem's line becomes the region's startLine.
    EXPECT_NE(problemsSarif("f", { file }).find("\"region\": {\"startLine\": 40}"), std::string::npos);
}

TEST(DatabaseCheck, SummaryCountsEachSeverityWithThousandsSeparators)
{
    const CheckProblem error { ProblemKind::MissingEndLine, 1, "", "", "", "No end." };
    const CheckProblem warning { ProblemKind::CodeWarning, 1, "", "", "", "w", Severity::Warning, "odd-address" };
    const CheckProblem note { ProblemKind::CodeWarning, 1, "", "", "", "n", Severity::Note, "ram-mirror" };
    // Zero counts take the plural, and all three severities appear even when empty.
    EXPECT_EQ(problemSummary("db.inf", {}), "db.inf: 0 errors, 0 warnings, 0 notes");
    EXPECT_EQ(problemSummary("db.inf", { error, warning, note }), "db.inf: 1 error, 1 warning, 1 note");
    std::vector<CheckProblem> many(12345, warning);
    many.insert(many.end(), 999, error);
    many.insert(many.end(), 1000, note);
    // A comma is put every three digits from the right, so 12345 shows as 12,345 and 1000 as
    // 1,000, while 999 gets none.
    EXPECT_EQ(problemSummary("db.inf", many), "db.inf: 999 errors, 12,345 warnings, 1,000 notes");
}

// Each warning on its line: a code line's on that line, a cheat's and a game's on their first line,
// whether the line comes by the quick path or not (a blank in front).
TEST(DatabaseCheck, WarnsOfCodesCheatsAndGamesApartFromErrors)
{
    const std::string text = crlf(
        { "#Racer#SLUS-00001", "\"Lives", "80012345 0001", "\"Ammo", " 30012344 0105", "D0012344 0001", "\"Lives Again",
            "80012345 0001", "\"Next", "10056000 0000", "\"Lives", "80012345 0001", "#Other#SCPS-10056", "\"Mirror",
            "80200000 0001", "\"Bad", "90012344 0001", "#Racer 2#slus-00001", "\"A", "80012344 0001", ".end" });
    // Keeps only line, severity and rule, so messages can change without touching this list; the
    // defaulted equality lets EXPECT_EQ compare the vectors.
    struct Seen {
        std::size_t line;
        Severity severity;
        std::string_view rule;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    const std::vector<CheckProblem> problems = checkDatabase(text);
    for (const CheckProblem& p : problems)
        seen.push_back({ p.line, p.severity, p.rule });
    const std::vector<Seen> expected = {
        { 3, Severity::Warning, "odd-address" },
        { 5, Severity::Warning, "8-bit-high-byte" },
        { 6, Severity::Warning, "dangling-conditional" },
        { 7, Severity::Warning, "duplicate-codes" },
        { 8, Severity::Warning, "odd-address" },
        { 10, Severity::Warning, "id-like-line" },
        // The same description is an error already, and no duplicate of the codes on top.
        { 11, Severity::Error, "" },
        { 12, Severity::Warning, "odd-address" },
        { 15, Severity::Note, "ram-mirror" },
        { 16, Severity::Error, "" },
        { 18, Severity::Warning, "id-title-clash" },
    };
    EXPECT_EQ(seen, expected) << describe(problems);
    // The size is asserted before indexing problems[3] and problems[10] below, which would be out
    // of range on a shorter list.
    ASSERT_EQ(problems.size(), expected.size());
    // The duplicate-codes message names the earlier cheat and the line of its description.
    EXPECT_EQ(problemLine("f", problems[3]),
        "f:7: warning: Racer (SLUS-00001) \"Lives Again\": The cheat \"Lives\" on line 2 has the same code lines. "
        "[-Wduplicate-codes]");
    // The clash is reported on the later header and names the title of the earlier game with this
    // id.
    EXPECT_EQ(problemLine("f", problems[10]),
        "f:18: warning: Racer 2 (slus-00001): An earlier game on line 1 has this disc id with the title \"Racer\". "
        "[-Wid-title-clash]");
    EXPECT_EQ(problems[0].message,
        "80012345 0001: a 16-bit code at an odd address: works in emulators, likely crashes on a console");
}

// Wild cards make cheats alike in their codes; only the same value lines make them the same.
TEST(DatabaseCheck, CheatsAlikeOnlyInTheirWildCodesAreNoDuplicates)
{
    const auto problems = checkDatabase(crlf({ "#Racer#SLUS-00001", "\"Car", "800A1234 00??", "$00 First", "$01 Second",
        "\"Track", "800A1234 00??", "$05 Beach", "\"Car Again", "800A1234 00??", "$00 First", "$01 Second", ".end" }));
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].line, 9u);
    EXPECT_EQ(problems[0].rule, "duplicate-codes");
}

std::string readShared(const char* name)
{
    // ZAM_SHARED_DATA_DIR must be defined when the test is built, or this line does not compile.
    const std::filesystem::path path = std::filesystem::path(ZAM_SHARED_DATA_DIR) / name;
    // Binary mode keeps the file's CR LF pairs, which the check reads as line ends.
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty text, which the callers turn into a skip; so does an empty
    // file.
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DatabaseCheck, StrictListHasNoErrors)
{
    const std::string text = readShared("real-codelist-strict.inf");
    if (text.empty())
        GTEST_SKIP() << "real-codelist-strict.inf is not there";
    const auto problems = errorsOf(checkDatabase(text));
    // Only the first 20 errors are printed, to keep a failure on the large list readable.
    EXPECT_TRUE(problems.empty()) << describe(std::vector<CheckProblem>(
        problems.begin(), problems.begin() + std::ptrdiff_t(std::min<std::size_t>(problems.size(), 20))));
}

// No false warning on real data: a code line of the strict list that is a plain write (80 or 30) into
// the first 2 MB, a word at an even address or a byte with no high byte, in a cheat with no
// conditional or repeater, gets no warning of the code rules.
TEST(DatabaseCheck, StrictListWarnsOfNoPlainWrite)
{
    const std::string text = readShared("real-codelist-strict.inf");
    if (text.empty())
        GTEST_SKIP() << "real-codelist-strict.inf is not there";
    std::set<std::size_t> warned;
    for (const CheckProblem& p : checkDatabase(text))
        if (p.kind == ProblemKind::CodeWarning)
            warned.insert(p.line);

    // A plain write is exactly 13 characters with the blank at index 8 and no wild card. Its six
    // address digits must be below 0x200000. An 80 line needs an even address, and a 30 line a
    // value starting "00". For example, "30012344 0005" passes and "30012344 0105" does not.
    const auto plainWrite = [](std::string_view line) {
        if (line.size() != 13 || line[8] != ' ' || line.find('?') != std::string_view::npos)
            return false;
        const unsigned long address = std::stoul(std::string(line.substr(2, 6)), nullptr, 16);
        if (address >= 0x200000)
            return false;
        if (line.starts_with("80"))
            return address % 2 == 0;
        return line.starts_with("30") && line.substr(9, 2) == "00";
    };
    std::size_t plainLines = 0, lineNumber = 0;
    std::vector<std::size_t> cheatLines; // the plain code lines of the cheat being read
    bool plainCheat = true;
    // A cheat's lines are held to no warning only when the whole cheat stayed plain. Only those
    // lines count toward plainLines, and the state is reset for the next cheat.
    const auto endCheat = [&] {
        for (const std::size_t line : cheatLines)
            EXPECT_FALSE(plainCheat && warned.contains(line)) << "line " << line;
        plainLines += plainCheat ? cheatLines.size() : 0;
        cheatLines.clear();
        plainCheat = true;
    };
    // Lines are cut at CR LF as the check cuts them, so lineNumber matches the check's line
    // numbers.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        const std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        pos = end == std::string::npos ? text.size() : end + 2;
        ++lineNumber;
        // A blank line, a description, a header or the end line closes the cheat being read.
        if (line.empty() || line.front() == '"' || line.front() == '#' || line == ".end")
            endCheat();
        else if (plainWrite(line))
            cheatLines.push_back(lineNumber);
        else if (line.front() != '.' && line.front() != ';')
            plainCheat = false;
    }
    // This closes the last cheat when the file does not end with a line that closes it.
    endCheat();
    EXPECT_GT(plainLines, 50000u); // the test looked at the list, not at an empty selection
}

// The quick verdict may only ever send a record on to the entry checks: every record of the real
// list, decoded and checked the slow way, must give exactly the entry problems that the check
// reports.
TEST(DatabaseCheck, RealListAgreesWithDecodingEveryRecord)
{
    const std::string text = readShared("real-codelist.inf");
    if (text.empty())
        GTEST_SKIP() << "real-codelist.inf is not there";
    // Both findings come from the test_support helpers in CheckAgreement.h: one from decoding
    // every record, one from the entry problems the check reported.
    const test_support::EntryFindings expected = test_support::entryProblemsByDecoding(text);
    const test_support::EntryFindings reported = test_support::entryProblemsReported(checkDatabase(text));
    // A non-empty expectation shows the list has entry problems at all, so the equality below
    // compares something.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(reported, expected);
}

} // namespace

namespace {

// The quick reading has its own test of the opcode: it must let through exactly the opcodes of
// the table, in either letter case.
TEST(DatabaseCheck, JudgesEveryOpcodeAsTheTable)
{
    // There are sixteen digits in capitals, three small letters and '?', giving 400 two-character
    // opcodes. Each is followed by an address and a value that raise no error by themselves.
    const std::string characters = "0123456789ABCDEFade?";
    for (const char first : characters) {
        for (const char second : characters) {
            std::string code { first, second };
            code += "012345 0001";
            const auto problems = errorsOf(checkDatabase(crlf({ "#G#SLUS-00001", "\"C", code, ".end" })));
            // The check must report no error exactly when the opcode, put into capitals, is in the
            // table. So "d0" is accepted like "D0", and any '?' in the opcode is an error.
            EXPECT_EQ(problems.empty(), isValidOpcode(toUpperAscii(code.substr(0, 2)))) << code;
        }
    }
}

} // namespace

namespace {

// Reading the games in chunks, each on a thread of its own, must change nothing: what only the whole
// file shows (repeated headers, one disc id under two titles, lines after an end line, the end of
// the file) is found across the chunks' borders, in the order one reading gives.
TEST(DatabaseCheck, ChunksFindWhatOneReadingFinds)
{
    // Each text holds more than one header, so it can be cut into at least two chunks.
    const std::vector<std::pair<const char*, std::string>> texts {
        { "repeats across borders",
            crlf({ ";lead", "#Racer#SLUS-01234", "\"Time", "80012345 03E7", "#Kart#SLUS-00002", "\"Time",
                "00001234 0000", "#Racer#SLUS-01234", "\"Lap", "80012345 0001", "#Other#slus-00002", "\"A",
                "80012345 0001", "\"A", "80012345 0001", ".end" }) },
        { "lines after end lines",
            crlf({ "#A#SLUS-00001", "\"c", "80012345 0001", ".end", "stray", "#B#SLUS-00002", "\"c", ".end",
                "after the last" }) },
        { "bare LF before a header",
            "#A#SLUS-00001\r\n\"c\r\n80012345 0001\n#B#SLUS-00002\r\n\"d\r\n80012345 0001\r\n#C#SLUS-00001\r\n\"e\n"
            "\r\n.end\r\n" },
        { "bare LF in a header line", "#A#SLUS-00001\r\n\"c\r\n80012345 0001\r\n#B#SL\nUS-00002\r\n\"d\r\n.end\r\n" },
        { "last header unfinished",
            crlf({ "#A#SLUS-00001", "\"c", "80012345 0001", "#B#SLUS-00002", "\"d" }) + "#A#SLUS-00001" },
        { "LF line ends", "#A#SLUS-00001\n\"c\n80012345 0001\n#A#SLUS-00001\n\"c\n#B#SLUS-00001\n.end\n" },
    };
    for (const auto& [name, text] : texts) {
        // One chunk is the reference reading.
        const std::vector<CheckProblem> whole = checkDatabase(text, 1);
        // The number of chunk starts found for a request of 100 chunks is taken as the most chunks
        // the text can be cut into.
        const std::size_t games = checkChunkLines(text, 100).size();
        EXPECT_GT(games, 1u) << name; // the texts are split at all
        // Every count from 2 up to that number is compared with the reference as written lines, so
        // a failure shows the differing problems.
        for (std::size_t chunks = 2; chunks <= games; ++chunks)
            EXPECT_EQ(describe(checkDatabase(text, chunks)), describe(whole)) << name << " in " << chunks;
    }

    const std::string real = readShared("real-codelist.inf");
    if (real.empty())
        GTEST_SKIP() << "real-codelist.inf is not there";
    const std::vector<CheckProblem> whole = checkDatabase(real, 1);
    for (const std::size_t chunks : { 2u, 3u, 8u, 61u }) {
        // Each count asked of the real list is met exactly, so it has at least 61 headers to start
        // chunks at.
        EXPECT_EQ(checkChunkLines(real, chunks).size(), chunks);
        // Whole problem records are compared here, not just their written lines.
        EXPECT_TRUE(checkDatabase(real, chunks) == whole) << chunks;
    }
    // Without a chunk count, checkDatabase must also give what one reading gives.
    EXPECT_TRUE(checkDatabase(real) == whole);
}

// Each chunk after the first starts at a header line, as the check reads lines: after CR LF only.
TEST(DatabaseCheck, ChunksStartAtHeaderLines)
{
    const std::string text = crlf({ ";#Not#SLUS-00009", "#A#SLUS-00001", "\"c", "#B#SLUS-00002", "\"c" })
        + "\"c\n#C#SLUS-00003\r\n\"c\r\n#Last#SLUS-00004";
    EXPECT_EQ(checkChunkLines(text, 100), (std::vector<std::size_t> { 1, 2, 4 }));
    // Asking for one chunk gives only the start of the file.
    EXPECT_EQ(checkChunkLines(text, 1), (std::vector<std::size_t> { 1 }));
}

} // namespace
