// Helpers for tests that answer the program's message boxes and run its
// event loop to its end.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs `act` on the message box once it is shown (from within its own loop),
// and closes the box if `act` left it open. The watch ends with `context` if
// no box comes.
inline void whenMessageBoxShown(QObject *context, std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(box);
            // A check that failed inside `act` left before answering: the box
            // is closed here, so that the test goes on and reports it.
            if (box->isVisible())
                box->reject();
        }
    });
    poll->start(10);
}

inline QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Runs the application's event loop until something ends it; false when it
// did not end within the time given.
inline bool loopEnds(int milliseconds)
{
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    limit.start(milliseconds);
    return QCoreApplication::exec() == 0 && !timedOut;
}
