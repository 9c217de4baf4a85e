/*
 * Times the multiplication of two long numbers by three methods and reports the product, the
 * comparison and, for short factors, the written layout. The prepare callback checks the fields
 * and returns a job that holds copies of them; the job obtains the factors, runs
 * raceMultiplication and passes the outcome to report(). The cost estimate is separate: raceCost
 * names its terms by key, and calibrateRace times the matching operation for each key, so the keys
 * must agree in both. Grid and placed() draw the layout, in which place 0 is the units column.
 */
#include "multiplywindow.h"
#include "memorymodel.h"

#include "multiplyinputs.h"
#include "numerals.h"
#include "parse.h"
#include "random.h"
#include "report.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The 32-word threshold is written out in this text, while the report takes kKaratsubaThreshold;
// they have to be changed together.
const char *const kExplanation =
    "<p>Школьное умножение «столбиком» умножает первый множитель на каждую цифру второго и "
    "складывает сдвинутые частичные произведения: для n- и m-значного множителей это n·m "
    "умножений цифр, для двух n-значных — n². Метод Карацубы делит каждый множитель пополам, "
    "a = a<sub>1</sub>·B<sup>k</sup> + a<sub>0</sub>, b = b<sub>1</sub>·B<sup>k</sup> + "
    "b<sub>0</sub>, и обходится тремя умножениями половин вместо четырёх:</p>"
    "<p align=\"center\">a·b = a<sub>1</sub>b<sub>1</sub>·B<sup>2k</sup> + "
    "(a<sub>1</sub>b<sub>1</sub> + a<sub>0</sub>b<sub>0</sub> + (a<sub>0</sub> − a<sub>1</sub>)"
    "(b<sub>1</sub> − b<sub>0</sub>))·B<sup>k</sup> + a<sub>0</sub>b<sub>0</sub>,</p>"
    "<p>и потому его время растёт как n<sup>log<sub>2</sub>3</sup> ≈ n<sup>1,585</sup>. Обе "
    "наши программы считают «цифрами» 64-битные машинные слова (B = 2<sup>64</sup>), а "
    "множители короче 32 слов умножают по-школьному. Эталон — mpz_mul из GMP, который на "
    "длинных числах переходит к методам Тоома и Шёнхаге — Штрассена (на быстром "
    "преобразовании Фурье). Каждое время — медиана нескольких замеров; следите, с какой длины "
    "Карацуба обгоняет школьный метод больше, чем на разброс замеров, и как растёт разрыв с "
    "длиной.</p>";

// A line of the layout: cells by place (0 = units), right-aligned, with a
// note after them.
class Grid
{
public:
    // The width of the digit area is fixed at places · cell characters, so rows line up in a
    // monospaced font.
    Grid(int places, int cell) : m_places(places), m_cell(cell) {}

    void line(const std::map<int, QString> &cells, const QString &note = {})
    {
        QString text;
        // Runs from the highest place down so that the units end up rightmost. A place without a
        // cell becomes blanks, and a cell at m_places or above is silently dropped, so the caller
        // must make the grid wide enough.
        for (int place = m_places - 1; place >= 0; --place) {
            const auto it = cells.find(place);
            text += (it == cells.end() ? QString() : it->second).rightJustified(m_cell);
        }
        if (!note.isEmpty())
            text += "    " + note;
        // A line of blanks alone is stored as an empty line.
        m_text += text.trimmed().isEmpty() ? QString() : text;
        m_text += '\n';
    }

    // A rule under the lowest `places` places.
    void rule(int places)
    {
        // With 6 places of 2 characters, a rule under 3 places is 6 blanks and then 6 dashes. The
        // min keeps the count of blanks from going negative when the rule is asked to be wider
        // than the grid.
        const int width = std::min(places, m_places) * m_cell;
        m_text += QString(m_places * m_cell - width, ' ') + QString(width, QChar(0x2500)) + '\n';
    }

