// The loaded database as a sequence of pieces: the leading lines, then each game block with the
// bytes that follow it up to the next header line (its gap: an end line and what comes after it). An unedited piece is
// a view into the loaded file; an edited one owns its bytes. Every change is made by re-reading the changed stretch of
// text as the flat text would be read, so the pieces always cut the text where its own lines say.
#include "edit/Document.h"

#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/OpenAddressing.h"
#include "store/Threads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

namespace zam {

namespace {

    class Piece {
    public:
        std::string_view text() const { return view_; }
        void setView(std::string_view view)
        {
            own_.reset();
            view_ = view;
        }
        // Keeps the view when the bytes did not change, so that unedited bytes stay in the file.
        void assign(std::string_view bytes)
        {
            if (view_ == bytes)
                return;
            own_ = std::make_unique<std::string>(bytes);
            view_ = *own_;
        }

    private:
        std::unique_ptr<std::string> own_; // a heap string, so that moving the piece keeps the view
        std::string_view view_;
    };

    struct Game {
        Piece block; // the header line up to the next header line, the end line or the end of the text
        Piece gap; // from there up to the next header line
        std::string_view header; // the header line, in the loaded file or in ownHeader
        std::string_view lowerHeader; // the same in small letters, for the game list's filter
        // For a game that came with an edit: its header, then the same in small letters.
        std::unique_ptr<std::string> ownHeaders;
        std::size_t pos = 0; // its place among the games
        std::string_view key() const { return header.substr(1); }
    };

    // From a header line's key to the first game in file order with that header, and how many games
    // share it, in an open-addressing table: a load fills it without an allocation per game.
    class GameIndex {
    public:
        struct Entry {
            Game* first = nullptr; // none: a free slot
            std::uint32_t hash = 0;
            std::uint32_t count = 0;
        };

        void reserve(std::size_t games)
        {
            const std::size_t capacity = probing::capacityFor(games);
            if (capacity > slots_.size())
                rehash(capacity);
        }

        Entry* find(std::string_view key) { return const_cast<Entry*>(std::as_const(*this).find(key)); }
        const Entry* find(std::string_view key) const
        {
            if (slots_.empty())
                return nullptr;
            const Entry& slot = slots_[slotOf(key, hashOf(key))];
            return slot.first ? &slot : nullptr;
        }

        // The entry of the game's key; a new one (count 0, first the game) when there was none.
        Entry& insert(Game* game) { return insert(game, hashOf(game->key())); }
        Entry& insert(Game* game, std::uint32_t hash)
        {
            reserve(used_ + 1);
            Entry& slot = slots_[slotOf(game->key(), hash)];
            if (!slot.first) {
                ++used_;
                slot = { game, hash, 0 };
            }
            return slot;
        }

        void erase(Entry& entry)
        {
            probing::eraseSlot(slots_, std::size_t(&entry - slots_.data()), Entry {}, isFree, hashOfEntry);
            --used_;
        }

        // Filling the index of a whole file costs a cache miss per game unless each slot is asked
        // for a few games ahead of its insert.
        void prefetch(std::uint32_t hash) const
        {
#if defined(__GNUC__) || defined(__clang__)
            __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
            _mm_prefetch(reinterpret_cast<const char*>(&slots_[hash & (slots_.size() - 1)]), _MM_HINT_T0);
#else
            static_cast<void>(hash); // only a hint: without one the fill is slower, not wrong
#endif
        }

        static std::uint32_t hashOf(std::string_view key)
        {
            return std::uint32_t(std::hash<std::string_view> {}(key));
        }

    private:
        static bool isFree(const Entry& entry)
        {
            return !entry.first;
        }
        static std::uint32_t hashOfEntry(const Entry& entry)
        {
            return entry.hash;
        }

        std::size_t slotOf(std::string_view key, std::uint32_t hash) const
        {
            return probing::findSlot(
                slots_, hash, isFree, [&](const Entry& slot) { return slot.hash == hash && slot.first->key() == key; });
        }

        void rehash(std::size_t capacity)
        {
            std::vector<Entry> old(capacity);
            old.swap(slots_);
            for (const Entry& entry : old)
                if (entry.first)
                    slots_[probing::findSlot(slots_, entry.hash, isFree, [](const Entry&) { return false; })] = entry;
        }

        std::vector<Entry> slots_; // a power of two, at most half full
        std::size_t used_ = 0;
    };

    // Two places in a needle whose bytes are compared with every place of the text in bulk: the
    // rarest bytes of the needle, so that few places pass on to the whole comparison.
    struct Probe {
        std::size_t first = 0, second = 0;
    };

    Probe rarestPair(std::string_view needle, const std::array<std::uint32_t, 256>& counts)
    {
        const auto countAt = [&](std::size_t k) { return counts[static_cast<unsigned char>(needle[k])]; };
        std::size_t a = 0;
        for (std::size_t k = 1; k < needle.size(); ++k)
            if (countAt(k) < countAt(a))
                a = k;
        std::size_t b = a == 0 ? needle.size() - 1 : 0;
        for (std::size_t k = 0; k < needle.size(); ++k)
            if (k != a && needle[k] != needle[a] && (needle[b] == needle[a] || countAt(k) < countAt(b)))
                b = k;
        return { std::min(a, b), std::max(a, b) };
    }

