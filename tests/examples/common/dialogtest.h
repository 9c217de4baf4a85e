// Helpers for a test that answers an example's dialogs as a student would
// (the file dialog: a file type picked, a name typed, Save clicked) and reads
// back the CSV it saved. Header-only; a test adds this folder to its include
// path and sets Qt::AA_DontUseNativeDialogs, so that the dialogs are Qt's.
#pragma once

#include "windowtest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace dialogtest {

// Answers the modal dialogs as they open, one answer for each new one on top,
// in turn; the answers left when the object goes are the dialogs never seen.
class ModalAnswers
{
public:
    explicit ModalAnswers(QList<std::function<void(QWidget *)>> answers) : m_answers(answers)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *top = QApplication::activeModalWidget();
            if (!top || top == m_last || m_answers.isEmpty())
                return;
            m_last = top;
            m_answers.takeFirst()(top);
            // An answer that failed leaves its dialog open: close it, so
            // that the test ends with its failure instead of waiting.
            if (QTest::currentTestFailed())
                if (auto *dialog = qobject_cast<QDialog *>(top))
                    dialog->reject();
        });
        m_timer.start();
    }
    qsizetype left() const { return m_answers.size(); }

private:
    QList<std::function<void(QWidget *)>> m_answers;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// In the file dialog, as a student does it: the file type picked with the
// arrow keys (the first whose filter ends with the suffix and holds
// `filterHolds`), the name typed into its field, Save clicked.
inline void answerFileDialog(QWidget *top, const QString &filterSuffix, const QString &typed,
                             const QString &filterHolds = {})
{
    auto *dialog = qobject_cast<QFileDialog *>(top);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *types = windowtest::child<QComboBox>(dialog, "fileTypeCombo");
    auto *name = windowtest::child<QLineEdit>(dialog, "fileNameEdit");
    const QString wanted = "(*." + filterSuffix + ")";
    auto picked = [&] { return types->currentText().endsWith(wanted) && types->currentText().contains(filterHolds); };
    for (int guard = 0; !picked() && guard < 20; ++guard)
        QTest::keyClick(types, Qt::Key_Down);
    QVERIFY2(picked(), qPrintable(types->currentText()));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, typed);
    // The completion list that typing a path opens takes the next click.
    if (name->completer() && name->completer()->popup()->isVisible())
        QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
    auto *buttons = windowtest::child<QDialogButtonBox>(dialog, "buttonBox");
    QAbstractButton *save = buttons->button(QDialogButtonBox::Save);
    if (!save)
        save = buttons->button(QDialogButtonBox::Open);
    QVERIFY(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
}

// The records of a CSV file as a spreadsheet reads them (RFC 4180: quoted
// fields may hold the separator, quotes doubled and line breaks).
inline QList<QStringList> readCsv(const QString &text, QChar separator)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

} // namespace dialogtest
