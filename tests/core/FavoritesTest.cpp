// The favourites file on disk: adding a game's block and exchanging the file with the database.
#include "store/Favorites.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A database with a remark line and one game that ends with the end line; each switch test writes
// it as codelist.inf.
const std::string kMain = ";remark\r\n#Turbo Kart#SLUS-01234\r\n\"Infinite Time\r\n80012345 03E7\r\n.end\r\n";
// One game ending in the end line; the add cases expect it to follow the added block byte for
// byte.
const std::string kFavorites = "#Old Favourite#SLES-00001\r\n\"Max Gold\r\n80011111 FFFF\r\n.end\r\n";
// A working copy of the game in kMain: the same header and cheat, with no end line, as
// addToFavorites receives it.
const std::string kBlock = "#Turbo Kart#SLUS-01234\r\n\"Infinite Time\r\n80012345 03E7\r\n";

// The paths are const member functions so that the case tables below can name the expected path as
// a member pointer and call it on the fixture.
class FavoritesTest : public zam::test_support::TempFolderTest {
public:
    fs::path current() const { return dir / "codelist.inf"; }
    fs::path favorites() const { return dir / "favorites.inf"; }
    // The name the database is renamed to while the two files are exchanged; the failed-rename
    // cases show it as the first rename's target.
    fs::path aside() const { return zam::switchAsidePath(current()); }
    // The folder itself, which a switch reports when its probe file cannot be made there.
    fs::path folder() const { return dir; }
};

// Each case starts with no favourites file, or with `before` written; the working copy is then
// added and the whole file compared.
TEST_F(FavoritesTest, AddPutsTheBlockInFrontOrCreatesTheFile)
{
    struct Case {
        const char* name;
        bool fileThere;
        std::string before; // content of favorites.inf when there
        std::string workingCopy;
        zam::FavoritesAdd answer;
        std::string after;
    };
    const Case cases[] = {
        { "missing file", false, "", kBlock, zam::FavoritesAdd::Created, kBlock + ".end\r\n" },
        { "empty file", true, "", kBlock, zam::FavoritesAdd::Created, kBlock + ".end\r\n" },
        { "existing file", true, kFavorites, kBlock, zam::FavoritesAdd::Prepended, kBlock + kFavorites },
        // The last game of a database whose block ran on to the end line: that line stays out.
        { "block with end line", true, kFavorites, kBlock + ".END\r\n", zam::FavoritesAdd::Prepended,
            kBlock + kFavorites },
        { "block with unterminated end line", false, "", kBlock + ".end", zam::FavoritesAdd::Created,
            kBlock + ".end\r\n" },
        // Without its CR LF the last line would run into the old first line.
        { "last line without CR LF", true, kFavorites, "#A#SLUS-00001\r\n\"B", zam::FavoritesAdd::Prepended,
            "#A#SLUS-00001\r\n\"B\r\n" + kFavorites },
        // A game that is there already: every block under its header line goes, wherever it stands,
        // and the one added comes first. Only the whole header line counts.
        { "game there already", true, kFavorites + kBlock, kBlock, zam::FavoritesAdd::MovedToFront,
            kBlock + kFavorites },
        { "game there twice, one last", true, kBlock + "\"Old\r\n80000000 0001\r\n" + kFavorites + kBlock, kBlock,
            zam::FavoritesAdd::MovedToFront, kBlock + kFavorites },
        { "game there as the last line", true, "#Turbo Kart#SLUS-01234", kBlock, zam::FavoritesAdd::MovedToFront,
            kBlock + ".end\r\n" },
        { "another id of the title", true, "#Turbo Kart#SLES-01234\r\n\"X\r\n80000000 0001\r\n.end\r\n", kBlock,
            zam::FavoritesAdd::Prepended, kBlock + "#Turbo Kart#SLES-01234\r\n\"X\r\n80000000 0001\r\n.end\r\n" },
    };
    // Cases run in one folder, so the loop clears the favourites first and nothing from the
    // previous case is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(favorites());
        if (c.fileThere)
            write(favorites(), c.before);
        std::error_code error;
        // The error code is an out parameter; a successful add must leave it unset.
        EXPECT_EQ(zam::addToFavorites(favorites(), c.workingCopy, error), c.answer);
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(read(favorites()), c.after);
        // Only the favourites file remains, so the temporary file the write goes through is gone
        // after each add.
        EXPECT_EQ(names(), (std::set<std::string> { "favorites.inf" }));
    }
}

