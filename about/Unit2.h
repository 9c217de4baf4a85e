// The about box: the program's name, version, authors and acknowledgements.
// Created hidden once at start-up; shown modelessly, and hidden again by OK
// or its close box, keeping its contents for the next show.
//
// Its layout and texts come from Unit2.ui when it is created. What only the
// shown box needs waits for its first show: the labels' sizes (which load
// the fonts) and the logo, picked for the scale of the screen the box is on
// (pictures::logo) and picked again when the box moves to a screen of
// another scale.
#pragma once

#include <QDialog>

namespace Ui {
class AboutBox;
}

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    void setVisible(bool visible) override;

public slots:
    void OKButtonClick();

private:
    void layOut();
    void showLogo();

    Ui::AboutBox *ui;
    bool m_laidOut = false;
};
