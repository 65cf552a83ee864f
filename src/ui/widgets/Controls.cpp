// The controls that several panels make alike.
#include "widgets/Controls.h"

#include <QAbstractScrollArea>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <limits>
#include <utility>

namespace zam::ui {

namespace {

    // Draws the base style's frame first, then, only for a scroll area's frame that has the
    // keyboard focus, a one-pixel rectangle in the palette's highlight colour on top of it.
    class FocusFrameStyle : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;

        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
            const QWidget* widget) const override
        {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // Other primitives, unfocused frames and frames of widgets that are not scroll areas
            // keep the base style's look unchanged.
            if (element != PE_Frame || !(option->state & State_HasFocus)
                || !qobject_cast<const QAbstractScrollArea*>(widget))
                return;
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
            painter->setBrush(Qt::NoBrush);
            // Moving each edge in by half a pixel puts the one-pixel pen on pixel centres, so the
            // line covers exactly the outermost pixel row instead of blurring across two.
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
        }
    };

} // namespace

QLineEdit* makeLineEdit(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    // Qt cuts a line box at 32,767 characters by default; a description or title of any length
    // that the file holds must survive an update unchanged.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QListView* makeList(const char* name, QAbstractItemModel* model)
{
    auto* list = new QListView;
    list->setObjectName(QLatin1String(name));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(model);
    // Wide enough for a usual title, high enough for a handful of rows.
    const QFontMetrics metrics = list->fontMetrics();
    // With an average character width of 7 and a line spacing of 16 pixels this gives at least 154
    // by 128 pixels.
    list->setMinimumSize(metrics.averageCharWidth() * 22, metrics.lineSpacing() * 8);
    return list;
}

int currentRow(const QAbstractItemView* list)
{
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void clearCurrent(QAbstractItemView* list)
{
    // An invalid index with the Clear flag also empties the selection, not only the current row.
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

void setListIndex(QAbstractItemView* list, int index)
{
    // With 5 rows, -2 and 5 return with nothing changed; -1 clears the current row.
    if (index < -1 || index >= list->model()->rowCount())
        return;
    if (index < 0)
        clearCurrent(list);
    else
        list->setCurrentIndex(list->model()->index(index, 0));
}

QStyle* makeFocusFrameStyle(QObject* parent)
{
    auto* style = new FocusFrameStyle;
    // Parented so the style is deleted with `parent`.
    style->setParent(parent);
    return style;
}

QLabel* makeFieldLabel(const char* name, const QString& caption, QWidget* field, const QString& accessibleName)
{
    auto* label = new QLabel(caption);
    label->setObjectName(QLatin1String(name));
    // The buddy takes the focus when the caption's Alt mnemonic is pressed.
    label->setBuddy(field);
    field->setAccessibleName(accessibleName);
    return label;
}

// Parented to `watched`, so the watcher is deleted with the object it watches.
EventWatch::EventWatch(QObject* watched, std::function<bool(QEvent*)> onEvent)
    : QObject(watched)
    , m_onEvent(std::move(onEvent))
{
    watched->installEventFilter(this);
}

bool EventWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Only events of the watched parent reach the function; its true answer stops the event there.
    return watched == parent() && m_onEvent(event);
}

} // namespace zam::ui
