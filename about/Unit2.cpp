// The about box's handlers; its layout and texts are in Unit2.ui.
#include "Unit2.h"
#include "ui_Unit2.h"

#include "formlook.h"
#include "pictures.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), ui(new Ui::AboutBox)
{
    formlook::setUpWindow(this, true);
    ui->setupUi(this);
}

void TAboutBox::setVisible(bool visible)
{
    // The labels are measured, the logo decoded and the box placed when it
    // is first shown, so that start-up loads no font and no picture for a
    // box most starts never open.
    if (visible && !m_laidOut) {
        layOut();
        formlook::centreOnScreen(this); // makes the native window
        showLogo();
        if (QWindow *window = windowHandle())
            connect(window, &QWindow::screenChanged, this, &TAboutBox::showLogo);
        m_laidOut = true;
    }
    QDialog::setVisible(visible);
}

void TAboutBox::layOut()
{
    // Headings in the window's font in bold; the labels size themselves to
    // their text, the word-wrapped ones keep their width and take the height
    // their lines need.
    QFont bold = font();
    bold.setBold(true);
    for (QLabel *heading : {ui->ProductName, ui->Version, ui->Copyright, ui->Comments})
        heading->setFont(bold);
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label == ui->ProgramIcon)
            continue;
        if (label->wordWrap())
            label->resize(label->width(), label->heightForWidth(label->width()));
        else
            label->adjustSize();
    }
}

void TAboutBox::showLogo()
{
    const QPixmap shown = ui->ProgramIcon->pixmap();
    const QPixmap logo = pictures::logo(devicePixelRatio());
    if (shown.isNull() || shown.devicePixelRatio() != logo.devicePixelRatio())
        ui->ProgramIcon->setPixmap(logo);
}

TAboutBox::~TAboutBox()
{
    delete ui;
}

void TAboutBox::OKButtonClick()
{
    close();
}
