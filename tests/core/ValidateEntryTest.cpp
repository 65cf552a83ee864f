// ValidateEntry: every message with an input that triggers it, the accepted
// entries of the code rules, and the order of the stages. Expected messages are written out
// line by line here, never taken from the code under test.
#include "validate/ValidateEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zam {
// Readable focus names in failure output.
static void PrintTo(EntryField field, std::ostream* os)
{
    // The array is indexed by the enumerator's integer value, so its seven names must follow the
    // order of EntryField's values. gtest finds this PrintTo in namespace zam by argument lookup
    // and uses it to print a focus that failed to match.
    static const char* const names[] = { "None", "GameName", "ID", "Description", "Comments", "Codes", "Extensions" };
    *os << names[static_cast<int>(field)];
}
} // namespace zam

namespace {

using zam::EntryField;
using zam::EntryFields;
using zam::validateEntry;

// Puts CR LF between the lines and none after the last, so joined({"a", "b"}) is "a\r\nb". The
// separator is added only once some text exists, so an empty list gives "" and an empty first line
// adds nothing.
std::string joined(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}

// A plain cheat that passes every rule.
EntryFields cheat(std::string codes = "8009C6E4 00FF", std::string extensions = "")
{
    // Every field here passes its rule, so each row can change one field to reach one message.
    // kind and codesEnabled keep EntryFields' defaults, which extensionList and joker override.
    EntryFields f;
    f.title = "Crash Bandicoot";
    f.id = "SCUS-94900";
    f.description = "Infinite Lives";
    // The comment starts empty. By the rows below, only "end" and line breaks are refused in it.
    f.comment = "";
    f.codes = std::move(codes);
    f.extensions = std::move(extensions);
    return f;
}

// The cheat whose only code is 8009C6E4 00?? (wild-card count 2).
EntryFields wildCheat(std::string extensions)
{
    // The two wild cards set the width of the extensions. By the rows below, a value needs two hex
    // digits ($0A) and a range needs two on each side (?00-63).
    return cheat("8009C6E4 00??", std::move(extensions));
}

// A list of code extensions: codes box emptied and disabled, chkExtensions checked.
EntryFields extensionList(std::string extensions)
{
    // An empty codes box, codesEnabled false and the ExtensionList kind together make a list. In a
    // list, by the rows below, values may have any number of digits and the only range accepted is
    // ?-.
    EntryFields f = cheat("", std::move(extensions));
    f.codesEnabled = false;
    f.kind = zam::RecordKind::ExtensionList;
    return f;
}

// A joker command: chkJoker checked; the extension box is disabled but keeps its text.
EntryFields joker(std::string codes, std::string extensions = "")
{
    // Only the kind changes. The extensions passed in stay in the field, so the rows can show that
    // text in the disabled box is still checked.
    EntryFields f = cheat(std::move(codes), std::move(extensions));
    f.kind = zam::RecordKind::JokerNormal;
    return f;
}

// Takes the fields by value and returns the changed copy. A row can therefore start from cheat()
// or extensionList() and alter one field inline, with nothing shared between rows.
EntryFields with(EntryFields f, const std::function<void(EntryFields&)>& change)
{
    change(f);
    return f;
}

// Messages written out in full.
const std::string kTitleRequired = "You should provide the name of the game.";
// Messages of several lines are joined with CR LF, and each must match the validator's text byte
// for byte, down to blanks and separators.
const std::string kTitleChars = joined({ "Invalid characters in game name.", "Do not include # or tabs" });
const std::string kIdRequired = "You should provide the id of the game.";
const std::string kIdRegion = "The game id is invalid. It should include US, ES, PS or PM code.";
// The second line ends with a blank after the colon, and that blank is part of the expected text.
const std::string kIdFormat = joined({ "The game id is invalid. It should have the format Szxx-0000.",
    "Where z is L or C, and xx is: ", "US for NTSC (US and Canada)", "ES for PAL (Europe)", "PS for JAP (Japan)" });
const std::string kDescriptionRequired = "You should provide a cheat description.";
// By the rows below, a backslash is accepted and only the forward slash is refused.
const std::string kDescriptionSlash = "For path in description use \\ instead of / character.";
const std::string kDescriptionChars = "Invalid characters in description.";
// The comment is compared after trimming and in any case, so " End " and "END" are refused, while
// ".end", "end\t" and "ends" pass.
const std::string kCommentEnd = "A comment cannot be just 'end': the line '.end' ends the database.";
const std::string kTitleBreak = "The name of the game cannot hold a line break.";
const std::string kDescriptionBreak = "The description cannot hold a line break.";
const std::string kCommentBreak = "The comment cannot hold a line break.";
const std::string kCodeChars = "The game shark code contains invalid characters.";
const std::string kCodeLength
    = joined({ "The game shark codes should be valid hex codes.", "The values should be in the format ???????? ????" });
// The next two apply when the codes or the list hold only blank lines after trimming, not just
// when the box is empty.
const std::string kCodeRequired = "You should provide a game shark code.";
const std::string kListRequired = "You should provide a list of extension codes.";
const std::string kJokerWildCard = joined({ "You have specified a joker code.", "You should specify a wild card." });
const std::string kJokerExtensions = joined({ "You have specified a joker code.", "Code extensions are not valid." });
// Used when the codes hold wild cards but no extension line is given; the focus then goes to
// Extensions.
const std::string kWildCardsNoExtension
    = joined({ "You are using wild cards in the Game Shark code.", "You should provide a code extension." });
// Used when extension lines exist but the codes hold no wild card. By the rows, the focus then
// goes to Codes, not Extensions.
const std::string kExtensionsNoWildCard
    = joined({ "You have specified code extensions.", "You should indicate a wild card in the Game Shark code." });

// Quotes the code as the validator holds it while checking: blanks removed and letters in
// capitals. So "  9f 09 c6 e4 00 0a " is quoted as "9F09C6E4000A", and the valid opcodes follow,
// one per line.
std::string opcodeMessage(std::string_view line)
{
    const std::string first = "Invalid game shark opcode in '" + std::string(line) + "'";
    return joined({ first, "Valid opcodes are:", "80 - 16-Bit Constant Write", "30 - 8-Bit Constant Write",
        "10 - 16-Bit Increment Once", "11 - 16-Bit Decrement Once", "20 - 8-Bit Increment Once",
        "21 - 8-Bit Decrement Once", "50 - Serial Repeater", "D0 - 16-Bit If Equal To", "D1 - 16-Bit If Not Equal To",
        "D2 - 16-Bit If Less Than", "D3 - 16-Bit If Greater Than", "E0 - 8-Bit If Equal To",
        "E1 - 8-Bit If Not Equal To", "E2 - 8-Bit If Less Than", "E3 - 8-Bit If Greater Than" });
}

// These builders quote the extension line with its surrounding blanks trimmed, as the row "line
// shown trimmed, as typed" expects. A leading tab is not trimmed and stays in the quote.
std::string rangeWithoutDash(std::string_view line)
{
    return joined({ "The code extension '" + std::string(line) + "' should include a range.",
        "The ranges are defined in the format ?xx-xx" });
}
// Used when a range's digits on either side do not match the wild-card count, e.g. "?0-63" against
// two wild cards.
std::string rangeSize(std::string_view line)
{
    return "The code extension '" + std::string(line)
        + "' does not match with the number of wild cards in the Game Shark code.";
}
std::string rangeChars(std::string_view line)
{
    return joined({ "The code extension '" + std::string(line) + "' contains invalid characters.",
        "It must be a valid range of hex codes." });
}
std::string valueWithoutDescription(std::string_view line)
{
    return joined({ "The code extension '" + std::string(line) + "' should include a description.",
        "The value should be in the format $xxxxx description" });
}
// Also reached with no wild cards at all: "$1 One" has one digit where zero are wanted.
std::string valueSize(std::string_view line)
{
    return joined({ "The code extension '" + std::string(line)
            + "' does not match with the number of wild cards in the Game Shark code.",
        "The value should be in the format $xxxxx description" });
}
// Used when the value's digits are not capital hex, e.g. "$0a".
std::string valueDigits(std::string_view line)
{
    return "The code extension '" + std::string(line) + "' should have a valid hex code.";
}
// Used for a line that starts with neither $ nor ?, including one whose first character is a tab.
std::string otherLine(std::string_view line)
{
    return joined({ "The code extension '" + std::string(line) + "' should be in one the following formats:",
        "$xxxxx description", "?xx-xx" });
}

// One row: the fields to check, the whole expected message (empty when accepted) and the field
// that should receive the focus.
struct Case {
    const char* name;
    EntryFields input;
    std::string message; // empty: accepted
    EntryField focus = EntryField::None;
};

// Rows are grouped by the field they aim at. Within a group, each row breaks one rule of an
// otherwise valid entry. The last group breaks two rules at once to pin down which check runs
// first.
std::vector<Case> cases()
{
    using F = EntryFields&;
    return {
        // Game title.
        { "title empty", with(cheat(), [](F f) { f.title = ""; }), kTitleRequired, EntryField::GameName },
        { "title of blanks only", with(cheat(), [](F f) { f.title = "   "; }), kTitleRequired, EntryField::GameName },
        { "title with #", with(cheat(), [](F f) { f.title = "Crash #2"; }), kTitleChars, EntryField::GameName },
        { "title ending in a tab", with(cheat(), [](F f) { f.title = "Crash\t"; }), kTitleChars, EntryField::GameName },
        { "title of a tab only", with(cheat(), [](F f) { f.title = " \t "; }), kTitleChars, EntryField::GameName },
        { "title with blanks around it", with(cheat(), [](F f) { f.title = "  Crash  "; }), "", EntryField::None },

        // The game id.
        { "id empty", with(cheat(), [](F f) { f.id = ""; }), kIdRequired, EntryField::ID },
        { "id of blanks only", with(cheat(), [](F f) { f.id = "    "; }), kIdRequired, EntryField::ID },
        { "id without region", with(cheat(), [](F f) { f.id = "SLXX-00000"; }), kIdRegion, EntryField::ID },
        { "id SLUM-00000: pattern fits, region does not", with(cheat(), [](F f) { f.id = "SLUM-00000"; }), kIdRegion,
            EntryField::ID },
        { "id SLEM-00000: region EM", with(cheat(), [](F f) { f.id = "SLEM-00000"; }), kIdRegion, EntryField::ID },
        { "id four digits", with(cheat(), [](F f) { f.id = "SLUS-0000"; }), kIdFormat, EntryField::ID },
        { "id six digits", with(cheat(), [](F f) { f.id = "SLUS-000000"; }), kIdFormat, EntryField::ID },
        { "id with a letter before the S", with(cheat(), [](F f) { f.id = "XSLUS-00000"; }), kIdFormat,
            EntryField::ID },
        { "id in small letters: region any case, pattern exact", with(cheat(), [](F f) { f.id = "slus-00000"; }),
            kIdFormat, EntryField::ID },
        { "id with a letter in the digits", with(cheat(), [](F f) { f.id = "SLUS-0000A"; }), kIdFormat,
            EntryField::ID },
        { "id with blanks around it", with(cheat(), [](F f) { f.id = "  SLES-01234 "; }), "", EntryField::None },
        { "id with a tab after it is not trimmed", with(cheat(), [](F f) { f.id = "SLES-01234\t"; }), kIdFormat,
            EntryField::ID },

        // The description.
        { "description empty", with(cheat(), [](F f) { f.description = ""; }), kDescriptionRequired,
            EntryField::Description },
        { "description of blanks only", with(cheat(), [](F f) { f.description = "  "; }), kDescriptionRequired,
            EntryField::Description },
        { "description with a slash", with(cheat(), [](F f) { f.description = "Weapons/Ammo"; }), kDescriptionSlash,
            EntryField::Description },
        { "description with a backslash", with(cheat(), [](F f) { f.description = "Weapons\\Ammo"; }), "",
            EntryField::None },
        { "description with an acute accent", with(cheat(), [](F f) { f.description = "Don\xB4t die"; }),
            kDescriptionChars, EntryField::Description },
        { "description with a grave accent", with(cheat(), [](F f) { f.description = "Don`t die"; }), kDescriptionChars,
            EntryField::Description },
        { "description with a tab", with(cheat(), [](F f) { f.description = "Infinite\tLives"; }), kDescriptionChars,
            EntryField::Description },
        { "description ending in a tab", with(cheat(), [](F f) { f.description = "Infinite Lives\t "; }),
            kDescriptionChars, EntryField::Description },
        { "description with an apostrophe and other Latin-1",
            with(cheat(), [](F f) { f.description = "Don't die \xE9\xA7"; }), "", EntryField::None },
        { "slash checked before accents", with(cheat(), [](F f) { f.description = "a/b`c"; }), kDescriptionSlash,
            EntryField::Description },

        // The comment: only "end" and line breaks are refused.
        { "comment with a tab, slash and accents", with(cheat(), [](F f) { f.comment = "\tby me/you `\xB4#"; }), "",
            EntryField::None },

        // Code lines.
        { "codes in small letters", cheat("8009c6e4 00ff"), "", EntryField::None },
        { "code without a blank", cheat("8009C6E400FF"), "", EntryField::None },
        { "code in pairs", cheat("80 09 C6 E4 00 FF"), "", EntryField::None },
        { "code with blanks around it", cheat("   8009C6E4 00FF   "), "", EntryField::None },
        { "blank lines between codes", cheat("\r\n8009C6E4 00FF\r\n   \r\n\r\n3009C6E6 0001\r\n  \r\n"), "",
            EntryField::None },
        { "last code line without a line break", cheat("8009C6E4 00FF\r\n8009C6E6 00FF"), "", EntryField::None },
        { "serial repeater and conditionals, no look at the next line", cheat("50000A02 0000\r\nD009C6E4 0001"), "",
            EntryField::None },
        { "code of 11 characters", cheat("8009C6E4 00F"), kCodeLength, EntryField::Codes },
        { "code of 13 characters", cheat("8009C6E4 00FFF"), kCodeLength, EntryField::Codes },
        { "code with G", cheat("8009G6E4 00FF"), kCodeChars, EntryField::Codes },
        { "code with a tab", cheat("8009C6E4\t00FF"), kCodeChars, EntryField::Codes },
        { "code with a hyphen", cheat("8009C6E4-00FF"), kCodeChars, EntryField::Codes },
        { "lone CR stays inside the piece", cheat("8009C6E4 00FF\r8009C6E6 00FF"), kCodeChars, EntryField::Codes },
        { "lone LF stays inside the piece", cheat("8009C6E4 00FF\n8009C6E6 00FF"), kCodeChars, EntryField::Codes },
        { "trailing lone CR", cheat("8009C6E4 00FF\r"), kCodeChars, EntryField::Codes },
        { "opcode 90", cheat("9009C6E4 0000"), opcodeMessage("9009C6E40000"), EntryField::Codes },
        { "opcode shown as checked: capitals, no blanks", cheat("  9f 09 c6 e4 00 0a "), opcodeMessage("9F09C6E4000A"),
            EntryField::Codes },
        { "wild card in the opcode", cheat("8?09C6E4 0000"), opcodeMessage("8?09C6E40000"), EntryField::Codes },
        { "codes empty", cheat(""), kCodeRequired, EntryField::Codes },
        { "codes of blank lines only", cheat("  \r\n\r\n   "), kCodeRequired, EntryField::Codes },
        { "opcode of line 1 before characters of line 2", cheat("9009C6E4 0000\r\n8009C6E4 00FG"),
            opcodeMessage("9009C6E40000"), EntryField::Codes },
        { "characters of line 1 before opcode of line 2", cheat("8009C6E4 00FG\r\n9009C6E4 0000"), kCodeChars,
            EntryField::Codes },
        { "length of line 1 before opcode of line 2", cheat("8009C6E4 00F\r\n9009C6E4 0000"), kCodeLength,
            EntryField::Codes },

        // Extension lines, for 8009C6E4 00?? (two wild cards).
        { "range ?00-63", wildCheat("?00-63"), "", EntryField::None },
        { "range upper case hex", wildCheat("?0A-FF"), "", EntryField::None },
        { "range ?0-63", wildCheat("?0-63"), rangeSize("?0-63"), EntryField::Extensions },
        { "range ?00-063", wildCheat("?00-063"), rangeSize("?00-063"), EntryField::Extensions },
        { "range ?00-6z", wildCheat("?00-6z"), rangeChars("?00-6z"), EntryField::Extensions },
        { "range in small letters", wildCheat("?0a-ff"), rangeChars("?0a-ff"), EntryField::Extensions },
        { "range without dash", wildCheat("?0063"), rangeWithoutDash("?0063"), EntryField::Extensions },
        { "value $0A Full power", wildCheat("$0A Full power"), "", EntryField::None },
        { "value with blanks around it", wildCheat("   $0A Full power  "), "", EntryField::None },
        { "value $0a Full power", wildCheat("$0a Full power"), valueDigits("$0a Full power"), EntryField::Extensions },
        { "value $00A Full power", wildCheat("$00A Full power"), valueSize("$00A Full power"), EntryField::Extensions },
        { "value $0A alone", wildCheat("$0A"), valueWithoutDescription("$0A"), EntryField::Extensions },
        { "value with a tab, not a blank", wildCheat("$0A\tFull"), valueWithoutDescription("$0A\tFull"),
            EntryField::Extensions },
        { "line shown trimmed, as typed", wildCheat("  $0g Full  "), valueDigits("$0g Full"), EntryField::Extensions },
        { "line 0A Full power", wildCheat("0A Full power"), otherLine("0A Full power"), EntryField::Extensions },
        { "line starting with a tab", wildCheat("\t$0A Full"), otherLine("\t$0A Full"), EntryField::Extensions },
        { "blank lines among extensions", wildCheat("\r\n  \r\n$00 None\r\n\r\n?01-FF\r\n"), "", EntryField::None },
        { "lines checked in order", wildCheat("$00 None\r\nbad\r\n?0-1"), otherLine("bad"), EntryField::Extensions },
        { "empty extension box with wild cards", wildCheat(""), kWildCardsNoExtension, EntryField::Extensions },
        { "extension box of blank lines with wild cards", wildCheat(" \r\n  "), kWildCardsNoExtension,
            EntryField::Extensions },

        // Wild cards add up over the lines; values need four digits.
        { "?? on two lines, four-digit value", cheat("8009C6E4 00??\r\n8009C6E6 00??", "$0000 Zero\r\n$FFFF Full"), "",
            EntryField::None },
        { "?? on two lines, four-digit range", cheat("8009C6E4 00??\r\n8009C6E6 00??", "?0000-FFFF"), "",
            EntryField::None },
        { "?? on two lines, two-digit value", cheat("8009C6E4 00??\r\n8009C6E6 00??", "$00 Zero"),
            valueSize("$00 Zero"), EntryField::Extensions },
        { "?? on two lines, two-digit range", cheat("8009C6E4 00??\r\n8009C6E6 00??", "?00-FF"), rangeSize("?00-FF"),
            EntryField::Extensions },
        { "wild cards anywhere in address and value", cheat("80???6E4 0000", "$ABC Three"), "", EntryField::None },

        // Cheats without wild cards.
        { "no wild cards, no extensions", cheat("8009C6E4 00FF", ""), "", EntryField::None },
        { "no wild cards, value of no digits", cheat("8009C6E4 00FF", "$ Full power"), kExtensionsNoWildCard,
            EntryField::Codes },
        { "no wild cards, range ?-", cheat("8009C6E4 00FF", "?-"), kExtensionsNoWildCard, EntryField::Codes },
        { "no wild cards, value line of one digit", cheat("8009C6E4 00FF", "$1 One"), valueSize("$1 One"),
            EntryField::Extensions },

        // Lists of code extensions.
        { "list of values of any length", extensionList("$1 One\r\n$123 Many"), "", EntryField::None },
        { "list value in small letters", extensionList("$1a One"), valueDigits("$1a One"), EntryField::Extensions },
        { "list value without description", extensionList("$1"), valueWithoutDescription("$1"),
            EntryField::Extensions },
        { "list with a range ?00-FF", extensionList("?00-FF"), rangeSize("?00-FF"), EntryField::Extensions },
        { "list with an empty range ?-", extensionList("?-"), "", EntryField::None },
        { "list with another line", extensionList("One"), otherLine("One"), EntryField::Extensions },
        { "list empty", extensionList(""), kListRequired, EntryField::Extensions },
        { "list of blank lines only", extensionList("  \r\n\r\n "), kListRequired, EntryField::Extensions },
        { "list: the comment is not checked", with(extensionList("$1 One"), [](F f) { f.comment = "x\ty"; }), "",
            EntryField::None },

        // Jokers (Normal and Reversed are not part of the fields: either is valid).
        { "joker with a wild card", joker("8009C6E4 00??"), "", EntryField::None },
        { "joker with wild cards on two lines", joker("D009C6E4 ????\r\n8009C6E6 0001"), "", EntryField::None },
        { "joker without a wild card", joker("8009C6E4 00FF"), kJokerWildCard, EntryField::Codes },
        { "joker whose disabled extension box holds a line", joker("8009C6E4 00??", "$00 None"), kJokerExtensions,
            EntryField::Extensions },
        { "joker whose disabled extension box holds a bad line", joker("8009C6E4 00??", "None"), otherLine("None"),
            EntryField::Extensions },
        { "joker whose extension box holds only blank lines", joker("8009C6E4 00??", " \r\n "), "", EntryField::None },
        { "joker without wild card and with extension lines", joker("8009C6E4 00FF", "$ None"), kJokerWildCard,
            EntryField::Codes },

        // Fields written as one line of the file must stay one line that is not the end line.
        { "comment 'end'", with(cheat(), [](F f) { f.comment = "end"; }), kCommentEnd, EntryField::Comments },
        { "comment ' End ' once trimmed", with(cheat(), [](F f) { f.comment = " End "; }), kCommentEnd,
            EntryField::Comments },
        { "comment 'END' of a list", with(extensionList("$1 One"), [](F f) { f.comment = "END"; }), kCommentEnd,
            EntryField::Comments },
        { "comment '.end' is no end line", with(cheat(), [](F f) { f.comment = ".end"; }), "", EntryField::None },
        { "comment 'end' with a tab is no end line", with(cheat(), [](F f) { f.comment = "end\t"; }), "",
            EntryField::None },
        { "comment 'ends'", with(cheat(), [](F f) { f.comment = "ends"; }), "", EntryField::None },
        { "title with CR LF", with(cheat(), [](F f) { f.title = "Crash\r\nBandicoot"; }), kTitleBreak,
            EntryField::GameName },
        { "description with CR LF", with(cheat(), [](F f) { f.description = "Lives\r\n.end"; }), kDescriptionBreak,
            EntryField::Description },
        { "comment with CR LF", with(cheat(), [](F f) { f.comment = "a\r\n#Game#SLUS-00000"; }), kCommentBreak,
            EntryField::Comments },
        { "lone CR and lone LF stay inside one line",
            with(cheat(),
                [](F f) {
                    // A lone CR or a lone LF counts as no line break here; in these three fields
                    // only a CR LF pair is refused.
                    f.title = "A\rB\nC";
                    f.description = "D\rE\nF";
                    f.comment = "G\n\rH";
                }),
            "", EntryField::None },

        // The order of the checks: the first broken rule wins.
        { "title before id",
            with(cheat(),
                [](F f) {
                    // Both fields are empty, yet only the title's message and focus come back.
                    f.title = "";
                    f.id = "";
                }),
            kTitleRequired, EntryField::GameName },
        { "id before description",
            with(cheat(),
                [](F f) {
                    // The id "X" is refused with the region message, ahead of the format message,
                    // and the empty description is never reached.
                    f.id = "X";
                    f.description = "";
                }),
            kIdRegion, EntryField::ID },
        { "description before codes", with(cheat("zz"), [](F f) { f.description = "a/b"; }), kDescriptionSlash,
            EntryField::Description },
        { "codes before extensions", cheat("8009C6E4 00?", "bad"), kCodeLength, EntryField::Codes },
        { "code required before extensions", cheat("", "bad"), kCodeRequired, EntryField::Codes },
        { "extension lines before the list rule", extensionList("bad"), otherLine("bad"), EntryField::Extensions },
    };
}

// For every row, valid must be true exactly when the expected message is empty, and the message
// and focus must match as well.
TEST(ValidateEntry, EveryMessageAndAcceptedEntry)
{
    for (const Case& c : cases()) {
        // SCOPED_TRACE adds the row's name to every failure inside this pass of the loop.
        SCOPED_TRACE(c.name);
        const zam::EntryValidation v = validateEntry(c.input);
        EXPECT_EQ(v.valid, c.message.empty());
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.focus, c.focus);
    }
}

