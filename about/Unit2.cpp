// The about box's handlers; its layout and texts are in Unit2.ui.
#include "Unit2.h"
#include "ui_Unit2.h"

#include "formlook.h"

#include <QLabel>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), ui(new Ui::AboutBox)
{
    ui->setupUi(this);
    formlook::setUpWindow(this, true);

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
    formlook::centreOnScreen(this);
}

TAboutBox::~TAboutBox() { delete ui; }

void TAboutBox::OKButtonClick() { close(); }
