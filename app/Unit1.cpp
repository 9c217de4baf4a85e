// The main window's handlers.
#include "Unit1.h"
#include "ui_Unit1.h"

#include "Unit2.h"
#include "formlook.h"
#include "launcher.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <string_view>
#include <utility>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(new Ui::Form1)
{
    formlook::setUpWindow(this, false);
    ui->setupUi(this);
    // The title's fixed Russian text needs no glyphs from other fonts:
    // without font merging Qt skips the costly fallback search for it.
    for (auto [label, pixels] : {std::pair{ui->Label2, 27}, std::pair{ui->Label3, 33}}) {
        QFont font = formlook::pixelFont("Times New Roman", pixels);
        font.setStyleStrategy(QFont::NoFontMerging);
        label->setFont(font);
    }
    // Black text on the panel's shadow colour, as the window's own labels.
    for (QLabel *label : {ui->Label2, ui->Label3}) {
        label->setForegroundRole(QPalette::WindowText);
        label->adjustSize();
    }
    formlook::centreOnScreen(this);
}

TForm1::~TForm1()
{
    delete ui;
}

void TForm1::setAboutBox(TAboutBox *aboutBox)
{
    m_aboutBox = aboutBox;
}

void TForm1::N2Click()
{
    ui->ComboBox2->setVisible(!ui->ComboBox2->isVisible());
    ui->N2->setText(ui->ComboBox2->isVisible() ? "Скрыть все примеры" : "Показать все примеры");
}

void TForm1::ComboBox2Change()
{
    const QByteArray text = ui->ComboBox2->currentText().toLocal8Bit();
    launcher::RunExample(
        launcher::BuildExampleCommand(std::string_view(text.constData(), size_t(text.size()))));
}

void TForm1::N3Click()
{
    if (!m_aboutBox)
        return;
    m_aboutBox->show();
    m_aboutBox->raise();
    m_aboutBox->activateWindow();
}

void TForm1::BitBtn3Click()
{
    // Both buttons take the same role so that they keep this order under
    // every desktop's button layout; the answer is the button clicked.
    QMessageBox box(QMessageBox::Question, "Confirm", "Вы точно хотите выйти из программы");
    QPushButton *yes = box.addButton("&Yes", QMessageBox::ActionRole);
    QPushButton *no = box.addButton("&No", QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        QCoreApplication::quit();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program at once, about box or not.
    event->accept();
    if (m_aboutBox)
        m_aboutBox->hide();
    QCoreApplication::quit();
}
