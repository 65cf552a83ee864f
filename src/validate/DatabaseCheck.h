// Checking a whole database: every cheat record through the entry checks, as the window would check
// it after the cheat was selected and Update pressed, and what only the whole file shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

enum class ProblemKind {
    Entry, // a cheat that the entry checks refuse, or that cannot be selected at all
    Game, // a game whose title or id the entry checks refuse (reported once, on its header line)
    DuplicateGame, // a header line that an earlier one repeats: only the first game is found
    DuplicateCheat, // a description that an earlier record of the game repeats: the first wins
    NoCheat, // a line of a game block before its first record (blank and ";" lines are fine)
    NoGame, // a line after an end line that comes before the next header line
    MissingEndLine,
    TextAfterEndLine, // bytes after the last end line
    UnfinishedLastLine, // a last line without CR LF, which the editor reads and gives one when saving
    BareLineFeed, // a line end of LF alone in CR LF text
    LineFeedFile, // a file of LF line ends only; it is checked as the editor converts it
    NotADatabase,
    CodeWarning, // what a rule of codeRules() finds: likely wrong, though the entry checks let it pass
};

enum class Severity { Error, Warning, Note };

struct CheckProblem {
    ProblemKind kind = ProblemKind::Entry;
    std::size_t line = 0; // 1-based, counting every LF; the description line of a record
    // Bytes as in the file; title and id are empty for a problem outside every game, the
    // description for one outside every record.
    std::string title, id, description;
    std::string message; // one line
    Severity severity = Severity::Error; // a CodeWarning is a warning or a note, anything else an error
    std::string_view rule = {}; // a warning's rule: its name in codeRules(); empty for an error

    bool operator==(const CheckProblem&) const = default;
};

// The problems of a database text in line order, errors and warnings mixed. One pass over the text:
// records are judged on their lines as they come, and only a record that may fail is decoded again
// from its game block to take its message from the entry checks themselves. A warning of a code
// line stands on that line, one of a cheat or a game on its first line.
std::vector<CheckProblem> checkDatabase(std::string_view text);

// The same, with the games split at header lines into at most `chunks` parts of about equal size,
// each read on a thread of its own; what spans the whole file is found when they have all been read.
// checkDatabase takes one part per core for a text of some size.
std::vector<CheckProblem> checkDatabase(std::string_view text, std::size_t chunks);

// The first line of each of those parts.
std::vector<std::size_t> checkChunkLines(std::string_view text, std::size_t chunks);

// "LINE: Title (ID) "Description": message" in the file's bytes; the title and id part is left out
// for a problem outside every game, the description for one outside every record.
std::string problemText(const CheckProblem& problem);

// "error", "warning" or "note".
std::string_view severityName(Severity severity);

// "FILE:LINE: error: Title (ID) "Description": message" in UTF-8, as compilers write; a warning
// ends with its rule, "[-Wrule]". The title and id part is left out for a problem outside every
// game, the description for one outside every record. Control characters are written as "\n",
// "\r", "\t" and "\xNN" (the file's byte), so that every problem stays one line.
std::string problemLine(std::string_view fileUtf8, const CheckProblem& problem);

// "FILE: 601 errors, 3,800 warnings, 74 notes", what the text report ends with.
std::string problemSummary(std::string_view fileUtf8, const std::vector<CheckProblem>& problems);

// A JSON array of objects {file, line, title, id, description, message, severity, rule}, UTF-8.
std::string problemsJson(std::string_view fileUtf8, const std::vector<CheckProblem>& problems);

// The rule a problem is reported under for tools that want one for each: a warning's own rule, or
// kEntryCheckRule for every error.
inline constexpr std::string_view kEntryCheckRule = "entry-check";
std::string_view problemRule(const CheckProblem& problem);

// One GitHub Actions workflow command a problem, "::error file=FILE,line=LINE,title=RULE::message"
// ("::warning", "::notice" for a note), with the message as in the text report after its
// severity. '%', CR and LF are written as GitHub decodes them, and in the properties ',' and ':'
// too, so that no text of the file can end a command early or start one of its own.
std::string problemsGithub(std::string_view fileUtf8, const std::vector<CheckProblem>& problems);

// A SARIF 2.1.0 log of one run: a rule for each rule of codeRules() and one, kEntryCheckRule, for
// the errors; a result a problem with its rule, level, message and line. A relative file name is
// the artifact's URI as given, relative to where the tool reading the log takes it from; an
// absolute one becomes a file:// URI.
std::string problemsSarif(std::string_view fileUtf8, const std::vector<CheckProblem>& problems);

} // namespace zam
