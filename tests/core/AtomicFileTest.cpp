// The one writer of every file the editor keeps: the old file stays whole until the new one is
// complete, and nothing is left beside it.
#include "store/AtomicFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fixture over the shared temporary-folder base, whose dir, write, read and names members every
// test here uses; target is the one file each test writes inside dir.
class AtomicFileTest : public zam::test_support::TempFolderTest {
public:
    fs::path target() const { return dir / "codelist.inf"; }
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingBeside)
{
    write(target(), "old");
    // The mode is set before the write, so the check below can only pass if the replacement
    // carries the old file's mode over to the new one.
    fs::permissions(target(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Three pieces, one of them empty, go to the sink in turn; the lambda reports success only
    // while every call succeeds, and the expected text shows the pieces joined as given, CR LF
    // included.
    const zam::AtomicWrite written = zam::writeFileAtomically(
        target(), [](const zam::ByteSink& sink) { return sink("new ") && sink("") && sink("text\r\n"); });
    EXPECT_TRUE(written.written()) << written.message();
    EXPECT_EQ(read(target()), "new text\r\n");
    EXPECT_EQ(
        fs::status(target()).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the target is left, so the temporary file did not outlive the replacement.
    EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf" }));
}

TEST_F(AtomicFileTest, FollowsALinkSoThatTheLinkStays)
{
    write(dir / "real.inf", "old");
    // target is a link to real.inf: the new bytes must land in real.inf while target stays a link,
    // and no third entry may appear.
    fs::create_symlink(dir / "real.inf", target());
    EXPECT_TRUE(zam::writeFileAtomically(target(), "new").written());
    EXPECT_TRUE(fs::is_symlink(target()));
    EXPECT_EQ(read(dir / "real.inf"), "new");
    EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf", "real.inf" }));
}

TEST_F(AtomicFileTest, AFailureKeepsTheOldFileWholeAndNamesFileAndReason)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& target)> prepare;
        zam::PieceWriter writer;
        zam::AtomicWrite::Step step;
        std::string reason;
    };
    // Passes half of the piece on and then reports failure, so the Write step fails after bytes
    // have reached the temporary file; that case expects the io_error message as its reason.
    const auto halfThenFail = [](const zam::ByteSink& write, std::string_view piece) {
        write(piece.substr(0, piece.size() / 2));
        return false;
    };
    const Case cases[] = {
        { "a write that fails part-way", [](const fs::path&) {}, halfThenFail, zam::AtomicWrite::Step::Write,
            std::make_error_code(std::errc::io_error).message() },
        { "a folder in the way of the temporary file",
            [](const fs::path& t) { fs::create_directory(fs::path(t) += ".zam-new"); }, {},
            zam::AtomicWrite::Step::Open, std::make_error_code(std::errc::file_exists).message() },
        // The rename would succeed in a folder the user may write: the file's own mode says no.
        { "a file its owner made read-only",
            [](const fs::path& t) {
                fs::permissions(t, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            },
            {}, zam::AtomicWrite::Step::Replace, "the file is read-only" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(target(), "old");
        c.prepare(target());
        // Taken after prepare, so what a case set up on purpose, such as the folder in the way,
        // may remain, while any new leftover fails the check below.
        const std::set<std::string> before = names();
        const zam::AtomicWrite written = zam::writeFileAtomically(
            target(), [](const zam::ByteSink& sink) { return sink("new text, long enough to be cut"); }, c.writer);
        EXPECT_EQ(written.failed, c.step);
        EXPECT_NE(written.message().find(target().string()), std::string::npos) << written.message();
        EXPECT_NE(written.message().find(c.reason), std::string::npos) << written.message();
        EXPECT_EQ(read(target()), "old");
        EXPECT_EQ(names(), before);
        // The folder is rebuilt between cases so that the read-only file or the blocking folder of
        // one case does not reach the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // A folder at the target itself is never replaced.
    fs::create_directory(target());
    // With a directory at the target, the write stops at Open with is_a_directory and the
    // directory is left standing.
    const zam::AtomicWrite onFolder = zam::writeFileAtomically(target(), "new");
    EXPECT_EQ(onFolder.failed, zam::AtomicWrite::Step::Open);
    EXPECT_EQ(onFolder.error, std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(target()));
}

TEST_F(AtomicFileTest, ATemporaryFileLeftByAKilledSaveIsReplaced)
{
    write(target(), "old");
    // A partial temporary file under the name a save uses, as an interrupted save leaves it; the
    // next save must write over it and leave nothing but the target.
    write(fs::path(target()) += ".zam-new", "half of a killed sa");
    EXPECT_TRUE(zam::writeFileAtomically(target(), "new").written());
    EXPECT_EQ(read(target()), "new");
    EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf" }));
}

} // namespace
