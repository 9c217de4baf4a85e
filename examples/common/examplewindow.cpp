// The shared example window: runs the example's job on a worker thread and
// shows its result, its error or its cancellation.
//
// How an example uses it: examples/N/ holds the inputs form (a class XInputs
// in xinputs.h/.cpp/.ui), the window (xwindow.h/.cpp with the factory
// exampleN::makeWindow) and CMakeLists.txt with the one call
// dorvenal_add_example(N SOURCES xwindow.h xwindow.cpp xinputs.h ...), which
// builds the window library example_N_window on example_frame and supplies
// the one main (main.cpp.in).
//
//     frame::ExampleWindow *example4::makeWindow(QWidget *parent)
//     {
//         auto *window = new frame::ExampleWindow(
//             "Разложение на частное и остаток",           // caption, no number
//             "<p>Три-шесть предложений и формула …</p>",  // rich text
//             parent);
//         auto *inputs = new DivisionInputs;                // the example's form
//         window->setInputs(inputs);
//         window->setPrepare([inputs] {
//             // GUI thread: check the inputs with the reader of parse.h, which
//             // throws frame::InputError for a bad one (the window shows it in
//             // the error line; the typed text stays as it was). Only cheap
//             // checks here: a long number is converted in the job.
//             const frame::IntegerText a = frame::checkInteger(inputs->aEdit(), "a");
//             // The job runs on the worker thread: it must not touch widgets,
//             // so it captures the checked values by value.
//             return frame::Job([a](const numtheory::Progress &progress) {
//                 frame::Report report;
//                 report.answer("a = " + frame::num(a.value()));
//                 return report.result();
//             });
//         });
//         window->setRandomFill([inputs] { inputs->fillRandom(); });  // optional
//         return window;
//     }
//
// Save and print: «Сохранить…» (Ctrl+S) and «Печать…» (Ctrl+P) are enabled
// while a result is shown; they write the Result's document with the window's
// title, the inputs (every line edit, list, check box and chosen radio button
// of the form, under its label) and the date on top, and a chart set with
// setChart() as PNG or SVG. A file that could not be written is named in the
// error line. A document with steps (a step table, see report.h) is shown in
// a StepPlayer (stepplayer.h) in place of the result view, the answer above
// it; a run, an error, Случайные and Отмена clear it like the result.
//
// Extra widgets: addResultWidget() puts a widget of the example's own (a chart,
// an animated grid) below the result text; addPanel() puts one beside the
// inputs. A Result's `apply` runs on the GUI thread after the result is shown,
// so the job can hand data to such widgets.
#include "examplewindow.h"

#include "estimate.h"
#include "memorymodel.h"
#include "numerals.h"
#include "resultview.h"
#include "numtheory/memory.h"
#include "report.h"
#include "stepplayer.h"
#include "tracesaving.h"
#include "ui_examplewindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <new>

namespace frame {

namespace {

// The text of an escaped exception. Ours are UTF-8, as the sources are; a
// text that is not UTF-8 comes from the system, in the local code page
// (the ANSI one on Windows).
QString exceptionText(const char *what)
{
    // Stateless makes a sequence cut off at the end count as an error at once, where a decoder
    // with state would wait for more bytes. The conversion runs when its result is assigned to the
    // QString, so hasError() must be asked after that line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(what);
    return utf8.hasError() ? QString::fromLocal8Bit(what) : text;
}

// A wrapped hint under a field in a form: it takes the field's whole width
// and only the height its lines need there. A form layout lays a wrapped
// label out at the width it guesses for it, a narrow column, and keeps that
// column's height even where the row is wider; the hint's greatest height is
// therefore set to what its text needs at the width it got, anew on every
// resize.
class HintFitter : public QObject
{
public:
    HintFitter(QLabel *hint, std::function<void()> settled) : QObject(hint), m_settled(std::move(settled))
    {
        QSizePolicy policy = hint->sizePolicy(); // keeps its height-for-width
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        hint->setSizePolicy(policy);
        hint->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *hint = static_cast<QLabel *>(watched);
            const int height = hint->heightForWidth(hint->width());
            if (height > 0 && height != hint->maximumHeight()) {
                hint->setMaximumHeight(height);
                if (m_settled)
                    m_settled();
            }
        }
        return false;
    }

private:
    std::function<void()> m_settled;
};

} // namespace

