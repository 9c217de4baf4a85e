// Step-by-step playback of a trace document.
#include "stepplayer.h"

#include "numerals.h"
#include "ui_stepplayer.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <initializer_list>

namespace frame {

namespace {

// The place of a name anchor, or a null cursor.
QTextCursor anchor(QTextDocument *document, const QString &name)
{
    // The first fragment in page order that carries the name wins. The position lies inside the
    // document passed in, so a later setHtml() makes the cursor useless and the lookup has to be
    // repeated after each render.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                QTextCursor cursor(document);
                cursor.setPosition(it.fragment().position());
                return cursor;
            }
    return {};
}

// Steps left out of the document's step lists (a bounded trace keeps its
// head and its tail).
long long omittedSteps(const TraceDoc &doc)
{
    long long n = 0;
    for (const Section &s : doc.sections)
        if (s.kind == Section::Kind::Steps)
            n += s.omitted;
    return n;
}

// The sentence of «Показать всё»: of a bounded trace, how many steps of how
// many, so that it agrees with the line «…» of the table.
QString allShownSentence(qsizetype kept, long long omitted)
{
    if (omitted == 0)
        return QStringLiteral("Показаны все шаги (%1).").arg(thousands(kept));
    return QStringLiteral("Показаны %1 из %2: %3 — на их месте строка «…».")
        .arg(count("%n шагов", kept), thousands(kept + omitted),
             count("ещё %n шагов не показаны", omitted));
}

// What is known after `position` of the document's steps: the sections from
// the heading that opens the first step list to the list that holds the
// current step. What stands before that heading (results stated ahead of
// their trace) and after that list (the rest of the trace, totals) waits for
// the last step.
TraceDoc knownAfter(const TraceDoc &doc, qsizetype position)
{
    qsizetype firstSteps = -1, upTo = doc.sections.size(), base = 0;
    for (qsizetype i = 0; i < doc.sections.size(); ++i) {
        const Section &s = doc.sections[i];
        if (s.kind != Section::Kind::Steps)
            continue;
        if (firstSteps < 0)
            firstSteps = i;
        if (position <= base) {
            upTo = i; // the list of the next step, not started yet
            break;
        }
        base += s.steps.size();
        if (position <= base) {
            upTo = i + 1;
            break;
        }
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < firstSteps; ++i)
        if (doc.sections[i].kind == Section::Kind::Heading)
            from = i;
    TraceDoc known = doc;
    known.sections = doc.sections.mid(from, upTo - from);
    Section note;
    note.text = Cell(QStringLiteral("Ответ и итог появятся после последнего шага; «Показать всё» "
                                    "(Alt+End) показывает их сразу."));
    note.text.html = "<i>" + note.text.text.toHtmlEscaped() + "</i>";
    known.sections.prepend(note);
    return known;
}

} // namespace

StepPlayer::StepPlayer(QWidget *parent) : QWidget(parent), ui(new Ui::StepPlayer)
{
    ui->setupUi(this);
    ui->view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(ui->startButton, &QPushButton::clicked, this, &StepPlayer::toStart);
    connect(ui->backButton, &QPushButton::clicked, this, &StepPlayer::back);
    connect(ui->forwardButton, &QPushButton::clicked, this, &StepPlayer::forward);
    connect(ui->allButton, &QPushButton::clicked, this, &StepPlayer::showAll);

    // The plain keys act while the focus is in the player; with Alt they
    // act anywhere in the window, since no input field takes Alt+arrows.
    auto keys = [this](std::initializer_list<QKeyCombination> combinations, void (StepPlayer::*slot)()) {
        for (const QKeyCombination key : combinations) {
            auto *shortcut = new QShortcut(QKeySequence(key), this);
            shortcut->setContext(key.keyboardModifiers() & Qt::AltModifier ? Qt::WindowShortcut
                                                                           : Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, slot);
        }
    };
    keys({Qt::Key_Home, Qt::AltModifier | Qt::Key_Home}, &StepPlayer::toStart);
    keys({Qt::Key_Left, Qt::Key_PageUp, Qt::AltModifier | Qt::Key_Left}, &StepPlayer::back);
    keys({Qt::Key_Right, Qt::Key_PageDown, Qt::AltModifier | Qt::Key_Right}, &StepPlayer::forward);
    keys({Qt::Key_End, Qt::AltModifier | Qt::Key_End}, &StepPlayer::showAll);
    setDocument(TraceDoc());
}

