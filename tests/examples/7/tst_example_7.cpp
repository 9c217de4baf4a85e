// Example 7's window on the offscreen platform: the default grid and its
// animation controls, the count mode with its published check, and bad
// bounds in both modes.
#include "numerals.h"
#include "report.h"
#include "sievegridpanel.h"
#include "sievegridview.h"
#include "sievewindow.h"
#include "stepplayer.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

using frame::ExampleWindow;

namespace {

struct Window
{
    std::unique_ptr<ExampleWindow> window{example7::makeWindow()};
    QComboBox *mode = window->findChild<QComboBox *>("modeCombo");
    QLineEdit *n = window->findChild<QLineEdit *>("nEdit");
    QLineEdit *threads = window->findChild<QLineEdit *>("threadsEdit");
    SieveGridPanel *panel = window->findChild<SieveGridPanel *>("sieveGridPanel");
    SieveGridView *view = window->findChild<SieveGridView *>("gridView");

    Window()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(mode && n && threads && panel && view);
    }

    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }

    void type(const QString &text) { windowtest::type(n, text); }

    // Picks the count mode with the keyboard, as a student could.
    void chooseCount()
    {
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentIndex(), 1);
    }

    ExampleWindow::Status pressEnter() { return windowtest::pressEnter(*window, n); }
};

} // namespace

class TestExample7 : public QObject
{
    Q_OBJECT

private slots:
    void defaultGridAnimates();
    void gridControls();
    void countModeChecksPublishedValue();
    void badBound_data();
    void badBound();
    void statements_data();
    void statements();
    void animationStepsBackKeepsSpeedAndPausesOnEscape();
    void passesPlayBackWithSentences();
};

void TestExample7::defaultGridAnimates()
{
    Window w;
    QCOMPARE(w.window->windowTitle(), QString("Решето Эратосфена"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains("π(100) = 25"), qPrintable(text.left(300)));
    QVERIFY(text.contains("2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, "
                          "67, 71, 73, 79, 83, 89, 97."));
    // The passes of 2, 3, 5 and 7: 49 + 31 + 16 + 8 crossings.
    QVERIFY(text.contains("7\t49\t8\t3\t25"));
    QVERIFY(w.panel->isVisible());
    QCOMPARE(w.view->crossingsInAll(), std::size_t(104));

    // Playing on its own, faster at the top speed.
    QVERIFY(w.panel->isPlaying());
    w.window->findChild<QSlider *>("speedSlider")->setValue(12);
    QTRY_VERIFY_WITH_TIMEOUT(w.view->crossedSoFar() >= 20, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.view->atEnd(), 5000);
    QVERIFY(!w.panel->isPlaying());
    QVERIFY(w.panel->findChild<QLabel *>("statusLabel")->text().contains("Осталось 25"));
    // The first cell is 1, the eleventh starts the second row of ten.
    QCOMPARE(w.view->numberAt(QPoint(5, 5)), 1u);
    const int cell = w.view->width() / 10;
    QCOMPARE(w.view->numberAt(QPoint(5, cell + 5)), 11u);
}

void TestExample7::gridControls()
{
    Window w;
    w.type("30");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    // 2 crosses 4 … 30 (14 numbers), 3 crosses 9 … 30 (8), 5 crosses 25, 30.
    QCOMPARE(w.view->crossingsInAll(), std::size_t(24));

    QTest::mouseClick(w.button("playButton"), Qt::LeftButton);
    QVERIFY(!w.panel->isPlaying());
    QCOMPARE(w.button("playButton")->text(), QString("Продолжить"));
    const std::size_t before = w.view->crossedSoFar();
    QTest::mouseClick(w.button("stepButton"), Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), before + 1);

    // The rest of the pass of 2, then all of the pass of 3.
    QTest::mouseClick(w.button("passButton"), Qt::LeftButton);
    if (w.view->crossedSoFar() == 14) {
        QVERIFY(w.view->status().contains("кратные 3"));
        QTest::mouseClick(w.button("passButton"), Qt::LeftButton);
    }
    QCOMPARE(w.view->crossedSoFar(), std::size_t(22));
    QVERIFY(w.view->status().contains("кратные 5, начиная с 5² = 25"));

    QTest::mouseClick(w.button("endButton"), Qt::LeftButton);
    QVERIFY(w.view->atEnd());
    QCOMPARE(w.view->crossedSoFar(), std::size_t(24));
    QVERIFY(!w.button("stepButton")->isEnabled());

    QTest::mouseClick(w.button("restartButton"), Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(0));
    QVERIFY(w.panel->isPlaying());
}