// Each valid opcode, in capitals and two in small letters, is put before the same address and
// value, so only the opcode decides the verdict.
TEST(ValidateEntry, EveryOpcodeIsAcceptedInAnyCase)
{
    for (const char* opcode :
        { "80", "30", "10", "11", "20", "21", "50", "D0", "D1", "D2", "D3", "E0", "E1", "E2", "E3", "d0", "e3" }) {
        SCOPED_TRACE(opcode);
        EXPECT_TRUE(validateEntry(cheat(std::string(opcode) + "09C6E4 00FF")).valid);
    }
    // These are near neighbours of valid opcodes, plus a pair of wild cards.
    for (const char* opcode : { "00", "12", "31", "51", "D4", "E4", "C0", "F0", "??" }) {
        SCOPED_TRACE(opcode);
        const std::string code = std::string(opcode) + "09C6E4 00FF";
        // The quoted code loses its blank, so "12" is expected as "1209C6E400FF".
        EXPECT_EQ(validateEntry(cheat(code)).message, opcodeMessage(std::string(opcode) + "09C6E400FF"));
    }
}

TEST(ValidateEntry, EveryRegionPrefixIsAccepted)
{
    // The accepted prefixes are S, then L or C, then one of the regions US, ES, PS or PM.
    for (const char* prefix : { "SLUS", "SCUS", "SLES", "SCES", "SLPS", "SCPS", "SLPM", "SCPM" }) {
        SCOPED_TRACE(prefix);
        EXPECT_TRUE(validateEntry(with(cheat(), [&](EntryFields& f) { f.id = std::string(prefix) + "-01234"; })).valid);
    }
    // These fit the Szxx shape but carry region UM or EM, which draws the region message.
    for (const char* prefix : { "SLUM", "SCEM", "SLEM", "SCUM" }) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(validateEntry(with(cheat(), [&](EntryFields& f) { f.id = std::string(prefix) + "-01234"; })).message,
            kIdRegion);
    }
    // By these rows, an id missing its hyphen gets the region message. A wrong first or second
    // letter, or text after the digits, gets the format message. Pointers to the constants avoid
    // copying the messages.
    const std::pair<const char*, const std::string*> refused[]
        = { { "SXUS-01234", &kIdFormat }, { "PLUS-01234", &kIdFormat }, { "SLUS-01234 x", &kIdFormat },
              { "SLXS-01234", &kIdRegion }, { "SLUS_01234", &kIdRegion }, { "SLUS01234", &kIdRegion } };
    for (const auto& entry : refused) {
        // The id is copied into a string that the lambda captures by reference and assigns to the
        // field.
        const std::string id = entry.first;
        SCOPED_TRACE(id);
        EXPECT_EQ(validateEntry(with(cheat(), [&](EntryFields& f) { f.id = id; })).message, *entry.second);
    }
}

