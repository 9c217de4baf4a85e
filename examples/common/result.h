// What a course example's job gives the window, and what the checked reader
// (parse.h) throws: the contract between an example's code and the frame, free
// of widgets so that the reader and the report build without the window.
//
// A Job runs on the worker thread and returns a Result; Prepare runs on the
// GUI thread, reads the inputs and returns the Job, or throws InputError for a
// bad input. examplewindow.h says how the window runs them.
//
// Cost: plain data. Nothing here fails.
#pragma once

#include "numtheory/progress.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

namespace frame {

struct TraceDoc;

// What a job returns: the answer and its trace as rich text, ready for the
// result view (long numbers shortened, digit groups kept on one line), and
// as plain text (what Копировать copies), both rendered from the document by
// Report (report.h).
struct Result
{
    QString html;
    QString plain;
    // Runs on the GUI thread once the result is shown (may be empty).
    std::function<void()> apply;
    // The trace as data; the window sets its title, inputs and date. Without
    // one the result is shown but cannot be saved or printed.
    std::shared_ptr<TraceDoc> doc;
};

// Runs on the worker thread.
using Job = std::function<Result(const numtheory::Progress &)>;

// Runs on the GUI thread when Вычислить is pressed: reads the inputs, throws
// InputError for a bad one, and returns the job to run.
using Prepare = std::function<Job()>;

// The most characters a line edit of the inputs takes: a million digits in
// groups of three with a sign. A longer paste is refused as a whole.
inline constexpr qsizetype kFieldChars = 1'400'000;

// A bad input: the message says what is wrong, where, and what is allowed.
// label is the caption of the field the message is about, as the reader was
// given it ("a", "Модуль m"); field, when set, is the widget that gets the
// focus (only the GUI thread touches it). The reader sets the label only; the
// forms that read a line edit, and inField(), add the widget.
class InputError : public std::runtime_error
{
public:
    explicit InputError(const QString &message, QWidget *field = nullptr)
        : std::runtime_error(message.toStdString()), m_message(message), m_field(field)
    {
    }
    const QString &message() const { return m_message; }
    const QString &label() const { return m_label; }
    QWidget *field() const { return m_field; }
    void setField(QWidget *field) { m_field = field; }
    void setLabel(const QString &label) { m_label = label; }

private:
    QString m_message;
    QString m_label;
    QWidget *m_field;
};

// read(), with `field` set on an InputError it throws that names no widget
// yet: for reading a field's text with the reader's text forms.
template <class Read> auto inField(QWidget *field, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (InputError &e) {
        if (!e.field())
            e.setField(field);
        throw;
    }
}

} // namespace frame