    // The first place at or after `from` where needle stands in text, or npos. The places where the
    // probe's two bytes both stand are found a block at a time by one comparison per byte with no
    // branch, which the compiler turns into vector instructions: the headers of a large file are
    // searched in a fraction of the time that one search per header takes.
    std::size_t findFrom(std::string_view text, std::string_view needle, std::size_t from, Probe probe)
    {
        const std::size_t m = needle.size();
        if (m == 0 || text.size() < m)
            return m == 0 && from <= text.size() ? from : npos;
        const std::size_t places = text.size() - m + 1;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const auto* first = bytes + probe.first;
        const auto* second = bytes + probe.second;
        const auto firstByte = static_cast<unsigned char>(needle[probe.first]);
        const auto secondByte = static_cast<unsigned char>(needle[probe.second]);
        const auto standsAt = [&](std::size_t at) { return std::memcmp(bytes + at, needle.data(), m) == 0; };
        constexpr std::size_t kBlock = 32;
        std::size_t at = from;
        for (; at + kBlock <= places; at += kBlock) {
            std::array<unsigned char, kBlock> both;
            for (std::size_t j = 0; j < kBlock; ++j)
                both[j] = static_cast<unsigned char>((first[at + j] == firstByte) & (second[at + j] == secondByte));
            std::array<std::uint64_t, kBlock / 8> words;
            std::memcpy(words.data(), both.data(), kBlock);
            for (std::size_t w = 0; w < words.size(); ++w) {
                // Each flag is the low bit of its byte; the lowest set bit is the first place on a
                // little-endian machine, otherwise the bytes are read in order.
                if constexpr (std::endian::native == std::endian::little) {
                    for (std::uint64_t flags = words[w]; flags != 0; flags &= flags - 1) {
                        const std::size_t place = at + w * 8 + std::size_t(std::countr_zero(flags)) / 8;
                        if (standsAt(place))
                            return place;
                    }
                } else if (words[w] != 0) {
                    for (std::size_t j = w * 8; j < w * 8 + 8; ++j)
                        if (both[j] && standsAt(at + j))
                            return at + j;
                }
            }
        }
        for (; at < places; ++at)
            if (first[at] == firstByte && second[at] == secondByte && standsAt(at))
                return at;
        return npos;
    }

    // The next line start at or after `from` where a line begins with "#" or ".": only those
    // lines can start or end a game block. A whole file is searched a block of places at a time
    // by comparisons without a branch, which the compiler turns into vector instructions; reading
    // it line by line costs a call per line.
    std::size_t nextHeaderOrDotLine(std::string_view text, std::size_t from)
    {
        const auto marked = [](char c) { return (c == format::kHeader) | (c == '.'); };
        if (from == 0 && !text.empty() && marked(text[0]))
            return 0;
        const char* bytes = text.data();
        const auto startsMarkedLine
            = [&](std::size_t at) { return (bytes[at - 2] == '\r') & (bytes[at - 1] == '\n') & marked(bytes[at]); };
        constexpr std::size_t kBlock = 32;
        std::size_t at = std::max<std::size_t>(from, 2);
        for (; at + kBlock <= text.size(); at += kBlock) {
            // Bytes, not bools: the compiler vectorizes an OR of bytes but not one of bools.
            unsigned char any = 0;
            for (std::size_t j = 0; j < kBlock; ++j)
                any |= static_cast<unsigned char>(startsMarkedLine(at + j));
            if (any == 0)
                continue;
            for (std::size_t j = 0; j < kBlock; ++j)
                if (startsMarkedLine(at + j))
                    return at + j;
        }
        for (; at < text.size(); ++at)
            if (startsMarkedLine(at))
                return at;
        return npos;
    }

    // Where the games of a text start and end, as a reading of the flat text line by line finds them.
    struct GameBounds {
        std::size_t blockBegin, headerEnd, blockEnd, gapEnd;
        std::string_view header(std::string_view text) const { return text.substr(blockBegin, headerEnd - blockBegin); }
    };
    // Hands each game's bounds to `found` in file order as soon as they are known, and answers
    // where the lines before the first header line end. A load makes its games on the way, without
    // a list of all the bounds first.
    // A scan may begin at any header line: what comes after one never depends on the lines before.
    template <typename Found> std::size_t forEachGame(std::string_view text, Found found, std::size_t begin = 0)
    {
        std::size_t leadEnd = text.size();
        std::optional<GameBounds> open; // the last game seen; its gap runs on to the next header line
        bool inBlock = false;
        for (std::size_t at = nextHeaderOrDotLine(text, begin); at != npos; at = nextHeaderOrDotLine(text, at + 1)) {
            const std::string_view line = text.substr(at, lineEnd(text, at) - at);
            if (isHeaderLine(line)) {
                if (!open) {
                    leadEnd = at;
                } else {
                    if (inBlock)
                        open->blockEnd = at;
                    open->gapEnd = at;
                    found(*open);
                }
                open = GameBounds { at, at + line.size(), npos, npos };
                inBlock = true;
            } else if (inBlock && isEndLine(line)) {
                open->blockEnd = at;
                inBlock = false;
            }
        }
        if (open) {
            if (inBlock)
                open->blockEnd = text.size();
            open->gapEnd = text.size();
            found(*open);
        }
        return leadEnd;
    }

