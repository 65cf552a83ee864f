// The recovery journal's bytes: replaying a journal on the file it starts from gives back the
// text the editor had at its last whole record, and no damage makes it give any other text.
#include "edit/EditJournal.h"

#include "EditWalk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zam {
namespace {

    using testing_support::EditWalk;
    using Status = EditJournal::Replay::Status;

    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // A walk over a text, journalled as the window journals it: the states it passed through and
    // the journal's length after each record.
    struct Journalled {
        std::string journal;
        std::vector<std::string> states; // states[k]: the text after k records
        std::vector<std::size_t> ends; // ends[k]: the journal's length after k records
    };

    Journalled journalWalk(const std::string& text, unsigned seed, int steps, bool keepStates = true)
    {
        Journalled out;
        Document doc;
        doc.load(text);
        EditWalk walk(doc, seed);
        out.journal = EditJournal::start({ "/data/codelist.inf", "1 2 3" }, 1000);
        out.states.push_back(text);
        out.ends.push_back(out.journal.size());
        for (int k = 0; k < steps; ++k) {
            const EditWalk::Step step = walk.next();
            out.journal += EditJournal::step(step.edit, step.forward, 1001 + k);
            out.states.push_back(keepStates ? doc.writtenText() : std::string());
            out.ends.push_back(out.journal.size());
        }
        if (!keepStates)
            out.states.back() = doc.writtenText();
        return out;
    }

    const std::string& sample()
    {
        static const std::string text = readFile(ZAM_EXAMPLES_DIR "/codelist.inf");
        return text;
    }

