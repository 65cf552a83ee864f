// The controls that several panels make alike: line boxes that keep text of any length, lists
// over the window's models, the focus frame of lists and code boxes, and a watcher of one
// widget's events for the controls that have no signal of their own.
#pragma once

#include <QObject>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QEvent;
class QLabel;
class QLineEdit;
class QListView;
class QStyle;
class QWidget;

namespace zam::ui {

QLineEdit* makeLineEdit(const char* name);

// A list over one of the window's models; every row has the same height, so that a list of
// 100,000 games is laid out without measuring each one.
QListView* makeList(const char* name, QAbstractItemModel* model);

// The current row of a list, or -1.
int currentRow(const QAbstractItemView* list);
// Makes `index` the current row (-1 for none); nothing happens for a row the list does not have.
void setListIndex(QAbstractItemView* list, int index);
// Clears the current row and the selection of a list.
void clearCurrent(QAbstractItemView* list);

// A style that draws a highlighted frame round a list or code box with the keyboard focus; the
// usual style shows nothing there but a blinking cursor.
QStyle* makeFocusFrameStyle(QObject* parent);

// A label's caption that names `field` for the Alt key and for a screen reader.
QLabel* makeFieldLabel(const char* name, const QString& caption, QWidget* field, const QString& accessibleName);

// Hands every event of `watched` to a function, which answers whether it used the event.
class EventWatch : public QObject {
public:
    EventWatch(QObject* watched, std::function<bool(QEvent*)> onEvent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QEvent*)> m_onEvent;
};

} // namespace zam::ui