    // Where a text is cut for a load on several threads: at about equal distances, each cut moved on
    // to the next header line that ends with CR LF; the first is 0 and the last the text's size.
    std::vector<std::size_t> loadCuts(std::string_view text, std::size_t parts)
    {
        std::vector<std::size_t> cuts { 0 };
        for (std::size_t k = 1; k < parts; ++k) {
            const std::size_t at = nextHeaderAfterLineEnd(text, std::max(text.size() / parts * k, cuts.back() + 1));
            if (at == npos)
                break;
            cuts.push_back(at);
        }
        cuts.push_back(text.size());
        return cuts;
    }

    // Below this a load stays on one thread: starting threads would cost more than they save.
    constexpr std::size_t kBytesPerLoadThread = std::size_t(4) << 20;
    constexpr std::size_t kMaxLoadThreads = 8;
    // A filter searches the headers of this many games or more on each thread it starts.
    constexpr std::size_t kGamesPerListThread = 100000;

    struct Segments {
        std::size_t leadEnd = 0; // the lines before the first header line
        std::vector<GameBounds> games;
    };

    Segments scanSegments(std::string_view text)
    {
        Segments out;
        out.leadEnd = forEachGame(text, [&out](const GameBounds& bounds) { out.games.push_back(bounds); });
        return out;
    }

    std::string_view firstLine(std::string_view text)
    {
        return text.substr(0, text.find(format::kCrLf));
    }

    std::vector<std::string_view> headerLines(std::string_view text)
    {
        std::vector<std::string_view> headers;
        for (const GameBounds& bounds : scanSegments(text).games)
            headers.push_back(bounds.header(text));
        return headers;
    }

} // namespace

struct Document::Impl {
    std::string buffer; // the loaded file; unedited pieces point into it
    Piece lead;
    std::vector<std::unique_ptr<Game>> games; // in file order
    // The header of each game in small letters, side by side with `games`: the game list reads
    // only these, which lie close together, and compares them with a plain search.
    std::vector<std::string_view> lowerHeaders;
    // Those of the loaded games, one after the other in a buffer per part of the load: vectors, not
    // strings, since the views point into them and a short string moves its bytes when it moves.
    std::vector<std::vector<char>> loadedLowerHeaders;
    // How often each byte stands in them: the filter compares the rarest bytes of its text first.
    std::array<std::uint32_t, 256> headerByteCounts {};
    GameIndex index;
    // Listings kept until a game comes or goes, each under its filter in small letters; the most
    // recently asked last.
    std::vector<std::pair<std::string, SharedGameRefs>> listings;

    std::string workingCopy;
    std::string currentKey;
    bool modified = false;

    // While an edit is open, every stretch that resplit replaces, and the cheat touched last.
    bool recording = false;
    std::vector<GameEdit::Splice> splices;
    std::string touchedBefore, touchedAfter;
    std::string editKey;

    Game* find(std::string_view key) const
    {
        if (key.find(format::kCrLf) != npos)
            return nullptr;
        if (const GameIndex::Entry* entry = index.find(key))
            return entry->first;
        // A header without a second "#" lists with an empty id, so its key is title + "#".
        if (!key.empty() && key.back() == format::kHeader) {
            const std::string_view title = key.substr(0, key.size() - 1);
            if (title.find(format::kHeader) == npos)
                if (const GameIndex::Entry* entry = index.find(title))
                    return entry->first;
        }
        return nullptr;
    }

    void indexAdd(Game* game)
    {
        GameIndex::Entry& entry = index.insert(game);
        if (entry.count++ > 0 && game->pos < entry.first->pos)
            entry.first = game;
    }

    // For a game that is no longer among the games.
    void indexRemove(const Game* game)
    {
        GameIndex::Entry& entry = *index.find(game->key());
        if (--entry.count == 0) {
            index.erase(entry);
            return;
        }
        if (entry.first == game) {
            // Only equal headers get here: the next of them in file order takes over.
            for (const auto& other : games)
                if (other->header == game->header) {
                    entry.first = other.get();
                    break;
                }
        }
    }

