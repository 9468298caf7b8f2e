// A JSON reader just large enough to check orvex-cli's output: it takes the JSON grammar strictly
// (so output that other readers would refuse fails here too) and keeps numbers as doubles.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads a JSON text by recursive descent into a tree of Json values, which tests then walk with
// the index operators. JsonParser::parse calls value, which looks at the next character and hands
// over to string, number or word, or calls itself for what arrays and objects hold. The methods
// share the cursor pos_. Once string, number or value returns false, the cursor and the output may
// be half done, and parse gives up. In a Json, `kind` tells which of the other fields counts.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    bool has(const std::string &key) const { return kind == Object && members.count(key) > 0; }
    // A key that is missing throws std::out_of_range from at, and so does a key asked of a value
    // that is not an object, whose members are empty. A test thus fails instead of reading a
    // default.
    const Json &operator[](const std::string &key) const { return members.at(key); }
    const Json &operator[](std::size_t index) const { return items.at(index); }
};

class JsonParser {
public:
    // The value `text` holds, with nothing but white space around it; nullopt when it is not JSON.
    static std::optional<Json> parse(std::string_view text)
    {
        JsonParser parser(text);
        Json value;
        if (!parser.value(value))
            return std::nullopt;
        parser.skipSpace();
        // value stops right behind the first value, so the leftovers of `1 2` or `{}x` are caught
        // here.
        if (parser.pos_ != text.size())
            return std::nullopt;
        return value;
    }

private:
    explicit JsonParser(std::string_view text) : text_(text) {}

    void skipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    bool take(char c)
    {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w)
    {
        // pos_ must not lie beyond the text, or substr throws; value has checked that. What
        // follows the word is not looked at: `truex` passes here and is refused at the `x` by the
        // caller.
        if (text_.substr(pos_, w.size()) != w)
            return false;
        pos_ += w.size();
        return true;
    }
    bool digits()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return pos_ > start;
    }
    bool number(Json &out)
    {
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        // A leading zero stands alone: of `01` only the `0` is taken, and the `1` left over makes
        // the caller fail.
        if (pos_ < text_.size() && text_[pos_] == '0')
            ++pos_;
        else if (!digits())
            return false;
        // The comma expression steps over the point before digits runs, so `1.` fails for want of
        // a digit.
        if (pos_ < text_.size() && text_[pos_] == '.' && (++pos_, !digits()))
            return false;
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                ++pos_;
            if (!digits())
                return false;
        }
        out.kind = Json::Number;
        // strtod needs a terminated string, which a view into the text is not, hence the copy.
        out.number = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
        return true;
    }
    bool string(std::string &out)
    {
        if (!take('"'))
            return false;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // JSON allows control characters in a string only as escapes, so a raw line break
            // fails the parse.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++pos_ >= text_.size())
                return false;
            switch (text_[pos_]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                // Enough for the control characters the writer escapes.
                if (pos_ + 4 >= text_.size())
                    return false;
                out += static_cast<char>(std::strtol(std::string(text_.substr(pos_ + 1, 4)).c_str(), nullptr, 16));
                // This moves from the `u` to the last of the four digits; the loop's own step then
                // leaves the escape.
                pos_ += 4;
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool value(Json &out)
    {
        skipSpace();
        if (pos_ >= text_.size())
            return false;
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            out.kind = Json::Object;
            // The empty object is settled first because the loop demands a key, which also makes
            // `{"a":1,}` fail at the brace.
            if (take('}'))
                return true;
            do {
                std::string key;
                Json member;
                // The duplicate check comes last, once the value is read; without it emplace would
                // silently keep the first of two equal keys.
                if (!string(key) || !take(':') || !value(member) || out.members.count(key))
                    return false;
                out.members.emplace(key, std::move(member));
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++pos_;
            out.kind = Json::Array;
            if (take(']'))
                return true;
            do {
                // The element is parsed in place. The reference stays valid, since nested calls
                // append to the element's own items and not to this vector.
                out.items.emplace_back();
                if (!value(out.items.back()))
                    return false;
            } while (take(','));
            return take(']');
        }
        if (c == '"') {
            out.kind = Json::String;
            return string(out.text);
        }
        if (word("true") || word("false")) {
            out.kind = Json::Bool;
            // c was read before word moved the cursor, so it still tells the two words apart.
            out.boolean = c == 't';
            return true;
        }
        if (word("null")) {
            out.kind = Json::Null;
            return true;
        }
        // Whatever is left must be a number; a stray character fails there because at least one
        // digit is required.
        return number(out);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};
