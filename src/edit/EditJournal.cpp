/*
 * Encodes undo steps and journal records as length-prefixed, least-significant-byte-first bytes,
 * and reads them back. start writes the magic line and a header record. step and record append
 * further records, each a head from recordHead followed by its payload. On reading, formOf picks
 * the head layout from the magic line and readRecord sorts each record into whole, torn or
 * damaged. replay then walks the records in order, applying each decoded GameEdit to a Document
 * loaded from the file bytes or from a leading WholeText record. GameEdit::encode and decode
 * define the payload of a step.
 */
#include "edit/EditJournal.h"

#include "store/ContentHash.h"

#include <utility>

namespace zam {
namespace {

    // Numbers are written least significant byte first, whatever the machine.
    void putU64(std::string& out, std::uint64_t value)
    {
        // Byte i holds bits 8i to 8i+7, so 0x0102 goes out as 02 01 followed by six zero bytes.
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }

    void putBytes(std::string& out, std::string_view bytes)
    {
        // The length goes first as eight bytes; Reader::bytes reads it back before taking that
        // many bytes.
        putU64(out, bytes.size());
        out.append(bytes);
    }

    // Reads what putU64 and putBytes wrote; a read past the end fails, and so does every read after
    // it.
    class Reader {
    public:
        explicit Reader(std::string_view bytes)
            : rest_(bytes)
        {
        }

        std::optional<std::uint64_t> u64()
        {
            // Once failed_ is set it stays set, so a caller may run several reads and check only
            // the last one.
            if (failed_ || rest_.size() < 8) {
                failed_ = true;
                return std::nullopt;
            }
            std::uint64_t value = 0;
            for (std::size_t i = 0; i < 8; ++i)
                value |= std::uint64_t(static_cast<unsigned char>(rest_[i])) << (8 * i);
            rest_.remove_prefix(8);
            return value;
        }

        std::optional<std::string> bytes()
        {
            const std::optional<std::uint64_t> size = u64();
            // A length larger than what is left fails rather than yielding a shorter string; since
            // size is then at most rest_.size(), the casts below lose no bits.
            if (!size || *size > rest_.size()) {
                failed_ = true;
                return std::nullopt;
            }
            std::string out(rest_.substr(0, static_cast<std::size_t>(*size)));
            rest_.remove_prefix(static_cast<std::size_t>(*size));
            return out;
        }

        // True only when every read succeeded and the bytes were used up exactly; the decoders use
        // it to refuse trailing bytes.
        bool atEnd() const { return !failed_ && rest_.empty(); }

    private:
        std::string_view rest_;
        bool failed_ = false;
    };

    // A game count or position beyond this is no step the editor made: it keeps the sums of
    // positions and counts far from overflowing.
    constexpr std::uint64_t kMostGames = std::uint64_t(1) << 40;

    // Hashes head and payload as one stream; with an empty payload it gives the head's own
    // checksum.
    std::uint64_t checksum(std::string_view head, std::string_view payload)
    {
        ContentHash hash;
        hash.add(head);
        hash.add(payload);
        return hash.result();
    }

    // read starts as Damaged, so every early return that does not set it, such as an unknown kind,
    // reports damage. end is the offset just past the payload, set once the length fits.
    struct Record {
        enum class Read { Whole, Torn, Damaged } read = Read::Damaged;
        EditJournal::Kind kind = EditJournal::Kind::Header;
        std::int64_t timeMs = 0;
        std::string_view payload;
        std::size_t end = 0;
    };

    // Where the form of the journal shows: the size of a record's head and whether it has a
    // checksum of its own.
    struct Form {
        std::size_t magicSize;
        std::size_t headSize;
        bool headChecksum;
    };
    // kForm2 heads are 33 bytes: kind at 0, time at 1, length at 9, record checksum at 17 and head
    // checksum at 25. kForm1 heads stop after the record checksum, at 25 bytes.
    constexpr Form kForm2 { EditJournal::kMagic.size(), EditJournal::kRecordHeadSize, true };
    constexpr Form kForm1 { EditJournal::kMagicV1.size(), EditJournal::kRecordHeadSizeV1, false };

    // The current magic is tested first; a journal starting with neither magic is no journal.
    std::optional<Form> formOf(std::string_view journal)
    {
        if (journal.starts_with(EditJournal::kMagic))
            return kForm2;
        if (journal.starts_with(EditJournal::kMagicV1))
            return kForm1;
        return std::nullopt;
    }

    // Empty input counts as all zeros.
    bool onlyZeros(std::string_view bytes)
    {
        return bytes.find_first_not_of('\0') == std::string_view::npos;
    }