    // Replaces the games [first, last) (with the leading lines when withLead) by what `text` reads
    // as. The stretch grows until its ends are where the flat text's reading would be the same with
    // or without the change: it starts with a header line (or at the start of the text) and ends
    // with CR LF (or at the end of the text). A game whose header is read again keeps its object,
    // so that references to it stay valid; a game being deleted never takes another's place.
    void resplit(std::size_t first, std::size_t last, bool withLead, std::string text, const Game* deleted = nullptr)
    {
        if (!withLead && !isHeaderLine(text)) {
            if (first > 0) {
                --first;
                const Game& before = *games[first];
                std::string joined;
                joined.reserve(before.block.text().size() + before.gap.text().size() + text.size());
                joined.append(before.block.text()).append(before.gap.text()).append(text);
                text = std::move(joined);
            } else {
                text.insert(0, lead.text());
                withLead = true;
            }
        }
        while (!text.ends_with(format::kCrLf) && last < games.size()) {
            text.append(games[last]->block.text()).append(games[last]->gap.text());
            ++last;
        }

        std::string replaced;
        if (recording)
            replaced = stretchText(first, last, withLead);

        const Segments segments = scanSegments(text);
        std::vector<std::unique_ptr<Game>> old(std::make_move_iterator(games.begin() + std::ptrdiff_t(first)),
            std::make_move_iterator(games.begin() + std::ptrdiff_t(last)));
        std::vector<std::unique_ptr<Game>> fresh;
        std::vector<Game*> created;
        fresh.reserve(segments.games.size());
        std::size_t reuseFrom = 0;
        const std::string_view all = text;
        for (const GameBounds& bounds : segments.games) {
            const std::string_view header = bounds.header(all);
            std::unique_ptr<Game> game;
            for (std::size_t k = reuseFrom; k < old.size(); ++k)
                if (old[k] && old[k].get() != deleted && old[k]->header == header) {
                    game = std::move(old[k]);
                    reuseFrom = k + 1;
                    break;
                }
            if (!game) {
                game = std::make_unique<Game>();
                game->ownHeaders = std::make_unique<std::string>(std::string(header) + toLowerAscii(header));
                game->header = std::string_view(*game->ownHeaders).substr(0, header.size());
                game->lowerHeader = std::string_view(*game->ownHeaders).substr(header.size());
                created.push_back(game.get());
            }
            game->block.assign(all.substr(bounds.blockBegin, bounds.blockEnd - bounds.blockBegin));
            game->gap.assign(all.substr(bounds.blockEnd, bounds.gapEnd - bounds.blockEnd));
            fresh.push_back(std::move(game));
        }
        if (withLead)
            lead.assign(all.substr(0, segments.leadEnd));

        // As many games as before (an edit that adds no header) leave every other game in place;
        // otherwise the games after the stretch move, which is one move of pointers.
        if (fresh.size() == last - first) {
            std::move(fresh.begin(), fresh.end(), games.begin() + std::ptrdiff_t(first));
            last = first + fresh.size();
        } else {
            const auto at = games.erase(games.begin() + std::ptrdiff_t(first), games.begin() + std::ptrdiff_t(last));
            games.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
            lowerHeaders.erase(
                lowerHeaders.begin() + std::ptrdiff_t(first), lowerHeaders.begin() + std::ptrdiff_t(last));
            lowerHeaders.insert(lowerHeaders.begin() + std::ptrdiff_t(first), fresh.size(), {});
            last = games.size();
        }
        for (std::size_t i = first; i < last; ++i) {
            games[i]->pos = i;
            lowerHeaders[i] = games[i]->lowerHeader;
        }
        bool gamesChanged = !created.empty();
        for (const auto& gone : old)
            if (gone) {
                indexRemove(gone.get());
                gamesChanged = true;
            }
        for (Game* game : created)
            indexAdd(game);
        // The same games with the same headers (an edit of cheats) list as they did.
        if (gamesChanged)
            listings.clear();
        if (recording)
            splices.push_back({ first, old.size(), fresh.size(), withLead, std::move(replaced), std::move(text) });
    }

    // The bytes of the games [first, last), after the leading lines when withLead.
    std::string stretchText(std::size_t first, std::size_t last, bool withLead) const
    {
        std::size_t size = withLead ? lead.text().size() : 0;
        for (std::size_t i = first; i < last; ++i)
            size += games[i]->block.text().size() + games[i]->gap.text().size();
        std::string text;
        text.reserve(size);
        if (withLead)
            text.append(lead.text());
        for (std::size_t i = first; i < last; ++i)
            text.append(games[i]->block.text()).append(games[i]->gap.text());
        return text;
    }

    // Puts each stretch of a step back as it was before the step (forward: as it was after).
    // Every stretch must read as the step left it; only bytes that a save appended at the very end
    // may follow, and the end line is then made whole again. Anything else means that the text
    // changed outside the steps: what was already put back is taken back and the answer is false.
    bool replay(const std::vector<GameEdit::Splice>& steps, bool forward)
    {
        struct Applied {
            const GameEdit::Splice* splice;
            std::string appended; // what followed the stretch beyond the step's own bytes
        };
        std::vector<Applied> applied;
        const auto gamesOf = [forward](const GameEdit::Splice& s, bool afterReplay) {
            return afterReplay == forward ? s.gamesAfter : s.gamesBefore;
        };
        const auto textOf = [forward](const GameEdit::Splice& s, bool afterReplay) -> const std::string& {
            return afterReplay == forward ? s.after : s.before;
        };
        for (std::size_t n = 0; n < steps.size(); ++n) {
            const GameEdit::Splice& s = steps[forward ? n : steps.size() - 1 - n];
            const std::size_t last = s.first + gamesOf(s, false);
            const std::string& expected = textOf(s, false);
            std::string appended;
            bool fits = last <= games.size();
            if (fits) {
                const std::string now = stretchText(s.first, last, s.withLead);
                if (now != expected) {
                    fits = last == games.size() && now.starts_with(expected);
                    appended = now.substr(std::min(expected.size(), now.size()));
                }
            }
            if (!fits) {
                for (auto it = applied.rbegin(); it != applied.rend(); ++it)
                    resplit(it->splice->first, it->splice->first + gamesOf(*it->splice, true), it->splice->withLead,
                        textOf(*it->splice, false) + it->appended);
                return false;
            }
            resplit(s.first, last, s.withLead, textOf(s, true));
            applied.push_back({ &s, std::move(appended) });
        }
        if (std::any_of(applied.begin(), applied.end(), [](const Applied& a) { return !a.appended.empty(); }))
            ensureEndTail();
        return true;
    }

