// Telling database text from files with LF line ends and from files that are no database.
#include "store/LineEnds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using zam::TextCheck;

// Reads the whole file in binary mode so that CR LF pairs reach the checks untouched. A file that
// cannot be opened yields an empty string, and the last test takes that as a missing file.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The file as an editor that writes bare LF would have saved it.
std::string withoutCr(const std::string& crLfText)
{
    // Drops a CR only when an LF follows it, so a lone CR stays. For example, "a\rb\r\n" becomes
    // "a\rb\n", and "a\r\r\n" becomes "a\r\n". In the second case the CR LF that is left would be
    // kept as it is by lfToCrLf.
    std::string out;
    for (std::size_t i = 0; i < crLfText.size(); ++i)
        if (!(crLfText[i] == '\r' && i + 1 < crLfText.size() && crLfText[i + 1] == '\n'))
            out.push_back(crLfText[i]);
    return out;
}

// Each row pairs raw bytes with the verdict that checkDatabaseText must give. Literals with the s
// suffix keep their NUL bytes, which a plain char pointer would cut off at the first NUL.
TEST(LineEnds, ChecksALoadedFile)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        TextCheck expected;
    } cases[] = {
        { "empty", "", TextCheck::Ok },
        { "CR LF database", "#A#SLUS-00001\r\n\"Fast\r\n80000000 0001\r\n.end\r\n", TextCheck::Ok },
        { "CR LF end line alone", ";remark\r\n.End\r\n", TextCheck::Ok },
        // A CR LF makes no database: a picture starts with one.
        { "CR LF remarks only", ";remark\r\nnot a game\r\n", TextCheck::NotADatabase },
        { "picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0"s, TextCheck::NotADatabase },
        // A CR LF text is read at CR LF: a "#" after a lone LF starts no line there.
        { "picture with # after a lone LF", "\x89PNG\r\n\x1a\n#\0\r\n.end\n"s, TextCheck::NotADatabase },
        { "CR LF header on a last line without line end", ";top\r\n#A#SLUS-00001", TextCheck::Ok },
        { "mixed line ends", "#A#SLUS-00001\n\"Fast\r\n80000000 0001\n", TextCheck::Ok },
        { "one header line without line end", "#A#SLUS-00001", TextCheck::Ok },
        { "end line without line end", ".end", TextCheck::Ok },
        { "lone CR line ends after a header", "#A#SLUS-00001\r\"Fast\r", TextCheck::Ok },
        { "LF database", "#A#SLUS-00001\n\"Fast\n80000000 0001\n.end\n", TextCheck::LfLineEnds },
        { "LF end line alone, any case", ";top\n.END\n", TextCheck::LfLineEnds },
        { "LF header on a last line without LF", ";top\n#A#SLUS-00001", TextCheck::LfLineEnds },
        { "LF header after an empty line", "\n\n#A#SLUS-00001\n", TextCheck::LfLineEnds },
        { "LF remarks only", ";remark\nnot a game\n", TextCheck::NotADatabase },
        { "LF with # inside a line", "title#SLUS-00001\n", TextCheck::NotADatabase },
        { "LF end line with a blank", " .end\n.end \n", TextCheck::NotADatabase },
        { "lone CR text", "abc\rdef\r", TextCheck::NotADatabase },
        { "binary", "\0\x01\x02\xA7N x"s, TextCheck::NotADatabase },
        { "one line of prose", "hello", TextCheck::NotADatabase },
    };
    // The row's name is streamed into the failure output, so a broken row can be found among the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(zam::checkDatabaseText(c.bytes), c.expected) << c.name;
}

// By these rows an LF gains a CR only when no CR stands right before it. Lone CRs, and bytes such
// as NUL or 0xA7, pass through unchanged.
TEST(LineEnds, ConvertsBareLfOnly)
{
    using namespace std::string_literals;
    struct Case {
        std::string in, out;
    } cases[] = {
        { "", "" },
        { "no line end", "no line end" },
        { "a\nb\n", "a\r\nb\r\n" },
        { "\n\n", "\r\n\r\n" },
        { "a\r\nb\n", "a\r\nb\r\n" },
        { "lone\rCR\n", "lone\rCR\r\n" },
        { "\r", "\r" },
        { "a\r\r\n", "a\r\r\n" },
        { "\xA7N x\n\0\n"s, "\xA7N x\r\n\0\r\n"s },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zam::lfToCrLf(c.in), c.out) << c.in;
}

// A whole database saved with LF line ends is offered for conversion and comes back byte for byte.
TEST(LineEnds, LfCopiesOfRealFilesConvertBack)
{
    // Counts the files that were read, so that a run with neither file ends as skipped instead of
    // passing with nothing checked.
    int checked = 0;
    for (const char* path : { ZAM_EXAMPLES_DIR "/codelist.inf", ZAM_SHARED_DATA_DIR "/real-codelist.inf" }) {
        const std::string original = readFile(path);
        // An empty result means the file is missing or unreadable, and that path is left out.
        if (original.empty())
            continue;
        ++checked;
        // In a CR CR LF, withoutCr drops only the last CR. What remains is a CR LF that lfToCrLf
        // keeps, so the round trip could not give back the original bytes.
        ASSERT_EQ(original.find("\r\r\n"), std::string::npos) << path << ": the LF copy would keep a CR LF";
        EXPECT_EQ(zam::checkDatabaseText(original), TextCheck::Ok) << path;
        // Every CR LF becomes LF, as an LF-only save would leave it. The same content must then be
        // reported as LfLineEnds and convert back exactly.
        const std::string lf = withoutCr(original);
        EXPECT_EQ(zam::checkDatabaseText(lf), TextCheck::LfLineEnds) << path;
        // Comparing with == inside EXPECT_TRUE means a mismatch reports only the path, not both
        // whole files.
        EXPECT_TRUE(zam::lfToCrLf(lf) == original) << path;
    }
    // GTEST_SKIP marks the run as skipped when no file was read at all.
    if (checked == 0)
        GTEST_SKIP() << "neither the sample nor the real list was found";
}

} // namespace
