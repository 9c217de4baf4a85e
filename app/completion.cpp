// The completion rule of the examples chooser.
#include "completion.h"

#include <algorithm>

namespace completion {

std::optional<Result> complete(const QStringList &captions, const QString &text, int selectionStart,
                               int selectionLength, QChar typed, int currentIndex)
{
    if (typed.category() == QChar::Other_Control)
        return std::nullopt;

    // The text before the selection, or the whole text when nothing is
    // selected; a selection given out of the text's bounds is clipped to it.
    const qsizetype start = std::clamp<qsizetype>(selectionStart, 0, text.size());
    const QString lookedUp = (selectionLength > 0 ? text.left(start) : text) + typed;

    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QString &caption = captions.at(i);
        if (!caption.startsWith(lookedUp, Qt::CaseInsensitive))
            continue;
        const int index = static_cast<int>(i);
        return Result{lookedUp + caption.mid(lookedUp.size()), static_cast<int>(lookedUp.size()),
                      index, index != currentIndex};
    }
    return std::nullopt;
}

} // namespace completion