// Filled in by the worker thread, read by the GUI thread once the thread has
// finished (QThread::finished orders the two).
struct ExampleWindow::Outcome
{
    Status status = Status::Failed;
    // Set first thing on the worker thread: the thread did start.
    std::atomic<bool> began{false};
    bool outOfMemory = false;
    Result result;
    QString error;
    // The input at fault, if the error names one. The worker only carries the pointer; finish()
    // uses it on the GUI thread.
    QWidget *field = nullptr;
    // Filled in however the run ends, since a cancelled run reports its time too.
    qint64 nanoseconds = 0;
};

namespace {

// Runs are shown as taking at least this long before the progress bar appears,
// so that a quick answer does not flicker the window.
constexpr int kProgressDelayMs = 150;
// How often the GUI thread reads the worker's progress while the bar is in use.
constexpr int kPollMs = 50;

const QString kInternal = QStringLiteral("Внутренняя ошибка: %1. Окно работает дальше; "
                                         "попробуйте другие данные.");

// Refuses a text longer than the frame's limit before the line edit lays it
// out, and says so through `refused` (queued: the validator runs inside the
// edit's change).
class LengthGuard : public QValidator
{
public:
    LengthGuard(QLineEdit *edit, std::function<void(qsizetype)> refused)
        : QValidator(edit), m_refused(std::move(refused))
    {
    }

    // Judges the length alone; whether the text is a number is left to the prepare step. An empty
    // text is acceptable here.
    State validate(QString &text, int &) const override
    {
        if (text.size() <= kFieldChars)
            return Acceptable;
        // Copied now, because `text` is a reference that does not outlive this call.
        const qsizetype length = text.size();
        // The edit is the context of the delayed call, so the call is dropped if the edit is
        // destroyed first.
        QTimer::singleShot(0, parent(), [refused = m_refused, length] { refused(length); });
        // Invalid makes the line edit go back to the text it had before the user's change.
        return Invalid;
    }

private:
    std::function<void(qsizetype)> m_refused;
};

// The answer above a played trace: as high as its text at the present width,
// up to kAnswerLines lines (then it scrolls), and never wider than the pane:
// a long number wraps inside it instead of widening the window.
class AnswerView : public ResultView
{
public:
    static constexpr int kAnswerLines = 6;

