// The examples chooser: an editable drop-down list of captions whose own
// completion is this program's rule (completion.h), and which reports every
// change of its field's text exactly once through change().
//
// What counts as one change:
//   - a pick in the dropped-down list by mouse (the same caption included),
//     or by Enter when it names another caption;
//   - a move with the arrow keys (and Page Up/Down, Home, End in the list),
//     with the list dropped down or not, or with the mouse wheel;
//   - a typed character that completes to another caption;
//   - any other edit of the text: a character that completes nothing,
//     Backspace, Delete, a paste, a cut, clearing the field.
// A completion along the caption already selected, showing, hiding and
// filling the list raise nothing. An edit that leaves the text as it was
// (Backspace at the start, say) is no change.
#pragma once

#include <QComboBox>

class ExamplesChooser : public QComboBox
{
    Q_OBJECT

public:
    explicit ExamplesChooser(QWidget *parent = nullptr);

    // Drops the list down, wide enough for the longest caption.
    void showPopup() override;

signals:
    void change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The typed key as one character for completion, or a null QChar.
    static QChar typedCharacter(const QKeyEvent *event);
    bool tryCompletion(QChar typed);
    // After an edit of the field by the user: no caption is selected any more.
    void edited();
    // A key in the dropped-down list; true when it was handled here.
    bool listKey(QKeyEvent *event);
    void selectFromList(int row);

    bool m_listWatched = false;
};
