/*
 * Turns one line of text into a list of integers and fills that line with random sample numbers.
 * Reading goes in two passes: the text is first judged as a whole (empty, too few or too many
 * pieces), then parsed piece by piece. The first failure leaves as a frame::InputError that
 * carries the line edit, so a caller gets either the complete list or an exception, not a partial
 * list. The random fill only writes text in the same comma-separated form, to be read back like
 * typed input.
 */
#include "canonicalinputs.h"

#include "parse.h"
#include "random.h"
#include "ui_canonicalinputs.h"

#include <QRegularExpression>

CanonicalInputs::CanonicalInputs(QWidget *parent) : QWidget(parent), ui(new Ui::CanonicalInputs)
{
    ui->setupUi(this);
}

CanonicalInputs::~CanonicalInputs()
{
    delete ui;
}

std::vector<mpz_class> CanonicalInputs::numbers() const
{
    QLineEdit *edit = ui->numbersEdit;
    // split() keeps empty pieces: "12,,18" gives three, and the middle one is reported by its
    // position below. Empty text still gives one piece, so emptiness is tested on the text and not
    // on the count.
    const QStringList pieces = edit->text().split(QRegularExpression("[,;]"));
    if (edit->text().trimmed().isEmpty())
        throw frame::InputError(QStringLiteral("Поле «Числа» пусто: введите хотя бы два целых "
                                               "числа через запятую, например 360, 84."),
                                edit);
    // «12 18» is one number to the reader (a space splits digit groups):
    // the message says why, rather than that only one was typed.
    static const QRegularExpression spaced(QStringLiteral("\\d\\s+\\d"));
    // Has to come before the plain count check, which would catch the same input with a less
    // helpful message. "12 18" matches here, while a lone "12" falls through to the next check.
    if (pieces.size() < 2 && spaced.match(edit->text()).hasMatch())
        throw frame::InputError(QStringLiteral("Поле «Числа»: нужно хотя бы два числа, а пробел их "
                                               "не разделяет — он делит только группы по три "
                                               "цифры одного числа (1 000 000). Разделяйте "
                                               "числа запятой: 12, 18."),
                                edit);
    if (pieces.size() < 2)
        throw frame::InputError(QStringLiteral("Поле «Числа»: нужно хотя бы два числа через "
                                               "запятую, а введено одно."),
                                edit);
    if (pieces.size() > kMostNumbers)
        throw frame::InputError(QStringLiteral("Поле «Числа»: можно ввести не больше %1 чисел, "
                                               "а введено %2.")
                                    .arg(kMostNumbers)
                                    .arg(pieces.size()),
                                edit);
    std::vector<mpz_class> values;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString label = QStringLiteral("число %1").arg(i + 1);
        const QString piece = pieces[i].trimmed();
        if (piece.isEmpty())
            throw frame::InputError(QStringLiteral("Поле «Числа»: %1 пусто — между запятыми "
                                                   "ничего нет.")
                                        .arg(label),
                                    edit);
        frame::IntegerRange range;
        range.digits = kMostDigits;
        range.why = QStringLiteral("Более длинные числа раскладывались бы дольше: разложение "
                                   "произведения двух простых одной длины на каждые 10 цифр "
                                   "примерно вдесятеро дольше.");
        try {
            values.push_back(frame::inField(edit, [&] {
                return frame::parseInteger(piece, QStringLiteral("Числа: ") + label, range);
            }));
        } catch (const frame::InputError &) {
            // Numbers typed with spaces between them, not groups of three.
            static const QRegularExpression blanks(QStringLiteral("\\s+"));
            static const QRegularExpression spaced(QStringLiteral("^[+\\-−]?\\d+(\\s+\\d+)+$"));
            // Only digit groups parted by blanks, with an optional leading sign, get the new
            // message: "12 18 24" is answered with the suggestion "12, 18, 24". Anything else,
            // such as "12x", keeps the parser's own error.
            if (!spaced.match(piece).hasMatch())
                throw;
            throw frame::InputError(
                QStringLiteral("Поле «Числа», %1: в «%2» пробел не делит число на группы по три "
                               "цифры, как в «1 000 000», поэтому это не одно число. Несколько "
                               "чисел разделяйте запятой или точкой с запятой: «%3».")
                    .arg(label, piece, piece.split(blanks).join(", ")),
                edit);
        }
    }
    return values;
}

// Each number is the common part times its own cofactor, so the GCD is a multiple of that part: 12
// with cofactors 5 and 7 gives "60, 84", whose GCD is 12.
void CanonicalInputs::fillRandom()
{
    // A common part and small cofactors, so that the GCD is not 1.
    const long common = frame::randomBetween(2, 60) * frame::randomBetween(1, 30);
    const int count = int(frame::randomBetween(2, 4));
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(common * frame::randomBetween(1, 200));
    ui->numbersEdit->setText(parts.join(", "));
}
