// Automatic completion of the examples chooser, free of any GUI.
//
// A typed character is looked up together with the field's text before the
// selection (the whole text when nothing is selected) as the start of a
// caption, letter case ignored, first match in list order. One pass over the
// captions, each compared over the looked-up text's length: O(captions × text).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace completion {

struct Result
{
    QString text;       // the field's new text: typed prefix (user's case) + rest of the caption
    int selectionStart; // the added rest is selected from here to the end of text
    int index;          // the caption now selected
    bool raiseChange;   // true when index differs from the caption selected before
};

// captions: the list in order; text and [selectionStart, selectionStart+selectionLength): the
// field before the key; typed: the character; currentIndex: the selected caption (-1: none).
// std::nullopt when no caption starts with the looked-up text: the key is then an ordinary edit.
// A control character (Backspace, Tab, Escape…) completes nothing and gives std::nullopt too.
std::optional<Result> complete(const QStringList &captions, const QString &text, int selectionStart,
                               int selectionLength, QChar typed, int currentIndex);

} // namespace completion
