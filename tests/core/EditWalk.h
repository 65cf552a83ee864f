// A seeded walk of edits, undos and redos over a document, made the way the window makes them: each
// edit is one step between beginEdit and finishEdit, an undo or redo replays a kept step, and a new
// step drops the undone ones. The same seed on the same text gives the same steps, so that a test
// can follow a walk that another process made.
#pragma once

#include "edit/Document.h"

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zam::testing_support {

class EditWalk {
public:
    struct Step {
        const GameEdit& edit;
        bool forward; // made or redone; false: undone
        bool clean; // the text is the loaded one again, as the undo stack's clean state says
    };

    // How the walk makes and replays its steps: on the document itself, or through an owner of the
    // document that keeps the steps (the window's session). `finish` answers the step made, empty
    // when nothing changed.
    struct Editing {
        std::function<void(const std::string& key)> begin;
        std::function<GameEdit()> finish;
        std::function<void(const GameEdit& step, bool forward)> replay;
    };

    EditWalk(Document& doc, unsigned seed)
        : EditWalk(doc, seed,
            { [&doc](const std::string& key) { doc.beginEdit(key); }, [&doc] { return doc.finishEdit(); },
                [&doc](const GameEdit& step, bool forward) { forward ? doc.redo(step) : doc.undo(step); } })
    {
    }

    EditWalk(Document& doc, unsigned seed, Editing editing)
        : doc_(doc)
        , editing_(std::move(editing))
        , rng_(seed)
    {
        refreshKeys();
    }

    // Changes the document by one step and says what it was (valid until the next call).
    Step next()
    {
        for (;;) {
            const std::string n = std::to_string(count_++);
            const std::string record = "\"Walk " + n + "\r\n.Step " + n + "\r\n80" + pad(count_ % 1000000) + " "
                + pad(count_ % 10000).substr(2) + "\r\n";
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: {
                const std::string key = anyKey();
                const std::string old = anyCheatOf(key);
                if (edit(key, [&] { doc_.writeCheat(key, old, record); }))
                    return made();
                break;
            }
            case 3: {
                const std::string key = anyKey();
                const std::string old = anyCheatOf(key);
                if (edit(key, [&] { doc_.removeCheat(key, old); }))
                    return made();
                break;
            }
            case 4:
                if (keys_.size() > 3) {
                    const std::string key = anyKey();
                    if (edit(key, [&] { doc_.deleteGame(key); }))
                        return made();
                }
                break;
            case 5: {
                const std::string key = "Walk Game " + n + "#SLUS-" + pad(count_ % 100000).substr(1);
                if (edit(key, [&] { doc_.writeCheat(key, "", record); }))
                    return made();
                break;
            }
            case 6: {
                // An import: several records of one game as one step.
                const std::string key = anyKey();
                if (edit(key, [&] {
                        for (std::size_t i = 0, many = 1 + pick(3); i < many; ++i)
                            doc_.writeCheat(key, "Imported " + std::to_string(i), record);
                    }))
                    return made();
                break;
            }
            case 7:
            case 8:
                if (done_ > 0) {
                    const GameEdit& step = steps_[--done_];
                    editing_.replay(step, false);
                    return replayed(step, false);
                }
                break;
            default:
                if (done_ < steps_.size()) {
                    const GameEdit& step = steps_[done_++];
                    editing_.replay(step, true);
                    return replayed(step, true);
                }
                break;
            }
        }
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    static std::string pad(std::size_t value)
    {
        std::string digits = std::to_string(value);
        return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
    }

    void refreshKeys()
    {
        keys_.clear();
        for (const GameRef game : doc_.listGames("").games)
            keys_.push_back(doc_.key(game));
    }

    std::string anyKey() { return keys_.empty() ? std::string("Walk Game#SLUS-00000") : keys_[pick(keys_.size())]; }

    // Selects the game outside any step, as the window does before an Update.
    std::string anyCheatOf(const std::string& key)
    {
        if (!doc_.findGame(key).valid())
            return "missing";
        doc_.selectGame(key);
        const std::vector<CheatEntry> cheats = doc_.listCheats();
        return cheats.empty() || pick(8) == 0 ? std::string("missing") : cheats[pick(cheats.size())].description;
    }

    template <typename Change> bool edit(const std::string& key, Change change)
    {
        editing_.begin(key);
        change();
        GameEdit step = editing_.finish();
        if (step.empty())
            return false;
        steps_.resize(done_);
        steps_.push_back(std::move(step));
        ++done_;
        return true;
    }

    Step made() { return replayed(steps_[done_ - 1], true); }

    Step replayed(const GameEdit& step, bool forward)
    {
        if (step.changesGameList())
            refreshKeys();
        return { step, forward, done_ == 0 };
    }

    Document& doc_;
    Editing editing_;
    std::mt19937 rng_;
    std::vector<std::string> keys_;
    std::vector<GameEdit> steps_;
    std::size_t done_ = 0;
    std::size_t count_ = 0;
};

} // namespace zam::testing_support