    // Makes the text end with CR LF ".end" CR LF, appending what is missing of it.
    void ensureEndTail()
    {
        const std::string missing = missingEndTail(tail(format::kEndTail.size()));
        if (!missing.empty())
            append(missing);
    }

    // Stores the working copy back, replays a step and selects its game.
    bool replayEdit(const std::vector<GameEdit::Splice>& steps, const std::string& key, bool forward)
    {
        store();
        if (!replay(steps, forward))
            return false;
        currentKey = key;
        takeStoredBlock();
        modified = true;
        return true;
    }

    // The block of the current game becomes the working copy; a game that is not there is not added.
    void takeStoredBlock()
    {
        const Game* game = find(currentKey);
        if (game)
            workingCopy = game->block.text();
        else
            workingCopy.clear();
    }

    // Puts bytes in where a new game's header goes: before the first header line; with no header,
    // before the end line; otherwise at the end of the text, after a CR LF if its last line lacks one.
    void insertNewGame(std::string_view bytes)
    {
        if (!games.empty()) {
            resplit(0, 0, false, std::string(bytes));
            return;
        }
        std::string text(lead.text());
        zam::insertNewGame(text, bytes);
        resplit(0, 0, true, std::move(text));
    }

    // Appends bytes at the very end of the text.
    void append(std::string_view bytes)
    {
        if (games.empty()) {
            std::string text(lead.text());
            resplit(0, 0, true, text.append(bytes));
            return;
        }
        const Game& last = *games.back();
        std::string text;
        text.reserve(last.block.text().size() + last.gap.text().size() + bytes.size());
        text.append(last.block.text()).append(last.gap.text()).append(bytes);
        resplit(games.size() - 1, games.size(), false, std::move(text));
    }

    // Up to n bytes from the end of the text.
    std::string tail(std::size_t n) const
    {
        std::string out;
        const auto take = [&](std::string_view piece) {
            const std::size_t k = std::min(n - out.size(), piece.size());
            out.insert(0, piece.substr(piece.size() - k));
            return out.size() == n;
        };
        for (auto it = games.rbegin(); it != games.rend(); ++it)
            if (take((*it)->gap.text()) || take((*it)->block.text()))
                return out;
        take(lead.text());
        return out;
    }

    template <typename Fn> void forEachPiece(Fn fn) const
    {
        fn(lead.text());
        for (const auto& game : games) {
            fn(game->block.text());
            fn(game->gap.text());
        }
    }

    // The games whose header in small letters holds lowerFilter, in file order.
    std::vector<GameRef> filterGames(const std::string& lowerFilter, const GameProgress& progress) const;

    SharedGameRefs listing(std::string_view filter, const GameProgress& progress)
    {
        const std::string lowerFilter = toLowerAscii(filter);
        const auto kept = std::find_if(
            listings.begin(), listings.end(), [&](const auto& listing) { return listing.first == lowerFilter; });
        if (kept != listings.end()) {
            std::rotate(kept, kept + 1, listings.end());
            if (progress && !games.empty())
                progress(games.size());
            return listings.back().second;
        }
        auto made = std::make_shared<std::vector<GameRef>>(filterGames(lowerFilter, progress));
        // The region filters and every game stay; of other texts the last few.
        constexpr std::size_t kKept = 8;
        if (listings.size() >= kKept) {
            const auto pinned = [](const std::string& filterOf) {
                return std::find(std::begin(kRegionFilters), std::end(kRegionFilters), toUpperAscii(filterOf))
                    != std::end(kRegionFilters);
            };
            const auto oldest = std::find_if(
                listings.begin(), listings.end(), [&](const auto& listing) { return !pinned(listing.first); });
            if (oldest != listings.end())
                listings.erase(oldest);
        }
        listings.emplace_back(lowerFilter, made);
        return made;
    }

    void store()
    {
        if (currentKey.empty() || !modified || workingCopy.empty())
            return;
        Game* game = find(currentKey);
        if (!game) {
            insertNewGame(workingCopy);
            return;
        }
        if (game->block.text() == workingCopy)
            return;
        std::string text;
        text.reserve(workingCopy.size() + game->gap.text().size());
        text.append(workingCopy).append(game->gap.text());
        resplit(game->pos, game->pos + 1, false, std::move(text));
    }
};

Document::Document()
    : d(std::make_unique<Impl>())
{
}

Document::~Document() = default;

void Document::load(std::string bytes)
{
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), bytes.size() / kBytesPerLoadThread), 1,
        kMaxLoadThreads);
    load(std::move(bytes), parts);
}

