#include "ConvertCommand.h"

#include "files/DatabaseFile.h"
#include "import/ExchangeConvert.h"
#include "store/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <string>

namespace zam::cli {

namespace {

    void printError(const std::string& line)
    {
        std::fprintf(stderr, "zam-editor: %s\n", line.c_str());
    }

    std::optional<CheatFileKind> kindOf(const std::string& path)
    {
        const std::optional<CheatFileKind> kind = cheatFileKindOf(path);
        if (!kind)
            printError("'" + path + "' is no .inf, .txt or .cht file: the name's ending tells what to read or write");
        return kind;
    }

    std::string counted(std::size_t n, const char* noun)
    {
        return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
    }

} // namespace

int runConvert(const CommandLine& command)
{
    const std::optional<CheatFileKind> from = kindOf(command.file);
    const std::optional<CheatFileKind> to = kindOf(command.output);
    if (!from || !to)
        return 2;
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
    const AtomicWrite written = writeFileAtomically(
        ui::DatabaseFile::fileSystemPath(QFile::decodeName(command.output.c_str())), result.bytes);
    if (!written.written()) {
        printError(written.message());
        return 2;
    }

    for (const std::string& line : result.leftOut)
        std::fprintf(stderr, "%s: left out: %s\n", command.file.c_str(), line.c_str());
    for (const std::string& line : result.changes)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::string summary = counted(result.written, "cheat") + " written to " + command.output;
    if (!result.leftOut.empty())
        summary += ", " + std::to_string(result.leftOut.size()) + " left out (listed above)";
    std::fprintf(stderr, "%s.\n", summary.c_str());
    return result.leftOut.empty() ? 0 : 1;
}

} // namespace zam::cli
