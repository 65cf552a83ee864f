/*
 * Adapts an open Document into the planner's DatabaseLookup and writes an ImportWrites back into
 * it. The id index sits behind a shared_ptr, so every copy of the returned lookup fills and reuses
 * the same map, built on the first keyWithId call.
 */
#include "import/DocumentImport.h"

#include "edit/Document.h"
#include "store/Bytes.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zam {

DatabaseLookup documentLookup(const Document& document)
{
    // Keyed by the id in small letters, as findGameWithId compares them.
    auto byId = std::make_shared<std::optional<std::unordered_map<std::string, std::string>>>();
    return {
        [&document](const std::string& key) -> std::optional<std::vector<DecodedCheat>> {
            const GameRef game = document.findGame(key);
            if (!game.valid())
                return std::nullopt;
            return decodeRecords(document.blockBytes(game));
        },
        [&document, byId](const std::string& id) {
            if (!*byId) {
                byId->emplace();
                for (std::size_t i = 0; i < document.gameCount(); ++i) {
                    const GameRef game = document.gameAt(i);
                    if (!document.id(game).empty())
                        (*byId)->try_emplace(toLowerAscii(document.id(game)), document.key(game));
                }
            }
            const auto found = (*byId)->find(toLowerAscii(id));
            return found == (*byId)->end() ? std::string() : found->second;
        },
    };
}

void writeImport(Document& document, const ImportWrites& writes, const std::function<void(std::size_t)>& done)
{
    std::size_t count = 0;
    for (const GameWrites& game : writes.games) {
        // New games are left to the single insertGames below, but done still counts them, so the
        // count reaches games.size().
        if (!game.newGame)
            document.writeCheats(game.key, game.named());
        if (done)
            done(++count);
    }
    document.insertGames(writes.newGameBlocks());
}

} // namespace zam
