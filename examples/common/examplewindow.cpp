// The shared example window: runs the example's job on a worker thread and
// shows its result, its error or its cancellation.
#include "examplewindow.h"

#include "report.h"
#include "ui_examplewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>

#include <new>

namespace frame {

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

QString durationText(qint64 ns)
{
    const double s = double(ns) / 1e9;
    if (s < 0.001)
        return QStringLiteral("менее 1 мс");
    if (s < 1.0)
        return QStringLiteral("%1 мс").arg(s * 1000.0, 0, 'f', 0);
    return QStringLiteral("%1 с").arg(QLocale(QLocale::Russian).toString(s, 'f', 2));
}

} // namespace

ExampleWindow::ExampleWindow(const QString &title, const QString &explanationHtml, QWidget *parent)
    : QWidget(parent), ui(new Ui::ExampleWindow), m_poll(new QTimer(this))
{
    ui->setupUi(this);
    setWindowTitle(title);
    ui->titleLabel->setText(title);
    ui->explanationLabel->setText(explanationHtml);
    ui->resultView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Room for the trace below the inputs, within the screen.
    if (const QScreen *s = screen())
        resize(QSize(960, 900).boundedTo(s->availableSize() * 0.92));

    connect(ui->computeButton, &QPushButton::clicked, this, &ExampleWindow::compute);
    connect(ui->cancelButton, &QPushButton::clicked, this, &ExampleWindow::cancel);
    connect(ui->copyButton, &QPushButton::clicked, this, &ExampleWindow::copyResult);
    connect(ui->randomButton, &QPushButton::clicked, this, [this] {
        if (m_randomFill && !isRunning()) {
            m_randomFill();
            setError({});
        }
    });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &ExampleWindow::compute);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ExampleWindow::cancel);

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
    // The first field of the form gets the focus, so typing starts there.
    for (QWidget *w = inputs->nextInFocusChain(); w && inputs->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            w->setFocus();
            break;
        }
    }
}

void ExampleWindow::addPanel(QWidget *panel)
{
    m_panels << panel;
    ui->inputsLayout->addWidget(panel);
}

void ExampleWindow::addResultWidget(QWidget *widget, int stretch)
{
    ui->resultExtrasLayout->addWidget(widget, stretch);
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

void ExampleWindow::compute()
{
    if (isRunning() || !m_prepare)
        return;
    setError({});
    Job job;
    try {
        job = m_prepare();
    } catch (const InputError &e) {
        setError(e.message());
        if (e.field())
            e.field()->setFocus();
        m_status = Status::Failed;
        emit runFinished(m_status);
        return;
    }
    if (job)
        start(std::move(job));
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
            outcome->status = Status::Done;
        } catch (const numtheory::Cancelled &) {
            outcome->status = Status::Cancelled;
        } catch (const InputError &e) {
            outcome->error = e.message();
            outcome->field = e.field();
        } catch (const std::bad_alloc &) {
            outcome->error = QStringLiteral("Не хватило памяти: возьмите числа поменьше.");
        } catch (const std::exception &e) {
            outcome->error =
                QStringLiteral("Внутренняя ошибка: %1").arg(QString::fromUtf8(e.what()));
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
    setLocked(false);
    ui->progressBar->setVisible(false);

    const QString took = durationText(outcome->nanoseconds);
    m_status = outcome->status;
    switch (outcome->status) {
    case Status::Done: {
        const QString tail = QStringLiteral("Время вычисления: %1.").arg(took);
        showResult(outcome->result.html + "<p style=\"color:#666\">" + tail + "</p>",
                   outcome->result.plain + "\n" + tail + "\n");
        if (outcome->result.apply)
            outcome->result.apply();
        break;
    }
    case Status::Cancelled: {
        const QString text = QStringLiteral("Вычисление отменено (прервано через %1).").arg(took);
        showResult("<p><b>" + text + "</b></p>", text + "\n");
        break;
    }
    default:
        setError(outcome->error);
        if (outcome->field)
            outcome->field->setFocus();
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
    if (locked) {
        m_focusBefore = QApplication::focusWidget();
        ui->cancelButton->setFocus();
    } else if (m_focusBefore) {
        m_focusBefore->setFocus();
    }
}

void ExampleWindow::showResult(const QString &html, const QString &plain)
{
    ui->resultView->setHtml(html);
    m_plain = plain;
    ui->copyButton->setEnabled(!plain.isEmpty());
}

void ExampleWindow::closeEvent(QCloseEvent *event)
{
    if (m_thread) {
        m_cancel.store(true);
        m_thread->wait();
    }
    QWidget::closeEvent(event);
}

} // namespace frame
