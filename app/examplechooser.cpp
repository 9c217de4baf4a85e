// The examples chooser.
#include "examplechooser.h"

#include "completion.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <limits>

ExamplesChooser::ExamplesChooser(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // QLineEdit cuts its text at 32767 characters by default; a long paste
    // must reach the launch command whole, its last word included.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // QComboBox would otherwise, when editing ends, select the caption that
    // equals the text (letter case ignored) and report it as a pick.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);

    connect(lineEdit(), &QLineEdit::textEdited, this, &ExamplesChooser::edited);
    // Picks by mouse, and moves with the list closed (keys and wheel).
    connect(this, &QComboBox::activated, this, &ExamplesChooser::change);
    // The list and its keys are set up when it first drops down (showPopup):
    // creating it costs start-up time for a list most starts never open.
}

void ExamplesChooser::showPopup()
{
    QAbstractItemView *list = view();
    if (!m_listWatched) {
        list->installEventFilter(this);
        m_listWatched = true;
    }
    const int scrollBar = count() > maxVisibleItems()
                              ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list)
                              : 0;
    list->setMinimumWidth(std::max(width(), list->sizeHintForColumn(modelColumn()) + scrollBar +
                                                2 * list->frameWidth() + 4));
    QComboBox::showPopup();
    // With no caption selected nothing is highlighted, so Down goes to the first.
    if (currentIndex() < 0)
        list->selectionModel()->clear();
}

QChar ExamplesChooser::typedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return {};
    return text.at(0);
}

void ExamplesChooser::keyPressEvent(QKeyEvent *event)
{
    const QChar typed = typedCharacter(event);
    if (!typed.isNull() && tryCompletion(typed)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool ExamplesChooser::tryCompletion(QChar typed)
{
    QLineEdit *edit = lineEdit();
    QStringList captions;
    for (int i = 0; i < count(); ++i)
        captions << itemText(i);
    const auto result =
        completion::complete(captions, edit->text(), edit->selectionStart(),
                             int(edit->selectedText().size()), typed, currentIndex());
    if (!result)
        return false;

    setCurrentIndex(result->index);
    edit->setText(result->text);
    edit->setSelection(result->selectionStart, int(result->text.size()) - result->selectionStart);
    if (result->raiseChange)
        emit change();
    return true;
}

void ExamplesChooser::edited()
{
    if (currentIndex() != -1) {
        // Deselecting clears an editable combo box's text: put it back.
        QLineEdit *edit = lineEdit();
        const QString text = edit->text();
        const int cursor = edit->cursorPosition();
        const QSignalBlocker quiet(this);
        setCurrentIndex(-1);
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
    emit change();
}

bool ExamplesChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (m_listWatched && watched == view() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return listKey(static_cast<QKeyEvent *>(event));
    return QComboBox::eventFilter(watched, event);
}

bool ExamplesChooser::listKey(QKeyEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    const int key = event->key();
    // Keys that close the list taking its highlighted caption. The list's own
    // handling reports such a pick even when it names the caption already
    // selected; here it counts only when the text changes.
    const bool closes = key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_F4 ||
                        (alt && (key == Qt::Key_Down || key == Qt::Key_Up));
    if (closes) {
        if (event->type() == QEvent::ShortcutOverride) {
            selectFromList(view()->currentIndex().row());
            hidePopup();
        }
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress || alt)
        return false;

    // Moves in the list select the caption at once, as with the list closed.
    const int last = count() - 1;
    const int row = view()->currentIndex().isValid() ? view()->currentIndex().row() : -1;
    const int page = std::max(1, maxVisibleItems() - 1);
    int target;
    switch (key) {
    case Qt::Key_Up:
        target = row < 0 ? 0 : row - 1;
        break;
    case Qt::Key_Down:
        target = row + 1;
        break;
    case Qt::Key_PageUp:
        target = row - page;
        break;
    case Qt::Key_PageDown:
        target = row + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    default:
        return false;
    }
    target = std::clamp(target, 0, last);
    if (last >= 0) {
        view()->setCurrentIndex(model()->index(target, modelColumn(), rootModelIndex()));
        selectFromList(target);
    }
    return true;
}

void ExamplesChooser::selectFromList(int row)
{
    if (row < 0 || row >= count())
        return;
    const QString before = currentText();
    if (row != currentIndex())
        setCurrentIndex(row);
    else if (before != itemText(row))
        setEditText(itemText(row)); // a completion in the user's letter case
    if (currentText() != before)
        emit change();
}