// A working copy that is empty, or holds only an end line, has no game block, so nothing is added.
TEST_F(FavoritesTest, AddWithoutAGameTouchesNothing)
{
    std::error_code error;
    EXPECT_EQ(zam::addToFavorites(favorites(), "", error), zam::FavoritesAdd::NothingToAdd);
    EXPECT_EQ(zam::addToFavorites(favorites(), ".end\r\n", error), zam::FavoritesAdd::NothingToAdd);
    // Not even an empty favourites file is created.
    EXPECT_TRUE(names().empty());
}

TEST_F(FavoritesTest, AddThatCannotWriteLeavesTheOldFileAndSaysWhy)
{
    write(favorites(), kFavorites);
    // A folder in the way of the temporary file makes the write fail before the rename.
    fs::create_directory(dir / "favorites.inf.zam-new");
    std::error_code error;
    // The add reports Failed and sets the error rather than throwing.
    EXPECT_EQ(zam::addToFavorites(favorites(), kBlock, error), zam::FavoritesAdd::Failed);
    EXPECT_TRUE(error);
    // The rename never ran, so the old favourites are still whole.
    EXPECT_EQ(read(favorites()), kFavorites);

    // Favourites that are a folder: nothing can be written over it.
    fs::remove(favorites());
    // The blocking folder goes so that this second failure comes only from favorites.inf being a
    // folder.
    fs::remove(dir / "favorites.inf.zam-new");
    fs::create_directory(favorites());
    EXPECT_EQ(zam::addToFavorites(favorites(), kBlock, error), zam::FavoritesAdd::Failed);
    // The error code says why: the target is a folder.
    EXPECT_EQ(error, std::errc::is_a_directory);
    // Only the folder named favorites.inf is left; the attempt leaves no temporary file behind.
    EXPECT_EQ(names(), (std::set<std::string> { "favorites.inf" }));
}

TEST_F(FavoritesTest, TwoSwitchesRestoreBothFiles)
{
    write(current(), kMain);
    write(favorites(), kFavorites);

    // The first switch exchanges the contents of the two files by renaming them, not by copying.
    const zam::FavoritesSwitch first = zam::switchWithFavorites(current(), favorites());
    EXPECT_TRUE(first.exchanged());
    // The favourites existed, so the switch created nothing.
    EXPECT_FALSE(first.createdFavorites);
    EXPECT_EQ(read(current()), kFavorites);
    EXPECT_EQ(read(favorites()), kMain);

    EXPECT_TRUE(zam::switchWithFavorites(current(), favorites()).exchanged());
    EXPECT_EQ(read(current()), kMain);
    EXPECT_EQ(read(favorites()), kFavorites);
    // Two switches restore both files and leave no aside file.
    EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf", "favorites.inf" }));
}

// A missing favourites file and an empty one are treated alike: the database becomes a file
// holding only the end line.
TEST_F(FavoritesTest, SwitchCreatesMissingOrEmptyFavorites)
{
    for (bool emptyFile : { false, true }) {
        SCOPED_TRACE(emptyFile ? "empty favorites" : "no favorites");
        fs::remove(favorites());
        write(current(), kMain);
        if (emptyFile)
            write(favorites(), "");

        // The favourites are created before the exchange, so `exchanged()` and `createdFavorites`
        // are both true.
        const zam::FavoritesSwitch result = zam::switchWithFavorites(current(), favorites());
        EXPECT_TRUE(result.createdFavorites);
        EXPECT_TRUE(result.exchanged());
        EXPECT_EQ(read(current()), ".end\r\n");
        EXPECT_EQ(read(favorites()), kMain);
        EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf", "favorites.inf" }));
    }
}