    const QString &text() const { return m_text; }

private:
    int m_places;
    int m_cell;
    QString m_text;
};

// The digits of a decimal string placed from `shift` up, with `sign` in the
// place just left of them.
std::map<int, QString> placed(const std::string &digits, int shift, const QString &sign = {})
{
    // The string starts with the highest digit while places count from the units, hence the
    // reversed index. "123" with shift 1 puts 3 at place 1, 2 at place 2 and 1 at place 3; a sign
    // would go to place 4.
    std::map<int, QString> cells;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i)
        cells[shift + i] = QString(QChar(digits[std::size_t(n - 1 - i)]));
    if (!sign.isEmpty())
        cells[shift + n] = sign;
    return cells;
}

QString carriesNote(const std::vector<int> &carry)
{
    QStringList list;
    // Element 0 is left out and the rest follow from the low index up, which the report describes
    // as right to left: {0, 2, 1} gives "2 1". A list of one element gives an empty note.
    for (std::size_t i = 1; i < carry.size(); ++i)
        list << QString::number(carry[i]);
    return list.join(' ');
}

// A ratio of two times as a plain number: "0,84", "2,6", "15".
QString plainRatio(double ratio)
{
    // Fewer decimals as the ratio grows, since further digits would be lost in the spread of the
    // timings.
    return frame::decimal(ratio, ratio < 1 ? 2 : ratio < 10 ? 1 : 0);
}

// Our method's time over GMP's, or "не различить" where the spreads overlap.
QString againstGmp(const numtheory::Timing &ours, const numtheory::Timing &gmp)
{
    // Guards the divisions below against a median of zero.
    if (gmp.median <= 0)
        return QStringLiteral("—");
    // Neither side being measurably faster means that the spreads overlap; the ratio is still
    // shown, but marked as not distinguishable.
    if (!ours.measurablyFasterThan(gmp) && !gmp.measurablyFasterThan(ours))
        return plainRatio(ours.median / gmp.median) + " (не различить)";
    return plainRatio(ours.median / gmp.median);
}

// "3,2 мс (3,1–3,4 мс)": the median and the spread of the repeats; the
// median in seconds for a spreadsheet.
frame::Cell timeCell(const numtheory::Timing &t)
{
    frame::Cell cell(frame::duration(t.median) + " (" + frame::duration(t.fastest) + " – " +
                     frame::duration(t.slowest) + ")");
    cell.seconds = t.median;
    return cell;
}

// Why the schoolbook method was left out.
QString schoolbookSkipped(const numtheory::MultiplicationRace &race)
{
    const double products = race.wordProducts();
    // Splits the count into a mantissa and a power of ten: 50 000 · 50 000 words make 2.5·10⁹, so
    // the exponent is 9 and the mantissa 2.5. The logarithm needs a positive count, which holds
    // here because this text is used for products too large to race.
    const int exponent = int(std::floor(std::log10(products)));
    const double mantissa = products / std::pow(10.0, exponent);
    return "Школьный метод не запускался: ему нужно n·m = " +
           frame::thousands(static_cast<long long>(race.aWords)) + "·" +
           frame::thousands(static_cast<long long>(race.bWords)) + " ≈ " +
           frame::decimal(mantissa, 1) + "·10" + frame::sup(QString::number(exponent)) +
           " умножений машинных слов, больше предела 10" + frame::sup("9") +
           ". Его время растёт как n·m — вдвое длиннее множители, вчетверо дольше, — а гонка "
           "замеряет каждый метод " + frame::count("не меньше %n раз", numtheory::kMinRepeats) + ".";
}

