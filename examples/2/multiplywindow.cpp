#include "multiplywindow.h"

#include "multiplyinputs.h"
#include "parse.h"
#include "random.h"
#include "report.h"

#include <QLineEdit>

#include <algorithm>
#include <map>

namespace {

const char *const kExplanation =
    "<p>Школьное умножение «столбиком» умножает первый множитель на каждую цифру второго и "
    "складывает сдвинутые частичные произведения: для двух n-значных чисел это n² умножений "
    "цифр. Метод Карацубы делит каждый множитель пополам, a = a<sub>1</sub>·B<sup>m</sup> + "
    "a<sub>0</sub>, b = b<sub>1</sub>·B<sup>m</sup> + b<sub>0</sub>, и обходится тремя "
    "умножениями половин вместо четырёх:</p>"
    "<p align=\"center\">a·b = a<sub>1</sub>b<sub>1</sub>·B<sup>2m</sup> + "
    "(a<sub>1</sub>b<sub>1</sub> + a<sub>0</sub>b<sub>0</sub> + (a<sub>0</sub> − a<sub>1</sub>)"
    "(b<sub>1</sub> − b<sub>0</sub>))·B<sup>m</sup> + a<sub>0</sub>b<sub>0</sub>,</p>"
    "<p>и потому его время растёт как n<sup>log<sub>2</sub>3</sup> ≈ n<sup>1,585</sup>. Обе "
    "наши программы считают «цифрами» 64-битные машинные слова (B = 2<sup>64</sup>), а короткие "
    "половины умножают по-школьному. Эталон — mpz_mul из GMP, который на больших числах "
    "переходит к методам Тоома и быстрому преобразованию Фурье. Следите, с какой длины "
    "Карацуба обгоняет школьный метод и как растёт разрыв с длиной.</p>";

// A line of the layout: cells by place (0 = units), right-aligned, with a
// note after them.
class Grid
{
public:
    Grid(int places, int cell) : m_places(places), m_cell(cell) {}

    void line(const std::map<int, QString> &cells, const QString &note = {})
    {
        QString text;
        for (int place = m_places - 1; place >= 0; --place) {
            const auto it = cells.find(place);
            text += (it == cells.end() ? QString() : it->second).rightJustified(m_cell);
        }
        if (!note.isEmpty())
            text += "    " + note;
        m_text += text.trimmed().isEmpty() ? QString() : text;
        m_text += '\n';
    }

