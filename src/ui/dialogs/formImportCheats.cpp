// The import preview: games are the top rows, each checked as a whole or cheat by cheat, behind a
// filter that keeps a game's cheats with it and sorts by any column.
#include "dialogs/formImportCheats.h"

#include "dialogs/ImportPlanModel.h"
#include "widgets/WidgetHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace {

QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The choice column's editor: a list of what the row offers.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cboChoice"));
        box->addItems(index.data(ImportPlanModel::ChoicesRole).toStringList());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(ImportPlanModel::ChoiceRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), ImportPlanModel::ChoiceRole);
    }
};

// A tree that can be told to lay its rows out once, later: a tick of every game otherwise makes it
// look up each game's row among all its rows, one change at a time.
class PreviewTree : public QTreeView {
public:
    using QTreeView::QTreeView;
    void layOutLater() { scheduleDelayedItemsLayout(); }
};

} // namespace

formImportCheats::formImportCheats(const zam::ImportPlan& plan, QWidget* parent, bool merge)
    : QDialog(parent)
    , m_plan(plan)
    , m_merge(merge)
{
    setObjectName(QStringLiteral("formImportCheats"));
    setWindowTitle(merge ? QStringLiteral("Merge Database") : QStringLiteral("Import Cheats"));
    setModal(true);
    // Wide enough for the longest "What happens" beside a name and a choice, where the screen allows.
    QSize opening(1040, 560);
    if (const QScreen* shown = parent ? parent->screen() : screen())
        opening = opening.boundedTo(shown->availableSize() * 0.9);
    resize(opening);

    auto* layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    auto* tools = new QHBoxLayout;
    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setPlaceholderText(QStringLiteral("Filter by game, cheat or what happens"));
    txtFilter->setClearButtonEnabled(true);
    tools->addWidget(txtFilter, 1);
    auto* btnSelectAll = new QPushButton(QStringLiteral("Select &All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setAutoDefault(false);
    tools->addWidget(btnSelectAll);
    auto* btnSelectNone = new QPushButton(QStringLiteral("Select &None"), this);
    btnSelectNone->setObjectName(QStringLiteral("btnSelectNone"));
    btnSelectNone->setAutoDefault(false);
    tools->addWidget(btnSelectNone);
    layout->addLayout(tools);

    m_model = new ImportPlanModel(plan, merge, this);
    m_shown = new QSortFilterProxyModel(this);
    m_shown->setSourceModel(m_model);
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_shown->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_shown->setFilterKeyColumn(-1);
    // A game that matches keeps all its cheats; a cheat that matches keeps its game.
    m_shown->setRecursiveFilteringEnabled(true);
    m_shown->setAutoAcceptChildRows(true);
    // A tick changes no text: checking every row must not sort and filter again game by game.
    m_shown->setDynamicSortFilter(false);

    tvwCheats = new PreviewTree(this);
    tvwCheats->setObjectName(QStringLiteral("tvwCheats"));
    tvwCheats->setUniformRowHeights(true);
    tvwCheats->setModel(m_shown);
    tvwCheats->setItemDelegateForColumn(ImportPlanModel::ChoiceColumn, new ChoiceDelegate(tvwCheats));
    tvwCheats->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // No sort column at first: the rows keep the order of the file until a header is clicked.
    tvwCheats->header()->setSortIndicator(-1, Qt::AscendingOrder);
    tvwCheats->setSortingEnabled(true);
    tvwCheats->header()->setStretchLastSection(false);
    // What happens takes the width that the names leave; a name's column can be dragged wider.
    tvwCheats->header()->setSectionResizeMode(ImportPlanModel::NameColumn, QHeaderView::Interactive);
    tvwCheats->setColumnWidth(ImportPlanModel::NameColumn, opening.width() * 3 / 10);
    tvwCheats->header()->setSectionResizeMode(ImportPlanModel::FateColumn, QHeaderView::Stretch);
    tvwCheats->header()->setSectionResizeMode(ImportPlanModel::ChoiceColumn, QHeaderView::Interactive);
    tvwCheats->setColumnWidth(ImportPlanModel::ChoiceColumn, 200);
    tvwCheats->setColumnHidden(ImportPlanModel::ChoiceColumn, !m_model->anyChoice());
    if (plan.games.size() == 1)
        tvwCheats->expand(m_shown->index(0, 0));
    layout->addWidget(tvwCheats, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("btnBox"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(txtFilter, &QLineEdit::textChanged, m_shown, &QSortFilterProxyModel::setFilterFixedString);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { checkShown(true); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { checkShown(false); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &formImportCheats::showSummaryLater);
    showSummary();
}

void formImportCheats::showSummaryLater()
{
    if (std::exchange(m_summaryDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_summaryDue = false;
            showSummary();
        },
        Qt::QueuedConnection);
}

void formImportCheats::checkShown(bool checked)
{
    static_cast<PreviewTree*>(tvwCheats)->layOutLater();
    const bool filtered = !m_shown->filterRegularExpression().pattern().isEmpty();
    for (int g = 0; g < m_shown->rowCount(); ++g) {
        const QModelIndex shownGame = m_shown->index(g, 0);
        const int game = m_shown->mapToSource(shownGame).row();
        std::vector<int> rows;
        // Unfiltered, every row of the game: an empty list says so without a walk.
        if (filtered)
            for (int c = 0; c < m_shown->rowCount(shownGame); ++c)
                rows.push_back(m_shown->mapToSource(m_shown->index(c, 0, shownGame)).row());
        if (!filtered || !rows.empty())
            m_model->setChecked(game, rows, checked);
    }
}

void formImportCheats::showSummary()
{
    std::size_t cheats = 0;
    for (const zam::PlannedGame& game : m_plan.games)
        cheats += game.cheats.size();
    QStringList skipped;
    for (std::size_t reason = 1; reason < zam::kSkipReasonCount; ++reason) {
        if (m_plan.skipped[reason] > 0)
            skipped << QStringLiteral("%1 %2")
                           .arg(m_plan.skipped[reason])
                           .arg(utf8(zam::skipReasonText(zam::SkipReason(reason))));
    }
    QString summary = zam::ui::counted(m_plan.games.size(), "game") + QStringLiteral(", ")
        + zam::ui::counted(cheats, "cheat")
        + QStringLiteral("; %1 can be %2.")
              .arg(m_plan.writable)
              .arg(m_merge ? QStringLiteral("merged") : QStringLiteral("imported"));
    if (m_plan.unchanged > 0)
        summary += QStringLiteral(" %1 already in the database.").arg(m_plan.unchanged);
    if (!skipped.isEmpty())
        summary += QStringLiteral(" Skipped: ") + skipped.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (m_plan.duplicates > 0)
        summary += QStringLiteral(" %1 repeated in the file, shown once.").arg(m_plan.duplicates);
    if (m_plan.repaired > 0)
        summary += QStringLiteral(" %1 read back from double-encoded UTF-8.")
                       .arg(zam::ui::counted(m_plan.repaired, "text"));
    // What OK would write, as the ticks and choices stand.
    const ImportPlanModel::Tally tally = m_model->tally();
    summary += QStringLiteral(" Chosen: %1 new, %2 to replace the database's cheat of the same name.")
                   .arg(tally.added)
                   .arg(tally.replaced);
    lblSummary->setText(summary);
}

std::vector<zam::PlanPick> formImportCheats::chosen() const
{
    return m_model->picks();
}