    explicit AnswerView(QWidget *parent) : ResultView(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        const int cap = kAnswerLines * QFontMetrics(document()->defaultFont()).lineSpacing() * 3 / 2;
        const int text = int(std::ceil(document()->size().height())) + 2 * frameWidth();
        return {0, std::min(text, cap)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};
// Megabytes, rounded up, with their digit groups.
QString megabytes(double bytes)
{
    return QStringLiteral("%1 МБ").arg(thousands((long long)(std::ceil(bytes / 1048576.0))));
}

// What the error line says of a run that ran out of memory: what it computed
// and what would fit in what is free now.
QString outOfMemoryText(const MemoryNeed &need)
{
    const double free = double(numtheory::availableMemory());
    QString text = need.what.isEmpty()
                       ? QStringLiteral("Не хватило памяти.")
                       : QStringLiteral("Не хватило памяти на %1 (нужно около %2).")
                             .arg(need.what, megabytes(need.bytes));
    const QString fits = need.fitting ? need.fitting(free) : QString();
    text += fits.isEmpty() ? QStringLiteral(" Возьмите числа поменьше.")
                           : QStringLiteral(" Сейчас уместятся %1.").arg(fits);
    return text + QStringLiteral(" Окно работает дальше.");
}

// What the error line says of a run refused before it started.
QString tooLargeText(const MemoryNeed &need, double free)
{
    QString text = QStringLiteral("Не хватит памяти: на %1 нужно около %2, а свободно %3.")
                       .arg(need.what.isEmpty() ? QStringLiteral("это вычисление") : need.what,
                            megabytes(need.bytes), megabytes(free));
    const QString fits = need.fitting ? need.fitting(free) : QString();
    if (!fits.isEmpty())
        text += QStringLiteral(" Уместятся %1.").arg(fits);
    return text;
}

const QString kNoThread =
    QStringLiteral("Вычисление не удалось запустить: системе не хватает потоков или памяти. "
                   "Закройте другие программы и нажмите «Вычислить» ещё раз.");

// What the error line says of a paste the guard refused.
QString pasteRefused(const QString &field, qsizetype length)
{
    // All three strings go in by one arg() call, so a percent sign in a field's name is not taken
    // for a marker.
    return QStringLiteral("Поле «%1»: вставлен %2, а поле принимает %3. Вставка отменена, в поле "
                          "прежний текст.")
        .arg(field, count("текст из %n знаков", length), count("не больше %n знаков", kFieldChars));
}

} // namespace

ExampleWindow::ExampleWindow(const QString &title, const QString &explanationHtml, QWidget *parent)
    : QWidget(parent), ui(new Ui::ExampleWindow), m_poll(new QTimer(this))
{
    ui->setupUi(this);
    setWindowTitle(title);
    ui->titleLabel->setText(title);
    ui->explanationLabel->setText(explanationHtml);
    ui->splitter->setStretchFactor(0, 0);
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setStretchFactor(2, 1);
    // Emitted for the student's drags only, not for setSizes().
    connect(ui->splitter, &QSplitter::splitterMoved, this, [this] { m_ownDivision = false; });
    // Room for the trace below the inputs, within the screen.
    if (const QScreen *s = screen())
        resize(QSize(960, 860).boundedTo(s->availableSize() * 0.95));

    connect(ui->explanationToggle, &QToolButton::toggled, this, [this](bool shown) {
        ui->explanationLabel->setVisible(shown);
        ui->explanationToggle->setText(shown ? QStringLiteral("Скрыть пояснение")
                                             : QStringLiteral("Показать пояснение"));
    });
    connect(ui->computeButton, &QPushButton::clicked, this, &ExampleWindow::compute);
    connect(ui->cancelButton, &QPushButton::clicked, this, &ExampleWindow::cancel);
    connect(ui->copyButton, &QPushButton::clicked, this, &ExampleWindow::copyResult);
    connect(ui->saveButton, &QPushButton::clicked, this, &ExampleWindow::saveResult);
    connect(ui->printButton, &QPushButton::clicked, this, &ExampleWindow::printResult);
    for (const auto &[key, slot] : {std::pair{QKeySequence::Save, &ExampleWindow::saveResult},
                                    std::pair{QKeySequence::Print, &ExampleWindow::printResult}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    }

    // A trace of steps is played back in place of the result view, its
    // answer kept in sight above it.
    m_answerView = new AnswerView(ui->resultPane);
    m_answerView->setObjectName(QStringLiteral("answerView"));
    m_answerView->setAccessibleName(QStringLiteral("Ответ"));
    m_answerView->setVisible(false);
    m_player = new StepPlayer(ui->resultPane);
    m_player->setObjectName(QStringLiteral("stepPlayer"));
    m_player->setVisible(false);
    // The answer is what the last step finds: played from the start, it
    // waits for that step.
    connect(m_player, &StepPlayer::positionChanged, this, [this] {
        m_answerView->setHtml(m_player->isComplete()
                                  ? m_answerHtml
                                  : QStringLiteral("<p style=\"font-size:13pt\"><i>Ответ появится после "
                                                   "последнего шага.</i></p>"));
    });
    const int at = ui->resultLayout->indexOf(ui->resultView);
    ui->resultLayout->insertWidget(at + 1, m_answerView);
    ui->resultLayout->insertWidget(at + 2, m_player, 1);
    connect(ui->randomButton, &QPushButton::clicked, this, [this] {
        if (m_randomFill && !isRunning()) {
            clearResult();
            setError({});
            try {
                m_randomFill();
            } catch (const InputError &e) {
                fail(e.message(), e.field());
                return;
            } catch (const std::bad_alloc &) {
                fail(outOfMemoryText(MemoryNeed{}), nullptr);
                return;
            }
            restoreFocus();
        }
    });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &ExampleWindow::compute);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (isRunning())
            cancel();
        else
            emit escapePressed();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !isAncestorOf(now))
            return;
        bool field = m_inputs && m_inputs->isAncestorOf(now);
        for (QWidget *panel : std::as_const(m_panels))
            field = field || panel->isAncestorOf(now);
        if (field)
            m_lastField = now;
    });

    // The bar takes the room the buttons leave and never widens the window:
    // where "37 % · прошло 12 мин · осталось ≈ 25 мин" does not fit, it
    // shows the share and the time left alone, and the whole line is its
    // tooltip.
    ui->progressBar->setSizePolicy(QSizePolicy::Expanding, ui->progressBar->sizePolicy().verticalPolicy());
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, [this] {
        const int permille = m_permille.load(std::memory_order_relaxed);
        const double elapsed = double(m_runClock.elapsed()) / 1000;
        const auto remaining = remainingSeconds(m_predicted, elapsed, permille / 1000.0);
        const QString full = progressText(permille, elapsed, remaining);
        QString shown = full;
        if (ui->progressBar->fontMetrics().horizontalAdvance(full) + 16 > ui->progressBar->width())
            shown = remaining ? QStringLiteral("%1 % · ещё ≈ %2").arg(permille / 10).arg(roughTime(*remaining))
                              : QStringLiteral("%1 %").arg(permille / 10);
        ui->progressBar->setValue(permille);
        ui->progressBar->setFormat(shown);
        ui->progressBar->setToolTip(full);
        if (!ui->progressBar->isVisible())
            ui->progressBar->setVisible(true);
    });
}