// Only formats: the race is finished when this is called. The verdicts below are drawn from the
// measured spreads and not from the medians alone, so that noise is not reported as a win.
frame::Result report(const mpz_class &a, const mpz_class &b, bool generated,
                     const numtheory::MultiplicationRace &race)
{
    using frame::num;
    using frame::shortNum;
    frame::Report r;
    const std::size_t digits = frame::digitCount(race.product);
    r.answer("a · b = " + num(race.product));
    auto digitCount = [](std::size_t n) { return frame::digitsText(static_cast<long long>(n)); };
    r.paragraph("В множителе a " + digitCount(frame::digitCount(a)) + ", в b — " +
                digitCount(frame::digitCount(b)) + ", в произведении — " + digitCount(digits) +
                "; в машинных словах — " + frame::thousands(static_cast<long long>(race.aWords)) +
                " и " + frame::thousands(static_cast<long long>(race.bWords)) + ".");
    // Generated factors do not appear in the input fields, so the report has to show them,
    // shortened to 60 digits.
    if (generated)
        r.paragraph("Случайные множители: a = " + frame::esc(shortNum(a, 60)) +
                    ", b = " + frame::esc(shortNum(b, 60)) + ".");

    // The schoolbook flag counts only if that method ran; otherwise a skipped method would be
    // reported as a mismatch.
    const bool agree = race.karatsubaAgrees && (!race.schoolbookRan || race.schoolbookAgrees);
    if (agree)
        r.paragraph(
            race.schoolbookRan
                ? QStringLiteral(
                      "Проверка: произведения школьного метода, метода Карацубы и GMP совпадают.")
                : QStringLiteral("Проверка: произведения метода Карацубы и GMP совпадают."));
    else
        r.paragraph(
            QStringLiteral("<b>Ошибка: произведения не совпадают</b> — такого быть не должно."));

    r.heading("Время одного умножения");
    r.paragraph(QStringLiteral("Каждый метод замерен от %1 до %2 раз (больше %1 — пока все его "
                               "замеры вместе короче %3 с); в таблице — медиана и, в скобках, "
                               "самый быстрый и самый медленный замер.")
                    .arg(numtheory::kMinRepeats)
                    .arg(numtheory::kMaxRepeats)
                    .arg(frame::decimal(numtheory::kRepeatSeconds, 1)));
    frame::TraceTable times({"Метод", "Время", "Время / время GMP", "Совпадает с GMP"});
    auto yesNo = [](bool ok) { return ok ? QStringLiteral("да") : QStringLiteral("нет"); };
    if (race.schoolbookRan)
        times.addValues({"Школьный (наш)", timeCell(race.schoolbook),
                         againstGmp(race.schoolbook, race.gmp), yesNo(race.schoolbookAgrees)});
    else
        times.addRow({"Школьный (наш)", "не запускался", "—", "—"});
    times.addValues({"Карацуба (наш)", timeCell(race.karatsuba),
                     againstGmp(race.karatsuba, race.gmp), yesNo(race.karatsubaAgrees)});
    // GMP is the yardstick, so its ratio is 1 and there is nothing to compare its product with.
    times.addValues({"GMP, mpz_mul", timeCell(race.gmp), "1", "—"});
    r.table(times);

    // The order of these branches matters. A skipped schoolbook method has no times to compare,
    // and below the threshold both methods run the same loop, so both cases must be handled before
    // any timing is interpreted.
    if (!race.schoolbookRan) {
        r.paragraph(schoolbookSkipped(race));
    } else if (!race.karatsubaSplits()) {
        // The digit count is words · 64 bits · log10 2, with 0.30103 written as a fraction to stay
        // in integers. For the 32 words named in the explanation it is 2048 · 30103 / 100000 =
        // 616; dividing last keeps the precision.
        r.paragraph(QStringLiteral(
                        "Здесь Карацуба ничего не делит: множитель короче %1 машинных слов "
                        "(около %2 цифр) он сам умножает по-школьному, так что оба метода "
                        "выполняют один и тот же школьный цикл. Разница их времён здесь — не "
                        "заслуга метода, а накладные расходы вызова и разброс замеров.")
                        .arg(numtheory::kKaratsubaThreshold)
                        .arg(numtheory::kKaratsubaThreshold * 64 * 30103 / 100000));
    } else if (race.karatsuba.measurablyFasterThan(race.schoolbook)) {
        r.paragraph("Карацуба быстрее школьного метода в " +
                    frame::timesText(race.schoolbook.median / race.karatsuba.median) +
                    ": даже его самый медленный замер быстрее самого быстрого замера школьного "
                    "метода.");
    } else if (race.schoolbook.measurablyFasterThan(race.karatsuba)) {
        r.paragraph(QStringLiteral("На таких множителях Карацуба медленнее школьного метода: "
                                   "он делит их всего на несколько уровней, и экономия на "
                                   "четвёртом умножении не окупает лишних сложений."));
    } else {
        r.paragraph(QStringLiteral("Разница между Карацубой и школьным методом меньше разброса "
                                   "повторных замеров: на таких длинах методы не различить."));
    }
    // Stands apart from the chain above: it compares GMP with Karatsuba, whatever became of the
    // schoolbook method.
    if (race.gmp.measurablyFasterThan(race.karatsuba))
        r.paragraph(race.karatsubaSplits()
                        ? QStringLiteral("GMP здесь быстрее: кроме ассемблерных циклов, на "
                                         "длинных множителях он переходит к методам Тоома, а на "
                                         "очень длинных — к Шёнхаге — Штрассену, и их время "
                                         "растёт медленнее n<sup>1,585</sup>.")
                        : QStringLiteral("На коротких числах GMP быстрее за счёт ассемблерных "
                                         "циклов и меньших накладных расходов."));

    // The layout is optional: without one, the report states the digit limit instead.
    if (auto layout = numtheory::columnLayout(a, b)) {
        r.heading("Умножение столбиком");
        if (layout->negative)
            r.paragraph("Перемножаем модули " + frame::esc(QString::fromStdString(layout->a)) +
                        " и " + frame::esc(QString::fromStdString(layout->b)) +
                        "; знаки множителей разные, поэтому произведение будет отрицательным.");
        else if (a < 0)
            r.paragraph("Перемножаем модули " + frame::esc(QString::fromStdString(layout->a)) +
                        " и " + frame::esc(QString::fromStdString(layout->b)) +
                        "; оба множителя отрицательны, поэтому произведение положительно.");
        // The rows as steps, for going through them one at a time; the
        // whole layout after them, since it shows the product.
        frame::TraceTable steps({"Цифра b", "Разряд", "Частичное произведение", "Переносы"});
        // From here on in this block a is the digit string of the first factor and hides the
        // number of the same name, whose sign was needed just above.
        const QString a = QString::fromStdString(layout->a);
        for (const numtheory::ColumnRow &row : layout->rows) {
            const QString partial = QString::fromStdString(row.partial);
            const QString carries = carriesNote(row.carry);
            steps.addStep(QStringLiteral("Умножаем %1 на цифру %2 (разряд %3): %4, переносы "
                                         "справа налево %5.")
                              .arg(a)
                              .arg(row.digit)
                              .arg(row.shift)
                              .arg(partial, carries),
                          {QString::number(row.digit), QString::number(row.shift), partial,
                           carries});
        }
        // With a single row the partial product already is the product, so there is nothing to add
        // up.
        if (layout->rows.size() > 1)
            steps.addStep("Складываем частичные произведения по столбцам: " +
                              QString::fromStdString(layout->product) + ".",
                          {"", "", QString::fromStdString(layout->product), ""});
        r.table(steps);
        r.paragraph("Вся запись столбиком. Справа от каждой строки — цифра множителя b, на "
                    "которую она умножена, и переносы в следующий разряд, справа налево: от "
                    "младшего разряда к старшему.");
        r.preformatted(example2::columnLayoutText(*layout));
    } else {
        r.paragraph(QStringLiteral("Столбиком умножение записывается для множителей до %1 цифр.")
                        .arg(numtheory::kColumnLayoutMaxDigits));
    }
    return r.result();
}

