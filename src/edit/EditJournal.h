// The bytes of a recovery journal, and reading one back: which file on disk it starts from, then
// the undo steps made, undone and redone since, each appended as a record of its own. Writing a
// step costs in proportion to the step, and replaying the records on the file gives back the text
// the editor had, byte for byte.
//
// Every record carries its length, a checksum over itself and one over its head, so that a record
// cut short by a crash is told apart from a damaged one: a length that was damaged would otherwise
// pass for a record that runs past the end. Only the last record can be cut short (nothing is
// appended after a write failed), and then the journal stands for the text before that step: an
// exact earlier state, never a mixture.
#pragma once

#include "edit/Document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zam {

class EditJournal {
public:
    enum class Kind : unsigned char {
        Header = 1, // which database, and the stamp of the file on disk the journal starts from
        WholeText = 2, // a load that starts unsaved (a converted or restored text): the text itself
        Redo = 3, // a step made or redone
        Undo = 4, // a step undone
    };

    // What the journal belongs to. Both are opaque to the journal: the window writes and reads them.
    struct Header {
        std::string databasePath;
        std::string sourceStamp;
    };

    // A line for a person who opens the file; the first record follows it.
    static constexpr std::string_view kMagic = "zam-editor recovery journal 2\n";
    // The kind, the time, the payload's length, the record's checksum and the head's own checksum
    // before every payload.
    static constexpr std::size_t kRecordHeadSize = 1 + 8 + 8 + 8 + 8;
    // Journals of the first form, whose heads have no checksum of their own, are still read: a
    // journal left by an older editor keeps its edits.
    static constexpr std::string_view kMagicV1 = "zam-editor recovery journal 1\n";
    static constexpr std::size_t kRecordHeadSizeV1 = 1 + 8 + 8 + 8;

    // The magic line and the header record: how every journal starts.
    static std::string start(const Header& header, std::int64_t timeMs);
    // A whole record: the head, then the payload.
    static std::string record(Kind kind, std::int64_t timeMs, std::string_view payload);
    // The head alone, for a payload too big to copy (a whole text): the payload follows it.
    static std::string recordHead(Kind kind, std::int64_t timeMs, std::string_view payload);
    static std::string step(const GameEdit& edit, bool forward, std::int64_t timeMs);

    // The journal's header, when it starts as a journal does and its header record is whole.
    static std::optional<Header> readHeader(std::string_view journal);

    struct Replay {
        enum class Status {
            Complete, // every record was replayed
            TornTail, // the last record was cut short (or zeros follow the last whole one): the
                      // text is the one before it
            Damaged, // a record that is not the last one is damaged, or no header: nothing to offer
            NotFitting, // a step does not fit the text it is replayed on: nothing to offer
        };
        Status status = Status::Damaged;
        std::string text; // with Complete and TornTail: the text at the last whole record
        std::size_t steps = 0; // the steps replayed
        bool wholeText = false; // the journal started from a text of its own, not the file
        std::int64_t lastTimeMs = 0; // when the last whole record was written
        std::size_t wholeBytes = 0; // the length of the journal up to the end of that record
    };

    // Loads fileBytes (the database file the header names) and replays every record on it.
    static Replay replay(std::string_view journal, std::string fileBytes);
};

} // namespace zam