void TestExample7::countModeChecksPublishedValue()
{
    Window w;
    w.chooseCount();
    QCOMPARE(w.n->text(), QString("1 000 000 000"));
    QVERIFY(!w.panel->isVisible());
    QVERIFY(w.threads->isVisible());
    QVERIFY(w.window->findChild<QLabel *>("explanationLabel")->text().contains("сегменты"));
    const QString hint = w.window->findChild<QLabel *>("nHint")->text();
    QVERIFY2(hint.contains("10¹²") && hint.contains("потоках"), qPrintable(hint));

    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(
        text.contains("π(1000000000) = 50847534"),
        qPrintable(text.left(300)));
    QVERIFY(text.contains("совпадает с опубликованным значением"));
    // The last ten primes below 10⁹, the largest one 999 999 937.
    QVERIFY(text.contains("\n999999937\t8\n"));
    QVERIFY(text.contains("\n999999733\t—\n"));

    // A non-round bound on one thread: no published value, still a count.
    w.type("1234567");
    windowtest::type(w.threads, "1");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("π(1234567) = 95360"));
    QVERIFY(!w.window->resultText().contains("опубликованным"));
}

void TestExample7::badBound_data()
{
    QTest::addColumn<bool>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("grid, too large") << false << "20000"
                                     << "Подсчёт π(N)";
    QTest::newRow("grid, one") << false << "1"
                               << "от 2 до 10\u202f000, а введено 1";
    QTest::newRow("grid, negative") << false << "-7"
                                    << "от 2 до 10\u202f000, а введено \u22127";
    QTest::newRow("grid, letters") << false << "1OO"
                                   << "Поле «N»";
    QTest::newRow("grid, empty") << false << ""
                                 << "Поле «N»";
    QTest::newRow("count, beyond 10^12") << true << "1000000000001"
                                         << "10¹²";
    QTest::newRow("count, a fraction") << true << "1/2"
                                       << "Поле «N»";
}

void TestExample7::badBound()
{
    QFETCH(bool, count);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Window w;
    if (count)
        w.chooseCount();
    windowtest::expectRejected(*w.window, w.n, typed, message, true);
    if (QTest::currentTestFailed())
        return;
    // Mended, the same window computes.
    w.type("50");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("π(50) = 15"));
}

void TestExample7::statements_data()
{
    // The mode, N, and what the result must and must not say.
    QTest::addColumn<bool>("count");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("mustNot");
    const QString nb = QString(QChar(0x202F));
    // Below 17 the count is smaller than the estimate N / ln N.
    QTest::newRow("count, 2") << true << "2"
                              << QStringList{"Оценка N / ln N ≈ 2,885; π(N) / (N / ln N) = 0,3466: "
                                             "π(N) меньше оценки.",
                                             "При N ≥ 17 π(N) всегда больше N / ln N"}
                              << QStringList{"больше неё", "больше оценки"};
    QTest::newRow("count, 10") << true << "10" << QStringList{"π(N) меньше оценки."}
                               << QStringList{"больше оценки"};
    QTest::newRow("count, 10^9")
        << true << "1000000000"
        << QStringList{"Оценка N / ln N ≈ 48" + nb + "254" + nb + "942; π(N) / (N / ln N) = "
                       "1,0537: π(N) больше оценки.",
                       "π(10^9) = 50" + nb + "847" + nb + "534."}
        << QStringList{"меньше оценки"};
    // Grids without a pass: nothing to cross out, and no table of passes.
    QTest::newRow("grid, 2") << false << "2"
                             << QStringList{"π(2) = 1: столько простых чисел не больше 2.",
                                            "Простых p ≤ √2 ≈ 1,41 нет: уже 2² = 4 > 2, поэтому "
                                            "вычёркивать нечего — 2 простое."}
                             << QStringList{"Следующее простое 2", "Простое p\tНачинаем с p²",
                                            "Проходы решета"};
    QTest::newRow("grid, 3") << false << "3"
                             << QStringList{"Простых p ≤ √3 ≈ 1,73 нет: уже 2² = 4 > 3, поэтому "
                                            "вычёркивать нечего — все числа от 2 до 3 простые."}
                             << QStringList{"Следующее простое 2", "Простое p\tНачинаем с p²"};
    // Exact roots are equalities.
    QTest::newRow("grid, 100") << false << "100"
                               << QStringList{"π(100) = 25: столько простых чисел не больше 100.",
                                              "Следующее простое 11 больше √100 = 10",
                                              "Всего 104 вычёркивания, из них 30 повторных: число "
                                              "к тому времени уже было вычеркнуто меньшим простым."}
                               << QStringList{"≈ 10,00", "до 100 простых"};
    QTest::newRow("grid, 10") << false << "10"
                              << QStringList{"Следующее простое 5 больше √10 ≈ 3,16",
                                             "повторных нет"}
                              << QStringList{};
    QTest::newRow("grid, 12") << false << "12" << QStringList{"из них 1 повторное:"}
                              << QStringList{};
    QTest::newRow("grid, 4") << false << "4"
                             << QStringList{"√4 = 2", "Всего 1 вычёркивание, повторных нет."}
                             << QStringList{"из них 0"};
}

