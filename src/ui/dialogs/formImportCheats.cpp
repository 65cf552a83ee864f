// The import preview. Games are the top rows, each checked as a whole or cheat by cheat.
#include "dialogs/formImportCheats.h"

#include "widgets/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString fateText(const zam::PlannedCheat& cheat)
{
    switch (cheat.fate) {
    case zam::CheatFate::New:
        return QStringLiteral("New");
    case zam::CheatFate::Replaces:
        return QStringLiteral("Replaces the cheat of the same description");
    case zam::CheatFate::Skipped:
        break;
    }
    return QStringLiteral("Skipped: ") + utf8(std::string(zam::skipReasonText(cheat.reason)))
        + (cheat.detail.empty() ? QString() : QStringLiteral(" (") + utf8(cheat.detail) + QLatin1Char(')'));
}

// Role of a cheat row that holds its position in the game.
constexpr int kCheatIndexRole = Qt::UserRole;

} // namespace

formImportCheats::formImportCheats(const zam::ImportPlan& plan, QWidget* parent)
    : QDialog(parent)
    , m_plan(plan)
{
    setObjectName(QStringLiteral("formImportCheats"));
    setWindowTitle(QStringLiteral("Import Cheats"));
    setModal(true);
    resize(720, 480);

    auto* layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    tvwCheats = new QTreeWidget(this);
    tvwCheats->setObjectName(QStringLiteral("tvwCheats"));
    tvwCheats->setHeaderLabels({ QStringLiteral("Game / Cheat"), QStringLiteral("What happens") });
    tvwCheats->setUniformRowHeights(true);
    tvwCheats->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tvwCheats->setColumnWidth(0, 340);
    layout->addWidget(tvwCheats, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("btnBox"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    fill();
}

void formImportCheats::fill()
{
    std::size_t cheats = 0;
    QList<QTreeWidgetItem*> games;
    games.reserve(qsizetype(m_plan.games.size()));
    for (const zam::PlannedGame& game : m_plan.games) {
        // Children are added before the game joins the tree, so that no check below makes the
        // game row recount its children one change at a time.
        auto* gameItem
            = new QTreeWidgetItem({ utf8(game.title) + QStringLiteral(" (") + utf8(game.id) + QLatin1Char(')'),
                game.known ? QStringLiteral("In the database") : QStringLiteral("New game") });
        bool anyWritable = false;
        for (std::size_t i = 0; i < game.cheats.size(); ++i) {
            const zam::PlannedCheat& cheat = game.cheats[i];
            auto* item = new QTreeWidgetItem(gameItem, { utf8(cheat.name), fateText(cheat) });
            item->setData(0, kCheatIndexRole, qulonglong(i));
            if (cheat.fate == zam::CheatFate::Skipped) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setForeground(1, QBrush(Qt::gray));
                item->setToolTip(1, item->text(1));
                continue;
            }
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
            anyWritable = true;
        }
        cheats += game.cheats.size();
        if (anyWritable) {
            gameItem->setFlags(
                Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            gameItem->setCheckState(0, Qt::Checked);
        } else {
            gameItem->setFlags(Qt::ItemIsEnabled);
        }
        games.append(gameItem);
    }
    tvwCheats->addTopLevelItems(games);
    if (games.size() == 1)
        games.constFirst()->setExpanded(true);

    QStringList skipped;
    for (std::size_t reason = 1; reason < zam::kSkipReasonCount; ++reason) {
        if (m_plan.skipped[reason] > 0)
            skipped << QStringLiteral("%1 %2")
                           .arg(m_plan.skipped[reason])
                           .arg(utf8(std::string(zam::skipReasonText(zam::SkipReason(reason)))));
    }
    QString summary = zam::ui::counted(m_plan.games.size(), "game") + QStringLiteral(", ")
        + zam::ui::counted(cheats, "cheat") + QStringLiteral("; %1 can be imported.").arg(m_plan.writable);
    if (!skipped.isEmpty())
        summary += QStringLiteral(" Skipped: ") + skipped.join(QStringLiteral(", ")) + QLatin1Char('.');
    lblSummary->setText(summary);
}

std::vector<std::pair<std::size_t, std::size_t>> formImportCheats::chosen() const
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (int g = 0; g < tvwCheats->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* game = tvwCheats->topLevelItem(g);
        for (int c = 0; c < game->childCount(); ++c) {
            const QTreeWidgetItem* cheat = game->child(c);
            if ((cheat->flags() & Qt::ItemIsUserCheckable) && cheat->checkState(0) == Qt::Checked)
                out.emplace_back(std::size_t(g), cheat->data(0, kCheatIndexRole).toULongLong());
        }
    }
    return out;
}
