// libFuzzer target for the chooser's completion rule.
//
// Input layout: byte 0 picks the list (even: the course's catalogue; odd:
// captions taken from the input), bytes 1-3 give the selection's start and
// length and the selected caption, each reduced into range; the rest is
// UTF-8 split at '\n' into the field's text, the typed character (the first
// UTF-16 unit of the second piece) and, for an odd byte 0, the captions.
//
// Oracle, with "typed text" = the text before the selection (the whole text
// when nothing is selected) followed by the typed character:
// - a result exists exactly when some caption starts with the typed text,
//   letter case ignored, and its caption is the first such in list order;
//   a control character (Backspace, Tab...) completes nothing;
// - its text is the typed text unchanged (the user's letters) followed by the
//   rest of that caption, and exactly that rest is selected;
// - raiseChange is true exactly when the caption differs from the one
//   selected before.
#include "completion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QStringList &catalogue()
{
    static const QStringList captions{
        QStringLiteral("Арифметические действия с дробями 1"),
        QStringLiteral("Умножение длинных чисел 2"),
        QStringLiteral("Сравнение быстродействия алгоритмов нахождения НОД 3"),
        QStringLiteral("Разложение на частное и остаток 4"),
        QStringLiteral("Вычисление коэффициентов Безу 5"),
        QStringLiteral("Простые множители 6"),
        QStringLiteral("Решето Эратосфена 7"),
        QStringLiteral("Нахождение НОД по каноническому разложению 8"),
        QStringLiteral("Генерация последовательности Фибоначчи 9"),
        QStringLiteral("Системы счисления 10"),
        QStringLiteral("Модулярная арифметика 11"),
        QStringLiteral("Поиск множителей методом Ферма 12"),
    };
    return captions;
}

// The string as UTF-8 in quotes, control characters as \xNN.
QByteArray quoted(const QString &s)
{
    QByteArray out = "\"";
    for (char c : s.toUtf8()) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
            out += "\\x" +
                   QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out + '"';
}

[[noreturn]] void fail(const char *what, const QStringList &captions, const QString &text,
                       int selectionStart, int selectionLength, QChar typed, int currentIndex,
                       const std::optional<completion::Result> &result)
{
    std::fprintf(stderr, "completion::complete: %s\n", what);
    std::fprintf(stderr, "  text %s selection %d+%d typed U+%04X currentIndex %d\n",
                 quoted(text).constData(), selectionStart, selectionLength, typed.unicode(),
                 currentIndex);
    if (result)
        std::fprintf(stderr, "  result text %s selectionStart %d index %d raiseChange %d\n",
                     quoted(result->text).constData(), result->selectionStart, result->index,
                     int(result->raiseChange));
    else
        std::fprintf(stderr, "  result: none\n");
    for (qsizetype i = 0; i < captions.size() && i < 16; ++i)
        std::fprintf(stderr, "  caption %lld %s\n", static_cast<long long>(i),
                     quoted(captions[i]).constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const bool ownCaptions = data[0] & 1;
    const QList<QByteArray> pieces =
        QByteArray(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4)).split('\n');
    const QString text = QString::fromUtf8(pieces.value(0));
    const QString typedPiece = QString::fromUtf8(pieces.value(1));
    if (typedPiece.isEmpty())
        return 0;
    const QChar typed = typedPiece.front();

    QStringList captions = catalogue();
    if (ownCaptions) {
        captions.clear();
        for (qsizetype i = 2; i < pieces.size(); ++i)
            captions << QString::fromUtf8(pieces[i]);
    }

    const int selectionStart = int(data[1] % (text.size() + 1));
    const int selectionLength = int(data[2] % (text.size() - selectionStart + 1));
    const int currentIndex = int(data[3] % (captions.size() + 1)) - 1;

    const auto result =
        completion::complete(captions, text, selectionStart, selectionLength, typed, currentIndex);
    auto check = [&](bool ok, const char *what) {
        if (!ok)
            fail(what, captions, text, selectionStart, selectionLength, typed, currentIndex,
                 result);
    };

    const QString typedText = (selectionLength > 0 ? text.left(selectionStart) : text) + typed;
    qsizetype first = -1;
    for (qsizetype i = 0; i < captions.size() && first < 0; ++i) {
        if (captions[i].startsWith(typedText, Qt::CaseInsensitive))
            first = i;
    }

    if (typed.category() == QChar::Other_Control) {
        check(!result, "a control character (Backspace, Tab, Escape...) completed a caption");
        return 0;
    }
    if (!result) {
        check(first < 0, "no result although a caption starts with the typed text");
        return 0;
    }
    check(first >= 0, "a result although no caption starts with the typed text");
    check(result->index == first, "not the first caption in list order that matches");
    check(result->text.startsWith(typedText), "the typed text is not kept as typed");
    const QString &caption = captions[first];
    check(result->text == typedText + caption.mid(typedText.size()),
          "the text is not the typed text followed by the rest of the caption");
    check(result->selectionStart == typedText.size(), "the selection is not the added rest");
    check(result->raiseChange == (result->index != currentIndex),
          "raiseChange does not tell whether the selected caption changed");
    return 0;
}