// The worker holds pointers to m_cancel and m_permille, so the thread has to end before the
// members do. The wait lasts until the job next checks for cancellation.
ExampleWindow::~ExampleWindow()
{
    if (m_thread) {
        m_cancel.store(true);
        m_thread->wait();
        delete m_thread;
    }
    delete ui;
}

void ExampleWindow::setInputs(QWidget *inputs)
{
    if (m_inputs) {
        ui->inputsLayout->removeWidget(m_inputs);
        delete m_inputs;
    }
    m_inputs = inputs;
    ui->inputsLayout->insertWidget(0, inputs, 1);
    for (QLineEdit *edit : inputs->findChildren<QLineEdit *>())
        guard(edit);
    if (qobject_cast<QFormLayout *>(inputs->layout()))
        for (QLabel *hint : inputs->findChildren<QLabel *>())
            if (hint->wordWrap())
                new HintFitter(hint, [this] {
                    if (m_divided && m_ownDivision && m_redivisions < 3) {
                        ++m_redivisions;
                        // Once the layout has taken the new height.
                        QTimer::singleShot(0, this, [this] {
                            if (m_ownDivision)
                                divideHeight();
                        });
                    }
                });
    // The first field of the form gets the focus, so typing starts there.
    for (QWidget *w = inputs->nextInFocusChain(); w && inputs->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            w->setFocus();
            m_lastField = w;
            break;
        }
    }
}

// A line edit has one validator, so the guard takes the place of one the form may have set.
void ExampleWindow::guard(QLineEdit *edit)
{
    // No cut at QLineEdit's 32 767 characters: the guard refuses a longer text
    // whole, before it is laid out.
    edit->setMaxLength(INT_MAX);
    // The refusal arrives later through the event loop, so the edit is held by a pointer that
    // turns null if the edit is gone.
    QPointer<QLineEdit> guarded(edit);
    edit->setValidator(new LengthGuard(edit, [this, guarded](qsizetype length) {
        if (!guarded)
            return;
        clearResult();
        setError(pasteRefused(fieldName(guarded), length));
    }));
}

QString ExampleWindow::fieldName(const QWidget *field) const
{
    for (const QLabel *label : window()->findChildren<QLabel *>())
        if (label->buddy() == field) {
            // «a =» and «Число:» are captions, named «a» and «Число» as the
            // reader's messages name them; the file writes "a: …".
            QString name = label->text().remove('&').simplified();
            while (name.endsWith(':') || name.endsWith('=') || name.endsWith(' '))
                name.chop(1);
            return name.trimmed();
        }
    if (const auto *edit = qobject_cast<const QLineEdit *>(field); edit && !edit->placeholderText().isEmpty())
        return edit->placeholderText();
    return field->objectName();
}

