#include "sievegridpanel.h"

#include "sievegridview.h"
#include "stepplayer.h"
#include "ui_sievegridpanel.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// Crossings per second for the slider's positions 1 … 12.
constexpr std::array<int, 12> kSpeeds = {1, 2, 4, 8, 15, 30, 60, 125, 250, 500, 1000, 4000};

// The speed a new grid starts at: about a quarter of a minute for all of it,
// but no faster than 15 a second for a grid that fits the eye.
int startingSpeed(std::size_t crossings)
{
    for (int level = 5; level < int(kSpeeds.size()); ++level)
        if (crossings <= std::size_t(kSpeeds[std::size_t(level - 1)]) * 15)
            return level;
    return int(kSpeeds.size());
}
constexpr int kTickMs = 40;
// Cells below this size do not hold a number legibly: the grid scrolls
// rather than shrink them further (unless its width asks for less).
constexpr int kLeastCell = 22;
constexpr int kLargestCell = 48;

} // namespace

SieveGridPanel::SieveGridPanel(QWidget *parent)
    : QWidget(parent), ui(new Ui::SieveGridPanel), m_timer(new QTimer(this))
{
    ui->setupUi(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &SieveGridPanel::tick);
    connect(ui->playButton, &QPushButton::clicked, this, &SieveGridPanel::togglePlay);
    connect(ui->speedSlider, &QSlider::valueChanged, this, [this] {
        m_speedChosen = m_speedChosen || !m_settingSpeed;
        refresh();
    });
    ui->gridScroll->viewport()->installEventFilter(this);
    refresh();
}

SieveGridPanel::~SieveGridPanel()
{
    // The Ui object has no QObject parent, so it is deleted here; the timer is a child and goes
    // with the panel.
    delete ui;
}

void SieveGridPanel::setPlayer(frame::StepPlayer *player)
{
    m_player = player;
    connect(player, &frame::StepPlayer::positionChanged, this, &SieveGridPanel::follow);
    // A step of the student's own stops the playing.
    connect(player, &frame::StepPlayer::stepCommanded, this, &SieveGridPanel::pause);
}

SieveGridView *SieveGridPanel::view() const
{
    return ui->gridView;
}

bool SieveGridPanel::isPlaying() const
{
    return m_timer->isActive();
}

int SieveGridPanel::speed() const
{
    return kSpeeds[std::size_t(std::clamp(ui->speedSlider->value(), 1, int(kSpeeds.size())) - 1)];
}

void SieveGridPanel::setGrid(numtheory::SieveGrid grid)
{
    ui->gridView->setGrid(std::move(grid));
    fitCells();
    if (!m_speedChosen) {
        m_settingSpeed = true;
        ui->speedSlider->setValue(startingSpeed(ui->gridView->crossingsInAll()));
        m_settingSpeed = false;
    }
    if (m_player)
        m_player->setPosition(0);
    setPlaying(true);
}

void SieveGridPanel::clear()
{
    setPlaying(false);
    ui->gridView->setGrid({});
}

void SieveGridPanel::togglePlay()
{
    if (ui->gridView->atEnd() && m_player) {
        m_player->setPosition(0);
        setPlaying(true);
    } else {
        setPlaying(!isPlaying());
    }
}

void SieveGridPanel::pause()
{
    if (isPlaying())
        setPlaying(false);
}

void SieveGridPanel::follow(qsizetype position)
{
    if (!ui->gridView->hasGrid())
        return;
    ui->gridView->showCrossings(std::size_t(position));
    refresh();
}

void SieveGridPanel::tick()
{
    // By the time since the last tick, not the tick's length: a long trace
    // page renders slower than the timer ticks, and the speed still holds.
    m_owed += speed() * double(m_clock.restart()) / 1000.0;
    const auto due = qsizetype(m_owed);
    if (due == 0 || !m_player)
        return;
    m_owed -= double(due);
    // One move of the player for all the crossings of a tick: it renders
    // its page once.
    m_player->setPosition(m_player->position() + due);
    if (m_player->position() >= m_player->stepCount())
        setPlaying(false);
}

void SieveGridPanel::setPlaying(bool playing)
{
    m_owed = playing ? 1 : 0; // the first crossing comes at the first tick
    m_clock.restart();
    if (playing && ui->gridView->hasGrid() && !ui->gridView->atEnd())
        m_timer->start();
    else
        m_timer->stop();
    refresh();
}

bool SieveGridPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->gridScroll->viewport() && event->type() == QEvent::Resize)
        fitCells();
    return QWidget::eventFilter(watched, event);
}

void SieveGridPanel::fitCells()
{
    SieveGridView *view = ui->gridView;
    if (!view->hasGrid())
        return;
    // The scroll bar's room is kept, so that showing it does not change
    // the width the cells were fitted to.
    const QSize room = ui->gridScroll->viewport()->size();
    const int width = room.width() - (ui->gridScroll->verticalScrollBar()->isVisible()
                                          ? 0
                                          : ui->gridScroll->verticalScrollBar()->sizeHint().width());
    const int byWidth = std::max(1, width - 1) / view->columns();
    const int whole = std::min(byWidth, std::max(1, room.height() - 1) / view->rows());
    const int cell = whole >= kLeastCell ? whole : std::min(byWidth, kLeastCell);
    if (std::min(cell, kLargestCell) != view->cellSize())
        view->setCellSize(std::min(cell, kLargestCell));
    refresh();
}

void SieveGridPanel::refresh()
{
    const SieveGridView *view = ui->gridView;
    const bool any = view->hasGrid();
    ui->playButton->setText(isPlaying() ? QStringLiteral("Пауза")
                            : any && view->atEnd() ? QStringLiteral("Сначала")
                                                   : QStringLiteral("Проиграть"));
    ui->playButton->setEnabled(any);
    ui->speedValue->setText(QStringLiteral("%1 в секунду").arg(speed()));
    // The cell being crossed out stays in sight, however long the grid.
    if (const QRect cell = view->cellRect(view->currentNumber()); !cell.isEmpty())
        ui->gridScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width(),
                                      cell.height());
}
