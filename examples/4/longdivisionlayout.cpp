#include "longdivisionlayout.h"

#include <QStringList>

QString longDivisionLayout(const numtheory::LongDivision &d)
{
    const QString minus(QChar(0x2212));
    const QString dividend = QString::fromStdString(d.dividend);
    const QString divisor = QString::fromStdString(d.divisor.get_str());
    const QString quotient = QString::fromStdString(d.quotient);
    // Column of the dividend's digit i is i + 1: the first column is kept for
    // the minus signs.
    QStringList left;
    auto put = [&](const QString &text, qsizetype lastColumn) {
        left << QString(std::max<qsizetype>(0, lastColumn - text.size() + 1), ' ') + text;
    };
    put(dividend, dividend.size());
    bool first = true;
    const auto &steps = d.steps.head(); // all of them: the dividend is short
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto &step = steps[k];
        const qsizetype column = qsizetype(step.lastDigit) + 1;
        // Steps with digit 0 only bring the next digit down; school writes no
        // subtraction for them.
        if (step.digit == 0 && k + 1 < steps.size())
            continue;
        const QString partial = QString::fromStdString(step.partial.get_str());
        if (!first)
            put(partial, column);
        const QString product = QString::fromStdString(step.product.get_str());
        const qsizetype width = std::max(partial.size(), product.size());
        put(minus + product, column);
        put(QString(width, QChar(0x2500)), column);
        first = false;
    }
    put(QString::fromStdString(d.remainder.get_str()), qsizetype(d.dividend.size()));

    qsizetype width = 0;
    for (const QString &line : left)
        width = std::max(width, line.size());
    const QStringList right{
        divisor, QString(std::max(divisor.size(), quotient.size()), QChar(0x2500)), quotient};
    QStringList lines;
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        QString line = left.value(i).leftJustified(width + 1, ' ');
        if (i < right.size())
            line += QChar(0x2502) + right[i];
        lines << line;
    }
    // Trailing spaces on the left-only lines are not needed.
    for (QString &line : lines)
        while (line.endsWith(' '))
            line.chop(1);
    return lines.join('\n');
}
