// Driving an example window from a test as a student would: its widgets
// found by their object names, a run started with Enter in a field and
// waited for. Header-only; a test adds this folder to its include path.
#pragma once

#include "examplewindow.h"

#include <QSignalSpy>
#include <QTest>

namespace window_driver {

// The child widget of that name; a missing one ends the test program, since
// every later step would fail for the same reason.
template <class T> T *child(const QWidget *root, const char *name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Presses Enter in `where` and waits for the run to end; Idle when it did
// not end within the timeout.
inline frame::ExampleWindow::Status runWithEnter(frame::ExampleWindow *window, QWidget *where,
                                                 int timeoutMs = 120000)
{
    QSignalSpy finished(window, &frame::ExampleWindow::runFinished);
    QTest::keyClick(where, Qt::Key_Return);
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return frame::ExampleWindow::Status::Idle;
    return window->status();
}

} // namespace window_driver