void Document::load(std::string bytes, std::size_t parts)
{
    d = std::make_unique<Impl>();
    d->buffer = std::move(bytes);
    const std::string_view all = d->buffer;

    // The text is cut at header lines into a part per thread; each part makes its games, their
    // headers in small letters and the hashes of their keys, and the parts are joined in order.
    struct Part {
        std::vector<std::unique_ptr<Game>> games;
        std::vector<char> lowerHeaders;
        std::vector<std::uint32_t> hashes;
        std::array<std::uint32_t, 256> byteCounts {};
        std::size_t leadEnd = 0;
    };
    const std::vector<std::size_t> cuts = loadCuts(all, std::max<std::size_t>(parts, 1));
    std::vector<Part> made(cuts.size() - 1);
    const std::size_t threads = made.size();
    runOnThreads(made.size(), [&](std::size_t k) {
        Part& part = made[k];
        const std::string_view text = all.substr(0, cuts[k + 1]);
        part.leadEnd = forEachGame(
            text,
            [&](const GameBounds& bounds) {
                auto game = std::make_unique<Game>();
                game->block.setView(all.substr(bounds.blockBegin, bounds.blockEnd - bounds.blockBegin));
                game->gap.setView(all.substr(bounds.blockEnd, bounds.gapEnd - bounds.blockEnd));
                game->header = bounds.header(all);
                part.games.push_back(std::move(game));
            },
            cuts[k]);
        std::size_t headerBytes = 0;
        for (const auto& game : part.games)
            headerBytes += game->header.size();
        part.lowerHeaders.resize(headerBytes);
        char* lower = part.lowerHeaders.data();
        part.hashes.reserve(part.games.size());
        for (const auto& game : part.games) {
            game->lowerHeader = std::string_view(lower, game->header.size());
            lower = std::transform(game->header.begin(), game->header.end(), lower, asciiLower);
            part.hashes.push_back(GameIndex::hashOf(game->key()));
        }
        for (const char c : part.lowerHeaders)
            ++part.byteCounts[static_cast<unsigned char>(c)];
    });
    d->lead.setView(all.substr(0, made.front().leadEnd));

    std::size_t count = 0;
    for (const Part& part : made)
        count += part.games.size();
    d->games.reserve(count);
    d->lowerHeaders.reserve(count);
    std::vector<std::uint32_t> hashes;
    hashes.reserve(count);
    for (Part& part : made) {
        for (auto& game : part.games) {
            game->pos = d->games.size();
            d->lowerHeaders.push_back(game->lowerHeader);
            d->games.push_back(std::move(game));
        }
        hashes.insert(hashes.end(), part.hashes.begin(), part.hashes.end());
        for (std::size_t b = 0; b < part.byteCounts.size(); ++b)
            d->headerByteCounts[b] += part.byteCounts[b];
        d->loadedLowerHeaders.push_back(std::move(part.lowerHeaders));
    }

    // The region options list these: a click on one then shows a listing made here. They are made
    // on a thread of their own while this one fills the index.
    std::vector<std::string> regions;
    for (const std::string_view region : kRegionFilters)
        if (!region.empty())
            regions.push_back(toLowerAscii(region));
    std::vector<std::vector<GameRef>> regionGames(regions.size());
    std::exception_ptr listFailure;
    const auto listRegions = [&] {
        try {
            for (std::size_t r = 0; r < regions.size(); ++r)
                regionGames[r] = d->filterGames(regions[r], {});
        } catch (...) {
            listFailure = std::current_exception();
        }
    };
    std::optional<std::thread> lister;
    if (threads > 1)
        lister.emplace(listRegions);

    d->index.reserve(count);
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i + kAhead < hashes.size())
            d->index.prefetch(hashes[i + kAhead]);
        // In file order, so the first of equal headers is the one already there.
        ++d->index.insert(d->games[i].get(), hashes[i]).count;
    }
    d->listing({}, {});

    if (lister)
        lister->join();
    else
        listRegions();
    if (listFailure)
        std::rethrow_exception(listFailure);
    for (std::size_t r = 0; r < regions.size(); ++r)
        d->listings.emplace_back(regions[r], std::make_shared<std::vector<GameRef>>(std::move(regionGames[r])));
}

bool Document::modified() const
{
    return d->modified;
}

void Document::markSaved()
{
    d->modified = false;
}

void Document::setModified(bool modified)
{
    d->modified = modified;
}

GameRefListing Document::listGames(std::string_view filter, const GameProgress& progress)
{
    const SharedGameRefs shared = sharedListing(filter, progress);
    return { *shared, d->games.size() };
}

SharedGameRefs Document::sharedListing(std::string_view filter, const GameProgress& progress)
{
    d->store();
    d->workingCopy.clear();
    return d->listing(filter, progress);
}

