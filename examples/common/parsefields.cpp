// The reader's forms for a line edit: its text read, and the edit named as
// the field of an error, so that the window puts the focus there.
#include "parse.h"

#include <QLineEdit>

namespace frame {

namespace {
QWidget *widget(const QLineEdit *edit)
{
    return const_cast<QLineEdit *>(edit);
}
} // namespace

IntegerText checkInteger(const QLineEdit *edit, const QString &name, const IntegerRange &range)
{
    return inField(widget(edit), [&] { return checkInteger(edit->text(), name, range); });
}

mpz_class readInteger(const QLineEdit *edit, const QString &name, const IntegerRange &range)
{
    return checkInteger(edit, name, range).value();
}

std::uint64_t readUnsigned(const QLineEdit *edit, const QString &name, std::uint64_t least,
                           std::uint64_t most, const QString &why)
{
    IntegerRange range;
    range.least = mpz_class(std::to_string(least));
    range.most = mpz_class(std::to_string(most));
    range.why = why;
    return std::stoull(checkInteger(edit, name, range).digits);
}

FractionText checkFraction(const QLineEdit *edit, const QString &name, std::size_t digits,
                           const QString &why)
{
    return inField(widget(edit), [&] { return checkFraction(edit->text(), name, digits, why); });
}

} // namespace frame
