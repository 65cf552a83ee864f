// The favourites file on disk: adding a game's block and exchanging the file with the database.
#include "store/Favorites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kMain = ";remark\r\n#Turbo Kart#SLUS-01234\r\n\"Infinite Time\r\n80012345 03E7\r\n.end\r\n";
const std::string kFavorites = "#Old Favourite#SLES-00001\r\n\"Max Gold\r\n80011111 FFFF\r\n.end\r\n";
const std::string kBlock = "#Turbo Kart#SLUS-01234\r\n\"Infinite Time\r\n80012345 03E7\r\n";

class FavoritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        dir = fs::temp_directory_path() / ("zam-favorites-" + std::to_string(random()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static void write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    // The names in the folder, so that a test sees a temporary or ".bak" file that stayed behind.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }

    fs::path dir;
    fs::path current() const { return dir / "codelist.inf"; }
    fs::path favorites() const { return dir / "favorites.inf"; }
};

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(favorites());
        if (c.fileThere)
            write(favorites(), c.before);
        EXPECT_EQ(zam::addToFavorites(favorites(), c.workingCopy), c.answer);
        EXPECT_EQ(read(favorites()), c.after);
        EXPECT_EQ(names(), (std::set<std::string> { "favorites.inf" }));
    }
}

TEST_F(FavoritesTest, AddWithoutAGameTouchesNothing)
{
    EXPECT_EQ(zam::addToFavorites(favorites(), ""), zam::FavoritesAdd::NothingToAdd);
    EXPECT_EQ(zam::addToFavorites(favorites(), ".end\r\n"), zam::FavoritesAdd::NothingToAdd);
    EXPECT_TRUE(names().empty());
}

TEST_F(FavoritesTest, AddThatCannotWriteLeavesTheOldFile)
{
    write(favorites(), kFavorites);
    // A folder in the way of the temporary file makes the write fail before the rename.
    fs::create_directory(dir / "favorites.inf.zam-new");
    EXPECT_EQ(zam::addToFavorites(favorites(), kBlock), zam::FavoritesAdd::Failed);
    EXPECT_EQ(read(favorites()), kFavorites);
}

TEST_F(FavoritesTest, TwoSwitchesRestoreBothFiles)
{
    write(current(), kMain);
    write(favorites(), kFavorites);

    const zam::FavoritesSwitch first = zam::switchWithFavorites(current(), favorites());
    EXPECT_TRUE(first.exchanged());
    EXPECT_FALSE(first.createdFavorites);
    EXPECT_EQ(read(current()), kFavorites);
    EXPECT_EQ(read(favorites()), kMain);

    EXPECT_TRUE(zam::switchWithFavorites(current(), favorites()).exchanged());
    EXPECT_EQ(read(current()), kMain);
    EXPECT_EQ(read(favorites()), kFavorites);
    EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf", "favorites.inf" }));
}

TEST_F(FavoritesTest, SwitchCreatesMissingOrEmptyFavorites)
{
    for (bool emptyFile : { false, true }) {
        SCOPED_TRACE(emptyFile ? "empty favorites" : "no favorites");
        fs::remove(favorites());
        write(current(), kMain);
        if (emptyFile)
            write(favorites(), "");

        const zam::FavoritesSwitch result = zam::switchWithFavorites(current(), favorites());
        EXPECT_TRUE(result.createdFavorites);
        EXPECT_TRUE(result.exchanged());
        EXPECT_EQ(read(current()), ".end\r\n");
        EXPECT_EQ(read(favorites()), kMain);
        EXPECT_EQ(names(), (std::set<std::string> { "codelist.inf", "favorites.inf" }));
    }
}

TEST_F(FavoritesTest, LeftoverBakFileStopsTheExchange)
{
    write(current(), kMain);
    write(favorites(), kFavorites);
    write(zam::switchAsidePath(current()), "leftover");

    const zam::FavoritesSwitch result = zam::switchWithFavorites(current(), favorites());
    EXPECT_FALSE(result.movedCurrentAside);
    EXPECT_FALSE(result.movedFavoritesToCurrent);
    EXPECT_FALSE(result.movedAsideToFavorites);
    EXPECT_EQ(read(current()), kMain);
    EXPECT_EQ(read(favorites()), kFavorites);
    EXPECT_EQ(read(zam::switchAsidePath(current())), "leftover");
}

} // namespace
