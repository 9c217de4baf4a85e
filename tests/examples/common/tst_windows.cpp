// What the shared frame promises, checked in each of the twelve examples as a
// student would meet it: a bad text gets its message while the text stays and
// the focus goes back to the field; a run, an error, «Случайные» and «Отмена»
// clear the old answer; the copy is plain text another program reads back;
// a random fill is valid input; Отмена stops a long run at once; a paste
// beyond the frame's limit is refused with its real length; the window
// fits a small screen with every button reachable; a result is saved (Ctrl+S)
// and made a PDF with the title, the inputs and the answer, a file that cannot
// be written is named in the error line; and a trace of steps plays back.
#include "report.h"
#include "numerals.h"
#include "readback.h"
#include "stepplayer.h"
#include "tracesaving.h"
#include "windowtest.h"
#include "dialogtest.h"

#include "canonicalwindow.h"
#include "bezoutwindow.h"
#include "divisionwindow.h"
#include "factorwindow.h"
#include "fermatwindow.h"
#include "fibonacciwindow.h"
#include "fractionwindow.h"
#include "gcdwindow.h"
#include "modularwindow.h"
#include "multiplywindow.h"
#include "radixwindow.h"
#include "sievewindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>

#include <gmpxx.h>

#include <functional>
#include <memory>

using frame::ExampleWindow;
using Status = ExampleWindow::Status;

namespace {

using Setup = std::function<void(ExampleWindow &)>;

void set(ExampleWindow &w, const char *field, const QString &text)
{
    windowtest::child<QLineEdit>(&w, field)->setText(text);
}

struct Example
{
    int number;
    ExampleWindow *(*make)(QWidget *);
    const char *field; // a line edit that takes a number
    Setup longRun;     // inputs of a run that takes seconds
};

const std::vector<Example> &examples()
{
    using windowtest::randomDigits;
    static const std::vector<Example> all = {
        {1, example1::makeWindow, "xEdit",
         [](ExampleWindow &w) {
             set(w, "xEdit", randomDigits(90000, 1) + "/" + randomDigits(90000, 2));
             set(w, "yEdit", randomDigits(90000, 3) + "/" + randomDigits(90000, 4));
         }},
        {2, example2::makeWindow, "aEdit",
         [](ExampleWindow &w) {
             windowtest::child<QRadioButton>(&w, "generatedRadio")->setChecked(true);
             set(w, "aDigitsEdit", "300000");
             set(w, "bDigitsEdit", "300000");
         }},
        {3, example3::makeWindow, "pairsEdit", [](ExampleWindow &) {}},
        {4, example4::makeWindow, "aEdit",
         [](ExampleWindow &w) {
             set(w, "aEdit", randomDigits(99000, 7));
             set(w, "bEdit", randomDigits(44000, 8));
         }},
        {5, example5::makeWindow, "aEdit",
         [](ExampleWindow &w) {
             set(w, "aEdit", randomDigits(90000, 5));
             set(w, "bEdit", randomDigits(90000, 6));
         }},
        {6, example6::makeWindow, "numberEdit",
         [](ExampleWindow &w) {
             set(w, "numberEdit", "1000000000000000000000000000156000000000000000000000000005643");
             windowtest::child<QComboBox>(&w, "depthCombo")->setCurrentIndex(4);
         }},
        {7, example7::makeWindow, "nEdit",
         [](ExampleWindow &w) {
             windowtest::child<QComboBox>(&w, "modeCombo")->setCurrentIndex(1);
             set(w, "nEdit", "1000000000000");
         }},
        {8, example8::makeWindow, "numbersEdit",
         [](ExampleWindow &w) {
             set(w, "numbersEdit",
                 "1985146864548032499293077824980017299749, "
                 "4378360603764218255671377974650112230577, "
                 "7104576326175381827925388140868228629749, "
                 "3720683777945607878986772781018300741127, "
                 "4243638262676787769486467510666894413509, "
                 "2489836726165314623267008225108118467897, "
                 "5017021220523892103163990344101976523817, "
                 "2566991135340884632663084516999391470963, "
                 "4679659754326990652773507564121068478287, "
                 "7555002099520617120043030874862574807619");
         }},
        {9, example9::makeWindow, "indexEdit",
         [](ExampleWindow &w) { set(w, "indexEdit", "10000000"); }},
        {10, example10::makeWindow, "numberEdit",
         [](ExampleWindow &w) {
             set(w, "numberEdit", randomDigits(1'000'000, 5));
             set(w, "toEdit", "3");
         }},
        {11, example11::makeWindow, "mEdit",
         [](ExampleWindow &w) {
             set(w, "mEdit", randomDigits(9000, 9));
             set(w, "aEdit", randomDigits(8990, 10));
             set(w, "kEdit", randomDigits(9000, 11));
         }},
        {12, example12::makeWindow, "numberEdit",
         [](ExampleWindow &w) {
             set(w, "numberEdit", "1000000000000000000000000000057");
             set(w, "limitEdit", "1000000000");
         }},
    };
    return all;
}

const Example *built(int number)
{
    for (const Example &e : examples())
        if (e.number == number)
            return &e;
    return nullptr;
}

const Example &example(int number)
{
    return *built(number);
}

std::unique_ptr<ExampleWindow> open(int number)
{
    return std::unique_ptr<ExampleWindow>(windowtest::open(example(number).make(nullptr)));
}

void addEveryExample()
{
    QTest::addColumn<int>("number");
    for (const Example &e : examples())
        QTest::addRow("example %d", e.number) << e.number;
}

// What a program reading the copy back must not meet.
void verifyClean(const QString &text)
{
    QVERIFY2(!text.contains(QChar(0x200B)), "a zero-width space");
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QChar(0x2212) && !text[i + 1].isSpace())
            QFAIL(qPrintable("a sign that is not ASCII: " + text.mid(i, 20)));
        if (i > 0 && text[i].isDigit() == false && text[i - 1].isDigit() && text[i + 1].isDigit() &&
            (text[i] == QChar(0x202F) || text[i] == QChar(0x2009)))
            QFAIL(qPrintable("a digit group space: " + text.mid(std::max<qsizetype>(0, i - 10), 20)));
    }
}

