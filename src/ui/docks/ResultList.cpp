// The list of a dock whose entries lead to a game and a cheat.
#include "docks/ResultList.h"

namespace zam::ui {

namespace {

    // Where an entry leads: the game's key and the cheat's description, as bytes.
    constexpr int kKeyRole = Qt::UserRole;
    constexpr int kDescriptionRole = Qt::UserRole + 1;

    QByteArray rawBytes(const std::string& bytes)
    {
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }

    std::string bytesOf(const QVariant& value)
    {
        const QByteArray data = value.toByteArray();
        return std::string(data.constData(), std::size_t(data.size()));
    }

} // namespace

ResultList::ResultList(const char* name, const QString& accessibleName)
{
    setObjectName(QLatin1String(name));
    setAccessibleName(accessibleName);
    setUniformItemSizes(true);
    const auto open = [this](QListWidgetItem* item) {
        if (item && item->data(kKeyRole).isValid())
            emit targetActivated(bytesOf(item->data(kKeyRole)), bytesOf(item->data(kDescriptionRole)));
    };
    // A click opens an entry as Enter does: going through the results one by one is the point.
    connect(this, &QListWidget::itemClicked, this, open);
    connect(this, &QListWidget::itemActivated, this, open);
}

void ResultList::setTarget(QListWidgetItem* item, const std::string& key, const std::string& description)
{
    item->setData(kKeyRole, rawBytes(key));
    item->setData(kDescriptionRole, rawBytes(description));
}

} // namespace zam::ui