// Decimal digits in 64-bit limbs.
double limbsOf(double digits)
{
    // Rounded up because a partly filled limb is still multiplied whole: 1000 digits need 51.9
    // limbs, so 52.
    return std::ceil(digits * std::log2(10.0) / 64);
}

// What the race spends on a method whose product takes t seconds: each
// measurement repeats a short product until 5 ms have passed, and the
// measurements go on from kMinRepeats to kMaxRepeats while they took less
// than kRepeatSeconds in all.
double raceSeconds(double t)
{
    // A product of a microsecond still costs 5 ms here, because its measurement is filled up with
    // repeats.
    const double measurement = std::max(t, 0.005);
    double spent = 0;
    unsigned n = 0;
    // The minimum of repeats is due however long they take, so a slow product costs at least
    // kMinRepeats · t. After that, the time budget or kMaxRepeats ends the loop, whichever is
    // reached first.
    while (n < numtheory::kMinRepeats ||
           (n < numtheory::kMaxRepeats && spent < numtheory::kRepeatSeconds)) {
        spent += measurement;
        ++n;
    }
    return spent;
}

// A typed factor's digits (0 when it has none).
double digitsIn(const QLineEdit *edit)
{
    const QString text = edit->text();
    // Counts digits without parsing the number, which keeps the estimate cheap for very long
    // texts. Signs and spaces do not count: "-12 345" has 5 digits.
    return double(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }));
}

} // namespace

