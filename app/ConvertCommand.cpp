/*
 * Carries out --convert as one straight sequence. The file kinds from the names' endings, the
 * --game value and the test that OUT is not IN all come before IN is read. It then converts the
 * bytes and writes OUT only when at least one cheat was carried. Every message, including the
 * summary, goes to the error output.
 */
#include "ConvertCommand.h"

#include "files/DatabaseFile.h"
#include "import/ExchangeConvert.h"
#include "store/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zam::cli {

namespace {

    void printError(const std::string& line)
    {
        // Every message carries the program-name prefix, as main's bad-use message does.
        std::fprintf(stderr, "zam-editor: %s\n", line.c_str());
    }

    std::optional<CheatFileKind> kindOf(const std::string& path)
    {
        const std::optional<CheatFileKind> kind = cheatFileKindOf(path);
        // The message is printed here, so the caller only returns the status.
        if (!kind)
            printError("'" + path + "' is no .inf, .txt or .cht file: the name's ending tells what to read or write");
        return kind;
    }

    std::string counted(std::size_t n, const char* noun)
    {
        // Gives "1 cheat", "0 cheats", "3 cheats".
        return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
    }

    // The output would replace the input: the same name once links are resolved, or another name
    // of the same file (a hard link, a bind mount).
    bool sameFile(const std::string& in, const std::string& out)
    {
        namespace fs = std::filesystem;
        const fs::path inPath = ui::DatabaseFile::fileSystemPath(QFile::decodeName(in.c_str()));
        const fs::path outPath = ui::DatabaseFile::fileSystemPath(QFile::decodeName(out.c_str()));
        std::error_code error;
        // equivalent reports an error when OUT does not yet exist, so resolved paths are compared
        // next; weakly_canonical accepts a tail that does not exist.
        if (fs::equivalent(inPath, outPath, error))
            return true;
        const fs::path inResolved = fs::weakly_canonical(fs::absolute(inPath, error), error);
        // A path that cannot be resolved is taken as a different file.
        if (error)
            return false;
        const fs::path outResolved = fs::weakly_canonical(fs::absolute(outPath, error), error);
        return !error && inResolved == outResolved;
    }

} // namespace

int runConvert(const CommandLine& command)
{
    // Everything that the names and the options tell is judged before a byte is read.
    const std::optional<CheatFileKind> from = kindOf(command.file);
    // Both names are judged before the test, so two bad endings give two messages.
    const std::optional<CheatFileKind> to = kindOf(command.output);
    if (!from || !to)
        return 2;
    // An empty game means no --game was given, and it is not checked.
    if (!command.game.empty()) {
        const std::string problem = gameArgumentProblem(command.game);
        if (!problem.empty()) {
            printError(problem);
            return 2;
        }
    }
    if (sameFile(command.file, command.output)) {
        printError(
            "'" + command.output + "' is the file to read: --convert writes a new file and never over its input");
        return 2;
    }

    const QString in = QFile::decodeName(command.file.c_str());
    const ui::DatabaseFile::ReadResult read = ui::DatabaseFile::read(in);
    if (!read.bytes) {
        printError(command.file + ": " + read.reason.toStdString());
        return 2;
    }

    const ConvertResult result
        = convertCheats(*read.bytes, { *from, *to, command.game, QFileInfo(in).fileName().toStdString() });
    if (!result.error.empty()) {
        printError(result.error);
        return 2;
    }
    const auto listLeftOut = [&] {
        for (const std::string& line : result.leftOut)
            std::fprintf(stderr, "%s: left out: %s\n", command.file.c_str(), line.c_str());
    };
    // An empty file in place of OUT would tell nothing and could replace one of worth.
    if (result.written == 0) {
        listLeftOut();
        if (result.leftOut.empty())
            std::fprintf(stderr, "No cheat was found in %s; nothing was written.\n", command.file.c_str());
        else
            std::fprintf(stderr, "No cheat of %s could be carried (%zu left out, listed above); nothing was written.\n",
                command.file.c_str(), result.leftOut.size());
        return 1;
    }

    // Left-out lines and changes are printed only after a successful write, so a failed write
    // prints just its own message.
    const AtomicWrite written = writeFileAtomically(
        ui::DatabaseFile::fileSystemPath(QFile::decodeName(command.output.c_str())), result.bytes);
    if (!written.written()) {
        printError(written.message());
        return 2;
    }
    listLeftOut();
    for (const std::string& line : result.changes)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::string summary = counted(result.written, "cheat") + " written to " + command.output;
    if (!result.leftOut.empty())
        summary += ", " + std::to_string(result.leftOut.size()) + " left out (listed above)";
    std::fprintf(stderr, "%s.\n", summary.c_str());
    // A written file with anything left out still exits with 1.
    return result.leftOut.empty() ? 0 : 1;
}

} // namespace zam::cli
