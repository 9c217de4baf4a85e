// The main window: the course's title screen, the menu bar with its three
// commands, and the examples chooser above the title. Its layout, captions
// and bindings are in Unit1.ui; this class holds the handlers.
#pragma once

#include <QMainWindow>

class TAboutBox;

namespace Ui {
class Form1;
}

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The about box that N3Click shows; it lives as long as this window.
    void setAboutBox(TAboutBox *aboutBox);

public slots:
    void N2Click();
    void ComboBox2Change();
    void N3Click();
    void BitBtn3Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::Form1 *ui;
    TAboutBox *m_aboutBox = nullptr;
};