QList<std::pair<QString, QString>> ExampleWindow::collectInputs() const
{
    QList<std::pair<QString, QString>> out;
    QList<QWidget *> forms;
    if (m_inputs)
        forms << m_inputs;
    forms << m_panels;
    for (QWidget *form : std::as_const(forms))
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(form) || !w->isEnabledTo(form) || w->property(kNotAnInput).toBool())
                continue;
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) &&
                                                         !qobject_cast<QComboBox *>(w->parentWidget()))
                out.append({fieldName(edit), edit->text()});
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                out.append({fieldName(combo), combo->currentText().simplified()});
            else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
                out.append({fieldName(spin), spin->text()});
            else if (auto *check = qobject_cast<QCheckBox *>(w))
                out.append({check->text().remove('&'), check->isChecked() ? QStringLiteral("да")
                                                                          : QStringLiteral("нет")});
            else if (auto *radio = qobject_cast<QRadioButton *>(w); radio && radio->isChecked()) {
                const auto *box = qobject_cast<const QGroupBox *>(radio->parentWidget());
                out.append({box && !box->title().isEmpty() ? box->title().remove('&') : QStringLiteral("Режим"),
                            radio->text().remove('&')});
            }
        }
    return out;
}

// Panels stand below the form and count as inputs: they are locked during a run and listed by
// collectInputs().
void ExampleWindow::addPanel(QWidget *panel)
{
    m_panels << panel;
    ui->inputsLayout->addWidget(panel);
}

void ExampleWindow::addResultWidget(QWidget *widget, int stretch)
{
    ui->resultExtrasLayout->addWidget(widget, stretch);
    ui->extrasPane->setVisible(true);
}

void ExampleWindow::setCostModel(CostModel model)
{
    if (!m_estimateLabel) {
        m_estimateLabel = new QLabel(ui->topWidget);
        m_estimateLabel->setObjectName(QStringLiteral("estimateLabel"));
        m_estimateLabel->setWordWrap(true);
        m_estimateLabel->setStyleSheet(QStringLiteral("color: #555;"));
        // Right under the row of the buttons, so that it is in sight however
        // far the inputs are scrolled.
        ui->resultLayout->insertWidget(ui->resultLayout->indexOf(ui->buttonsLayout) + 1, m_estimateLabel);
    }
    delete m_estimator;
    m_estimator = new CostEstimator(std::move(model), m_estimateLabel, this);
    // The label names the memory of the numbers, what the memory model adds
    // to the run's fixed stack and arena (mostly address space, not taken).
    m_estimator->setMemory([this] {
        return m_memoryModel ? std::max(m_memoryModel().bytes - kRunBytes, 0.0) : 0.0;
    });
    QList<QWidget *> forms = m_panels;
    if (m_inputs)
        forms.prepend(m_inputs);
    const auto changed = [this] { m_estimator->inputsChanged(); };
    for (QWidget *form : std::as_const(forms)) {
        for (QLineEdit *edit : form->findChildren<QLineEdit *>())
            connect(edit, &QLineEdit::textChanged, m_estimator, changed);
        for (QComboBox *combo : form->findChildren<QComboBox *>())
            connect(combo, &QComboBox::currentIndexChanged, m_estimator, changed);
        for (QAbstractButton *button : form->findChildren<QAbstractButton *>())
            connect(button, &QAbstractButton::toggled, m_estimator, changed);
        // A form with tabs runs the job of the tab shown.
        for (QTabWidget *tabs : form->findChildren<QTabWidget *>())
            connect(tabs, &QTabWidget::currentChanged, m_estimator, changed);
    }
    m_estimator->inputsChanged();
}

void ExampleWindow::setPrepare(Prepare prepare)
{
    m_prepare = std::move(prepare);
}

void ExampleWindow::setRandomFill(std::function<void()> fill)
{
    // An empty function hides the button, so an example without random values shows none.
    m_randomFill = std::move(fill);
    ui->randomButton->setVisible(bool(m_randomFill));
}

void ExampleWindow::setExplanation(const QString &html)
{
    ui->explanationLabel->setText(html);
}

QString ExampleWindow::errorText() const
{
    // Asked relative to this window, so that a message set before the window is shown is found
    // too.
    return ui->errorLabel->isVisibleTo(const_cast<ExampleWindow *>(this)) ? ui->errorLabel->text()
                                                                          : QString();
}

// The one way to the error line: an empty message hides it, so setError({}) clears an old error.
void ExampleWindow::setError(const QString &message)
{
    ui->errorLabel->setText(message);
    ui->errorLabel->setVisible(!message.isEmpty());
}