// The examples whose trace is a list of steps (a step table, report.h).
bool hasSteps(int number)
{
    return number != 1 && number != 3;
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    // The dialogs are Qt's own, which a test can drive, on every platform.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void badTextIsExplainedAndKept_data();
    void badTextIsExplainedAndKept();
    void belowTheLeastEndsTheMessage_data();
    void belowTheLeastEndsTheMessage();
    void focusReturnsAfterARun_data();
    void focusReturnsAfterARun();
    void copyIsPlainText_data();
    void copyIsPlainText();
    void randomFillIsValidAndClears_data();
    void randomFillIsValidAndClears();
    void cancelStopsAtOnceAndClears_data();
    void cancelStopsAtOnceAndClears();
    void pasteBeyondTheLimitIsRefused_data();
    void pasteBeyondTheLimitIsRefused();
    void windowFitsASmallScreen_data();
    void windowFitsASmallScreen();
    void savedPageHoldsTitleInputsAndAnswer_data();
    void savedPageHoldsTitleInputsAndAnswer();
    void stepsPlayBack_data();
    void stepsPlayBack();
    void longAnswersStayInTheWindow_data();
    void longAnswersStayInTheWindow();
    void hintsTakeTheRowsWidth_data() { addEveryExample(); }
    void hintsTakeTheRowsWidth();
    void playbackShowsOnlyWhatIsKnown_data();
    void playbackShowsOnlyWhatIsKnown();
    void stepKeysWorkFromTheFields_data();
    void stepKeysWorkFromTheFields();
    void everyFocusStopIsNamed_data();
    void everyFocusStopIsNamed();
    void typedNameChoosesTheFormat_data();
    void typedNameChoosesTheFormat();
    void printWithoutPrinterSavesPdf();
    void manyPagesAreAskedFor();
    void everyTableIsSavedWhole_data();
    void everyTableIsSavedWhole();
};

void TestWindows::badTextIsExplainedAndKept_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const auto row = [](int n, const char *field, const QString &text, const QString &message) {
        if (!built(n))
            return;
        QTest::addRow("%d: %s «%s»", n, field, qPrintable(text.left(20)))
            << n << QString(field) << text << message;
    };
    row(1, "xEdit", "3/0", "Поле «x», позиция 3: знаменатель равен нулю");
    row(1, "yEdit", "0.5", "Поле «y», позиция 2: символ «.»");
    row(1, "xEdit", "1 000/3", "читается двояко");
    row(1, "xEdit", "3/", "нет знаменателя");
    row(2, "aEdit", "12x4", "Поле «a», позиция 3: символ «x»");
    row(2, "bEdit", "12 18", "группы по три цифры");
    row(2, "aEdit", QString(1000001, '7'), "в числе 1\u202f000\u202f001 цифра");
    row(3, "limitEdit", "5", "от 10 до 1\u202f000\u202f000, а введено 5");
    row(3, "pairsEdit", "x99", "символ «x»");
    row(4, "bEdit", "0", "делитель равен нулю");
    row(4, "bEdit", "1/2", "нужно целое число");
    row(4, "aEdit", "12\n34", "Поле «a», позиция 3: перевод строки здесь недопустим.");
    row(4, "aEdit", "12\u200b34", "Поле «a», позиция 3: невидимый символ U+200B здесь недопустим.");
    row(1, "xEdit", "\U0001D7D1/4", "Поле «x», позиция 1: символ «\U0001D7D1» здесь недопустим.");
    row(1, "xEdit", "\u0663/\u0664", "Поле «x», позиция 1: символ «\u0663»");
    row(5, "bEdit", "46,5", "Поле «b», позиция 3");
    row(6, "numberEdit", "1", "не меньше 2, а введено 1");
    row(6, "numberEdit", QString(1001, '7'),
        "в числе 1\u202f001 цифра, а допустимо не больше 1\u202f000");
    row(7, "nEdit", "20000", "Поле «Граница N»: нужно целое число от 2 до 10\u202f000, а введено 20\u202f000");
    row(7, "nEdit", "", "Поле «Граница N»");
    row(7, "nEdit", "1OO", "символ «O»");
    row(8, "numbersEdit", "12 18, 30", "группы по три цифры");
    row(8, "numbersEdit", "12", "хотя бы два");
    row(8, "numbersEdit", "12 18", "пробел их не разделяет");
    row(9, "indexEdit", "20000000", "от 0 до 10\u202f000\u202f000, а введено 20\u202f000\u202f000");
    row(9, "countEdit", "0", "от 1 до 10\u202f000, а введено 0");
    row(10, "fromEdit", "37", "от 2 до 36, а введено 37");
    row(10, "numberEdit", "1_2", "группы по три цифры");
    row(10, "numberEdit", "1 278", "«8» в позиции 5");
    row(11, "mEdit", "1", "нужно число не меньше 2, а введено 1");
    row(11, "kEdit", "1O", "Поле «k», позиция 2: символ «O»");
    row(12, "limitEdit", "2 000 000 000",
        "от 1 до 1\u202f000\u202f000\u202f000, а введено 2\u202f000\u202f000\u202f000");
    row(12, "rowsEdit", "0", "от 1 до 1\u202f000, а введено 0");
}