// What the checks find stops the switch before anything is renamed or created.
TEST_F(FavoritesTest, ChecksStopASwitchThatCannotFinish)
{
    // `arrange` breaks the folder after the database is written; `path` names the path the result
    // must report; an empty `error` means the case does not check the error.
    struct Case {
        const char* name;
        std::function<void(const FavoritesTest&)> arrange;
        zam::SwitchProblem problem;
        fs::path (FavoritesTest::*path)() const;
        std::error_code error;
    };
    const Case cases[] = {
        { "leftover .bak", [](const FavoritesTest& t) { write(zam::switchAsidePath(t.current()), "leftover"); },
            zam::SwitchProblem::LeftoverAside, &FavoritesTest::aside, {} },
        { "favourites are a folder", [](const FavoritesTest& t) { fs::create_directory(t.favorites()); },
            zam::SwitchProblem::NotAFile, &FavoritesTest::favorites, std::make_error_code(std::errc::is_a_directory) },
        { "database is gone", [](const FavoritesTest& t) { fs::remove(t.current()); }, zam::SwitchProblem::NotAFile,
            &FavoritesTest::current, std::make_error_code(std::errc::no_such_file_or_directory) },
        { "favourites are a link to the database",
            [](const FavoritesTest& t) { fs::create_symlink(t.current(), t.favorites()); },
            zam::SwitchProblem::SameFile, &FavoritesTest::favorites, {} },
        // The checks' probe meets a folder where it would make its file.
        { "favourites folder cannot take a file",
            [](const FavoritesTest& t) { fs::create_directory(t.dir / "favorites.inf.zam-probe"); },
            zam::SwitchProblem::CannotWrite, &FavoritesTest::folder, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the folder from scratch, because some cases leave folders or links
        // that the next case must not meet.
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(current(), kMain);
        c.arrange(*this);
        // A snapshot of the names: a refused switch must not create, rename or remove anything.
        const std::set<std::string> before = names();

        const zam::FavoritesSwitch result = zam::switchWithFavorites(current(), favorites());
        EXPECT_EQ(result.problem, c.problem);
        // Calls the member pointer on the fixture to get the path this case expects.
        EXPECT_EQ(result.path, (this->*c.path)());
        // An empty error code is false, so these cases skip the error check.
        if (c.error) {
            EXPECT_EQ(result.error, c.error);
        }
        EXPECT_FALSE(result.createdFavorites);
        EXPECT_EQ(names(), before);
        // In the "database is gone" case there is no database to read.
        if (fs::exists(current())) {
            EXPECT_EQ(read(current()), kMain);
        }
    }
}

// A rename that fails although the checks passed: the renames done before it are undone.
TEST_F(FavoritesTest, FailedRenameIsUndone)
{
    // `failing` lists numbered calls of the rename step; undo renames go on from the same count.
    // For example, {3, 4} fails the third forward rename and then the first rename that tries to
    // undo it.
    struct Case {
        const char* name;
        bool favoritesThere;
        std::set<int> failing; // calls of the rename step that fail, counting from 1; undoes count on
        zam::SwitchProblem problem;
        fs::path (FavoritesTest::*from)() const;
        fs::path (FavoritesTest::*to)() const;
    };
    // The forward renames run in this order: database to aside, favourites to database, aside to
    // favourites. `from` and `to` name the forward rename that failed, even when an undo fails
    // too.
    const Case cases[] = {
        { "first rename", true, { 1 }, zam::SwitchProblem::RenameFailed, &FavoritesTest::current,
            &FavoritesTest::aside },
        { "second rename", true, { 2 }, zam::SwitchProblem::RenameFailed, &FavoritesTest::favorites,
            &FavoritesTest::current },
        { "third rename", true, { 3 }, zam::SwitchProblem::RenameFailed, &FavoritesTest::aside,
            &FavoritesTest::favorites },
        // The favourites the switch created go again.
        { "second rename, no favourites", false, { 2 }, zam::SwitchProblem::RenameFailed, &FavoritesTest::favorites,
            &FavoritesTest::current },
        { "third rename and its first undo", true, { 3, 4 }, zam::SwitchProblem::NotPutBack, &FavoritesTest::aside,
            &FavoritesTest::favorites },
        { "second rename and its undo", true, { 2, 3 }, zam::SwitchProblem::NotPutBack, &FavoritesTest::favorites,
            &FavoritesTest::current },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(current(), kMain);
        if (c.favoritesThere)
            write(favorites(), kFavorites);
        const std::set<std::string> before = names();
        // Counts every call of the rename step, forward and undo.
        int calls = 0;
        // Passed to the switch in place of its rename step. A listed call only sets
        // permission_denied and leaves the disk alone; the other calls really rename.
        const auto rename = [&](const fs::path& from, const fs::path& to, std::error_code& error) {
            if (c.failing.contains(++calls))
                error = std::make_error_code(std::errc::permission_denied);
            else
                zam::renameNoReplace(from, to, error);
        };

        const zam::FavoritesSwitch result = zam::switchWithFavorites(current(), favorites(), rename);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.path, (this->*c.from)());
        EXPECT_EQ(result.target, (this->*c.to)());
        // The error reported is the injected one, whichever rename failed.
        EXPECT_EQ(result.error, std::errc::permission_denied);
        // When an undo fails as well, the switch cannot restore the folder; it reports the aside
        // path, where the database's content stays.
        if (c.problem == zam::SwitchProblem::NotPutBack) {
            EXPECT_EQ(result.stranded, aside());
            EXPECT_EQ(read(aside()), kMain);
            // A stranded switch leaves the folder changed, so the restore checks below do not
            // apply.
            continue;
        }
        // After a full undo, favourites that the switch created are removed again, so the names
        // match the snapshot.
        EXPECT_FALSE(result.createdFavorites);
        EXPECT_EQ(names(), before);
        EXPECT_EQ(read(current()), kMain);
        if (c.favoritesThere) {
            EXPECT_EQ(read(favorites()), kFavorites);
        }
    }
}

} // namespace