    // A rule under the lowest `places` places.
    void rule(int places)
    {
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
    for (std::size_t i = 1; i < carry.size(); ++i)
        list << QString::number(carry[i]);
    return list.join(' ');
}

// "в сколько раз" as words, or a dash when there is nothing to compare with.
QString ratio(double slow, double fast)
{
    return fast > 0 ? frame::timesText(slow / fast) : QStringLiteral("—");
}

frame::Result report(const mpz_class &a, const mpz_class &b, bool generated,
                     const numtheory::MultiplicationRace &race)
{
    using frame::num;
    using frame::shortNum;
    frame::Report r;
    const std::size_t digits = frame::digitCount(race.product);
    r.answer("a · b = " + num(race.product));
    const QString sizes =
        "В множителе a " + frame::withCount(frame::digitCount(a), "цифра", "цифры", "цифр") +
        ", в b — " + frame::withCount(frame::digitCount(b), "цифра", "цифры", "цифр") +
        ", в произведении — " + frame::withCount(digits, "цифра", "цифры", "цифр") + ".";
    r.paragraph(sizes);
    if (generated)
        r.paragraph("Случайные множители: a = " + frame::esc(shortNum(a, 60)) +
                    ", b = " + frame::esc(shortNum(b, 60)) + ".");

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
    frame::TraceTable times({"Метод", "Время", "Дольше, чем GMP, в", "Совпадает с GMP"});
    auto yesNo = [](bool ok) { return ok ? QStringLiteral("да") : QStringLiteral("нет"); };
    if (race.schoolbookRan)
        times.addRow({"Школьный (наш)", frame::duration(race.schoolbookSeconds),
                      ratio(race.schoolbookSeconds, race.gmpSeconds),
                      yesNo(race.schoolbookAgrees)});
    else
        times.addRow({"Школьный (наш)", "не запускался", "—", "—"});
    times.addRow({"Карацуба (наш)", frame::duration(race.karatsubaSeconds),
                  ratio(race.karatsubaSeconds, race.gmpSeconds), yesNo(race.karatsubaAgrees)});
    times.addRow({"GMP, mpz_mul", frame::duration(race.gmpSeconds), "—", "—"});
    r.table(times);

    if (!race.schoolbookRan) {
        r.paragraph("Школьный метод не запускался: в длинном множителе больше " +
                    frame::withCount(numtheory::kSchoolbookMaxDigits, "цифры", "цифр", "цифр") +
                    ", и он считал бы слишком долго.");
    } else if (race.karatsubaSeconds < race.schoolbookSeconds / 1.05) {
        r.paragraph("Карацуба быстрее школьного метода в " +
                    ratio(race.schoolbookSeconds, race.karatsubaSeconds) + ".");
    } else {
        r.paragraph(
            QStringLiteral("На таких коротких множителях Карацуба не быстрее школьного метода: "
                           "половины короче %1 машинных слов он сам умножает по-школьному, а "
                           "экономия на четвёртом умножении не окупает лишних сложений.")
                .arg(numtheory::kKaratsubaThreshold));
    }
    if (race.gmpSeconds > 0 && race.karatsubaSeconds > race.gmpSeconds * 3)
        r.paragraph("GMP здесь быстрее: его ассемблерные циклы и методы Тоома и "
                    "Шёнхаге — Штрассена растут медленнее n<sup>1,585</sup>.");

    if (auto layout = numtheory::columnLayout(a, b)) {
        r.heading("Умножение столбиком");
        r.paragraph("Справа от каждой строки — цифра множителя b, на которую она умножена, и "
                    "переносы в следующий разряд, от младшего разряда к старшему.");
        r.preformatted(example2::columnLayoutText(*layout));
    } else {
        r.paragraph(QStringLiteral("Столбиком умножение записывается для множителей до %1 цифр.")
                        .arg(numtheory::kColumnLayoutMaxDigits));
    }
    return r.result();
}

} // namespace

QString example2::columnLayoutText(const numtheory::ColumnLayout &layout)
{
    const int la = int(layout.a.size()), lb = int(layout.b.size());
    const int maxCarry = layout.sumCarry.empty()
                             ? 0
                             : *std::max_element(layout.sumCarry.begin(), layout.sumCarry.end());
    const int cell = (maxCarry >= 10 ? 2 : 1) + 1;
    const int places = std::max({la, lb, int(layout.product.size())}) + 2;
    Grid grid(places, cell);
    const QString times = QStringLiteral("×"), plus = QStringLiteral("+");
    const QString sign = layout.negative ? QStringLiteral("−") : QString();

    grid.line(placed(layout.a, 0));
    grid.line(placed(layout.b, 0, times));
    grid.rule(std::max(la, lb) + 1);
    if (layout.rows.size() == 1) {
        const auto &row = layout.rows.front();
        grid.line(placed(layout.product, 0, sign),
                  "× " + QString::number(row.digit) + ": переносы " + carriesNote(row.carry));
        return grid.text();
    }
    for (const numtheory::ColumnRow &row : layout.rows) {
        grid.line(placed(row.partial, int(row.shift), row.shift == 0 ? QString() : plus),
                  "× " + QString::number(row.digit) + ": переносы " + carriesNote(row.carry));
    }
    grid.rule(int(layout.product.size()) + 1);
    std::map<int, QString> carries;
    for (std::size_t i = 0; i < layout.sumCarry.size(); ++i)
        if (layout.sumCarry[i] != 0)
            carries[int(i)] = QString::number(layout.sumCarry[i]);
    if (!carries.empty())
        grid.line(carries, QStringLiteral("переносы при сложении столбцов"));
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
    window->setPrepare([inputs] {
        frame::IntegerRange range;
        range.digits = 1000000;
        range.why = QStringLiteral("Больше миллиона цифр пример не принимает.");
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
        return frame::Job([typed, a, b, da, db](const numtheory::Progress &progress) {
            const mpz_class x = typed ? a.value() : frame::randomDigits(da);
            const mpz_class y = typed ? b.value() : frame::randomDigits(db);
            const numtheory::MultiplicationRace race =
                numtheory::raceMultiplication(x, y, progress);
            return report(x, y, !typed, race);
        });
    });
    return window;
}