frame::CostQuery example2::raceCost(double aDigits, double bDigits)
{
    const double na = limbsOf(aDigits), nb = limbsOf(bDigits);
    const double n = na + nb;
    frame::CostQuery query;
    // Adding 2 keeps the logarithm above 1 even for the smallest sizes, so a term's work does not
    // drop to zero.
    query.terms << frame::CostTerm{"2/gmp", n * std::log2(n + 2)}
                << frame::CostTerm{"2/karatsuba", numtheory::karatsubaBaseProducts(
                                                      std::size_t(na), std::size_t(nb))};
    // Left out for large factors, as the race then skips the method. Two factors of a million
    // digits have 51 906 limbs each, about 2.7·10⁹ word products, well over the 10⁹ quoted in the
    // report.
    if (na * nb <= numtheory::kSchoolbookMaxWordProducts)
        query.terms << frame::CostTerm{"2/schoolbook", na * nb};
    const double digits = aDigits + bDigits;
    // This term must stay last: combine treats the last time as a cost paid once and the ones
    // before it as raced methods.
    query.terms << frame::CostTerm{"2/decimal", digits * std::pow(std::log2(digits + 2), 2)};
    query.combine = [](const QList<double> &t) {
        double total = 0;
        // Works for three terms as well as four, since it stops before the last one instead of
        // naming positions. Each raced time is turned into the cost of its whole series of
        // measurements.
        for (qsizetype i = 0; i + 1 < t.size(); ++i)
            total += raceSeconds(t[i]);
        return total + t.last();
    };
    return query;
}

