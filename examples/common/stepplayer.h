// Plays a trace back one step at a time for a class: «В начало», «Назад»,
// «Вперёд», «Показать всё», the current step highlighted and kept in view,
// and one sentence under the trace saying what that step did.
//
//     auto *player = new frame::StepPlayer;
//     player->setDocument(doc);   // a frame::TraceDoc; shows it whole
//
// The view shows the document's answer and sections; of its steps (counted
// over all step lists in page order) the first position() are shown and the
// later ones hidden. position() runs from 0 (no step yet) to stepCount();
// «Показать всё» shows every step with no highlight, while stepping onto the
// last step highlights it like any other. A document without steps is shown
// whole and the controls are hidden.
//
// Before the last step the view shows only what is known by then: from the
// heading that opens the first step list to the step list under way, below
// a line saying that the answer and the totals come after the last step;
// sections stated ahead of the trace and those after the current list wait.
// When steps were left out of a bounded trace, «Показать всё» says how many
// of how many are shown.
//
// Keys: anywhere in the window Alt+Home «В начало», Alt+← «Назад», Alt+→
// «Вперёд», Alt+End «Показать всё» (no input field takes them); while the
// focus is in the player (its view or its buttons) also Home, ← and PgUp,
// → and PgDn, End. The buttons' tooltips name them.
//
// Cost: each move re-renders the page (a table row costs about 0.3 ms to lay
// out), with at most kWindow steps before the current one (earlier ones are
// summed up in one line), so a trace of any length moves in some 30 ms;
// «Показать всё» renders at most kAllShown steps, the last ones, in some
// 0.3 s, and says how many earlier ones it left out. A bounded trace
// (numtheory::Steps keeps 220 by default) is always shown whole.
#pragma once

#include "tracedoc.h"

#include <QWidget>

class QTextBrowser;

namespace Ui {
class StepPlayer;
}

namespace frame {

class StepPlayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr qsizetype kWindow = 100;
    static constexpr qsizetype kAllShown = 1000;

    explicit StepPlayer(QWidget *parent = nullptr);
    ~StepPlayer() override;

    // Shows doc with all its steps.
    void setDocument(const TraceDoc &doc);
    const TraceDoc &document() const { return m_doc; }

    qsizetype position() const { return m_position; }
    // At the last step or showing all: the answer and the totals are known.
    bool isComplete() const { return m_all || m_position == m_count; }
    qsizetype stepCount() const { return m_count; }
    // The sentence under the trace.
    QString sentence() const;
    QTextBrowser *view() const;

public slots:
    void toStart();
    void back();
    void forward();
    void showAll();
    // Shows the first `steps` steps, the last of them highlighted.
    void setPosition(qsizetype steps);

signals:
    void positionChanged(qsizetype position);
    // «В начало», «Назад», «Вперёд» or «Показать всё» was asked for (by a
    // button or a key), whether or not the position moved.
    void stepCommanded();

private:
    void render(qsizetype position, bool all);

    Ui::StepPlayer *ui;
    TraceDoc m_doc;
    qsizetype m_count = 0;
    qsizetype m_position = 0;
    bool m_all = true;
};

} // namespace frame
