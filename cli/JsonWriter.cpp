/*
 * Turns a sequence of Begin, End and value calls into JSON text that goes straight to the stream;
 * no tree is built, so nothing can be changed afterwards. The shared state is a stack with one
 * Level for each open container, which decides the separators, line breaks and indentation. Every
 * value and every opening bracket passes through Prefix first, and keys and strings through Quote.
 * The caller must pair each Begin with its End and give keys inside objects only; neither is
 * checked here.
 */
#include "JsonWriter.h"

#include "TCNumber.h"

#include <cmath>

void JsonWriter::Prefix(const char* key)
{
    if (!Levels.empty()) {
        // A reference, as Empty has to change in the stack itself. A second member at depth 2 gets
        // a comma, a line break and four blanks.
        Level& level = Levels.back();
        if (level.Inlined)
            Out << (level.Empty ? "" : ", ");
        else
            Out << (level.Empty ? "\n" : ",\n") << std::string(2 * Levels.size(), ' ');
        level.Empty = false;
    }
    if (key)
        Out << Quote(key) << ": ";
}

// Prefix must run before the push: the separator belongs to the surrounding container, and the new
// one has to start out empty.
void JsonWriter::Begin(const char* key, bool inlined, char bracket)
{
    Prefix(key);
    Out << bracket;
    // Inside an inline container everything stays on its line.
    Levels.push_back({inlined || (!Levels.empty() && Levels.back().Inlined)});
}

void JsonWriter::End(char bracket)
{
    // Needs an open level. The level is copied because it is popped before its marks are read; the
    // pop comes first so that the bracket is indented like the container's own key. An empty
    // container closes on its own line, as {} or [].
    const Level level = Levels.back();
    Levels.pop_back();
    if (!level.Inlined && !level.Empty)
        Out << '\n' << std::string(2 * Levels.size(), ' ');
    Out << bracket;
    if (Levels.empty())
        Out << '\n';
}

void JsonWriter::BeginObject(const char* key, bool inlined)
{
    Begin(key, inlined, '{');
}

void JsonWriter::EndObject()
{
    End('}');
}

void JsonWriter::BeginArray(const char* key, bool inlined)
{
    Begin(key, inlined, '[');
}

void JsonWriter::EndArray()
{
    End(']');
}

void JsonWriter::Number(const char* key, const char* format, double value)
{
    Prefix(key);
    Out << (std::isfinite(value) ? TCNumber::Format(format, value) : "null");
}

void JsonWriter::Double(const char* key, double value)
{
    Number(key, "%.17g", value);
}

void JsonWriter::Float(const char* key, float value)
{
    Number(key, "%.9g", value);
}

void JsonWriter::Integer(const char* key, long long value)
{
    Prefix(key);
    Out << std::to_string(value);
}

void JsonWriter::Bool(const char* key, bool value)
{
    Prefix(key);
    Out << (value ? "true" : "false");
}

void JsonWriter::String(const char* key, std::string_view value)
{
    Prefix(key);
    Out << Quote(value);
}

void JsonWriter::Null(const char* key)
{
    Prefix(key);
    Out << "null";
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`; 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative numbers.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `text` must not be empty, as its first byte is read unchecked.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie past U+10FFFF; both
    // end in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so byte(1) is not read past the end.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

}  // namespace

std::string JsonWriter::Quote(std::string_view text)
{
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length > 0) {
                quoted.append(text.substr(i, length));
                i += length;
            } else {
                // A Latin-1 character: two bytes of UTF-8.
                quoted += static_cast<char>(0xC0 | (c >> 6));
                // For example 0xE9 becomes 0xC3 0xA9.
                quoted += static_cast<char>(0x80 | (c & 0x3F));
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (c < 0x20)
                quoted += TCNumber::Format("\\u%04x", c);
            else
                quoted += static_cast<char>(c);
        }
        ++i;
    }
    return quoted + "\"";
}