void ExampleWindow::clearResult()
{
    ui->resultView->clear();
    m_plain.clear();
    m_doc.reset();
    m_player->setDocument(TraceDoc());
    m_player->setVisible(false);
    m_answerView->clear();
    m_answerView->setVisible(false);
    ui->resultView->setVisible(true);
    ui->copyButton->setEnabled(false);
    ui->saveButton->setEnabled(false);
    ui->printButton->setEnabled(false);
    emit resultCleared();
}

QString ExampleWindow::saveTo(const QString &path)
{
    const QString message = m_doc ? saveAs(*m_doc, path, m_chart)
                                  : QStringLiteral("Сохранять нечего: сначала нажмите «Вычислить».");
    setError(message);
    return message;
}

void ExampleWindow::saveResult()
{
    if (!m_doc || isRunning())
        return;
    // This copy keeps the document alive while the dialog is open: events still run then, and
    // clearResult() could drop m_doc.
    const std::shared_ptr<TraceDoc> doc = m_doc;
    const QString message = saveWithDialog(this, *doc, m_chart);
    setError(message);
}

void ExampleWindow::printResult()
{
    if (!m_doc || isRunning())
        return;
    const std::shared_ptr<TraceDoc> doc = m_doc;
    setError(printWithDialog(this, *doc));
}

// Ends a run, or an attempt at one, with an error: shows the message and puts the focus on the
// field at fault. With a null field the focus goes back to the last one used.
void ExampleWindow::fail(const QString &message, QWidget *field)
{
    setError(message);
    m_status = Status::Failed;
    if (field)
        m_lastField = field;
    restoreFocus();
}

void ExampleWindow::compute()
{
    if (isRunning() || !m_prepare)
        return;
    setError({});
    clearResult();
    m_runInputs = collectInputs();
    m_computeClock.start();
    Job job;
    try {
        job = m_prepare();
        m_need = m_memoryModel ? m_memoryModel() : MemoryNeed{};
        const double free = double(numtheory::availableMemory());
        if (job && m_need.bytes > free) {
            job = nullptr;
            fail(tooLargeText(m_need, free), nullptr);
        }
    } catch (const InputError &e) {
        fail(e.message(), e.field());
    } catch (const std::bad_alloc &) {
        job = nullptr;
        fail(outOfMemoryText(m_need = MemoryNeed{}), nullptr);
    } catch (const std::exception &e) {
        fail(kInternal.arg(exceptionText(e.what())), nullptr);
    } catch (...) {
        fail(kInternal.arg(QStringLiteral("неизвестное исключение")), nullptr);
    }
    if (job) {
        try {
            start(std::move(job));
        } catch (const std::bad_alloc &) {
            // Not even the thread's few bytes: nothing was started.
            m_thread = nullptr;
            m_outcome.reset();
            fail(kNoThread, nullptr);
            emit runFinished(m_status);
        }
    } else {
        emit runFinished(m_status);
    }
}

void ExampleWindow::cancel()
{
    if (isRunning()) {
        // Only asks: the flag is read at the job's next check, so the run goes on until then. The
        // button is disabled as a sign that the request was taken.
        m_cancel.store(true);
        ui->cancelButton->setEnabled(false);
    }
}

void ExampleWindow::copyResult()
{
    if (!m_plain.isEmpty())
        QApplication::clipboard()->setText(m_plain);
}

