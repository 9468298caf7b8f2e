#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Writes a plain table that spreadsheets, scripts and the plain-table reader take: fields separated by
// a comma, a semicolon or a tab, lines ending in LF. A value is the shortest text that reads back as
// the same float, with a decimal point whatever the desktop's language (3, 0.15, 1.5e+07); a missing
// value is an empty field. A text field is quoted when it holds the delimiter, a quote, a line break or
// blanks at either end, with its quotes doubled.
//
// The text goes out in blocks: a stream such as standard output takes each insertion as a write of its
// own. Call finish() at the end.
class TableWriter {
public:
    explicit TableWriter(std::ostream& out, char delimiter = ',') : out_(out), delimiter_(delimiter) {}

    void text(std::string_view field);
    void value(float value);
    void endLine();
    // Sends what is buffered; the stream's state tells whether everything was written.
    void finish();

    char delimiter() const { return delimiter_; }

    // The shortest text that reads back as `value` (a float, not missing), in the C locale.
    static std::string FormatValue(float value);

private:
    void separate();

    std::ostream& out_;
    char delimiter_;
    bool lineStarted_ = false;
    std::string buffer_;
};