void TestExample7::statements()
{
    QFETCH(bool, count);
    QFETCH(QString, n);
    QFETCH(QStringList, must);
    QFETCH(QStringList, mustNot);
    Window w;
    if (count)
        w.chooseCount();
    w.type(n);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    for (const QString &phrase : must)
        QVERIFY2(text.contains(frame::cleanCopy(phrase)), qPrintable(phrase + "\n---\n" + text.left(1500)));
    for (const QString &phrase : mustNot)
        QVERIFY2(!text.contains(frame::cleanCopy(phrase)), qPrintable(phrase + "\n---\n" + text.left(1500)));
}

void TestExample7::animationStepsBackKeepsSpeedAndPausesOnEscape()
{
    Window w;
    w.type("30");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.panel->isPlaying());
    // Esc pauses the animation (with the focus back in the N field).
    QTest::keyClick(w.n, Qt::Key_Escape);
    QVERIFY(!w.panel->isPlaying());
    QCOMPARE(w.window->status(), ExampleWindow::Status::Done);

    auto *back = w.button("backButton");
    QTest::mouseClick(w.button("restartButton"), Qt::LeftButton);
    QTest::keyClick(w.n, Qt::Key_Escape);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(0));
    QVERIFY(!back->isEnabled());
    // 2's pass, then 6 again by 3: back undoes it, and 6 stays crossed out
    // by 2; the status says where the pass stands.
    QTest::mouseClick(w.button("passButton"), Qt::LeftButton);
    QTest::mouseClick(w.button("stepButton"), Qt::LeftButton);
    QTest::mouseClick(w.button("stepButton"), Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(16));
    QVERIFY(w.view->status().contains("кратные 3") && w.view->status().contains("вычеркнуто 2 из 8"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(15));
    QCOMPARE(w.view->currentNumber(), 9u);
    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    // Back across the start of a pass: the last crossing of 2 (30) again.
    QCOMPARE(w.view->crossedSoFar(), std::size_t(13));
    QVERIFY(w.view->status().contains("кратные 2") && w.view->status().contains("вычеркнуто 13 из 14"));
    QCOMPARE(w.view->currentNumber(), 28u);
    // From the end, back is allowed again.
    QTest::mouseClick(w.button("endButton"), Qt::LeftButton);
    QVERIFY(w.view->atEnd());
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(!w.view->atEnd());
    QCOMPARE(w.view->crossedSoFar(), std::size_t(23));

    // A speed the student chose stays for the next grid and the next run.
    auto *slider = w.window->findChild<QSlider *>("speedSlider");
    slider->setValue(2);
    w.type("1000");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QCOMPARE(slider->value(), 2);
    QCOMPARE(w.panel->speed(), 2);
}

void TestExample7::passesPlayBackWithSentences()
{
    Window w;
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    auto *player = w.window->findChild<frame::StepPlayer *>("stepPlayer");
    QVERIFY(player && player->isVisible());
    QCOMPARE(player->stepCount(), 4); // the passes of 2, 3, 5, 7
    QTest::mouseClick(player->findChild<QPushButton *>("startButton"), Qt::LeftButton);
    auto *forward = player->findChild<QPushButton *>("forwardButton");
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(player->sentence().contains("2 не вычеркнуто — простое; вычёркиваем его кратные с "
                                         "2² = 4 с шагом 2: 49 чисел, все впервые. Осталось 50 "
                                         "невычеркнутых чисел."),
             qPrintable(player->sentence()));
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(player->sentence().contains("3 не вычеркнуто — простое; вычёркиваем его кратные с "
                                         "3² = 9 с шагом 3: 31 число, из них впервые 16. Осталось 34 "
                                         "невычеркнутых числа."),
             qPrintable(player->sentence()));
}

QTEST_MAIN(TestExample7)
#include "tst_example_7.moc"
