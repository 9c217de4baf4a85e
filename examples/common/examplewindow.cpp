// The shared example window: runs the example's job on a worker thread and
// shows its result, its error or its cancellation.
#include "examplewindow.h"

#include "numerals.h"
#include "report.h"
#include "stepplayer.h"
#include "tracesaving.h"
#include "ui_examplewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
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
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <new>

namespace frame {

namespace {

// The text of an escaped exception. Ours are UTF-8, as the sources are; a
// text that is not UTF-8 comes from the system, in the local code page
// (the ANSI one on Windows).
QString exceptionText(const char *what)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(what);
    return utf8.hasError() ? QString::fromLocal8Bit(what) : text;
}

} // namespace

// Filled in by the worker thread, read by the GUI thread once the thread has
// finished (QThread::finished orders the two).
struct ExampleWindow::Outcome
{
    Status status = Status::Failed;
    Result result;
    QString error;
    QWidget *field = nullptr;
    qint64 nanoseconds = 0;
};

namespace {

// Runs are shown as taking at least this long before the progress bar appears,
// so that a quick answer does not flicker the window.
constexpr int kProgressDelayMs = 150;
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

    State validate(QString &text, int &) const override
    {
        if (text.size() <= kFieldChars)
            return Acceptable;
        const qsizetype length = text.size();
        QTimer::singleShot(0, parent(), [refused = m_refused, length] { refused(length); });
        return Invalid;
    }

private:
    std::function<void(qsizetype)> m_refused;
};

// What the error line says of a paste the guard refused.
QString pasteRefused(const QString &field, qsizetype length)
{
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
    m_answerLabel = new QLabel(ui->resultPane);
    m_answerLabel->setObjectName(QStringLiteral("answerLabel"));
    m_answerLabel->setTextFormat(Qt::RichText);
    m_answerLabel->setWordWrap(true);
    m_answerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_answerLabel->setVisible(false);
    m_player = new StepPlayer(ui->resultPane);
    m_player->setObjectName(QStringLiteral("stepPlayer"));
    m_player->setVisible(false);
    const int at = ui->resultLayout->indexOf(ui->resultView);
    ui->resultLayout->insertWidget(at + 1, m_answerLabel);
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

    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, [this] {
        ui->progressBar->setValue(m_permille.load(std::memory_order_relaxed));
        if (!ui->progressBar->isVisible())
            ui->progressBar->setVisible(true);
    });
}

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

void ExampleWindow::guard(QLineEdit *edit)
{
    // No cut at QLineEdit's 32 767 characters: the guard refuses a longer text
    // whole, before it is laid out.
    edit->setMaxLength(INT_MAX);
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
            // "a =" and "Число:" are captions; the file writes "a: …".
            QString name = label->text().remove('&').simplified();
            while (name.endsWith(':') || name.endsWith('=') || name.endsWith(' '))
                name.chop(1);
            return name;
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
            if (!w->isVisibleTo(form) || !w->isEnabledTo(form))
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

void ExampleWindow::setPrepare(Prepare prepare)
{
    m_prepare = std::move(prepare);
}

void ExampleWindow::setRandomFill(std::function<void()> fill)
{
    m_randomFill = std::move(fill);
    ui->randomButton->setVisible(bool(m_randomFill));
}

void ExampleWindow::setExplanation(const QString &html)
{
    ui->explanationLabel->setText(html);
}

QString ExampleWindow::errorText() const
{
    return ui->errorLabel->isVisibleTo(const_cast<ExampleWindow *>(this)) ? ui->errorLabel->text()
                                                                          : QString();
}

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
    m_answerLabel->clear();
    m_answerLabel->setVisible(false);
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
    Job job;
    try {
        job = m_prepare();
    } catch (const InputError &e) {
        fail(e.message(), e.field());
    } catch (const std::exception &e) {
        fail(kInternal.arg(exceptionText(e.what())), nullptr);
    } catch (...) {
        fail(kInternal.arg(QStringLiteral("неизвестное исключение")), nullptr);
    }
    if (job)
        start(std::move(job));
    else
        emit runFinished(m_status);
}

void ExampleWindow::cancel()
{
    if (isRunning()) {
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
        QElapsedTimer timer;
        timer.start();
        try {
            outcome->result = job(progress);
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
            outcome->error = QStringLiteral("Не хватило памяти: возьмите числа поменьше.");
        } catch (const std::exception &e) {
            outcome->error = kInternal.arg(exceptionText(e.what()));
        } catch (...) {
            outcome->error = kInternal.arg(QStringLiteral("неизвестное исключение"));
        }
        outcome->nanoseconds = timer.nsecsElapsed();
    });
    connect(m_thread, &QThread::finished, this, &ExampleWindow::finish);

    setLocked(true);
    ui->progressBar->setValue(0);
    QTimer::singleShot(kProgressDelayMs, m_poll, [this] {
        if (isRunning())
            m_poll->start();
    });
    m_thread->start();
}

void ExampleWindow::finish()
{
    m_poll->stop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const std::shared_ptr<Outcome> outcome = std::move(m_outcome);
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
        showResult(outcome->result.html + "<p style=\"color:#666\">" + tail + "</p>",
                   outcome->result.plain + "\n" + tail + "\n", std::move(doc));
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

void ExampleWindow::setLocked(bool locked)
{
    if (m_inputs)
        m_inputs->setEnabled(!locked);
    for (QWidget *panel : std::as_const(m_panels))
        panel->setEnabled(!locked);
    ui->computeButton->setEnabled(!locked);
    ui->randomButton->setEnabled(!locked);
    ui->cancelButton->setEnabled(locked);
    if (locked)
        ui->cancelButton->setFocus();
}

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
        m_answerLabel->setText(
            keepDigitGroups("<p style=\"font-size:13pt\"><b>" + forView(trace.answer.rich()) + "</b></p>"));
        trace.answer = Cell();
        m_player->setDocument(trace);
        ui->resultView->clear();
        ui->resultView->setVisible(false);
        m_answerLabel->setVisible(true);
        m_player->setVisible(true);
    } else {
        ui->resultView->setHtml(keepDigitGroups(html));
    }
    ui->copyButton->setEnabled(!plain.isEmpty());
    ui->saveButton->setEnabled(bool(m_doc));
    ui->printButton->setEnabled(bool(m_doc));
}

void ExampleWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_divided) {
        m_divided = true;
        divideHeight();
    }
}

void ExampleWindow::divideHeight()
{
    // The explanation and the inputs get the room they ask for, up to half of
    // the window; on a small screen the explanation starts folded, so that
    // the inputs are in sight (the button unfolds it).
    const int total = ui->splitter->height();
    const int half = total / 2;
    if (ui->topWidget->sizeHint().height() > half)
        ui->explanationToggle->setChecked(false);
    const int top = std::min(ui->topWidget->sizeHint().height() + 2, half);
    const int extras = ui->extrasPane->isVisibleTo(this) ? (total - top) / 2 : 0;
    ui->splitter->setSizes({top, total - top - extras, extras});
}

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