    // The record at `at`. Only the last record can have been cut short by a crash in the middle of
    // its write: one whose head is whole but whose payload runs past the end or fails its checksum
    // while nothing follows it. A file system may also leave zeros where the last write did not
    // land. Anything else that does not add up is damage.
    Record readRecord(std::string_view journal, std::size_t at, const Form& form)
    {
        Record record;
        const std::string_view rest = journal.substr(at);
        // A head that is not all there is taken as cut short, not as damaged.
        if (rest.size() < form.headSize) {
            record.read = Record::Read::Torn;
            return record;
        }
        // The head is checked before its length is believed, so a damaged length cannot pass for a
        // torn payload. A bad head over bytes that are all zeros is the file system's zero fill,
        // so it counts as torn.
        if (form.headChecksum) {
            const std::uint64_t headSum = *Reader(rest.substr(25, 8)).u64();
            if (checksum(rest.substr(0, 25), {}) != headSum) {
                record.read = onlyZeros(rest) ? Record::Read::Torn : Record::Read::Damaged;
                return record;
            }
        }
        // Offsets 1 to 16 hold the time and the payload length; these reads cannot fail because
        // the head is known to be whole.
        Reader head(rest.substr(1, 16));
        const std::uint64_t time = *head.u64();
        const std::uint64_t size = *head.u64();
        // rest.size() is at least headSize here, so the subtraction cannot wrap.
        if (size > rest.size() - form.headSize) {
            record.read = Record::Read::Torn;
            return record;
        }
        record.payload = rest.substr(form.headSize, static_cast<std::size_t>(size));
        record.end = at + form.headSize + record.payload.size();
        const std::uint64_t stored = *Reader(rest.substr(17, 8)).u64();
        if (checksum(rest.substr(0, 17), record.payload) != stored) {
            // A payload that fails its checksum and ends exactly at the end of the journal may be
            // a write that only partly landed, so it counts as torn; anywhere earlier it is
            // damage.
            record.read = record.end == journal.size() ? Record::Read::Torn : Record::Read::Damaged;
            return record;
        }
        const auto kind = static_cast<unsigned char>(rest[0]);
        // A kind outside Header..Undo passes its checksum yet leaves read as Damaged.
        if (kind < static_cast<unsigned char>(EditJournal::Kind::Header)
            || kind > static_cast<unsigned char>(EditJournal::Kind::Undo))
            return record;
        record.kind = static_cast<EditJournal::Kind>(kind);
        record.timeMs = static_cast<std::int64_t>(time);
        record.read = Record::Read::Whole;
        return record;
    }

} // namespace

std::string GameEdit::encode() const
{
    // The reserve is an estimate: five eight-byte numbers (40 bytes) rounded up to 64, plus 48 per
    // splice for its four numbers and two lengths.
    std::size_t size = 64 + key_.size() + descriptionBefore_.size() + descriptionAfter_.size();
    for (const Splice& s : splices_)
        size += 48 + s.before.size() + s.after.size();
    std::string out;
    out.reserve(size);
    putBytes(out, key_);
    putBytes(out, descriptionBefore_);
    putBytes(out, descriptionAfter_);
    // Booleans go out as 0 or 1 in eight bytes; decode refuses any other value.
    putU64(out, changesGameList_ ? 1 : 0);
    putU64(out, splices_.size());
    for (const Splice& s : splices_) {
        putU64(out, s.first);
        putU64(out, s.gamesBefore);
        putU64(out, s.gamesAfter);
        putU64(out, s.withLead ? 1 : 0);
        putBytes(out, s.before);
        putBytes(out, s.after);
    }
    return out;
}

std::optional<GameEdit> GameEdit::decode(std::string_view bytes)
{
    Reader in(bytes);
    GameEdit edit;
    auto key = in.bytes();
    auto before = in.bytes();
    auto after = in.bytes();
    const auto listChanges = in.u64();
    const auto count = in.u64();
    // Each splice needs at least 48 bytes, so a count above the payload's length cannot be real;
    // the bound keeps a damaged count from driving a long loop.
    if (!key || !before || !after || !listChanges || *listChanges > 1 || !count || *count > bytes.size())
        return std::nullopt;
    edit.key_ = std::move(*key);
    edit.descriptionBefore_ = std::move(*before);
    edit.descriptionAfter_ = std::move(*after);
    edit.changesGameList_ = *listChanges == 1;
    for (std::uint64_t n = 0; n < *count; ++n) {
        const auto first = in.u64();
        const auto gamesBefore = in.u64();
        const auto gamesAfter = in.u64();
        const auto withLead = in.u64();
        auto textBefore = in.bytes();
        auto textAfter = in.bytes();
        // A failed read fails every later one, so a present textAfter means all six reads
        // succeeded and the dereferences are of values that are there. Positions and counts must
        // stay below kMostGames, and withLead may be set only on a splice starting at game 0.
        if (!textAfter || *first >= kMostGames || *gamesBefore >= kMostGames || *gamesAfter >= kMostGames
            || *withLead > 1 || (*withLead == 1 && *first != 0))
            return std::nullopt;
        edit.splices_.push_back({ static_cast<std::size_t>(*first), static_cast<std::size_t>(*gamesBefore),
            static_cast<std::size_t>(*gamesAfter), *withLead == 1, std::move(*textBefore), std::move(*textAfter) });
    }
    // Trailing bytes, or an edit with no splices, is refused.
    if (!in.atEnd() || edit.splices_.empty())
        return std::nullopt;
    return edit;
}

// The layout matches kForm2: the record checksum covers the first 17 bytes and the payload, and
// the head checksum covers the first 25 bytes, including that record checksum.
std::string EditJournal::recordHead(Kind kind, std::int64_t timeMs, std::string_view payload)
{
    std::string head;
    head.reserve(kRecordHeadSize);
    head.push_back(static_cast<char>(kind));
    // A negative time round-trips, because readRecord casts the unsigned value back to int64.
    putU64(head, static_cast<std::uint64_t>(timeMs));
    putU64(head, payload.size());
    putU64(head, checksum(head, payload));
    putU64(head, checksum(head, {}));
    return head;
}

std::string EditJournal::record(Kind kind, std::int64_t timeMs, std::string_view payload)
{
    std::string out = recordHead(kind, timeMs, payload);
    out.append(payload);
    return out;
}

std::string EditJournal::start(const Header& header, std::int64_t timeMs)
{
    std::string payload;
    putBytes(payload, header.databasePath);
    putBytes(payload, header.sourceStamp);
    // The header record follows the magic directly, which is where readHeader looks for it, at
    // magicSize.
    return std::string(kMagic) + record(Kind::Header, timeMs, payload);
}

std::string EditJournal::step(const GameEdit& edit, bool forward, std::int64_t timeMs)
{
    // forward selects Redo, otherwise Undo.
    return record(forward ? Kind::Redo : Kind::Undo, timeMs, edit.encode());
}

std::optional<EditJournal::Header> EditJournal::readHeader(std::string_view journal)
{
    const std::optional<Form> form = formOf(journal);
    if (!form)
        return std::nullopt;
    const Record record = readRecord(journal, form->magicSize, *form);
    // The first record must be whole and of kind Header; a torn header leaves nothing to offer.
    if (record.read != Record::Read::Whole || record.kind != Kind::Header)
        return std::nullopt;
    Reader in(record.payload);
    auto path = in.bytes();
    auto stamp = in.bytes();
    // The stamp read fails whenever the path read failed, so checking the stamp covers both.
    if (!stamp || !in.atEnd())
        return std::nullopt;
    return Header { std::move(*path), std::move(*stamp) };
}

EditJournal::Replay EditJournal::replay(std::string_view journal, std::string fileBytes)
{
    Replay replay;
    // When readHeader passes, formOf succeeds and the header record is whole, so both are read
    // again here without checks.
    if (!readHeader(journal))
        return replay;
    const Form form = *formOf(journal);
    const Record header = readRecord(journal, form.magicSize, form);
    replay.lastTimeMs = header.timeMs;
    replay.wholeBytes = header.end;

    Document doc;
    bool loaded = false;
    // Status stays Complete until a record says otherwise; a journal holding only the header is
    // complete and gives the file's text.
    replay.status = Replay::Status::Complete;
    for (std::size_t at = header.end; at < journal.size();) {
        const Record record = readRecord(journal, at, form);
        if (record.read == Record::Read::Torn) {
            replay.status = Replay::Status::TornTail;
            break;
        }
        // A second Header, or a WholeText anywhere but directly after the header, is damage.
        if (record.read == Record::Read::Damaged || record.kind == Kind::Header
            || (record.kind == Kind::WholeText && at != header.end)) {
            replay.status = Replay::Status::Damaged;
            return replay;
        }
        if (record.kind == Kind::WholeText) {
            // A WholeText record replaces the file as the starting text, and fileBytes is then
            // never loaded.
            doc.load(std::string(record.payload));
            replay.wholeText = loaded = true;
        } else {
            // The file is loaded only at the first step, so a journal led by WholeText never uses
            // it.
            if (!loaded) {
                doc.load(std::move(fileBytes));
                loaded = true;
            }
            const std::optional<GameEdit> edit = GameEdit::decode(record.payload);
            if (!edit) {
                replay.status = Replay::Status::Damaged;
                return replay;
            }
            // The Document decides whether the edit fits its current text; a refusal stops the
            // replay with no text to offer.
            if (!(record.kind == Kind::Redo ? doc.redo(*edit) : doc.undo(*edit))) {
                replay.status = Replay::Status::NotFitting;
                return replay;
            }
            ++replay.steps;
        }
        replay.lastTimeMs = record.timeMs;
        // lastTimeMs and wholeBytes advance only past whole records, so after a torn tail they
        // describe the last whole one.
        replay.wholeBytes = at = record.end;
    }
    // A journal with only a header, or with a torn first step, still yields the file's text.
    if (!loaded)
        doc.load(std::move(fileBytes));
    replay.text = doc.writtenText();
    return replay;
}

} // namespace zam
