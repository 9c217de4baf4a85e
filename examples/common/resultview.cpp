#include "resultview.h"

#include "report.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace frame {

ResultView::ResultView(QWidget *parent) : QTextBrowser(parent)
{
    // Breaks at word boundaries for the prose; numbers too long for a line
    // break anywhere (Report shortens those that would slow the layout).
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QString ResultView::selectedText() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    QString out;
    const QTextTable *lastTable = nullptr;
    int lastRow = -1, lastColumn = -1;
    bool first = true;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        QString text = block.text().mid(from, std::max(0, to - from));
        text.replace(QChar::LineSeparator, ' ');
        text.replace(QChar::Nbsp, ' ');
        QTextCursor at(block);
        const QTextTable *table = at.currentTable();
        if (table) {
            const QTextTableCell cell = table->cellAt(at);
            // Digit groups of a number in a cell go, so that the cell is one
            // value (the rich text has made their thin spaces plain ones);
            // a row of words («… ещё 193 502 строки не показаны») keeps them.
            for (qsizetype i = text.startsWith(QStringLiteral("…")) ? 0 : text.size() - 2; i > 0; --i)
                if (text[i].isSpace() && text[i - 1].isDigit() && text[i + 1].isDigit())
                    text.remove(i, 1);
            if (!first) {
                if (table == lastTable && cell.row() == lastRow)
                    out += cell.column() == lastColumn ? QStringLiteral(" ") : QStringLiteral("\t");
                else
                    out += '\n';
            }
            lastRow = cell.row();
            lastColumn = cell.column();
        } else if (!first) {
            out += '\n';
        }
        lastTable = table;
        out += text;
        first = false;
    }
    return cleanCopy(out);
}

QMimeData *ResultView::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedText());
    return data;
}

} // namespace frame