void TestWindows::badTextIsExplainedAndKept()
{
    QFETCH(int, number);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto window = open(number);
    QVERIFY(window);
    auto *edit = windowtest::child<QLineEdit>(window.get(), qPrintable(field));
    if (number == 10 && field == "numberEdit" && text.startsWith("1 278"))
        set(*window, "fromEdit", "8");
    // A short good run first, so that there is an old answer to clear (the
    // race of example 3 takes seconds: its bad field is refused before it).
    if (number != 3) {
        QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
        QVERIFY(!window->resultText().isEmpty());
    }
    windowtest::type(edit, text);
    QCOMPARE(windowtest::pressEnter(*window, edit), Status::Failed);
    QVERIFY2(window->errorText().contains(message), qPrintable(window->errorText()));
    QCOMPARE(edit->text(), text);
    QVERIFY(edit->hasFocus());
    QVERIFY(window->resultText().isEmpty());
    QVERIFY(window->findChild<QTextBrowser *>("resultView")->toPlainText().isEmpty());
}

void TestWindows::belowTheLeastEndsTheMessage_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ending");
    const auto row = [](int n, const char *field, const char *text, const QString &ending) {
        if (built(n))
            QTest::addRow("%d: %s «%s»", n, field, text) << n << QString(field) << QString(text) << ending;
    };
    row(3, "pairsEdit", "0", "а введено 0.");
    row(6, "numberEdit", "1", "нужно число не меньше 2, а введено 1.");
    row(7, "nEdit", "1", "а введено 1.");
    row(9, "countEdit", "0", "а введено 0.");
    row(9, "indexEdit", "-1", "а введено \u22121.");
    row(9, "modulusEdit", "0", "а введено 0.");
    row(11, "mEdit", "1", "а введено 1.");
    row(12, "numberEdit", "1", "а введено 1.");
    row(12, "limitEdit", "0", "а введено 0.");
}

// A value below the least one is told the least value and nothing else:
// the reasons the fields give for their upper limits (length, time) are
// not the reason here.
void TestWindows::belowTheLeastEndsTheMessage()
{
    QFETCH(int, number);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, ending);
    const auto window = open(number);
    QVERIFY(window);
    auto *edit = windowtest::child<QLineEdit>(window.get(), qPrintable(field));
    windowtest::type(edit, text);
    QCOMPARE(windowtest::compute(*window), Status::Failed);
    QVERIFY2(window->errorText().endsWith(ending), qPrintable(window->errorText()));
}

void TestWindows::focusReturnsAfterARun_data()
{
    addEveryExample();
}

void TestWindows::focusReturnsAfterARun()
{
    QFETCH(int, number);
    if (number == 3)
        QSKIP("the race of example 3 takes seconds; its focus is checked by the cancel");
    const auto window = open(number);
    QVERIFY(window);
    auto *edit = windowtest::child<QLineEdit>(window.get(), example(number).field);
    edit->setFocus();
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QVERIFY2(edit->hasFocus(), QApplication::focusWidget()
                                   ? QApplication::focusWidget()->objectName().toLatin1()
                                   : "no focus");
    QCOMPARE(windowtest::pressEnter(*window, edit, 120000), Status::Done);
    QVERIFY(edit->hasFocus());
}

void TestWindows::copyIsPlainText_data()
{
    addEveryExample();
}

void TestWindows::copyIsPlainText()
{
    QFETCH(int, number);
    if (number == 3)
        QSKIP("the race takes seconds; its tables are checked in its own test");
    const auto window = open(number);
    QVERIFY(window);
    // A negative number where the example takes one, so that the minus shows.
    if (number == 4 || number == 5)
        set(*window, "aEdit", "-1234");
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QApplication::clipboard()->clear();
    QTest::mouseClick(windowtest::button(*window, "copyButton"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, window->resultText());
    verifyClean(copied);
    if (QTest::currentTestFailed())
        return;

    // A selection copied with Ctrl+C: the same clean text, tables as
    // tab-separated rows (from the player's view when the trace is steps).
    QTextBrowser *view = window->findChild<QTextBrowser *>("resultView");
    if (!view->isVisible()) {
        auto *player = windowtest::child<frame::StepPlayer>(window.get(), "stepPlayer");
        player->showAll(); // example 7 plays its grid from step 0
        view = player->view();
    }
    view->setFocus();
    view->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QString selected = QApplication::clipboard()->text();
    QVERIFY(!selected.isEmpty());
    verifyClean(selected);
    if (QTest::currentTestFailed())
        return;
    if (copied.contains('\t'))
        QVERIFY2(selected.contains('\t'), qPrintable(selected.left(300)));
    QVERIFY(!selected.contains(QChar::ParagraphSeparator));
}

void TestWindows::randomFillIsValidAndClears_data()
{
    QTest::addColumn<int>("number");
    for (const Example &e : examples())
        if (e.number != 3) // the race has nothing to pick
            QTest::addRow("example %d", e.number) << e.number;
}

void TestWindows::randomFillIsValidAndClears()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
    QVERIFY(window->resultText().isEmpty());
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        QVERIFY2(!edit->text().contains(QChar(0x200B)), qPrintable(edit->objectName()));
    QCOMPARE(windowtest::randomRounds(*window, 3), Status::Done);
}

void TestWindows::cancelStopsAtOnceAndClears_data()
{
    addEveryExample();
}