std::vector<GameRef> Document::Impl::filterGames(const std::string& lowerFilter, const GameProgress& progress) const
{
    const std::size_t count = lowerHeaders.size();
    std::vector<GameRef> listed;
    if (lowerFilter.empty()) {
        listed.reserve(count);
        for (const auto& game : games)
            listed.push_back(GameRef(game.get()));
        if (progress && count > 0)
            progress(count);
        return listed;
    }
    const std::vector<std::string_view>& headers = lowerHeaders;
    const Probe probe = rarestPair(lowerFilter, headerByteCounts);
    // The games [from, to) into `out`, telling progress once per stretch of games, not per game.
    const auto scan = [&](std::size_t from, std::size_t to, std::vector<GameRef>& out, const GameProgress& told) {
        constexpr std::size_t kStretch = 4096;
        for (std::size_t stretch = from; stretch < to; stretch += kStretch) {
            const std::size_t stretchEnd = std::min(to, stretch + kStretch);
            // Headers that lie one after the other in memory (all of the loaded ones) are searched
            // as one text; a place found is mapped to its game and counts only when it lies within it.
            for (std::size_t runBegin = stretch; runBegin < stretchEnd;) {
                const char* const base = headers[runBegin].data();
                std::size_t runEnd = runBegin + 1;
                const char* end = base + headers[runBegin].size();
                for (; runEnd < stretchEnd && headers[runEnd].data() == end; ++runEnd)
                    end += headers[runEnd].size();
                const std::string_view run(base, std::size_t(end - base));
                std::size_t game = runBegin;
                for (std::size_t at = findFrom(run, lowerFilter, 0, probe); at != npos;) {
                    while (game + 1 < runEnd && headers[game + 1].data() <= base + at)
                        ++game;
                    const std::string_view header = headers[game];
                    if (base + at + lowerFilter.size() <= header.data() + header.size())
                        out.push_back(GameRef(games[game].get()));
                    // A later place in the same header would cross its end too.
                    if (++game == runEnd)
                        break;
                    at = findFrom(run, lowerFilter, std::size_t(headers[game].data() - base), probe);
                }
                runBegin = runEnd;
            }
            if (told)
                told(stretchEnd);
        }
    };
    // The headers of a large file take several ms to search: the cores share them, each a stretch
    // of games, and progress is told once they are done.
    const std::size_t parts = count < 2 * kGamesPerListThread
        ? 1
        : std::clamp<std::size_t>(
            std::min<std::size_t>(std::thread::hardware_concurrency(), count / kGamesPerListThread), 1,
            kMaxLoadThreads);
    if (parts == 1) {
        scan(0, count, listed, progress);
        return listed;
    }
    std::vector<std::vector<GameRef>> found(parts);
    runOnThreads(parts, [&](std::size_t k) { scan(count * k / parts, count * (k + 1) / parts, found[k], {}); });
    std::size_t total = 0;
    for (const auto& part : found)
        total += part.size();
    listed.reserve(total);
    for (const auto& part : found)
        listed.insert(listed.end(), part.begin(), part.end());
    if (progress)
        progress(count);
    return listed;
}

std::string_view Document::title(GameRef game) const
{
    return splitGameKey(static_cast<const Game*>(game.block_)->key()).title;
}

std::string_view Document::id(GameRef game) const
{
    return splitGameKey(static_cast<const Game*>(game.block_)->key()).id;
}

std::string_view Document::lowerTitle(GameRef game) const
{
    return splitGameKey(static_cast<const Game*>(game.block_)->lowerHeader.substr(1)).title;
}

std::string Document::key(GameRef game) const
{
    const GameHeader split = splitGameKey(static_cast<const Game*>(game.block_)->key());
    return makeGameKey(split.title, split.id);
}

GameRef Document::findGame(std::string_view key) const
{
    return GameRef(d->find(key));
}

GameRef Document::findGameWithId(std::string_view id) const
{
    if (id.empty())
        return {};
    const std::string lower = toLowerAscii(id);
    // The headers in small letters lie close together: a scan of 100,000 games reads a few MB.
    for (const auto& game : d->games) {
        if (splitGameKey(game->lowerHeader.substr(1)).id == lower)
            return GameRef(game.get());
    }
    return {};
}

std::size_t Document::gameCount() const
{
    return d->games.size();
}

GameRef Document::gameAt(std::size_t index) const
{
    return GameRef(d->games[index].get());
}

std::string_view Document::blockBytes(GameRef game) const
{
    const auto* block = static_cast<const Game*>(game.block_);
    // Most games are not the current one: their header tells it before the index is asked.
    if (!d->workingCopy.empty() && d->currentKey.starts_with(block->key()) && d->find(d->currentKey) == block)
        return d->workingCopy;
    return block->block.text();
}

bool Document::selectGame(std::string_view key)
{
    d->store();
    d->currentKey = key;
    const Game* game = d->find(key);
    if (!game) {
        std::string header;
        header.reserve(key.size() + 3);
        header.append(1, format::kHeader).append(key).append(format::kCrLf);
        d->insertNewGame(header);
        d->workingCopy.clear();
        d->modified = true;
        return false;
    }
    d->workingCopy = game->block.text();
    return true;
}

const std::string& Document::currentKey() const
{
    return d->currentKey;
}

const std::string& Document::workingCopy() const
{
    return d->workingCopy;
}

void Document::storeWorkingCopy()
{
    d->store();
}

std::vector<CheatEntry> Document::listCheats(const CheatProgress& progress) const
{
    return zam::listCheats(d->workingCopy, progress);
}

DecodedCheat Document::decodeCheat(std::string_view description) const
{
    return zam::decodeCheat(d->workingCopy, d->currentKey, description);
}

Removal Document::removeCheat(std::string_view key, std::string_view description)
{
    if (zam::findGame(d->workingCopy, key) == npos)
        return {};
    const Removal removal = removeCheatText(d->workingCopy, key, description);
    d->modified = true;
    if (d->recording) {
        d->touchedBefore = removal.position == npos ? std::string_view() : description;
        d->touchedAfter.clear();
    }
    return removal;
}