    TEST(GameEditBytes, DecodeGivesBackTheSameStepAndRefusesEveryCutOrPaddedOne)
    {
        Document doc;
        doc.load(sample());
        EditWalk walk(doc, 3);
        for (int k = 0; k < 40; ++k) {
            const std::string bytes = walk.next().edit.encode();
            const std::optional<GameEdit> back = GameEdit::decode(bytes);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->encode(), bytes);
            for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 16)
                EXPECT_FALSE(GameEdit::decode(std::string_view(bytes).substr(0, cut))) << "cut at " << cut;
            EXPECT_FALSE(GameEdit::decode(bytes + '\0'));
        }
    }

    TEST(EditJournal, ReplayingEachPrefixGivesTheStateOfItsLastRecord)
    {
        ASSERT_FALSE(sample().empty());
        const Journalled walk = journalWalk(sample(), 7, 300);
        std::mt19937 rng(8);
        for (std::size_t k = 0; k < walk.states.size(); ++k) {
            SCOPED_TRACE("after " + std::to_string(k) + " records");
            const EditJournal::Replay whole
                = EditJournal::replay(std::string_view(walk.journal).substr(0, walk.ends[k]), sample());
            ASSERT_EQ(whole.status, Status::Complete);
            ASSERT_EQ(whole.text, walk.states[k]);
            EXPECT_EQ(whole.steps, k);
            EXPECT_EQ(whole.wholeBytes, walk.ends[k]);
            EXPECT_EQ(whole.lastTimeMs, k == 0 ? 1000 : 1000 + std::int64_t(k));
            if (k + 1 == walk.states.size())
                break;
            // A crash in the middle of the next record's write: every cut of the first records,
            // a few of the later ones.
            const std::size_t begin = walk.ends[k], end = walk.ends[k + 1];
            for (int n = 0; n < (k < 10 ? int(end - begin) : 3); ++n) {
                const std::size_t cut
                    = k < 10 ? begin + std::size_t(n) : std::uniform_int_distribution<std::size_t>(begin, end - 1)(rng);
                const EditJournal::Replay torn
                    = EditJournal::replay(std::string_view(walk.journal).substr(0, cut), sample());
                ASSERT_EQ(torn.status, cut == begin ? Status::Complete : Status::TornTail) << "cut at " << cut;
                ASSERT_EQ(torn.text, walk.states[k]) << "cut at " << cut;
                EXPECT_EQ(torn.wholeBytes, begin);
            }
        }
    }

    TEST(EditJournal, ALongWalkOverTheRealListReplaysExactly)
    {
        const std::string real = readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
        if (real.empty())
            GTEST_SKIP() << "real-codelist.inf not found";
        const Journalled walk = journalWalk(real, 9, 1500, false);
        const EditJournal::Replay replay = EditJournal::replay(walk.journal, real);
        ASSERT_EQ(replay.status, Status::Complete);
        EXPECT_EQ(replay.steps, 1500u);
        EXPECT_TRUE(replay.text == walk.states.back());
        // Each record holds the step, never the file.
        EXPECT_LT(walk.journal.size() / 1500, real.size() / 100);
    }

    // Whatever byte is damaged, the journal gives nothing or a text the editor really had.
    TEST(EditJournal, NoDamagedByteGivesATextTheEditorNeverHad)
    {
        const Journalled walk = journalWalk(sample(), 5, 12);
        int offered = 0;
        for (std::size_t at = 0; at < walk.journal.size(); ++at) {
            std::string damaged = walk.journal;
            damaged[at] = char(damaged[at] ^ (1 << (at % 8)));
            const EditJournal::Replay replay = EditJournal::replay(damaged, sample());
            // A record damaged anywhere, its length and checksums included, with whole records
            // after it, was not cut short by a crash: the journal is not to be trusted at all.
            if (at >= walk.ends[0] && at < walk.ends[11]) {
                EXPECT_EQ(replay.status, Status::Damaged) << "byte " << at;
            }
            if (replay.status == Status::Damaged || replay.status == Status::NotFitting)
                continue;
            ++offered;
            std::size_t k = 0;
            while (k < walk.ends.size() && walk.ends[k] != replay.wholeBytes)
                ++k;
            ASSERT_LT(k, walk.ends.size()) << "byte " << at;
            ASSERT_LE(walk.ends[k], at) << "byte " << at << ": a damaged record was replayed";
            ASSERT_EQ(replay.text, walk.states[k]) << "byte " << at;
        }
        // Damage in the last record's payload leaves the state before it; a head that fails its
        // own checksum is no torn write.
        EXPECT_GE(offered, int(walk.ends[12] - walk.ends[11] - EditJournal::kRecordHeadSize));
    }

    // Where the last write did not land, a file system may leave zeros after the last whole record:
    // that is a torn tail too, not damage.
    TEST(EditJournal, ZerosAfterTheLastWholeRecordAreATornTail)
    {
        const Journalled walk = journalWalk(sample(), 11, 6);
        for (const std::size_t zeros : { std::size_t(3), EditJournal::kRecordHeadSize, std::size_t(4096) }) {
            const EditJournal::Replay replay = EditJournal::replay(walk.journal + std::string(zeros, '\0'), sample());
            EXPECT_EQ(replay.status, Status::TornTail) << zeros;
            EXPECT_EQ(replay.text, walk.states.back()) << zeros;
        }
    }

    // A journal an older editor left (heads without a checksum of their own) still gives its text.
    TEST(EditJournal, AJournalOfTheFirstFormIsStillRead)
    {
        const Journalled walk = journalWalk(sample(), 12, 8);
        std::string older(EditJournal::kMagicV1);
        std::size_t at = EditJournal::kMagic.size();
        for (std::size_t k = 0; k < walk.ends.size(); ++k) {
            older += walk.journal.substr(at, 25);
            older += walk.journal.substr(
                at + EditJournal::kRecordHeadSize, walk.ends[k] - at - EditJournal::kRecordHeadSize);
            at = walk.ends[k];
        }
        ASSERT_TRUE(EditJournal::readHeader(older));
        EditJournal::Replay replay = EditJournal::replay(older, sample());
        EXPECT_EQ(replay.status, Status::Complete);
        EXPECT_EQ(replay.steps, 8u);
        EXPECT_EQ(replay.text, walk.states.back());
        replay = EditJournal::replay(std::string_view(older).substr(0, older.size() - 3), sample());
        EXPECT_EQ(replay.status, Status::TornTail);
        EXPECT_EQ(replay.text, walk.states[7]);
    }

    TEST(EditJournal, StartsThatAreNoJournalAndStepsThatDoNotFitOfferNothing)
    {
        const Journalled walk = journalWalk(sample(), 4, 5);
        const EditJournal::Header header { "/data/codelist.inf", "1 2 3" };
        // The same database with its first game gone: the steps' games are elsewhere.
        std::string other = sample();
        const std::size_t second = other.find("\r\n#", other.find('#')) + 2;
        other.erase(other.find('#'), second - other.find('#'));
        const std::string step = walk.journal.substr(walk.ends[0], walk.ends[1] - walk.ends[0]);
        const std::string wholeText = EditJournal::record(EditJournal::Kind::WholeText, 5, other);

        struct Case {
            const char* name;
            std::string journal, file;
            Status status;
        } cases[] = {
            { "no magic line", walk.journal.substr(1), sample(), Status::Damaged },
            { "a header cut short", walk.journal.substr(0, EditJournal::kMagic.size() + 20), sample(),
                Status::Damaged },
            { "a second header", walk.journal + EditJournal::start(header, 5).substr(EditJournal::kMagic.size()),
                sample(), Status::Damaged },
            { "another file", walk.journal, other, Status::NotFitting },
            { "a whole text after a step", EditJournal::start(header, 5) + step + wholeText, sample(),
                Status::Damaged },
            { "a step that is no step",
                EditJournal::start(header, 5) + EditJournal::record(EditJournal::Kind::Redo, 6, "nonsense"), sample(),
                Status::Damaged },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const EditJournal::Replay replay = EditJournal::replay(c.journal, c.file);
            EXPECT_EQ(replay.status, c.status);
            EXPECT_TRUE(replay.text.empty());
        }
    }

    TEST(EditJournal, AWholeTextRecordStandsInForTheFile)
    {
        const std::string converted = sample() + ";converted\r\n";
        Document doc;
        doc.load(converted);
        EditWalk walk(doc, 6);
        std::string journal = EditJournal::start({ "/data/codelist.inf", "1 2 3" }, 1)
            + EditJournal::record(EditJournal::Kind::WholeText, 2, converted);
        EditJournal::Replay replay = EditJournal::replay(journal, sample());
        EXPECT_EQ(replay.status, Status::Complete);
        EXPECT_TRUE(replay.wholeText);
        EXPECT_EQ(replay.text, converted);
        for (int k = 0; k < 20; ++k) {
            const EditWalk::Step step = walk.next();
            journal += EditJournal::step(step.edit, step.forward, 3 + k);
        }
        replay = EditJournal::replay(journal, sample());
        EXPECT_EQ(replay.status, Status::Complete);
        EXPECT_EQ(replay.steps, 20u);
        EXPECT_EQ(replay.text, doc.writtenText());
    }

} // namespace
} // namespace zam
