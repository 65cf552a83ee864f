/*
 * Converts between database bytes and window text one byte per character through the Windows-1252
 * tables, so the text's length always equals the byte count.
 */
#include "widgets/Text1252.h"

#include "store/Windows1252.h"

namespace zam {

QString fromBytes(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(charFrom1252(static_cast<unsigned char>(bytes[i])));
    return text;
}

std::string toBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text)
        bytes.push_back(byteFrom1252Char(ch.unicode()));
    return bytes;
}

} // namespace zam
