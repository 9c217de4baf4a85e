#include "radixwindow.h"

#include "numtheory/radix.h"
#include "parse.h"
#include "radixinputs.h"
#include "report.h"

#include <QLineEdit>

#include <string>

namespace radix = numtheory::radix;

namespace {

const char *const kExplanation =
    "<p>Запись a<sub>n</sub>…a<sub>1</sub>a<sub>0</sub>,a<sub>−1</sub>…a<sub>−k</sub> в системе "
    "с основанием p означает число Σ a<sub>i</sub>·p<sup>i</sup>. Сначала находим его значение "
    "<b>по схеме Горнера</b>: N = (…(a<sub>n</sub>·p + a<sub>n−1</sub>)·p + …)·p + "
    "a<sub>0</sub>. Целую часть переводим в систему с основанием q <b>делением на q с "
    "остатком</b>: остатки — это цифры ответа, прочитанные снизу вверх. Дробную часть "
    "<b>умножаем на q</b>: целая часть каждого произведения — очередная цифра. Дробь рациональна, "
    "поэтому остатки рано или поздно повторяются: с первого повторившегося остатка цифры идут по "
    "кругу, и этот <b>период</b> пишут в скобках. Обратите внимание: конечная дробь в одной "
    "системе может стать бесконечной в другой (0,1<sub>10</sub> = 0,0(0011)<sub>2</sub>).</p>";

// Answers longer than this are shown shortened; the copy holds them whole.
constexpr int kShownAnswer = 2000;

QString allowedDigits(int base)
{
    if (base <= 10)
        return QStringLiteral("0–%1").arg(base - 1);
    if (base == 11)
        return QStringLiteral("0–9 и A");
    return QStringLiteral("0–9 и A–%1").arg(QChar(radix::digitChar(base - 1)));
}

bool isRadixDigit(QChar c)
{
    return c.isDigit() || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// position counts the characters of the text without its group separators;
// the message counts them in the text as typed.
QString errorMessage(const radix::InputError &e, int base, const frame::Ungrouped &typed)
{
    using Kind = radix::InputError::Kind;
    const QString c = QString::fromStdString(e.character);
    const std::size_t index = e.position >= 1 ? e.position - 1 : 0;
    const qsizetype position =
        index < typed.position.size() ? typed.position[index] + 1 : qsizetype(e.position);
    const QString where = QStringLiteral("в позиции %1").arg(position);
    switch (e.kind) {
    case Kind::Empty:
        return QStringLiteral("Поле «Число»: в нём нет ни одной цифры. Введите цифры системы с "
                              "основанием %1 (%2), при необходимости со знаком впереди и дробной "
                              "частью через запятую.")
            .arg(base)
            .arg(allowedDigits(base));
    case Kind::NotADigit:
        return QStringLiteral("Поле «Число»: символ «%1» %2 — не цифра. В системе с основанием %3 "
                              "цифры %4; знак ставят впереди, дробную часть отделяют запятой или "
                              "точкой.")
            .arg(c, where)
            .arg(base)
            .arg(allowedDigits(base));
    case Kind::DigitTooLarge: {
        const QString value =
            e.digit >= 10 ? QStringLiteral(" (её значение %1)").arg(e.digit) : QString();
        return QStringLiteral("Поле «Число»: цифры «%1»%2 %3 нет в системе с основанием %4: там "
                              "цифры %5.")
            .arg(c, value, where)
            .arg(base)
            .arg(allowedDigits(base));
    }
    case Kind::SecondSeparator:
        return QStringLiteral("Поле «Число»: второй разделитель «%1» %2. Целую и дробную части "
                              "разделяет только одна запятая или точка.")
            .arg(c, where);
    case Kind::MisplacedSign:
        return QStringLiteral("Поле «Число»: знак «%1» %2. Знак ставят только перед числом.")
            .arg(c, where);
    case Kind::TooLong: {
        const auto digits = std::count_if(typed.text.begin(), typed.text.end(), isRadixDigit);
        return QStringLiteral("Поле «Число»: в нём %1, а допустимо не больше %2. Перевод "
                              "более длинного числа занял бы больше нескольких секунд.")
            .arg(frame::withCount(std::uint64_t(digits), "цифра", "цифры", "цифр"),
                 frame::withCount(radix::kMaxInputDigits, "цифры", "цифр", "цифр"));
    }
    }
    return {};
}

// A long string as its first and last characters around "…".
QString shortText(const std::string &s, qsizetype keep)
{
    return frame::shortDigits(QString::fromStdString(s), keep, "знак", "знака", "знаков");
}

QString digitCell(char digit)
{
    const int value = radix::digitValue(digit);
    return value < 10 ? QString(QChar(digit))
                      : QStringLiteral("%1 (%2)").arg(QChar(digit)).arg(value);
}

QString fractionCell(const mpz_class &numerator, const mpz_class &denominator)
{
    return frame::shortNum(numerator, 30) + "/" + frame::shortNum(denominator, 30);
}

std::string typedText(const radix::Number &n)
{
    std::string s = n.negative ? "-" : "";
    s += n.integerDigits.empty() ? "0" : n.integerDigits;
    if (!n.fractionDigits.empty())
        s += "," + n.fractionDigits;
    return s;
}

// Plain "-1A,3(45)" with its minus made the true sign for the screen.
QString screenNumber(const std::string &s, std::size_t keep)
{
    QString text = shortText(s, keep).toHtmlEscaped();
    if (text.startsWith('-'))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

void addHornerSteps(frame::Report &report, const radix::Conversion &c)
{
    report.heading("1. Значение числа по схеме Горнера");
    frame::TraceTable table({"Шаг", "Цифра", "Предыдущее · p + цифра"});
    auto addRows = [&](const std::vector<radix::HornerStep> &steps) {
        mpz_class previous = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const radix::HornerStep &s = steps[i];
            table.addRow({QString::number(i + 1), digitCell(s.digit),
                          QStringLiteral("%1 · %2 + %3 = <b>%4</b>")
                              .arg(frame::num(previous))
                              .arg(c.from)
                              .arg(s.value)
                              .arg(frame::num(s.accumulated))});
            previous = s.accumulated;
        }
    };
    addRows(c.integerHorner);
    if (c.integerHorner.empty())
        table.addRow({"—", "—", "целой части нет: 0"});
    report.paragraph(QStringLiteral("Целая часть, цифры слева направо:"));
    report.table(table);
    report.paragraph(QStringLiteral("Целая часть равна <b>%1</b> (в десятичной записи).")
                         .arg(frame::num(c.integer)));
    if (c.fractionHorner.empty())
        return;
    table = frame::TraceTable({"Шаг", "Цифра", "Предыдущее · p + цифра"});
    addRows(c.fractionHorner);
    const std::size_t k = c.fractionHorner.size();
    report.paragraph(QStringLiteral("Цифры после запятой по той же схеме дают целое число F, а "
                                    "дробная часть равна F / p%1:")
                         .arg(frame::sup(QString::number(k))));
    report.table(table);
    const mpz_class &f = c.fractionHorner.back().accumulated;
    QString reduced = QStringLiteral("%1 / %2%3 = %1/%4")
                          .arg(frame::num(f))
                          .arg(c.from)
                          .arg(frame::sup(QString::number(k)))
                          .arg(frame::num(c.fractionScale));
    if (c.numerator == 0)
        reduced += " = 0";
    else if (c.denominator != c.fractionScale)
        reduced += " = <b>" + fractionCell(c.numerator, c.denominator) + "</b> после сокращения";
    report.paragraph(QStringLiteral("Дробная часть: %1.").arg(reduced));
}

void addDivisionSteps(frame::Report &report, const radix::Conversion &c)
{
    report.heading(QStringLiteral("2. Целая часть: деление на q = %1 с остатком").arg(c.to));
    frame::TraceTable table({"Делимое", "Частное", "Остаток — цифра"});
    for (const radix::DivisionStep &s : c.division)
        table.addRow({frame::num(s.dividend), frame::num(s.quotient),
                      digitCell(radix::digitChar(s.remainder))});
    report.table(table);
    report.paragraph(QStringLiteral("Остатки, прочитанные снизу вверх: <b>%1</b>.")
                         .arg(QString::fromStdString(c.integerDigits)));
}

void addMultiplicationSteps(frame::Report &report, const radix::Conversion &c)
{
    if (c.numerator == 0)
        return;
    report.heading(QStringLiteral("3. Дробная часть: умножение на q = %1").arg(c.to));
    const std::size_t mu = c.preperiod.size();
    frame::TraceTable table({"Шаг", "Дробь · q", "Цифра", "Остаток", "Примечание"});
    for (std::size_t i = 0; i < c.multiplication.size(); ++i) {
        const radix::MultiplicationStep &s = c.multiplication[i];
        QString note;
        if (c.periodLength != 0 && i == mu)
            note = QStringLiteral("начало периода");
        if (s.next == 0)
            note = QStringLiteral("остаток 0: дробь кончилась");
        else if (c.periodLength != 0 && i + 1 == mu + c.period.size() && !c.periodTruncated)
            note = QStringLiteral("остаток повторил остаток перед шагом %1 — дальше цифры идут "
                                  "по кругу")
                       .arg(mu + 1);
        table.addRow({QString::number(i + 1),
                      QStringLiteral("%1 · %2 = %3/%4")
                          .arg(fractionCell(s.numerator, c.denominator))
                          .arg(c.to)
                          .arg(frame::shortNum(mpz_class(s.numerator * c.to), 30),
                               frame::shortNum(c.denominator, 30)),
                      digitCell(radix::digitChar(s.digit)), fractionCell(s.next, c.denominator),
                      note});
    }
    const mpz_class steps = mpz_class(static_cast<unsigned long>(mu)) + c.periodLength;
    const auto shown = static_cast<unsigned long>(c.multiplication.size());
    if (steps > shown) {
        const mpz_class left = steps - shown;
        if (left.fits_ulong_p())
            table.addOmitted(left.get_ui());
        else
            table.addRow({"…",
                          QStringLiteral("ещё %1 шагов до конца периода не показаны")
                              .arg(frame::shortNum(left, 30)),
                          "", "", ""});
    }
    report.table(table);
}

frame::Result run(const radix::Number &number, int from, int to,
                  const numtheory::Progress &progress)
{
    const radix::Conversion c = radix::convert(number, from, to, progress);
    const std::string answer = c.text();
    const std::string typed = typedText(number);

    frame::Report report;
    report.answer(screenNumber(typed, 60) + frame::sub(QString::number(from)) + " = " +
                  screenNumber(answer, 120) + frame::sub(QString::number(to)));
    if (answer.size() > std::size_t(kShownAnswer) || typed.size() > 60)
        report.raw(QStringLiteral("<p>Ответ целиком (%1) копирует кнопка «Копировать».</p>")
                       .arg(frame::withCount(answer.size(), "знак", "знака", "знаков")),
                   QString::fromStdString(answer) + "\n");

    if (c.numerator != 0) {
        const QString denominator = frame::shortNum(c.denominator, 40);
        if (c.periodLength == 0)
            report.paragraph(
                QStringLiteral("Дробная часть в системе с основанием %1 конечна: %2 "
                               "после запятой (знаменатель несократимой дроби %3 "
                               "составлен из простых делителей числа %1).")
                    .arg(to)
                    .arg(frame::withCount(c.preperiod.size(), "цифра", "цифры", "цифр"),
                         denominator));
        else {
            const QString period =
                frame::shortNum(c.periodLength, 40) + QChar(0x00A0) +
                (c.periodLength.fits_ulong_p()
                     ? frame::plural(c.periodLength.get_ui(), "цифра", "цифры", "цифр")
                     : QStringLiteral("цифр"));
            QString text =
                c.preperiod.empty()
                    ? QStringLiteral(
                          "Дробная часть чисто периодическая: период начинается сразу после "
                          "запятой, в нём — %1")
                          .arg(period)
                    : QStringLiteral("Дробная часть периодическая: до периода %1, в периоде — %2")
                          .arg(frame::withCount(c.preperiod.size(), "цифра", "цифры", "цифр"),
                               period);
            text += QStringLiteral(" (знаменатель несократимой дроби %1 не составлен из одних "
                                   "простых делителей числа %2).")
                        .arg(denominator)
                        .arg(to);
            if (c.periodTruncated)
                text += QStringLiteral(" Такой период целиком не выписать: ответ, который копирует "
                                       "«Копировать», содержит его первые %1.")
                            .arg(frame::withCount(c.period.size(), "цифру", "цифры", "цифр"));
            report.paragraph(text);
        }
    }
    if (number.negative && (c.integer != 0 || c.numerator != 0))
        report.paragraph(QStringLiteral("Знак «−» переходит в ответ без изменений: переводим "
                                        "модуль числа."));

    if (!c.traced) {
        report.paragraph(
            QStringLiteral("Шаги расписываются только для чисел не длиннее %1 цифр, "
                           "а в этом числе %2. Ответ выше полный.")
                .arg(radix::kTraceDigits)
                .arg(frame::withCount(number.integerDigits.size() + number.fractionDigits.size(),
                                      "цифра", "цифры", "цифр")));
        return report.result();
    }
    addHornerSteps(report, c);
    addDivisionSteps(report, c);
    addMultiplicationSteps(report, c);
    return report.result();
}

} // namespace

frame::ExampleWindow *example10::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Системы счисления", kExplanation, parent);
    auto *inputs = new RadixInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] {
        const auto from = int(frame::readUnsigned(inputs->fromEdit(), "Из системы с основанием p",
                                                  2, 36, QStringLiteral("Цифр 0–9 и A–Z — 36.")));
        const auto to = int(frame::readUnsigned(inputs->toEdit(), "в систему с основанием q", 2,
                                                36, QStringLiteral("Цифр 0–9 и A–Z — 36.")));
        QLineEdit *edit = inputs->numberEdit();
        const frame::Ungrouped typed =
            frame::ungroup(edit->text(), QStringLiteral("Число"), isRadixDigit, edit);
        auto parsed = radix::parse(typed.text.toStdString(), from);
        if (const auto *error = std::get_if<radix::InputError>(&parsed))
            throw frame::InputError(errorMessage(*error, from, typed), edit);
        const radix::Number number = std::get<radix::Number>(std::move(parsed));
        return frame::Job([number, from, to](const numtheory::Progress &progress) {
            return run(number, from, to, progress);
        });
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
