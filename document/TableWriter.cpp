/*
 * Collects lines in a string and passes them to the stream in blocks. Both kinds of field go
 * through separate(), which puts the delimiter before a field unless it is the first of its line,
 * and endLine() resets that state. The buffer is sent on its own only at a line end, so the last
 * lines wait for the caller's finish().
 */
#include "TableWriter.h"

#include "engine/MissingValue.h"

#include <charconv>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

}  // namespace

std::string TableWriter::FormatValue(float value)
{
    // to_chars without a format gives the shortest text that reads back exactly, and never depends on
    // the locale.
    char text[32];
    // The shortest text of a float, such as -1.1754944e-38, fits easily in 32 characters.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

void TableWriter::separate()
{
    if (lineStarted_)
        buffer_ += delimiter_;
    lineStarted_ = true;
}

void TableWriter::text(std::string_view field)
{
    separate();
    const bool quote = field.find_first_of(std::string{delimiter_, '"', '\r', '\n'}) != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' ' || field.front() == '\t' ||
                                           field.back() == '\t'));
    if (!quote) {
        buffer_ += field;
        return;
    }
    buffer_ += '"';
    for (const char c : field) {
        if (c == '"')
            buffer_ += '"';
        buffer_ += c;
    }
    buffer_ += '"';
}

void TableWriter::value(float value)
{
    // The delimiter comes before the missing test, so a missing value still takes its place: 1,
    // missing, 3 becomes 1,,3.
    separate();
    if (isMissing(value))
        return;
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, result.ptr);
}

void TableWriter::endLine()
{
    buffer_ += '\n';
    lineStarted_ = false;
    if (buffer_.size() >= BlockSize)
        finish();
}

void TableWriter::finish()
{
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}
