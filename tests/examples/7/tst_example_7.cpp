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
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

using frame::ExampleWindow;

namespace {

// Holds the window under test and the widgets the tests drive. Each test function builds its own,
// so no mode, typed text or slider value carries over from one test or data row to the next. The
// raw pointers come from findChild on the window, so they must not be used after it is gone.
struct Window
{
    // Has to stay the first member: members are initialised in declaration order, and the lookups
    // below already call findChild on this window.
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
        // findChild gives null when no child has both the name and the type, so a renamed or
        // retyped widget is reported here.
        QVERIFY(mode && n && threads && panel && view);
    }

    // Searches by object name on each call and gives null for an unknown name, so the strings in
    // the tests must match the object names of the buttons.
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }

    void type(const QString &text) { windowtest::type(n, text); }

    // Picks the count mode with the keyboard, as a student could.
    void chooseCount()
    {
        // The key press steps the combo box from its first entry, the grid, to the second, so
        // index 1 is the count mode. Call it once, on a fresh window.
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentIndex(), 1);
    }

    // Enter goes to the N field, and the returned status tells the tests whether the computation
    // finished. The result text, the grid and the step player are read only after this call.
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
    void gridFitsTheVisibleArea();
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
    auto *player = w.window->findChild<frame::StepPlayer *>("stepPlayer");
    QCOMPARE(player->stepCount(), 104);

    // Playing on its own from step 0, faster at the top speed, the player
    // and the grid at the same step.
    QVERIFY(w.panel->isPlaying());
    QVERIFY(player->position() < 104);
    w.window->findChild<QSlider *>("speedSlider")->setValue(12);
    QTRY_VERIFY_WITH_TIMEOUT(w.view->crossedSoFar() >= 20, 5000);
    QCOMPARE(qsizetype(w.view->crossedSoFar()), player->position());
    QTRY_VERIFY_WITH_TIMEOUT(w.view->atEnd(), 5000);
    QVERIFY(!w.panel->isPlaying());
    QCOMPARE(player->position(), 104);
    QVERIFY2(player->sentence().contains("Осталось 25"), qPrintable(player->sentence()));
    // The first cell is 1, the eleventh starts the second row of ten.
    QCOMPARE(w.view->numberAt(QPoint(5, 5)), 1u);
    QCOMPARE(w.view->numberAt(w.view->cellRect(11).center()), 11u);
    QCOMPARE(w.view->cellRect(11).left(), 0);
}

void TestExample7::gridControls()
{
    Window w;
    w.type("30");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    // 2 crosses 4 … 30 (14 numbers), 3 crosses 9 … 30 (8), 5 crosses 25, 30.
    QCOMPARE(w.view->crossingsInAll(), std::size_t(24));
    auto *player = w.window->findChild<frame::StepPlayer *>("stepPlayer");

    // One Вперёд of the player is one crossing of the grid, and stops the
    // playing; its sentence says what the grid shows.
    QTest::mouseClick(w.button("playButton"), Qt::LeftButton);
    QVERIFY(!w.panel->isPlaying());
    QTest::keyClick(w.n, Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(0));
    QCOMPARE(w.button("playButton")->text(), QString("Проиграть"));
    auto *forward = player->findChild<QPushButton *>("forwardButton");
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(1));
    QCOMPARE(w.view->currentNumber(), 4u);
    QCOMPARE(player->sentence(), QString("Шаг 1: 2 не вычеркнуто — простое; вычёркиваем его "
                                         "кратные с 2² = 4 с шагом 2. Вычёркиваем 4 = 2 · 2."));

    // The pass of 2 and two crossings of 3: 6 again, already crossed by 2.
    player->setPosition(16);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(16));
    QCOMPARE(w.view->currentNumber(), 12u);
    QVERIFY2(player->sentence().contains("12 = 3 · 4 уже вычеркнуто меньшим простым"),
             qPrintable(player->sentence()));
    // Back: the grid follows, 12 stays crossed (by 2), the frame is on 9.
    QTest::mouseClick(player->findChild<QPushButton *>("backButton"), Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(15));
    QCOMPARE(w.view->currentNumber(), 9u);
    // Back across the start of a pass: the last crossing of 2 (30) again.
    player->setPosition(14);
    QCOMPARE(w.view->currentNumber(), 30u);
    QVERIFY2(player->sentence().contains("Кратные 2 вычеркнуты. Осталось 15 невычеркнутых чисел."),
             qPrintable(player->sentence()));

    // «Показать всё»: the grid at its end; Проиграть starts over from 0.
    QTest::keyClick(w.n, Qt::Key_End, Qt::AltModifier);
    QVERIFY(w.view->atEnd());
    QCOMPARE(w.button("playButton")->text(), QString("Сначала"));
    QTest::mouseClick(w.button("playButton"), Qt::LeftButton);
    QCOMPARE(w.view->crossedSoFar(), std::size_t(0));
    QCOMPARE(player->position(), 0);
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
    QVERIFY2(hint.contains("10¹²") && hint.contains("потоков"), qPrintable(hint));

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
                                   << "Поле «Граница N»";
    QTest::newRow("grid, empty") << false << ""
                                 << "Поле «Граница N»";
    QTest::newRow("count, beyond 10^12") << true << "1000000000001"
                                         << "10¹²";
    QTest::newRow("count, a fraction") << true << "1/2"
                                       << "Поле «Граница N»";
}