// Goes through the terms of the query, so the schoolbook method is not timed when the estimate has
// no such term.
QList<std::pair<QString, frame::CostSample>> example2::calibrateRace(const frame::CostQuery &query)
{
    QList<std::pair<QString, frame::CostSample>> out;
    for (const frame::CostTerm &term : query.terms) {
        // Two sizes well inside each law's range, milliseconds each.
        const QList<double> sizes = term.key == "2/karatsuba"    ? QList<double>{20000, 80000}
                                    : term.key == "2/schoolbook" ? QList<double>{10000, 30000}
                                                                 : QList<double>{20000, 200000};
        for (const double digits : sizes) {
            const mpz_class a = frame::randomDigits(std::uint64_t(digits));
            const mpz_class b = frame::randomDigits(std::uint64_t(digits));
            double work = 0;
            // The work of a sample comes from raceCost itself, so samples and estimates share one
            // unit. The sizes must be small enough for the term to exist: 30 000 digits are 1558
            // limbs, some 2.4 million products, so the schoolbook term is present.
            for (const frame::CostTerm &t : raceCost(digits, digits).terms)
                if (t.key == term.key)
                    work = t.work;
            double seconds = 0;
            if (term.key == "2/gmp") {
                // Declared outside the timed call, so that constructing and freeing it is not
                // measured.
                mpz_class p;
                seconds = frame::timeRun([&] { mpz_mul(p.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t()); });
            } else if (term.key == "2/karatsuba") {
                seconds = frame::timeRun([&] { numtheory::multiplyKaratsuba(a, b); });
            } else if (term.key == "2/schoolbook") {
                seconds = frame::timeRun([&] { numtheory::multiplySchoolbook(a, b); });
            } else {
                // The factors drawn, the product written in decimal.
                const mpz_class p = a * b;
                // Covers what happens once per run rather than per repeat: drawing two factors and
                // writing the product. The multiplication giving p is kept out of the timing.
                seconds = frame::timeRun([&] {
                    (void)frame::randomDigits(std::uint64_t(digits));
                    (void)frame::randomDigits(std::uint64_t(digits));
                    (void)p.get_str();
                });
            }
            out.append({term.key, {work, seconds}});
        }
    }
    return out;
}

QString example2::columnLayoutText(const numtheory::ColumnLayout &layout)
{
    const int la = int(layout.a.size()), lb = int(layout.b.size());
    const int maxCarry = layout.sumCarry.empty()
                             ? 0
                             : *std::max_element(layout.sumCarry.begin(), layout.sumCarry.end());
    // One blank between columns plus the widest entry: digits take one character, but a carry of
    // 10 or more takes two and would otherwise run into its neighbour.
    const int cell = (maxCarry >= 10 ? 2 : 1) + 1;
    // The extra two places leave room for a sign to the left of the longest number. For 12 · 34 =
    // 408 that makes 3 + 2 = 5 places.
    const int places = std::max({la, lb, int(layout.product.size())}) + 2;
    Grid grid(places, cell);
    const QString times = QStringLiteral("×"), plus = QStringLiteral("+");
    const QString sign = layout.negative ? QStringLiteral("−") : QString();

    grid.line(placed(layout.a, 0));
    grid.line(placed(layout.b, 0, times));
    grid.rule(std::max(la, lb) + 1);
    // For a one-digit multiplier the partial product is the result, so it is written once, with
    // its sign, and the sum is skipped.
    if (layout.rows.size() == 1) {
        const auto &row = layout.rows.front();
        grid.line(placed(layout.product, 0, sign),
                  "× " + QString::number(row.digit) + ": переносы " + carriesNote(row.carry));
        return grid.text();
    }
    for (const numtheory::ColumnRow &row : layout.rows) {
        // The first row has nothing above it to be added to, so it gets no plus. For 12 · 34 the
        // rows are 48 at shift 0 and 36 at shift 1, with the plus at place 3.
        grid.line(placed(row.partial, int(row.shift), row.shift == 0 ? QString() : plus),
                  "× " + QString::number(row.digit) + ": переносы " + carriesNote(row.carry));
    }
    grid.rule(int(layout.product.size()) + 1);
    std::map<int, QString> carries;
    // Zero carries are left blank, and if none remains the line is omitted altogether.
    for (std::size_t i = 0; i < layout.sumCarry.size(); ++i)
        if (layout.sumCarry[i] != 0)
            carries[int(i)] = QString::number(layout.sumCarry[i]);
    if (!carries.empty())
        grid.line(carries, QStringLiteral("переносы при сложении столбцов"));
    // The factors were written without signs, so this line is where a negative product gets its
    // minus.
    grid.line(placed(layout.product, 0, sign),
              layout.negative ? QStringLiteral("знаки множителей разные: произведение отрицательно")
                              : QString());
    return grid.text();
}