void TestWindows::cancelStopsAtOnceAndClears()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    const Example &e = example(number);
    e.longRun(*window);
    // Example 2 makes its long run from the lengths: the factors' fields are off.
    auto *field = windowtest::child<QLineEdit>(window.get(), number == 2 ? "aDigitsEdit" : e.field);
    field->setFocus();
    QSignalSpy finished(window.get(), &ExampleWindow::runFinished);
    QTest::mouseClick(windowtest::button(*window, "computeButton"), Qt::LeftButton);
    QVERIFY2(window->isRunning(), qPrintable(window->errorText()));
    QVERIFY(!field->isEnabled());
    // Long enough for the job to be under way, short enough for the fastest
    // of the long runs (example 8's ten factorings) to be still going.
    QTest::qWait(50);
    QVERIFY2(finished.isEmpty(), "the run ended before Отмена");
    QElapsedTimer timer;
    timer.start();
    // click(): a mouse event would first repaint the locked fields, which for
    // a million-digit field takes longer than the cancel itself.
    windowtest::button(*window, "cancelButton")->click();
    QVERIFY(finished.wait(10000));
    const qint64 ms = timer.elapsed();
    qInfo("example %d: cancelled in %lld ms", number, ms);
    // A tenth of a second on an idle machine; the bound allows for a loaded one.
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
    QCOMPARE(window->status(), Status::Cancelled);
    QVERIFY(window->resultText().contains("Вычисление отменено"));
    QVERIFY(field->isEnabled());
    QVERIFY(field->hasFocus());
    // The chart of example 3 and the grid of example 7 show nothing old.
    for (const char *name : {"gcdChart", "sieveGridPanel"})
        if (QWidget *extra = window->findChild<QWidget *>(name); extra && number == 3)
            QVERIFY(!extra->isVisible());
}

void TestWindows::pasteBeyondTheLimitIsRefused_data()
{
    addEveryExample();
}

void TestWindows::pasteBeyondTheLimitIsRefused()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    auto *edit = windowtest::child<QLineEdit>(window.get(), example(number).field);
    const QString before = edit->text();
    QElapsedTimer timer;
    timer.start();
    edit->selectAll();
    edit->insert(QString(frame::kFieldChars + 1, '7'));
    QApplication::processEvents();
    qInfo("example %d: a paste beyond the limit refused in %lld ms", number, timer.elapsed());
    QCOMPARE(edit->text(), before);
    QVERIFY2(window->errorText().contains(frame::thousands(frame::kFieldChars + 1)),
             qPrintable(window->errorText()));

    // A paste within the limit is taken whole: the check at Вычислить names
    // its real length and does not hold up the window.
    // (Example 8 wants a list: the long number comes second.)
    const QString digits = (number == 8 ? "1, " : "") + QString(1'300'000, '7');
    edit->selectAll();
    edit->insert(digits);
    QCOMPARE(edit->text().size(), digits.size());
    timer.restart();
    const Status status = windowtest::compute(*window, 120000);
    qInfo("example %d: a 1 300 000-digit field checked in %lld ms", number, timer.elapsed());
    if (status == Status::Failed)
        QVERIFY2(window->errorText().contains("1\u202f300\u202f000"),
                 qPrintable(window->errorText()));
    if (status == Status::Running) // a long run it may start: cancel it
        window->cancel();
}

void TestWindows::windowFitsASmallScreen_data()
{
    addEveryExample();
}

void TestWindows::windowFitsASmallScreen()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    // 640 × 512 is 1280 × 1024 at a scale of 2, the smaller of it and 1024 × 600.
    const QSize small(640, 512);
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    QVERIFY2(least.width() <= small.width() && least.height() <= small.height(),
             qPrintable(QString("%1 × %2").arg(least.width()).arg(least.height())));
    window->resize(small);
    QTest::qWait(50);
    QVERIFY(window->width() <= small.width() && window->height() <= small.height());
    const QRect inside = window->rect();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window.get()))
            continue;
        // Reachable: within the window, or within a scroll area that can
        // bring it into view.
        QWidget *scroll = button;
        while (scroll && !qobject_cast<QScrollArea *>(scroll))
            scroll = scroll->parentWidget();
        if (scroll)
            continue;
        const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        QVERIFY2(inside.contains(at), qPrintable(button->objectName() + " is outside"));
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        QVERIFY(tabs->isVisibleTo(window.get()));
    // The explanation and the inputs are read without scrolling sideways at
    // the size the window opens with on that screen (95 % of it).
    window->resize(small * 0.95);
    QTest::qWait(50);
    auto *top = windowtest::child<QScrollArea>(window.get(), "topScroll");
    QVERIFY2(!top->horizontalScrollBar()->isVisible(),
             qPrintable(QString("the top is %1 px wide").arg(top->widget()->minimumSizeHint().width())));
}

void TestWindows::savedPageHoldsTitleInputsAndAnswer_data()
{
    addEveryExample();
}