// An accepted entry comes back with the title, id, description and comment trimmed of blanks. The
// codes and extensions keep every byte, including small hex letters and trailing blanks.
TEST(ValidateEntry, AcceptedEntryIsTrimmedAndCodesKeepTheirText)
{
    EntryFields in = cheat("8009c6e4 00??  \r\n", "  $0A Full power  ");
    in.title = "  Crash  ";
    in.id = " SLUS-00001  ";
    in.description = "  Infinite Lives ";
    in.comment = "  by me  ";
    const auto v = validateEntry(in);
    ASSERT_TRUE(v.valid);
    EXPECT_EQ(v.message, "");
    EXPECT_EQ(v.focus, EntryField::None);
    // These four expectations are the trimmed forms of the inputs above.
    EXPECT_EQ(v.fields.title, "Crash");
    EXPECT_EQ(v.fields.id, "SLUS-00001");
    EXPECT_EQ(v.fields.description, "Infinite Lives");
    EXPECT_EQ(v.fields.comment, "by me");
    EXPECT_EQ(v.fields.codes, "8009c6e4 00??  \r\n"); // never changed by the checks
    EXPECT_EQ(v.fields.extensions, "  $0A Full power  "); // idem
}

// A field is trimmed only when its stage is reached, so fields after the refused stage come back
// as typed.
TEST(ValidateEntry, TrimmingOnlyForStagesReached)
{
    EntryFields in = cheat();
    in.title = "  Crash\t";
    in.id = "  SLUS-00001  ";
    in.description = "  Lives  ";
    in.comment = "  note  ";
    // Title refused: only the title is trimmed (and keeps its tab).
    auto v = validateEntry(in);
    EXPECT_EQ(v.message, kTitleChars);
    // Only blanks are trimmed, so the tab stays, and the tab is what gets the title refused.
    EXPECT_EQ(v.fields.title, "Crash\t");
    EXPECT_EQ(v.fields.id, "  SLUS-00001  ");
    EXPECT_EQ(v.fields.description, "  Lives  ");
    EXPECT_EQ(v.fields.comment, "  note  ");

    // A title of blanks only is left empty.
    in.title = "    ";
    v = validateEntry(in);
    EXPECT_EQ(v.message, kTitleRequired);
    // A title of blanks trims to empty, and the empty text is returned along with the message.
    EXPECT_EQ(v.fields.title, "");
    EXPECT_EQ(v.fields.id, "  SLUS-00001  ");

    // The title's trimming stays when the id fails; the description is not reached.
    in.title = "  Crash  ";
    // After trimming, four digits break the format, and the id comes back trimmed though refused.
    in.id = " SLUS-0001 ";
    v = validateEntry(in);
    EXPECT_EQ(v.message, kIdFormat);
    EXPECT_EQ(v.fields.title, "Crash");
    EXPECT_EQ(v.fields.id, "SLUS-0001");
    EXPECT_EQ(v.fields.description, "  Lives  ");
    EXPECT_EQ(v.fields.comment, "  note  ");

    // Description refused: the comment is not reached.
    in.id = "SLUS-00001";
    in.description = "  a/b  ";
    v = validateEntry(in);
    EXPECT_EQ(v.message, kDescriptionSlash);
    // The refused description is returned trimmed, and the comment after it is not touched.
    EXPECT_EQ(v.fields.description, "a/b");
    EXPECT_EQ(v.fields.comment, "  note  ");

    // Codes refused: the comment was trimmed before.
    in.description = "Lives";
    in.codes = "8009C6E4\t00FF";
    // The tab refuses the code line. By then the comment stage has run, so the comment is already
    // trimmed while the codes keep their tab.
    v = validateEntry(in);
    EXPECT_EQ(v.message, kCodeChars);
    EXPECT_EQ(v.fields.comment, "note");
    EXPECT_EQ(v.fields.codes, "8009C6E4\t00FF");
}