// Checks the refusal first and then that the window has recovered, so an error must not block the
// next computation.
void TestExample7::badBound()
{
    QFETCH(bool, count);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Window w;
    if (count)
        w.chooseCount();
    windowtest::expectRejected(*w.window, w.n, typed, message, true);
    // A failed check inside the helper returns only from the helper. Without this test the
    // function would go on and add confusing failures after the first one.
    if (QTest::currentTestFailed())
        return;
    // Mended, the same window computes.
    w.type("50");
    // 50 is valid in both modes and both must print the same count, 15, so the check needs no
    // branch.
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("π(50) = 15"));
}

// The rows sit where the wording of the result changes: above or below the estimate, with or
// without passes, singular or plural. The mustNot phrases catch a sentence of the neighbouring
// case that slips in.
void TestExample7::statements_data()
{
    // The mode, N, and what the result must and must not say.
    QTest::addColumn<bool>("count");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("mustNot");
    // The narrow no-break space between groups of digits, joined in by name because it cannot be
    // told from a plain space in the source.
    const QString nb = QString(QChar(0x202F));
    // Below 17 the count is smaller than the estimate N / ln N.
    QTest::newRow("count, 2") << true << "2"
                              << QStringList{"Оценка N / ln N ≈ 2,885; π(N) / (N / ln N) = 0,3466: "
                                             "π(N) меньше оценки.",
                                             "При N ≥ 17 π(N) всегда больше N / ln N"}
                              << QStringList{"больше неё", "больше оценки"};
    // 10 / ln 10 ≈ 4.34 while π(10) = 4, so the count is still below the estimate.
    QTest::newRow("count, 10") << true << "10" << QStringList{"π(N) меньше оценки."}
                               << QStringList{"больше оценки"};
    // Here the comparison turns round: 50847534 / 48254942 ≈ 1.0537, so the sentence must say that
    // the count is larger.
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
    // 2 crosses out 4, 6, 8, 10 and 3 only 9, so no number is hit twice and the text must say so.
    QTest::newRow("grid, 10") << false << "10"
                              << QStringList{"Следующее простое 5 больше √10 ≈ 3,16",
                                             "повторных нет"}
                              << QStringList{};
    // 12 is the only number crossed out twice, by 2 and again by 3, which calls for the singular
    // form.
    QTest::newRow("grid, 12") << false << "12" << QStringList{"из них 1 повторное:"}
                              << QStringList{};
    // The root is exactly 2, so 2 does get a pass, with the single crossing of 4. Both the
    // singular and the wording for no repeats are needed, never a count of 0.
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
    QCOMPARE(w.button("playButton")->text(), QString("Проиграть"));
    QTest::mouseClick(w.button("playButton"), Qt::LeftButton);
    QVERIFY(w.panel->isPlaying());
    // A step of the student's own stops the playing.
    QTest::keyClick(w.n, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(!w.panel->isPlaying());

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
    // The end of the pass of 2 (49 crossings) and the first step of 3.
    player->setPosition(49);
    QVERIFY2(player->sentence().endsWith("Кратные 2 вычеркнуты. Осталось 50 невычеркнутых чисел."),
             qPrintable(player->sentence()));
    QTest::mouseClick(player->findChild<QPushButton *>("forwardButton"), Qt::LeftButton);
    QCOMPARE(player->sentence(), QString("Шаг 50: 3 не вычеркнуто — простое; вычёркиваем его "
                                         "кратные с 3² = 9 с шагом 3. Вычёркиваем 9 = 3 · 3."));
}

// Every grid the mode allows is seen whole or scrolls to its current cell,
// and the window stays on a small screen.
void TestExample7::gridFitsTheVisibleArea()
{
    Window w;
    w.window->resize(1000, 560);
    for (const char *n : {"100", "1000", "10000"}) {
        w.type(n);
        QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
        auto *scroll = w.panel->findChild<QScrollArea *>("gridScroll");
        const QSize room = scroll->viewport()->size();
        QVERIFY2(w.view->width() <= room.width(), n);
        if (w.view->height() > room.height())
            QVERIFY2(w.view->cellSize() <= 22, n); // too many rows: it scrolls
        auto *player = w.window->findChild<frame::StepPlayer *>("stepPlayer");
        player->setPosition(player->stepCount() - 1);
        const QRect current = w.view->cellRect(w.view->currentNumber());
        const QRect seen(-w.view->pos(), room);
        QVERIFY2(seen.contains(current), n);
        QCOMPARE(w.window->size(), QSize(1000, 560));
    }
}

// Supplies main() with an application object and runs the class. The moc output is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestExample7)
#include "tst_example_7.moc"