void TestWindows::savedPageHoldsTitleInputsAndAnswer()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    auto *save = windowtest::button(*window, "saveButton");
    auto *print = windowtest::button(*window, "printButton");
    QVERIFY(!save->isEnabled() && !print->isEnabled());
    auto *edit = windowtest::child<QLineEdit>(window.get(), example(number).field);
    const QString typed = edit->text();
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QVERIFY(save->isEnabled() && print->isEnabled());
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc);
    QCOMPARE(doc->title, window->windowTitle());
    QVERIFY(!doc->answer.text.isEmpty());
    bool fieldListed = false;
    for (const auto &[label, value] : doc->inputs)
        fieldListed = fieldListed || (value == typed && !label.isEmpty());
    QVERIFY2(fieldListed, qPrintable(typed));
    // The header reads "a: 17", "Действие: − вычитание": captions without
    // their own "=" or ":", single spaces.
    for (const auto &[label, value] : doc->inputs) {
        QVERIFY2(!label.endsWith('=') && !label.endsWith(':') && label == label.simplified(), qPrintable(label));
        QVERIFY2(!value.contains("  "), qPrintable(label + ": " + value));
    }

    // Ctrl+S opens the dialog; the file typed there is written as HTML.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString html = dir.filePath("result.html");
    bool dialogSeen = false;
    QTimer::singleShot(0, window.get(), [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->selectFile(html);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(dialogSeen);
    QVERIFY2(window->errorText().isEmpty(), qPrintable(window->errorText()));
    const QString page = readback::text(html);
    QVERIFY2(page.contains("<title>" + window->windowTitle().toHtmlEscaped() + "</title>"), qPrintable(page.left(300)));
    QVERIFY2(page.contains(typed.toHtmlEscaped()), qPrintable(typed));
    QVERIFY(page.contains(frame::keepDigitGroups(doc->answer.rich())));
    QVERIFY(page.contains("Дата: "));

    // The text file: the inputs under their labels, the answer as plain text.
    QCOMPARE(window->saveTo(dir.filePath("result.txt")), QString());
    const QString text = readback::text(dir.filePath("result.txt"));
    QVERIFY(text.startsWith(window->windowTitle() + "\n"));
    for (const auto &[label, value] : doc->inputs)
        QVERIFY2(text.contains(label + ": " + value), qPrintable(label));
    QVERIFY(text.contains(doc->answer.text));

    // A folder that does not exist: nothing written, the file named in the
    // error line, the result still there.
    const QString missing = dir.filePath("no such folder/result.txt");
    const QString message = window->saveTo(missing);
    QVERIFY(!message.isEmpty());
    QCOMPARE(window->errorText(), message);
    QVERIFY2(message.contains("не сохранён") && message.contains("result.txt"), qPrintable(message));
    QVERIFY(!QFile::exists(missing));
    QVERIFY(window->document());

    // The PDF, read back: the title on top.
    QCOMPARE(window->saveTo(dir.filePath("result.pdf")), QString());
    QVERIFY(window->errorText().isEmpty());
    if (const std::optional<QString> pdf = readback::pdfText(dir.filePath("result.pdf")))
        QVERIFY2(pdf->simplified().contains(window->windowTitle().simplified()),
                 qPrintable(pdf->left(300)));

    // A new run that fails clears the result and with it save and print.
    windowtest::type(edit, "#");
    QCOMPARE(windowtest::compute(*window), Status::Failed);
    QVERIFY(!window->document());
    QVERIFY(!save->isEnabled() && !print->isEnabled());
}

void TestWindows::stepsPlayBack_data()
{
    addEveryExample();
}

void TestWindows::stepsPlayBack()
{
    QFETCH(int, number);
    if (number == 3)
        QSKIP("the race takes seconds and its trace is a chart");
    const auto window = open(number);
    QVERIFY(window);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    auto *player = windowtest::child<frame::StepPlayer>(window.get(), "stepPlayer");
    auto *view = windowtest::child<QTextBrowser>(window.get(), "resultView");
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc);
    QCOMPARE(doc->stepCount() > 0, hasSteps(number));
    if (!hasSteps(number)) {
        QVERIFY(view->isVisible());
        QVERIFY(!player->isVisible());
        return;
    }
    QVERIFY(player->isVisible());
    QVERIFY(!view->isVisible());
    // The answer stays in sight above the trace.
    auto *answer = windowtest::child<QTextBrowser>(window.get(), "answerView");
    QVERIFY(answer->isVisible());
    QVERIFY(!answer->toPlainText().isEmpty());
    QVERIFY(doc->stepCount() >= 2);

    QTest::mouseClick(windowtest::child<QPushButton>(player, "startButton"), Qt::LeftButton);
    QCOMPARE(player->position(), 0);
    auto *forward = windowtest::child<QPushButton>(player, "forwardButton");
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(player->position(), 1);
    const QString first = player->sentence();
    QVERIFY2(first.contains(doc->step(0).says), qPrintable(first));
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(player->position(), 2);
    QVERIFY(player->sentence() != first);
    QVERIFY2(player->sentence().contains(doc->step(1).says), qPrintable(player->sentence()));

    // Случайные clears the player with the result.
    if (windowtest::button(*window, "randomButton")->isVisible()) {
        QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
        QVERIFY(!player->isVisible());
        QCOMPARE(player->stepCount(), 0);
        QVERIFY(view->isVisible());
    }
}

void TestWindows::longAnswersStayInTheWindow_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("fields"); // name, text, name, text, …
    QTest::addColumn<QString>("whole");       // a number of the answer, whole
    const auto row = [](int n, const char *name, const QStringList &fields, const QString &whole = {}) {
        if (built(n))
            QTest::addRow("%d: %s", n, name) << n << fields << whole;
    };
    const auto in = [](const QString &digits, int from, int to) {
        return QString::fromStdString(mpz_class(digits.toStdString(), from).get_str(to));
    };
    const auto quotient = [](const QString &a, long b) {
        return QString::fromStdString(mpz_class(mpz_class(a.toStdString()) / b).get_str());
    };
    const QString sevens200(200, '7'), sevens1000(1000, '7');
    row(1, "long fractions", {"xEdit", sevens1000 + "/3", "yEdit", "1/" + QString(300, '9')});
    row(2, "1000-digit factors", {"aEdit", sevens1000, "bEdit", QString(1000, '3')});
    row(4, "200 sevens", {"aEdit", sevens200, "bEdit", "3"}, quotient(sevens200, 3));
    row(4, "1000 sevens", {"aEdit", sevens1000, "bEdit", "3"}, quotient(sevens1000, 3));
    row(5, "1000-digit pair",
        {"aEdit", windowtest::randomDigits(1000, 21), "bEdit", windowtest::randomDigits(1000, 22)});
    row(6, "a power of two", {"numberEdit", "18446744073709551616"});
    row(7, "the largest grid", {"nEdit", "10000"});
    row(8, "two 40-digit numbers", {"numbersEdit", QString(40, '7') + ", " + QString(36, '7')});
    row(9, "F(10000)", {"indexEdit", "10000"});
    row(10, "20 Z from 36 to 2", {"numberEdit", QString(20, 'Z'), "fromEdit", "36", "toEdit", "2"},
        in(QString(20, 'z'), 36, 2));
    row(10, "40 sevens to base 2", {"numberEdit", QString(40, '7'), "fromEdit", "10", "toEdit", "2"},
        in(QString(40, '7'), 10, 2));
    row(10, "99 Z to base 2", {"numberEdit", QString(99, 'Z'), "fromEdit", "36", "toEdit", "2"},
        in(QString(99, 'z'), 36, 2));
    row(10, "3000 digits to base 3", {"numberEdit", windowtest::randomDigits(3000, 24), "fromEdit", "10", "toEdit", "3"},
        in(windowtest::randomDigits(3000, 24), 10, 3));
    row(11, "long modulus", {"mEdit", windowtest::randomDigits(300, 23), "aEdit", sevens200, "bEdit",
                             sevens200, "kEdit", sevens200});
    row(12, "a long prime", {"numberEdit", "1000000000000000000000000000057"});
}

