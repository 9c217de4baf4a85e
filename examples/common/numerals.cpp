// Numbers as text; Russian counts through the examples' translation file.
#include "numerals.h"

#include "numtheory/bignum.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <climits>

namespace frame {

namespace {

constexpr char kContext[] = "frame";
const QChar kMinus(0x2212);

struct Loaded
{
    QTranslator *translator = new QTranslator;
    bool ok = false;
};

// Made once, on whatever thread asks first; it then belongs to the
// application's thread, which outlives every worker.
const Loaded &loaded()
{
    static const Loaded once = [] {
        Loaded l;
        l.ok = l.translator->load(QStringLiteral(":/i18n/examples_ru.qm"));
        if (QCoreApplication *app = QCoreApplication::instance())
            l.translator->moveToThread(app->thread());
        return l;
    }();
    return once;
}

} // namespace

QString thousands(long long n)
{
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                               : static_cast<unsigned long long>(n);
    QString digits = QString::number(magnitude);
    if (digits.size() >= 4)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QChar(kGroupSpace));
    return n < 0 ? QChar(0x2212) + digits : digits;
}

QString num(const mpz_class &n)
{
    QString s = QString::fromStdString(n.get_str());
    if (!s.isEmpty() && s[0] == '-')
        s[0] = kMinus;
    return s;
}

QString num(long n)
{
    return num(mpz_class(n));
}

QString num(const mpq_class &q)
{
    if (q.get_den() == 1)
        return num(q.get_num());
    return num(q.get_num()) + "/" + num(q.get_den());
}

std::size_t digitCount(const mpz_class &n)
{
    return numtheory::decimalDigits(n);
}

QString shortDigits(QStringView text, qsizetype keep, Counted counted)
{
    if (text.size() <= keep)
        return text.toString();
    const qsizetype part = std::max<qsizetype>(1, keep / 2 - 2);
    return text.left(part).toString() + QChar(0x2026) + text.right(part).toString() + " (" +
           (counted == Counted::Digits ? digitsText(text.size())
                                       : count("%n знаков", text.size())) +
           ")";
}

QString shortNum(const mpz_class &n, int keep)
{
    if (mpz_sizeinbase(n.get_mpz_t(), 10) <= std::size_t(keep))
        return num(n);
    const QString s = QString::fromStdString(mpz_class(abs(n)).get_str());
    return (n < 0 ? QString(kMinus) : QString()) + shortDigits(s, keep);
}

QString shortNum(const mpq_class &q, int keep)
{
    if (q.get_den() == 1)
        return shortNum(q.get_num(), keep);
    return shortNum(q.get_num(), keep) + "/" + shortNum(q.get_den(), keep);
}

QString count(const char *text, long long n)
{
    // The forms depend on the last two digits only; a count beyond int keeps
    // its last six so that Qt's rules see the same ending.
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                               : static_cast<unsigned long long>(n);
    const int forms = magnitude <= INT_MAX ? int(magnitude) : int(magnitude % 1000000 + 1000000);
    QString form = loaded().translator->translate(kContext, text, nullptr, forms);
    if (form.isEmpty())
        form = QString::fromUtf8(text);
    return form.replace(QLatin1String("%n"), thousands(n));
}

QString keepDigitGroups(const QString &html)
{
    if (!html.contains(QChar(kGroupSpace)))
        return html;
    // One pass: a regular expression would try every start inside a long
    // run of digits, quadratic in a million-digit number.
    const auto digit = [&](qsizetype i) { return i < html.size() && html[i].isDigit(); };
    QString out;
    out.reserve(html.size() + html.size() / 8);
    qsizetype done = 0;
    for (qsizetype i = 0; i < html.size();) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        // A run of digits and the groups joined to it by U+202F.
        qsizetype end = i;
        bool grouped = false;
        for (;;) {
            while (digit(end))
                ++end;
            if (end < html.size() && html[end] == QChar(kGroupSpace) && digit(end + 1)) {
                grouped = true;
                ++end;
                continue;
            }
            break;
        }
        if (grouped) {
            out += QStringView(html).mid(done, i - done);
            out += QStringLiteral("<span style=\"white-space:pre\">");
            out += QStringView(html).mid(i, end - i);
            out += QStringLiteral("</span>");
            done = end;
        }
        i = end;
    }
    out += QStringView(html).mid(done);
    return out;
}

QString digitsText(long long n)
{
    return count("%n цифр", n);
}

bool installTranslator(QCoreApplication &app)
{
    const Loaded &l = loaded();
    if (l.ok)
        app.installTranslator(l.translator);
    // Qt's own texts of the file and print dialogs; a system without them
    // shows those dialogs in English, nothing worse.
    static QTranslator qt;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (qt.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qt.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                QCoreApplication::applicationDirPath() + QStringLiteral("/translations")))
        app.installTranslator(&qt);
    return l.ok;
}

QString cleanCopy(QString text)
{
    text.remove(QChar(0x200B));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool next = i + 1 < text.size();
        // A sign ("−17", "−FF", "−(2·3 + 1)/3") is the ASCII one; a minus
        // between spaced terms ("a − b") is left as it is.
        if (c == kMinus && next && !text[i + 1].isSpace()) {
            out += '-';
            continue;
        }
        // The thin spaces between digit groups go: "1 000 000" is pasted as
        // one number.
        if ((c == QChar(kGroupSpace) || c == QChar(0x2009)) && i > 0 && next && text[i - 1].isDigit() &&
            text[i + 1].isDigit())
            continue;
        out += c;
    }
    return out;
}

} // namespace frame