Placement Document::writeCheat(std::string_view key, std::string_view oldDescription, std::string_view record)
{
    if (key != d->currentKey || d->workingCopy.empty())
        selectGame(key);
    const Removal removal = removeCheat(key, oldDescription);
    const Placement placement = placeRecord(d->workingCopy, key, removal.position, record);
    d->modified = true;
    if (d->recording) {
        // The record's own first line names it, as the cheat list will.
        const std::vector<CheatEntry> named
            = zam::listCheats(std::string(format::kCrLf).append(firstLine(record)).append(format::kCrLf));
        d->touchedAfter = named.empty() ? std::string() : named.front().description;
    }
    return placement;
}

Placement Document::writeCheats(std::string_view key, const std::vector<NamedRecord>& records)
{
    if (records.empty())
        return Placement::InPlace;
    if (key != d->currentKey || d->workingCopy.empty())
        selectGame(key);
    const Placement placement = placeRecords(d->workingCopy, key, records);
    d->modified = true;
    if (d->recording) {
        d->touchedBefore.clear();
        d->touchedAfter = records.front().description;
    }
    return placement;
}

void Document::insertGames(std::string_view blocks)
{
    if (blocks.empty())
        return;
    d->store();
    d->insertNewGame(blocks);
    d->modified = true;
}

bool Document::deleteGame(std::string_view key)
{
    d->store();
    const Game* game = d->find(key);
    if (!game)
        return false;
    d->resplit(game->pos, game->pos + 1, false, std::string(game->gap.text()), game);
    d->workingCopy.clear();
    d->modified = true;
    d->touchedBefore.clear();
    d->touchedAfter.clear();
    return true;
}

void Document::beginEdit(std::string_view key)
{
    if (d->recording)
        return;
    d->recording = true;
    d->splices.clear();
    d->touchedBefore.clear();
    d->touchedAfter.clear();
    d->editKey = key;
}

GameEdit Document::finishEdit()
{
    d->store();
    if (!d->currentKey.empty() && !d->workingCopy.empty())
        d->takeStoredBlock();
    GameEdit edit;
    edit.key_ = std::move(d->editKey);
    edit.descriptionBefore_ = std::move(d->touchedBefore);
    edit.descriptionAfter_ = std::move(d->touchedAfter);
    edit.splices_ = std::move(d->splices);
    edit.changesGameList_ = std::any_of(edit.splices_.begin(), edit.splices_.end(),
        [](const GameEdit::Splice& s) { return headerLines(s.before) != headerLines(s.after); });
    d->recording = false;
    d->splices.clear();
    return edit;
}

std::vector<std::string> GameEdit::touchedKeys() const
{
    std::vector<std::string> keys;
    const auto add = [&keys](std::string key) {
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    };
    add(key_);
    for (const Splice& splice : splices_)
        for (const std::string_view text : { std::string_view(splice.before), std::string_view(splice.after) })
            for (const std::string_view header : headerLines(text)) {
                const GameHeader split = splitGameKey(header.substr(1));
                add(makeGameKey(split.title, split.id));
            }
    return keys;
}

bool Document::undo(const GameEdit& edit)
{
    return d->replayEdit(edit.splices_, edit.key_, false);
}

bool Document::redo(const GameEdit& edit)
{
    return d->replayEdit(edit.splices_, edit.key_, true);
}

void Document::prepareSave()
{
    d->store();
    d->ensureEndTail();
    // A last line without CR LF has just got one: the working copy takes it too, or storing the
    // copy back would take it away again and join that line to the end line.
    if (!d->currentKey.empty() && !d->workingCopy.empty())
        d->takeStoredBlock();
}

bool Document::writeTo(const ByteSink& sink) const
{
    // Views that follow each other in the loaded file go out as one write.
    std::string_view pending;
    bool ok = true;
    d->forEachPiece([&](std::string_view piece) {
        if (!ok || piece.empty())
            return;
        if (!pending.empty() && pending.data() + pending.size() == piece.data()) {
            pending = std::string_view(pending.data(), pending.size() + piece.size());
            return;
        }
        if (!pending.empty())
            ok = sink(pending);
        pending = piece;
    });
    if (ok && !pending.empty())
        ok = sink(pending);
    return ok;
}

std::size_t Document::size() const
{
    std::size_t total = 0;
    d->forEachPiece([&total](std::string_view piece) { total += piece.size(); });
    return total;
}

std::string Document::writtenText() const
{
    std::string text;
    text.reserve(size());
    writeTo([&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

std::string Document::flatText() const
{
    // The working copy stands where store() would put it, without storing it.
    const bool pending = !d->currentKey.empty() && d->modified && !d->workingCopy.empty();
    const Game* current = pending ? d->find(d->currentKey) : nullptr;
    std::string text;
    text.reserve(size() + d->workingCopy.size());
    text.append(d->lead.text());
    for (const auto& game : d->games)
        text.append(game.get() == current ? std::string_view(d->workingCopy) : game->block.text())
            .append(game->gap.text());
    if (pending && !current)
        zam::insertNewGame(text, d->workingCopy);
    return text;
}

} // namespace zam