// A long number wraps or scrolls inside the result: the window keeps its
// size on the screen, and every button stays in it.
// A wrapped hint under a field of a form is as wide as the field and as
// tall as its lines at that width: a form would leave it in a narrow column
// of many lines, and the top would take the room of the result.
void TestWindows::hintsTakeTheRowsWidth()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    window->resize(1000, 700);
    QTest::qWait(50);
    QWidget *inputs = windowtest::child<QWidget>(window.get(), "topWidget");
    for (QLabel *hint : inputs->findChildren<QLabel *>()) {
        auto *form = hint->parentWidget() ? qobject_cast<QFormLayout *>(hint->parentWidget()->layout()) : nullptr;
        if (!hint->wordWrap() || !form || !hint->isVisibleTo(window.get()))
            continue;
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(hint, &row, &role);
        QWidget *field = nullptr;
        for (int r = row - 1; r >= 0 && !field; --r)
            if (QLayoutItem *item = form->itemAt(r, QFormLayout::FieldRole))
                field = item->widget() && item->widget() != hint ? item->widget() : nullptr;
        if (!field || role != QFormLayout::FieldRole)
            continue;
        const QString what = QString("example %1, %2").arg(number).arg(hint->objectName());
        QVERIFY2(hint->width() >= field->width() - 2,
                 qPrintable(QString("%1: %2 px wide under a field of %3").arg(what).arg(hint->width()).arg(field->width())));
        QVERIFY2(hint->height() <= hint->heightForWidth(hint->width()) + 2,
                 qPrintable(QString("%1: %2 px high, its lines need %3")
                                .arg(what)
                                .arg(hint->height())
                                .arg(hint->heightForWidth(hint->width()))));
    }
}

void TestWindows::longAnswersStayInTheWindow()
{
    QFETCH(int, number);
    QFETCH(QStringList, fields);
    QFETCH(QString, whole);
    const auto window = open(number);
    QVERIFY(window);
    const QSize before = window->size();
    const QRect screen = window->screen()->availableGeometry();
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        set(*window, qPrintable(fields[i]), fields[i + 1]);
    QVERIFY2(windowtest::compute(*window, 120000) == Status::Done, qPrintable(window->errorText()));
    QTest::qWait(50);
    const auto fits = [&](const char *when) {
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        QVERIFY2(window->width() <= before.width() && least.width() <= screen.width(),
                 qPrintable(QString("%1: %2 px wide, at least %3").arg(when).arg(window->width()).arg(least.width())));
        QVERIFY2(window->height() <= std::max(before.height(), screen.height()),
                 qPrintable(QString("%1: %2 px high").arg(when).arg(window->height())));
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(window.get()))
                continue;
            const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            QVERIFY2(window->rect().contains(at) || button->parentWidget()->inherits("QScrollArea") ||
                         qobject_cast<QScrollArea *>(button->parentWidget()->parentWidget()),
                     qPrintable(QString("%1: %2 is outside").arg(when, button->objectName())));
        }
    };
    fits("after the long input");
    if (QTest::currentTestFailed())
        return;
    // A bounded trace: «Показать всё» says as many steps as the table
    // leaves out.
    if (auto *player = window->findChild<frame::StepPlayer *>("stepPlayer"); player->isVisible()) {
        static const QRegularExpression left(QStringLiteral("ещё ([\\d\\s]+) шаг"));
        long long omitted = 0;
        for (const QRegularExpressionMatch &m : left.globalMatch(player->view()->toPlainText()))
            omitted += m.captured(1).remove(QRegularExpression("\\s")).toLongLong();
        if (omitted > 0)
            QVERIFY2(player->sentence().contains(frame::count("ещё %n шагов не показаны", omitted)) &&
                         !player->sentence().contains("все шаги"),
                     qPrintable(player->sentence()));
    }
    // The screen may shorten a long number; the copy, the saved page and
    // the saved text hold it whole.
    if (!whole.isEmpty()) {
        QVERIFY(window->document());
        const auto holds = [&](const char *where, QString text) {
            text.remove(QChar(0x200B)).remove(QChar(0x202F));
            QVERIFY2(text.contains(whole), qPrintable(QString("%1 lacks the whole answer").arg(where)));
        };
        holds("the copy", window->resultText());
        holds("the saved page", frame::toHtml(*window->document()));
        holds("the saved text", frame::toPlainText(*window->document()));
        if (QTest::currentTestFailed())
            return;
    }
    // A short run after it: the window is the size it was.
    set(*window, qPrintable(fields[0]), number == 8 ? "12, 18" : "7");
    windowtest::compute(*window, 120000);
    QTest::qWait(50);
    QCOMPARE(window->size(), before);
}

void TestWindows::playbackShowsOnlyWhatIsKnown_data()
{
    addEveryExample();
}