void ExampleWindow::start(Job job)
{
    m_cancel.store(false);
    m_permille.store(0);
    m_status = Status::Running;
    auto outcome = std::make_shared<Outcome>();
    m_outcome = outcome;
    const numtheory::Progress progress(&m_cancel, &m_permille);

    m_thread = QThread::create([job = std::move(job), outcome, progress] {
        outcome->began.store(true);
        QElapsedTimer timer;
        timer.start();
        try {
            outcome->result = job(progress);
            // GMP ran on its reserve (numtheory/memory.h): the answer is
            // whole, but the next run would have no reserve left.
            if (numtheory::memoryRanOut())
                throw std::bad_alloc();
            // Отмена pressed while the job was writing its report (work that
            // checks for it no more): the student asked for no answer.
            progress.check();
            outcome->status = Status::Done;
        } catch (const numtheory::Cancelled &) {
            outcome->status = Status::Cancelled;
        } catch (const InputError &e) {
            outcome->error = e.message();
            outcome->field = e.field();
        } catch (const std::bad_alloc &) {
            outcome->outOfMemory = true;
        } catch (const std::exception &e) {
            outcome->error = kInternal.arg(exceptionText(e.what()));
        } catch (...) {
            outcome->error = kInternal.arg(QStringLiteral("неизвестное исключение"));
        }
        // The result of a failed run goes here, on this thread, while the
        // memory it holds is still needed by nothing else.
        if (outcome->status != Status::Done)
            outcome->result = Result();
        outcome->nanoseconds = timer.nsecsElapsed();
    });
    connect(m_thread, &QThread::finished, this, &ExampleWindow::finish);

    setLocked(true);
    ui->progressBar->setValue(0);
    ui->progressBar->setFormat(QStringLiteral("%p %"));
    m_predicted = m_estimator ? m_estimator->predict() : 0;
    m_runClock.start();
    // A long run says so as it starts, and that Отмена stops it.
    if (m_predicted > 60)
        m_estimateLabel->setText(QStringLiteral("Этот расчёт займёт %1 на этом компьютере; его можно "
                                                "прервать кнопкой «Отмена».")
                                     .arg(QStringLiteral("≈ ") + roughTime(m_predicted)));
    QTimer::singleShot(kProgressDelayMs, m_poll, [this] {
        if (isRunning())
            m_poll->start();
    });
    m_thread->start();
    // A thread the system could not create never runs and never finishes
    // (Qt only warns), so nothing would end the run: the window says so.
    if (!outcome->began.load() && !m_thread->isRunning()) {
        delete m_thread;
        m_thread = nullptr;
        m_outcome.reset();
        m_poll->stop();
        setLocked(false);
        ui->progressBar->setVisible(false);
        fail(kNoThread, nullptr);
        emit runFinished(m_status);
    }
}

void ExampleWindow::finish()
{
    m_poll->stop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const std::shared_ptr<Outcome> outcome = std::move(m_outcome);
    // The run has freed its numbers: GMP's reserve is taken again.
    numtheory::restoreReserve();
    if (outcome->outOfMemory)
        outcome->error = outOfMemoryText(m_need);
    // Unlocking and showing the result move the focus on their own (hiding
    // the result view for the step player hands it to the first input); the
    // field the run came from is where it goes back.
    const QPointer<QWidget> field = m_lastField;
    setLocked(false);
    ui->progressBar->setVisible(false);

    // Отмена pressed after the job's last check but before its answer is
    // shown still means no answer.
    if (outcome->status == Status::Done && m_cancel.load())
        outcome->status = Status::Cancelled;
    const QString took = duration(double(outcome->nanoseconds) / 1e9);
    m_status = outcome->status;
    if (m_estimator) {
        m_estimator->runFinished(double(outcome->nanoseconds) / 1e9, m_status == Status::Done);
        m_estimator->inputsChanged();
    }
    switch (outcome->status) {
    case Status::Done: {
        const QString tail = QStringLiteral("Время вычисления: %1.").arg(took);
        std::shared_ptr<TraceDoc> doc = outcome->result.doc;
        if (doc) {
            doc->title = windowTitle();
            doc->inputs = m_runInputs;
            doc->date = QDateTime::currentDateTime();
            doc->addParagraph(tail);
        }
        try {
            // In place: a trace of million-digit numbers is hundreds of
            // megabytes, and a copy of it may not fit where the run did.
            outcome->result.html += "<p style=\"color:#666\">" + tail + "</p>";
            outcome->result.plain += "\n" + tail + "\n";
            showResult(outcome->result.html, outcome->result.plain, std::move(doc));
        } catch (const std::bad_alloc &) {
            outcome->result = {};
            clearResult();
            fail(outOfMemoryText(m_need), nullptr);
            break;
        }
        if (outcome->result.apply) {
            try {
                outcome->result.apply();
            } catch (...) {
                clearResult();
                setError(kInternal.arg(QStringLiteral("результат не удалось показать")));
                m_status = Status::Failed;
            }
        }
        m_lastField = field;
        restoreFocus();
        if (m_estimator)
            m_estimator->resultShown(double(m_computeClock.nsecsElapsed()) / 1e9);
        break;
    }
    case Status::Cancelled: {
        const QString text = QStringLiteral("Вычисление отменено (прервано через %1).").arg(took);
        showResult("<p><b>" + text + "</b></p>", text + "\n");
        m_lastField = field;
        restoreFocus();
        break;
    }
    default:
        fail(outcome->error, outcome->field);
        break;
    }
    emit runFinished(m_status);
}

