/*
 * Plays the sieve's crossings as an animation and maps the buttons and the slider onto the grid
 * view. The view owns the position in the sequence; the panel holds the timer, the crossings still
 * owed and a copy of the grid for starting over. The view's changed() signal leads back to
 * refresh(), so labels and buttons are recomputed from the view after a step, whoever made it.
 * Stepping by hand stops the timer first.
 */
#include "sievegridpanel.h"

#include "sievegridview.h"
#include "ui_sievegridpanel.h"

#include <QScrollArea>
#include <QTimer>

#include <array>

namespace {

// Crossings per second for the slider's positions 1 … 12.
constexpr std::array<int, 12> kSpeeds = {1, 2, 4, 8, 15, 30, 60, 125, 250, 500, 1000, 4000};

// The speed a new grid starts at: about a quarter of a minute for all of it,
// but no faster than 15 a second for a grid that fits the eye.
int startingSpeed(std::size_t crossings)
{
    // Levels are slider positions, one above the array index, so 5 means 15 a second. 300
    // crossings exceed 15 · 15 = 225 but not 30 · 15 = 450, which gives position 6; more than 1000
    // · 15 gives the last one.
    for (int level = 5; level < int(kSpeeds.size()); ++level)
        if (crossings <= std::size_t(kSpeeds[std::size_t(level - 1)]) * 15)
            return level;
    return int(kSpeeds.size());
}
constexpr int kTickMs = 40;

} // namespace

SieveGridPanel::SieveGridPanel(QWidget *parent)
    : QWidget(parent), ui(new Ui::SieveGridPanel), m_timer(new QTimer(this))
{
    ui->setupUi(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &SieveGridPanel::tick);
    connect(ui->playButton, &QPushButton::clicked, this, &SieveGridPanel::togglePlay);
    connect(ui->backButton, &QPushButton::clicked, this, &SieveGridPanel::stepBack);
    connect(ui->stepButton, &QPushButton::clicked, this, &SieveGridPanel::stepOnce);
    connect(ui->passButton, &QPushButton::clicked, this, &SieveGridPanel::finishPass);
    connect(ui->endButton, &QPushButton::clicked, this, &SieveGridPanel::finishAll);
    connect(ui->restartButton, &QPushButton::clicked, this, &SieveGridPanel::restart);
    // setValue() in setGrid() fires this signal too; m_settingSpeed keeps that change from
    // counting as the student's choice.
    connect(ui->speedSlider, &QSlider::valueChanged, this, [this] {
        m_speedChosen = m_speedChosen || !m_settingSpeed;
        refresh();
    });
    connect(ui->gridView, &SieveGridView::changed, this, &SieveGridPanel::refresh);
    refresh();
}

SieveGridPanel::~SieveGridPanel()
{
    // The Ui object has no QObject parent, so it is deleted here; the timer is a child and goes
    // with the panel.
    delete ui;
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
    // The copy is taken before the move, so restart() can hand the view the same grid again.
    m_grid = grid;
    ui->gridView->setGrid(std::move(grid));
    if (!m_speedChosen) {
        m_settingSpeed = true;
        // The view must already hold the new grid here, since crossingsInAll() counts what it was
        // given last.
        ui->speedSlider->setValue(startingSpeed(ui->gridView->crossingsInAll()));
        m_settingSpeed = false;
    }
    setPlaying(true);
}

void SieveGridPanel::clear()
{
    setPlaying(false);
    m_grid = {};
    ui->gridView->setGrid({});
}

void SieveGridPanel::restart()
{
    if (!ui->gridView->hasGrid())
        return;
    ui->gridView->setGrid(m_grid);
    setPlaying(true);
}

void SieveGridPanel::togglePlay()
{
    // Without a grid atEnd() is true as well, and restart() then returns at once.
    if (ui->gridView->atEnd())
        restart();
    else
        setPlaying(!isPlaying());
}

void SieveGridPanel::pause()
{
    if (isPlaying())
        setPlaying(false);
}

void SieveGridPanel::stepBack()
{
    setPlaying(false);
    ui->gridView->stepBack();
}

void SieveGridPanel::stepOnce()
{
    setPlaying(false);
    ui->gridView->step();
}

void SieveGridPanel::finishPass()
{
    setPlaying(false);
    ui->gridView->finishPass();
}

void SieveGridPanel::finishAll()
{
    setPlaying(false);
    ui->gridView->finishAll();
}

void SieveGridPanel::tick()
{
    // At 15 a second a tick adds 0.6: starting from 1, the first tick makes one crossing and
    // leaves 0.6, the second reaches 1.2 and leaves 0.2. At 4000 a second a tick adds 160, hence
    // the loop.
    m_owed += speed() * kTickMs / 1000.0;
    while (m_owed >= 1) {
        m_owed -= 1;
        if (!ui->gridView->step()) {
            setPlaying(false);
            return;
        }
    }
}

void SieveGridPanel::setPlaying(bool playing)
{
    m_owed = playing ? 1 : 0; // the first crossing comes at the first tick
    // A grid with no passes is at its end from the start, so the timer stays off for it.
    if (playing && ui->gridView->hasGrid() && !ui->gridView->atEnd())
        m_timer->start();
    else
        m_timer->stop();
    refresh();
}

void SieveGridPanel::refresh()
{
    const SieveGridView *view = ui->gridView;
    const bool any = view->hasGrid();
    ui->playButton->setText(isPlaying() ? QStringLiteral("Пауза") : QStringLiteral("Продолжить"));
    ui->playButton->setEnabled(any && !view->atEnd());
    ui->backButton->setEnabled(any && !view->atStart());
    ui->stepButton->setEnabled(any && !view->atEnd());
    ui->passButton->setEnabled(any && !view->atEnd());
    ui->endButton->setEnabled(any && !view->atEnd());
    ui->restartButton->setEnabled(any);
    ui->speedValue->setText(QStringLiteral("%1 в секунду").arg(speed()));
    ui->statusLabel->setText(view->status());
    // The cell being crossed out stays in sight, however long the grid.
    if (const QRect cell = view->cellRect(view->currentNumber()); !cell.isEmpty())
        ui->gridScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width(),
                                      cell.height());
}