// Played from the start, the trace shows no more than its steps have found:
// the answer and what follows the steps (the time of the run at least) wait
// for the last step or «Показать всё».
void TestWindows::playbackShowsOnlyWhatIsKnown()
{
    QFETCH(int, number);
    if (!hasSteps(number))
        QSKIP("no steps to play");
    const auto window = open(number);
    QVERIFY(window);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    auto *player = windowtest::child<frame::StepPlayer>(window.get(), "stepPlayer");
    auto *answer = windowtest::child<QTextBrowser>(window.get(), "answerView");
    player->showAll(); // example 7 plays its grid from step 0
    const QString stated = answer->toPlainText();
    const QString tail = QStringLiteral("Время вычисления");
    QVERIFY(player->view()->toPlainText().contains(tail));
    QTest::mouseClick(windowtest::child<QPushButton>(player, "startButton"), Qt::LeftButton);
    for (int k = 0; k < 2 && k < player->stepCount(); ++k) {
        const QString page = player->view()->toPlainText();
        QVERIFY2(!page.contains(tail), qPrintable(QString("step %1: %2").arg(k).arg(page.left(500))));
        QVERIFY2(!answer->toPlainText().contains(stated), qPrintable(answer->toPlainText()));
        QVERIFY2(!page.contains(stated), qPrintable(QString("step %1: %2").arg(k).arg(page.left(500))));
        QTest::mouseClick(windowtest::child<QPushButton>(player, "forwardButton"), Qt::LeftButton);
    }
    QTest::mouseClick(windowtest::child<QPushButton>(player, "allButton"), Qt::LeftButton);
    QCOMPARE(answer->toPlainText(), stated);
    QVERIFY(player->view()->toPlainText().contains(tail));
}

void TestWindows::stepKeysWorkFromTheFields_data()
{
    addEveryExample();
}

// After a run the focus is back in the field; Alt with the arrows, Home and
// End steps the trace from there, and the field keeps its text and cursor.
void TestWindows::stepKeysWorkFromTheFields()
{
    QFETCH(int, number);
    if (!hasSteps(number))
        QSKIP("no steps to play");
    const auto window = open(number);
    QVERIFY(window);
    auto *edit = windowtest::child<QLineEdit>(window.get(), example(number).field);
    edit->setFocus();
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QVERIFY(edit->hasFocus());
    const QString text = edit->text();
    edit->setCursorPosition(1);
    auto *player = windowtest::child<frame::StepPlayer>(window.get(), "stepPlayer");
    QTest::keyClick(edit, Qt::Key_End, Qt::AltModifier);
    QCOMPARE(player->position(), player->stepCount());
    QTest::keyClick(edit, Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(player->position(), 0);
    QTest::keyClick(edit, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(player->position(), 2);
    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(player->position(), 1);
    QTest::keyClick(edit, Qt::Key_End, Qt::AltModifier);
    QCOMPARE(player->position(), player->stepCount());
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), 1);
    QVERIFY(edit->hasFocus());
    for (const char *name : {"startButton", "backButton", "forwardButton", "allButton"})
        QVERIFY2(windowtest::child<QPushButton>(player, name)->toolTip().contains("Alt+"), name);
}

void TestWindows::everyFocusStopIsNamed_data()
{
    addEveryExample();
}

// Tab from the first field round the window: every stop is a visible
// control with a name a screen reader says.
void TestWindows::everyFocusStopIsNamed()
{
    QFETCH(int, number);
    const auto window = open(number);
    QVERIFY(window);
    if (number != 3)
        QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    auto *edit = windowtest::child<QLineEdit>(window.get(), example(number).field);
    edit->setFocus();
    QWidget *stop = edit;
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(stop, Qt::Key_Tab);
        stop = QApplication::focusWidget();
        QVERIFY(stop);
        if (stop == edit)
            return;
        QVERIFY2(stop->isVisible(), qPrintable(stop->objectName() + " is hidden"));
        const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(stop);
        QVERIFY(face);
        QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(QString("%1 (%2) has no name").arg(stop->objectName(), stop->metaObject()->className())));
    }
    QFAIL("the Tab order does not come back to the field");
}

void TestWindows::typedNameChoosesTheFormat_data()
{
    QTest::addColumn<QString>("filter"); // the suffix of the file type picked
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kind");
    QTest::newRow("HTML picked, .txt typed") << "html" << "trace.txt" << "trace.txt" << "txt";
    QTest::newRow("HTML picked, .csv typed") << "html" << "table.csv" << "table.csv" << "csv";
    QTest::newRow("text picked, .PDF typed") << "txt" << "trace.PDF" << "trace.PDF" << "pdf";
    QTest::newRow("PDF picked, no suffix") << "pdf" << "trace" << "trace.pdf" << "pdf";
    QTest::newRow("CSV picked, no suffix") << "csv" << "steps" << "steps.csv" << "csv";
    QTest::newRow("HTML picked, unknown suffix") << "html" << "trace.v2" << "trace.v2.html" << "html";
    QTest::newRow("text picked, .html typed") << "txt" << "page.html" << "page.html" << "html";
}

