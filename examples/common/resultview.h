// The result view: rich text, selectable, whose copy of a selection (Ctrl+C,
// drag) is plain text another program reads back: the rows of a table as
// tab-separated lines, one cell's value per column, "-" for the minus sign
// of a number, no zero-width spaces. Costs one pass over the selected blocks.
#pragma once

#include <QTextBrowser>

namespace frame {

class ResultView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ResultView(QWidget *parent = nullptr);

    // The selection as the copy gives it.
    QString selectedText() const;

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace frame