// One switch for the two states of the window: while a job runs, the inputs are closed and Cancel
// is open; otherwise the reverse.
void ExampleWindow::setLocked(bool locked)
{
    if (m_inputs)
        m_inputs->setEnabled(!locked);
    for (QWidget *panel : std::as_const(m_panels))
        panel->setEnabled(!locked);
    ui->computeButton->setEnabled(!locked);
    ui->randomButton->setEnabled(!locked);
    ui->cancelButton->setEnabled(locked);
    // Disabling the inputs takes the focus from them. Cancel gets it, and must be enabled first,
    // since a disabled button cannot take it.
    if (locked)
        ui->cancelButton->setFocus();
}

// Does nothing if there is no field yet or if it is disabled or hidden, so it has to come after
// the unlocking.
void ExampleWindow::restoreFocus()
{
    if (m_lastField && m_lastField->isEnabled() && m_lastField->isVisibleTo(this))
        m_lastField->setFocus();
}

void ExampleWindow::showResult(const QString &html, const QString &plain,
                               std::shared_ptr<TraceDoc> doc)
{
    m_doc = std::move(doc);
    m_plain = plain;
    if (m_doc && m_doc->stepCount() > 0) {
        // The player shows the trace below the answer, which stays in sight.
        TraceDoc trace = *m_doc;
        m_answerHtml =
            keepDigitGroups("<p style=\"font-size:13pt\"><b>" + forView(trace.answer.rich()) + "</b></p>");
        m_answerView->setHtml(m_answerHtml);
        trace.answer = Cell();
        m_player->setDocument(trace);
        ui->resultView->clear();
        ui->resultView->setVisible(false);
        m_answerView->setVisible(true);
        m_player->setVisible(true);
    } else {
        ui->resultView->setHtml(html); // Report's rendering keeps digit groups together
    }
    ui->copyButton->setEnabled(!plain.isEmpty());
    ui->saveButton->setEnabled(bool(m_doc));
    ui->printButton->setEnabled(bool(m_doc));
}

void ExampleWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done at the first showing only, as the splitter has its real height by then; later showings
    // keep the division the user has set.
    if (!m_divided) {
        m_divided = true;
        divideHeight();
    }
}

void ExampleWindow::divideHeight()
{
    // The explanation and the inputs get the room they ask for, up to three
    // fifths of the window; on a small screen the explanation starts folded,
    // so that the inputs are in sight (the button unfolds it).
    // A pane below the result (a chart, a grid) needs room of its own: the
    // top then gets at most a third.
    const int total = ui->splitter->height();
    const bool panes = ui->extrasPane->isVisibleTo(this);
    const int most = panes ? total / 3 : total * 3 / 5;
    // What the top needs at the width it has: wrapped text (the explanation,
    // the hints) takes fewer lines there than at the width a label guesses.
    const auto wanted = [this] {
        return ui->topWidget->hasHeightForWidth() ? ui->topWidget->heightForWidth(ui->topWidget->width())
                                                  : ui->topWidget->sizeHint().height();
    };
    if (wanted() > most)
        ui->explanationToggle->setChecked(false);
    const int top = std::min(wanted() + 2, most);
    const int extras = panes ? (total - top) / 2 : 0;
    ui->splitter->setSizes({top, total - top - extras, extras});
}

// Closing waits for the worker, so no job goes on behind a closed window. The thread object is
// left for finish() or the destructor to delete.
void ExampleWindow::closeEvent(QCloseEvent *event)
{
    if (m_thread) {
        m_cancel.store(true);
        m_thread->wait();
    }
    QWidget::closeEvent(event);
}

int runExample(int &argc, char **argv, int number, ExampleWindow *(*make)(QWidget *parent))
{
    numtheory::fitAllocatorToAddressLimit();
    numtheory::useReservedMemoryForGmp();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("dorvenal-example-%1").arg(number));
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/dorvenal-%1.png").arg(size), QSize(size, size));
    app.setWindowIcon(icon);
    QLocale::setDefault(russian());
    installTranslator(app);
    const std::unique_ptr<ExampleWindow> window(make(nullptr));
    window->show();
    return app.exec();
}

} // namespace frame
