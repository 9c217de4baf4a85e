// The about box: the program's name, version, authors and acknowledgements.
// Created hidden once at start-up; shown modelessly, and hidden again by OK
// or its close box, keeping its contents for the next show.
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

    Ui::AboutBox *ui;
    bool m_laidOut = false;
};
