// The two size models of a run's memory.
#include "memorymodel.h"

#include "numerals.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace frame {

// The returned model reads the form at each call, so it follows later edits. Fields that are
// disabled or hidden within the form are not counted, and once the form is destroyed only
// kRunBytes remains.
MemoryModel textSizeModel(QWidget *form, double perChar, const QString &what)
{
    return [form = QPointer<QWidget>(form), perChar, what] {
        qsizetype chars = 0;
        if (form)
            for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
                if (edit->isVisibleTo(form) && edit->isEnabled())
                    chars += edit->text().size();
        MemoryNeed need;
        need.bytes = kRunBytes + perChar * double(chars);
        need.what = what;
        need.fitting = [perChar](double bytes) {
            // Rounded down to whole thousands: 10 500 bytes above kRunBytes at 4 bytes a character
            // are 2625, offered as 2000. Less than 1000, or a negative figure when bytes is below
            // kRunBytes, gives no suggestion.
            const double chars = std::floor((bytes - kRunBytes) / perChar / 1000.0) * 1000.0;
            return chars < 1000 ? QString()
                                : QStringLiteral("числа общей длиной %1")
                                      .arg(count("не больше %n знаков", (long long)chars));
        };
        return need;
    };
}

MemoryModel countModel(QLineEdit *field, double perUnit, const QString &what, const QString &fits)
{
    return [field = QPointer<QLineEdit>(field), perUnit, what, fits] {
        bool ok = false;
        // Group spaces are removed first, so "1 000" reads as 1000; text that fails to read, a
        // negative value or a destroyed field counts as 0 units.
        const double units = field ? field->text().remove(QChar(kGroupSpace)).remove(' ').toDouble(&ok) : 0;
        MemoryNeed need;
        need.bytes = kRunBytes + perUnit * (ok ? std::max(units, 0.0) : 0.0);
        need.what = what;
        need.fitting = [perUnit, fits](double bytes) {
            const double units = std::floor((bytes - kRunBytes) / perUnit);
            return units < 1 ? QString() : fits.arg(thousands((long long)units));
        };
        return need;
    };
}

} // namespace frame