frame::ExampleWindow *example2::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow(QStringLiteral("Умножение длинных чисел"),
                                            QString::fromUtf8(kExplanation), parent);
    auto *inputs = new MultiplyInputs;
    window->setInputs(inputs);
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            // Typed factors are measured by their digits, generated ones by the length field, so
            // that both kinds share one cost formula.
            const auto digits = [typed = inputs->typed()](const QLineEdit *number, const QLineEdit *count) {
                return typed ? digitsIn(number) : double(frame::quietUnsigned(count, 1, 1000000));
            };
            const double a = digits(inputs->aEdit(), inputs->aDigitsEdit());
            const double b = digits(inputs->bEdit(), inputs->bDigitsEdit());
            // Zero covers an empty factor, and the upper bound is the one the prepare callback
            // enforces; outside it no estimate is given.
            if (a <= 0 || b <= 0 || a > 1000000 || b > 1000000)
                return std::nullopt;
            return raceCost(a, b);
        },
        calibrateRace});
    // Both factors, the three products, their texts and the trace: some
    // 110 bytes for each digit.
    window->setMemoryModel([inputs] {
        frame::MemoryModel byText = frame::textSizeModel(
            inputs, 110, QStringLiteral("произведение этих чисел"));
        if (inputs->typed())
            return byText();
        // In generated mode the fields hold lengths, not numbers: the text "1000000" is 7
        // characters but stands for a million digits. The byte count is therefore replaced, and
        // two such factors need 220 million bytes on top of kRunBytes.
        frame::MemoryNeed need = byText();
        need.bytes = frame::kRunBytes + 110 * (inputs->aDigitsEdit()->text().toDouble() +
                                               inputs->bDigitsEdit()->text().toDouble());
        need.fitting = [](double bytes) {
            // Inverts the formula above for two equal factors and rounds down to whole thousands.
            // With 1 000 000 bytes to spare, 9090 digits fit, so the advice is 4000 each. Below
            // 1000, or with no room at all, no advice is given.
            const auto digits = (long long)((bytes - frame::kRunBytes) / 110 / 2000) * 1000;
            return digits < 1000 ? QString()
                                 : QStringLiteral("множители %1").arg(
                                       frame::count("не больше %n знаков", digits));
        };
        return need;
    });
    window->setPrepare([inputs] {
        frame::IntegerRange range;
        range.digits = 1000000;
        range.why = QStringLiteral("Больше миллиона цифр пример не принимает.");
        // Read once and passed on, so the job treats the factors the way they were checked even if
        // the radio button is switched later.
        const bool typed = inputs->typed();
        frame::IntegerText a, b;
        std::uint64_t da = 0, db = 0;
        if (typed) {
            a = frame::checkInteger(inputs->aEdit(), "a", range);
            b = frame::checkInteger(inputs->bEdit(), "b", range);
        } else {
            da = frame::readUnsigned(inputs->aDigitsEdit(), "цифр в a", 1, 1000000);
            db = frame::readUnsigned(inputs->bDigitsEdit(), "цифр в b", 1, 1000000);
        }
        // The values are copied into the job, which leaves the widgets alone. The conversion of
        // typed text and the drawing of random digits happen inside it, so this callback does just
        // the checks.
        return frame::Job([typed, a, b, da, db](const numtheory::Progress &progress) {
            const mpz_class x = typed ? a.value() : frame::randomDigits(da);
            const mpz_class y = typed ? b.value() : frame::randomDigits(db);
            const numtheory::MultiplicationRace race =
                numtheory::raceMultiplication(x, y, progress);
            // The flag is inverted because report() asks whether the factors were generated.
            return report(x, y, !typed, race);
        });
    });
    return window;
}
