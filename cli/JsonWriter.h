#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Writes one JSON value, members one per line, indented by two blanks per level; an inline object or
// array keeps all its contents on one line (the entries of long lists). Numbers carry full precision:
// floats with nine significant digits, doubles with seventeen, both of which read back to the same
// value; a value that is not finite is written as null, which JSON readers accept where they would
// refuse "nan". Strings are written as UTF-8: bytes that do not form UTF-8 (names from old files in a
// Western code page) are taken as Latin-1 characters.
//
// The `key` of a value is given inside an object and left out (nullptr) inside an array.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : Out(out) {}

    void BeginObject(const char* key = nullptr, bool inlined = false);
    void EndObject();
    void BeginArray(const char* key = nullptr, bool inlined = false);
    void EndArray();

    void Double(const char* key, double value);
    void Float(const char* key, float value);
    void Integer(const char* key, long long value);
    void Bool(const char* key, bool value);
    void String(const char* key, std::string_view value);
    void Null(const char* key);

    // `text` as a quoted JSON string.
    static std::string Quote(std::string_view text);

private:
    struct Level {
        bool Inlined;
        bool Empty = true;
    };

    // The separator before a new value at the current level, and its key.
    void Prefix(const char* key);
    void Begin(const char* key, bool inlined, char bracket);
    void End(char bracket);
    void Number(const char* key, const char* format, double value);

    std::ostream& Out;
    std::vector<Level> Levels;
};