StepPlayer::~StepPlayer()
{
    delete ui;
}

QTextBrowser *StepPlayer::view() const
{
    return ui->view;
}

void StepPlayer::setDocument(const TraceDoc &doc)
{
    // The player keeps its own document and count, and both must be set before render(), which
    // reads them for the labels, the buttons and the highlight.
    m_doc = doc;
    m_count = m_doc.stepCount();
    ui->controls->setVisible(m_count > 0);
    ui->sentenceLabel->setVisible(m_count > 0);
    render(m_count, true);
}

void StepPlayer::toStart()
{
    emit stepCommanded();
    render(0, false);
}

void StepPlayer::back()
{
    emit stepCommanded();
    if (m_position > 0)
        render(m_position - 1, false);
}

void StepPlayer::forward()
{
    emit stepCommanded();
    // From «Показать всё» a step forward has nowhere to go.
    if (m_position < m_count)
        render(m_position + 1, false);
}

void StepPlayer::showAll()
{
    emit stepCommanded();
    render(m_count, true);
}

void StepPlayer::setPosition(qsizetype steps)
{
    // Out-of-range values go to the nearest end: with 12 steps, −3 gives 0 and 40 gives 12. Unlike
    // showAll(), 12 highlights the last step.
    render(std::clamp<qsizetype>(steps, 0, m_count), false);
}

QString StepPlayer::sentence() const
{
    return ui->sentenceLabel->text();
}

void StepPlayer::render(qsizetype position, bool all)
{
    const bool moved = position != m_position;
    m_position = position;
    m_all = all || m_count == 0;

    StepView view;
    view.shown = m_position;
    view.markCurrent = !m_all && m_position > 0;
    view.first = std::max<qsizetype>(0, m_position - (m_all ? kAllShown : kWindow));
    ui->view->setHtml(bodyHtml(isComplete() ? m_doc : knownAfter(m_doc, m_position), view));

    if (m_all)
        ui->sentenceLabel->setText(allShownSentence(m_count, omittedSteps(m_doc)));
    else if (m_position == 0)
        ui->sentenceLabel->setText(QStringLiteral("Шаги ещё не показаны: «Вперёд» (Alt+→) показывает первый."));
    else
        ui->sentenceLabel->setText(QStringLiteral("Шаг %1: %2")
                                       .arg(thousands(m_position), m_doc.step(m_position - 1).says));
    ui->positionLabel->setText(
        QStringLiteral("Шаг %1 из %2").arg(thousands(m_position), thousands(m_count)));

    // A button about to be disabled hands the focus to the view, so that the
    // keys stay with the player.
    for (QPushButton *b : {ui->startButton, ui->backButton, ui->forwardButton, ui->allButton})
        if (b->hasFocus())
            ui->view->setFocus();
    ui->startButton->setEnabled(m_position > 0);
    ui->backButton->setEnabled(m_position > 0);
    ui->forwardButton->setEnabled(m_position < m_count);
    ui->allButton->setEnabled(!m_all);

    if (view.markCurrent) {
        // The current step two thirds down the view, the steps before it
        // above. (QTextEdit::scrollToAnchor misplaces anchors inside tables.)
        const QTextCursor current = anchor(ui->view->document(), QStringLiteral("current"));
        if (!current.isNull()) {
            QScrollBar *bar = ui->view->verticalScrollBar();
            bar->setValue(bar->value() + ui->view->cursorRect(current).top() -
                          ui->view->viewport()->height() * 2 / 3);
        }
    }
    if (moved)
        emit positionChanged(m_position);
}

} // namespace frame