void TestWindows::typedNameChoosesTheFormat()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, kind);
    const auto window = open(5);
    QVERIFY(window);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc && !doc->tables().isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        dialogtest::ModalAnswers answers({[&](QWidget *top) { dialogtest::answerFileDialog(top, filter, dir.filePath(typed)); }});
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.left(), 0);
    }
    QVERIFY2(window->errorText().isEmpty(), qPrintable(window->errorText()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    const QString path = dir.filePath(written);
    const QByteArray bytes = readback::bytes(path);
    if (kind == "html") {
        QCOMPARE(bytes, frame::toHtml(*doc).toUtf8());
    } else if (kind == "txt") {
        QCOMPARE(bytes, frame::toPlainText(*doc).toUtf8());
    } else if (kind == "csv") {
        QCOMPARE(bytes, frame::csv(*doc->tables().first()));
    } else {
        QVERIFY(bytes.startsWith("%PDF-"));
        if (const std::optional<QString> pdf = readback::pdfText(path))
            QVERIFY2(pdf->simplified().contains(window->windowTitle().simplified()),
                     qPrintable(pdf->left(300)));
    }
}

void TestWindows::printWithoutPrinterSavesPdf()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this system has a printer");
    const auto window = open(4);
    QVERIFY(window);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString said;
    {
        dialogtest::ModalAnswers answers({
            [&](QWidget *top) {
                auto *box = qobject_cast<QMessageBox *>(top);
                QVERIFY(box);
                said = box->text();
                QAbstractButton *pdf = nullptr;
                for (QAbstractButton *b : box->buttons())
                    if (b->text().contains("PDF"))
                        pdf = b;
                QVERIFY(pdf);
                QTest::mouseClick(pdf, Qt::LeftButton);
            },
            // The file dialog opens on PDF: the name alone is enough.
            [&](QWidget *top) { dialogtest::answerFileDialog(top, "pdf", dir.filePath("printed")); },
        });
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(answers.left(), 0);
    }
    QVERIFY2(said.contains("Принтер не найден") && said.contains("PDF"), qPrintable(said));
    QVERIFY2(window->errorText().isEmpty(), qPrintable(window->errorText()));
    const QString path = dir.filePath("printed.pdf");
    QVERIFY(readback::bytes(path).startsWith("%PDF-"));
    if (const std::optional<QString> pdf = readback::pdfText(path))
        QVERIFY2(pdf->simplified().contains(window->windowTitle().simplified()),
                 qPrintable(pdf->left(300)));
}

void TestWindows::manyPagesAreAskedFor()
{
    // Two factors of 100 000 digits: their product alone fills pages.
    const auto window = open(2);
    QVERIFY(window);
    set(*window, "aEdit", windowtest::randomDigits(100000, 21));
    set(*window, "bEdit", windowtest::randomDigits(100000, 22));
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *answer : {"Cancel", "Продолжить"}) {
        QString said;
        dialogtest::ModalAnswers answers({
            [&](QWidget *top) { dialogtest::answerFileDialog(top, "pdf", dir.filePath("long")); },
            [&](QWidget *top) {
                auto *box = qobject_cast<QMessageBox *>(top);
                QVERIFY(box);
                said = box->text();
                QAbstractButton *button = nullptr;
                for (QAbstractButton *b : box->buttons())
                    if (b->text().remove('&') == QString::fromUtf8(answer) ||
                        (box->standardButton(b) == QMessageBox::Cancel && QByteArray(answer) == "Cancel"))
                        button = b;
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
            },
        });
        QTest::mouseClick(windowtest::button(*window, "saveButton"), Qt::LeftButton);
        QCOMPARE(answers.left(), 0);
        QVERIFY2(said.startsWith("Получится ") && said.contains(" страниц"), qPrintable(said));
        const int pages = said.section(' ', 1, 1).toInt();
        QVERIFY2(pages > 30, qPrintable(said));
        QVERIFY2(window->errorText().isEmpty(), qPrintable(window->errorText()));
        QCOMPARE(QFile::exists(dir.filePath("long.pdf")), QByteArray(answer) != "Cancel");
    }
    QVERIFY(readback::bytes(dir.filePath("long.pdf")).startsWith("%PDF-"));
}


void TestWindows::everyTableIsSavedWhole_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("inputs"); // 0 as opened, 1 random, 2 those of a long run
    for (const Example &e : examples()) {
        QTest::addRow("example %d as opened", e.number) << e.number << 0;
        QTest::addRow("example %d, random inputs", e.number) << e.number << 1;
        QTest::addRow("example %d, long numbers", e.number) << e.number << 2;
    }
}

// Each table of the trace as the CSV a Russian spreadsheet opens: a value a
// cell, no number shortened, no digit groups, signs in ASCII.
void TestWindows::everyTableIsSavedWhole()
{
    QFETCH(int, number);
    QFETCH(int, inputs);
    const auto window = open(number);
    QVERIFY(window);
    if (inputs == 2)
        example(number).longRun(*window);
    // Example 7's long run, π(10¹²), takes minutes on two cores under the
    // sanitizers; π(10¹⁰) fills the same tables.
    if (inputs == 2 && number == 7)
        set(*window, "nEdit", "10000000000");
    if (inputs == 1) {
        QAbstractButton *fill = windowtest::button(*window, "randomButton");
        if (!fill->isVisibleTo(window.get()))
            QSKIP("no random inputs");
        QTest::mouseClick(fill, Qt::LeftButton);
    }
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc);
    QString shortened; // the first record that holds a shortened number
    for (const frame::Section *table : doc->tables()) {
        const QByteArray bytes = frame::csv(*table, ';');
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> records = dialogtest::readCsv(QString::fromUtf8(bytes.mid(3)), ';');
        QVERIFY(!records.isEmpty());
        const qsizetype columns = records.first().size();
        for (const QStringList &record : records) {
            const QString line = record.join(';').left(120);
            // A full-width note («… ещё 5 строк не показаны») is one field.
            QVERIFY2(record.size() == columns || record.size() == 1, qPrintable(line));
            if (record.size() == 1 && columns > 1)
                continue;
            for (const QString &cell : record) {
                // «123…789 (41 цифра)», or only its length: «≈ 522469 цифр».
                if (shortened.isEmpty() && (cell.contains(QChar(0x2026)) || cell.startsWith("≈ ")))
                    shortened = line;
                QVERIFY2(!cell.contains(QChar(0x202F)), qPrintable("digit groups: " + line));
                // Signs in ASCII; "a − b" may keep its operator.
                verifyClean(cell);
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(line));
            }
        }
    }
    QVERIFY2(shortened.isEmpty(), qPrintable("shortened: " + shortened));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
