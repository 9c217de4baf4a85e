// The application object. An exception that escapes an event handler is
// shown in a message box, and the event loop goes on.
#pragma once

#include <QApplication>

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void showFault(const QString &message);
    bool m_showingFault = false;
};