// The whole-file check adds up a record's lines with the line rules as it reads them, so what a
// line adds must be what the whole entry counts: a refused line or a blank one adds nothing.
TEST(ValidateEntry, LineRulesCountOnlyTheLinesThatPass)
{
    // Describes what one code line must do to the running counts: whether it passes, and how many
    // wild cards it adds.
    struct CodeCase {
        const char* line;
        bool passes;
        int wildCards;
    };
    const CodeCase codes[] = {
        { "8009C6E4 00??", true, 2 },
        { "  d0 09 c6 e4 0? ff ", true, 1 },
        { "8009C6E400FF", true, 0 },
        { "8009C6E4 00?", false, 0 },
        { "9009C6E4 00??", false, 0 },
        { "8009C6E4\t00??", false, 0 },
        { "8009C6E4 00\n??", false, 0 },
    };
    for (const CodeCase& c : codes) {
        SCOPED_TRACE(c.line);
        // Each line starts from fresh counts, so one row cannot affect the next.
        zam::CheatLines lines;
        // checkCodeLine gives false for a line that passes and true for one it refuses, hence the
        // negation. A passing line counts one code line.
        EXPECT_EQ(!zam::checkCodeLine(c.line, lines), c.passes);
        EXPECT_EQ(lines.codeLines, c.passes ? 1 : 0);
        EXPECT_EQ(lines.wildCards, c.wildCards);
        EXPECT_EQ(lines.extensionLines, 0);
    }
    // Empty and blank-only lines are refused by neither rule and counted by neither.
    for (const char* blank : { "", "   " }) {
        zam::CheatLines lines;
        EXPECT_FALSE(zam::checkCodeLine(blank, lines));
        EXPECT_FALSE(zam::checkExtensionLine(blank, true, lines));
        // Summing the three counts shows that nothing at all was added.
        EXPECT_EQ(lines.codeLines + lines.wildCards + lines.extensionLines, 0);
    }

    // Two wild cards from the code lines; a value's length counts only while the code box is enabled.
    struct ExtensionCase {
        const char* line;
        bool codesEnabled;
        bool passes;
    };
    // Each line is checked alone against two wild cards. With the codes box disabled a value may
    // have three digits, but with it enabled three digits do not match. A list accepts only the
    // empty range ?-, so ?0-FF fails there.
    const ExtensionCase extensions[] = {
        { " ?00-FF ", true, true },
        { "$0A Ten", true, true },
        { "$0AB Long", false, true },
        { "$0AB Long", true, false },
        { "?0-FF", false, false },
        { "$0a Ten", true, false },
        { "Ten", true, false },
    };
    for (const ExtensionCase& c : extensions) {
        SCOPED_TRACE(c.line);
        // The counts start at 1, 2 and 0, which supply the two wild cards the comment above speaks
        // of, and each row gets its own copy.
        zam::CheatLines lines { 1, 2, 0 };
        // A passing extension line adds one to extensionLines; a refused one adds nothing.
        EXPECT_EQ(!zam::checkExtensionLine(c.line, c.codesEnabled, lines), c.passes);
        EXPECT_EQ(lines.extensionLines, c.passes ? 1 : 0);
    }
}

} // namespace
