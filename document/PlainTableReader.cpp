#include "PlainTableReader.h"

#include "BlockInput.h"
#include "CsvReader.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// The start of the table that detection looks at: at most this many bytes and records.
constexpr std::size_t HeadBytes = 64 * 1024;
constexpr std::size_t SampleRecords = 50;
constexpr char Delimiters[] = {'\t', ';', ','};

std::string shown(std::string_view text)
{
    constexpr std::size_t Longest = 40;
    // Built piece by piece: g++ 12 warns falsely about "literal" + std::string at -O2.
    std::string quoted = "\"";
    quoted += text.substr(0, Longest);
    quoted += text.size() > Longest ? "...\"" : "\"";
    return quoted;
}

std::string at(int line)
{
    return "Line " + std::to_string(line) + ": ";
}

std::string at(int line, std::size_t column)
{
    return "Line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One record of the table: a line, or several when a quoted field holds line breaks; without its
// line end. The bytes are the reader's own, so that quoted fields can be unquoted in place.
struct Record {
    char* begin = nullptr;
    char* end = nullptr;
    int line = 0;  // where it begins, from 1

    bool blank() const
    {
        for (const char* p = begin; p != end; ++p)
            if (*p != ' ' && *p != '\t')
                return false;
        return true;
    }
};

struct Field {
    std::string_view text;
    bool quoted = false;
};

// The records of a table, one at a time, from a file read a block at a time or from a copy of a text.
// `delimiter` 0 (while the delimiter is still unknown) lets a quote open a field after any of the
// three delimiters.
class Input {
public:
    explicit Input(int descriptor) : bytes_(descriptor) {}
    explicit Input(std::string_view text) : bytes_(text, true) {}

    void setDelimiter(char delimiter) { delimiter_ = delimiter; }

    // Reads the first block (a file) and skips a byte-order mark. False when the file cannot be read.
    bool start()
    {
        if (!bytes_.fill())
            return false;
        if (bytes_.size() >= 3 && std::memcmp(bytes_.begin(), "\xEF\xBB\xBF", 3) == 0)
            bytes_.consume(3);
        return true;
    }

    // What is in the buffer now from the start of the table (after a byte-order mark), up to `most`.
    std::string_view head(std::size_t most) const { return {bytes_.begin(), std::min(bytes_.size(), most)}; }
    bool wholeInBuffer() const { return bytes_.atEnd(); }
    std::size_t consumed() const { return bytes_.consumed(); }
    std::size_t totalSize() const { return bytes_.totalSize(); }

    // The next record; false at the end of the table or on a failure, which `failure` then tells. The
    // record stays valid until the next call.
    bool next(Record& record, std::string& failure)
    {
        for (;;) {
            char* const begin = bytes_.writableBegin();
            char* const end = begin + bytes_.size();
            const bool eof = bytes_.atEnd();
            if (begin == end) {
                if (eof)
                    return false;
                if (!fill(failure))
                    return false;
                continue;
            }
            char* newline = static_cast<char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
            if (!newline && !eof) {
                if (!fill(failure))
                    return false;
                continue;
            }
            char* stop = newline ? newline : end;
            int newlines = 0;
            if (std::memchr(begin, '"', static_cast<std::size_t>(stop - begin))) {
                // Quotes: a line break inside a quoted field belongs to the field.
                const Scan scan = scanQuoted(begin, end, eof);
                if (scan.stop == nullptr) {  // the buffer ends inside the record
                    if (!eof) {
                        if (!fill(failure))
                            return false;
                        continue;
                    }
                    failure = at(line_ + scan.openLine, scan.openColumn) +
                              "the quote that opens this field is never closed.";
                    return false;
                }
                stop = scan.stop;
                newlines = scan.newlines;
            }
            if (std::memchr(begin, '\0', static_cast<std::size_t>(stop - begin))) {
                failure = at(line_) + "the file holds a zero byte: it is binary data, not a table.";
                return false;
            }
            record.begin = begin;
            record.end = stop != begin && stop[-1] == '\r' ? stop - 1 : stop;
            record.line = line_;
            line_ += 1 + newlines;
            bytes_.consume(static_cast<std::size_t>(stop - begin) + (stop != end ? 1 : 0));
            return true;
        }
    }

private:
    struct Scan {
        char* stop = nullptr;  // the line end that ends the record, or `end` at the end of the table
        int newlines = 0;      // inside quoted fields
        int openLine = 0;      // of an unclosed quote, relative to the record's first line
        std::size_t openColumn = 0;
    };

    bool isDelimiter(char c) const
    {
        return delimiter_ ? c == delimiter_ : c == ',' || c == ';' || c == '\t';
    }

    // The end of the record that begins at `begin`, by the quoting rules; stop is nullptr when the
    // buffer ends inside a quoted field (or just after a quote, which may be the first of a pair).
    Scan scanQuoted(char* begin, char* end, bool eof) const
    {
        Scan scan;
        bool fieldStart = true;
        bool inQuotes = false;
        std::size_t column = 1;
        for (char* p = begin; p != end; ++p) {
            const char c = *p;
            if (inQuotes) {
                if (c == '"') {
                    if (p + 1 == end && !eof)
                        return {};
                    if (p + 1 != end && p[1] == '"')
                        ++p;
                    else
                        inQuotes = false;
                } else if (c == '\n') {
                    ++scan.newlines;
                }
                continue;
            }
            if (c == '\n') {
                scan.stop = p;
                return scan;
            }
            if (c == '"' && fieldStart) {
                inQuotes = true;
                fieldStart = false;
                scan.openLine = scan.newlines;
                scan.openColumn = column;
            } else if (isDelimiter(c)) {
                fieldStart = true;
                ++column;
            } else if (c != ' ' && c != '\t') {
                fieldStart = false;
            }
        }
        if (inQuotes || !eof)
            return {.stop = nullptr, .newlines = 0, .openLine = scan.openLine, .openColumn = scan.openColumn};
        scan.stop = end;
        return scan;
    }

    bool fill(std::string& failure)
    {
        if (bytes_.fill())
            return true;
        failure = "The file cannot be read: " + std::string(std::strerror(errno)) + ".";
        return false;
    }

    BlockInput bytes_;
    int line_ = 1;
    char delimiter_ = 0;
};

// The fields of `record` split at `delimiter`, blanks around them dropped, quoted fields unquoted in
// place. False when text follows a closing quote.
bool splitRecord(const Record& record, char delimiter, std::vector<Field>& fields, std::string& failure)
{
    fields.clear();
    char* p = record.begin;
    char* const end = record.end;
    const auto isBlank = [delimiter](char c) { return c == ' ' || (c == '\t' && delimiter != '\t'); };
    for (;;) {
        while (p != end && isBlank(*p))
            ++p;
        if (p != end && *p == '"') {
            char* out = p;
            char* q = p + 1;
            while (q != end) {
                if (*q == '"') {
                    if (q + 1 != end && q[1] == '"') {
                        *out++ = '"';
                        q += 2;
                        continue;
                    }
                    break;
                }
                *out++ = *q++;
            }
            if (q == end) {  // only when a record was cut short, in a sample
                failure = at(record.line, fields.size() + 1) + "the quote that opens this field is never closed.";
                return false;
            }
            fields.push_back({{p, static_cast<std::size_t>(out - p)}, true});
            ++q;
            while (q != end && isBlank(*q))
                ++q;
            if (q == end)
                return true;
            if (*q != delimiter) {
                failure = at(record.line, fields.size()) + "text follows the closing quote of the field.";
                return false;
            }
            p = q + 1;
            continue;
        }
        // Fields are short: a plain loop beats a call to memchr for each.
        char* q = p;
        while (q != end && *q != delimiter)
            ++q;
        char* fieldEnd = q;
        char* last = fieldEnd;
        while (last != p && isBlank(last[-1]))
            --last;
        fields.push_back({{p, static_cast<std::size_t>(last - p)}, false});
        if (q == end)
            return true;
        p = q + 1;
    }
}

bool isMissingSpelling(std::string_view field)
{
    if (field.empty() || field == "-" || field == "?")
        return true;
    if (field.size() > 3)
        return false;
    std::string lower(field);
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "na" || lower == "nan" || lower == "n/a";
}

enum class Kind { Number, Missing, Text, BeyondRange };

// Most numbers in tables have few digits: up to 9 significant digits forming an integer below 2^24,
// with at most 10 decimals and no exponent. Such an integer and such a power of ten are exact floats,
// and one IEEE division rounds once, correctly: the float from_chars gives, several times faster.
bool readShortNumber(std::string_view field, float& value)
{
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* p = field.data();
    const char* const end = p + field.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    std::uint32_t significand = 0;
    int digits = 0;
    int decimals = 0;
    bool any = false;
    for (; p != end && isDigit(*p); ++p) {
        any = true;
        if (digits == 0 && *p == '0')
            continue;
        if (++digits > 9)
            return false;
        significand = significand * 10 + static_cast<std::uint32_t>(*p - '0');
    }
    if (p != end && *p == '.')
        for (++p; p != end && isDigit(*p); ++p) {
            any = true;
            if (++decimals > 10)
                return false;
            if (digits == 0 && *p == '0')
                continue;
            if (++digits > 9)
                return false;
            significand = significand * 10 + static_cast<std::uint32_t>(*p - '0');
        }
    if (!any || p != end || significand > (std::uint32_t(1) << 24))
        return false;
    const float magnitude = static_cast<float>(significand) / PowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// What a field holds. With a decimal comma the number's comma becomes a point, and a point makes it
// text (it would be a thousands separator, which is not read).
Kind classify(std::string_view field, bool decimalComma, float& value)
{
    if (field.empty())
        return Kind::Missing;
    const char first = field.front();
    if (isDigit(first) || first == '-' || first == '+' || first == '.') {
        char buffer[128];
        std::string_view number = field;
        bool usable = true;
        if (decimalComma) {
            if (field.size() >= sizeof buffer || field.find('.') != std::string_view::npos) {
                usable = false;
            } else {
                std::memcpy(buffer, field.data(), field.size());
                std::replace(buffer, buffer + field.size(), ',', '.');
                number = {buffer, field.size()};
            }
        }
        if (usable) {
            if (readShortNumber(number, value) || CsvReader::readValue(number, value))
                return Kind::Number;
            double approximately = 0;
            if (CsvReader::scanReal(number, approximately) == number.size())
                return Kind::BeyondRange;
        }
    }
    return isMissingSpelling(field) ? Kind::Missing : Kind::Text;
}

// The category numbers of one text column.
struct Categories {
    std::unordered_map<float, int> numbers;
    std::unordered_map<std::string, int> texts;
    std::vector<std::string> labels;

    float ofNumber(float value)
    {
        const auto [it, added] = numbers.try_emplace(value, static_cast<int>(labels.size()) + 1);
        if (added) {
            char text[32];
            const auto result = std::to_chars(text, text + sizeof text, value);
            labels.emplace_back(text, result.ptr);
        }
        return static_cast<float>(it->second);
    }
    float ofText(std::string_view text)
    {
        const auto [it, added] = texts.try_emplace(std::string(text), static_cast<int>(labels.size()) + 1);
        if (added)
            labels.emplace_back(text);
        return static_cast<float>(it->second);
    }
};

// What the first lines tell about the table's form.
struct Form {
    char delimiter = ',';
    bool decimalComma = false;
    bool header = false;
};

// Detects the form from the complete records at the start of the table (`head`).
bool detectForm(std::string_view head, bool wholeTable, const PlainTableOptions& options, Form& form,
                std::string& failure)
{
    // Only records that end in the head: the last one may be cut.
    if (!wholeTable) {
        const std::size_t lastBreak = head.rfind('\n');
        if (lastBreak != std::string_view::npos)
            head = head.substr(0, lastBreak + 1);
    }
    std::vector<std::string> sample;
    {
        Input input(head);
        Record record;
        std::string ignored;
        while (sample.size() < SampleRecords && input.next(record, ignored))
            if (!record.blank())
                sample.emplace_back(record.begin, record.end);
    }
    if (sample.empty()) {
        failure = "The file is empty.";
        return false;
    }

    // The fields of every sample record split at `delimiter`; records that do not split are left out.
    const auto split = [&sample](char delimiter) {
        std::vector<std::vector<std::string>> rows;
        std::vector<Field> fields;
        std::string ignored;
        for (const std::string& text : sample) {
            std::string copy = text;
            Record record{copy.data(), copy.data() + copy.size(), 0};
            if (!splitRecord(record, delimiter, fields, ignored))
                continue;
            std::vector<std::string>& row = rows.emplace_back();
            for (const Field& field : fields)
                row.emplace_back(field.text);
        }
        return rows;
    };

    if (options.Delimiter) {
        form.delimiter = options.Delimiter;
    } else {
        // The first delimiter that splits every record into the same number of fields, two or more; else
        // the one that splits line 1 into most fields.
        std::optional<char> alike;
        char most = ',';
        std::size_t mostFields = 1;
        for (const char delimiter : Delimiters) {
            const auto rows = split(delimiter);
            if (rows.empty())
                continue;
            const std::size_t count = rows.front().size();
            if (count > 1 && !alike &&
                std::all_of(rows.begin(), rows.end(), [count](const auto& row) { return row.size() == count; }))
                alike = delimiter;
            if (count > mostFields) {
                mostFields = count;
                most = delimiter;
            }
        }
        form.delimiter = alike.value_or(most);
    }

    const auto rows = split(form.delimiter);
    if (form.delimiter == ',') {
        form.decimalComma = false;
    } else if (options.DecimalComma != PlainTableOptions::Choice::Detect) {
        form.decimalComma = options.DecimalComma == PlainTableOptions::Choice::Yes;
    } else {
        std::size_t withComma = 0;
        std::size_t withPoint = 0;
        float value = 0;
        for (const auto& row : rows)
            for (const std::string& field : row) {
                if (field.find(',') != std::string::npos && classify(field, true, value) == Kind::Number)
                    ++withComma;
                if (field.find('.') != std::string::npos && classify(field, false, value) == Kind::Number)
                    ++withPoint;
            }
        form.decimalComma = withComma > 0 && withPoint == 0;
    }

    if (options.Header != PlainTableOptions::Choice::Detect) {
        form.header = options.Header == PlainTableOptions::Choice::Yes;
    } else if (!rows.empty()) {
        // A line 1 that is not all numbers holds names, unless it is a line of values with text in the
        // same columns as the lines below.
        float value = 0;
        const auto isText = [&](const std::string& field) {
            return classify(field, form.decimalComma, value) == Kind::Text;
        };
        const auto& first = rows.front();
        bool anyText = false;
        bool allText = true;
        bool textAboveNumber = false;
        for (std::size_t c = 0; c < first.size(); ++c) {
            if (first[c].empty())
                continue;
            if (!isText(first[c])) {
                allText = false;
                continue;
            }
            anyText = true;
            for (std::size_t r = 1; r < rows.size() && !textAboveNumber; ++r)
                textAboveNumber = c < rows[r].size() &&
                                  classify(rows[r][c], form.decimalComma, value) == Kind::Number;
        }
        form.header = anyText && (allText || textAboveNumber || rows.size() == 1);
    }
    return true;
}

bool readTable(Input& input, std::size_t tableSize, const PlainTableOptions& options, EcaModel& model,
               PlainTableReport& report)
{
    report = {};
    std::string& failure = report.Failure;
    if (!input.start()) {
        failure = "The file cannot be read: " + std::string(std::strerror(errno)) + ".";
        return false;
    }
    if (options.Delimiter && options.Delimiter != ',' && options.Delimiter != ';' && options.Delimiter != '\t') {
        failure = "The delimiter must be a comma, a semicolon or a tab.";
        return false;
    }
    if (options.Delimiter == ',' && options.DecimalComma == PlainTableOptions::Choice::Yes) {
        failure = "A table delimited by commas cannot have decimal commas.";
        return false;
    }
    Form form;
    const std::string_view head = input.head(HeadBytes);
    if (!detectForm(head, input.wholeInBuffer(), options, form, failure))
        return false;
    report.Delimiter = form.delimiter;
    report.DecimalComma = form.decimalComma;
    report.Header = form.header;
    input.setDelimiter(form.delimiter);

    std::vector<Field> fields;
    Record record;
    const auto nextRecord = [&]() {
        while (input.next(record, failure))
            if (!record.blank())
                return true;
        return false;
    };
    if (!nextRecord()) {
        if (failure.empty())
            failure = "The file is empty.";
        return false;
    }
    if (!splitRecord(record, form.delimiter, fields, failure))
        return false;
    const std::size_t columnCount = fields.size();
    const int firstLine = record.line;
    report.Columns.resize(columnCount);
    for (std::size_t c = 0; c < columnCount; ++c) {
        std::string& name = report.Columns[c].Name;
        if (form.header)
            name = std::string(fields[c].text);
        if (name.empty() && !(form.header && options.ValuesOnly))
            name = "V" + std::to_string(c + 1);
    }

    // Every name the options give must be a column's.
    {
        std::string unknown;
        for (const auto* list : {&options.Outputs, &options.Inputs, &options.Discrete, &options.Excluded})
            for (const std::string& name : *list)
                if (std::none_of(report.Columns.begin(), report.Columns.end(),
                                 [&name](const auto& column) { return column.Name == name; }) &&
                    unknown.find("\"" + name + "\"") == std::string::npos)
                    unknown += (unknown.empty() ? "" : ", ") + ("\"" + name + "\"");
        if (!unknown.empty()) {
            report.UnknownName = true;
            failure = "The table has no column named " + unknown + ".";
            return false;
        }
    }

    for (std::size_t c = 0; c < columnCount; ++c) {
        auto variable = std::make_unique<Parameter>(report.Columns[c].Name, Parameter::Excluded, FLT_MAX, -FLT_MAX);
        model.appendVariable(variable.release());
    }

    // Room for the rows the start of the table promises, so that the row table seldom grows.
    {
        const std::size_t headRecords = static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n')) + 1;
        const std::size_t estimate = tableSize / std::max<std::size_t>(head.size() / headRecords, 1) + 16;
        model.vectors().reserve(static_cast<int>(std::min<std::size_t>(estimate + estimate / 20, INT32_MAX / 2)));
    }

    const int width = static_cast<int>(columnCount);
    std::vector<std::unique_ptr<Categories>> categories(columnCount);
    // Each column's range, kept up as the rows come: a pass over a million rows afterwards would wait
    // on memory for every value.
    std::vector<float> lowest(columnCount, FLT_MAX);
    std::vector<float> highest(columnCount, -FLT_MAX);
    std::vector<float> rowValues(columnCount, MISSING_VALUE);
    const ProgressCallback progress = model.progressCallback();
    int percentShown = 0;
    bool haveRecord = !form.header;  // without names, line 1 is the first row of values
    for (;;) {
        if (!haveRecord) {
            if (!nextRecord())
                break;
            if (!splitRecord(record, form.delimiter, fields, failure))
                return false;
        }
        haveRecord = false;
        if (fields.size() != columnCount)
            return (failure = at(record.line) + "the line has " + std::to_string(fields.size()) + " field" +
                              (fields.size() == 1 ? "" : "s") + ", but line " + std::to_string(firstLine) +
                              " has " + std::to_string(columnCount) + "."),
                   false;
        const int rowIndex = model.vectorCount();
        bool anyValue = false;
        for (int c = 0; c < width; ++c) {
            const Field& field = fields[static_cast<std::size_t>(c)];
            float value = MISSING_VALUE;
            const Kind kind = classify(field.text, form.decimalComma, value);
            if (kind == Kind::BeyondRange)
                return (failure = at(record.line, static_cast<std::size_t>(c) + 1) + shown(field.text) +
                                  " lies beyond the range of a value (about -3.4e38 to 3.4e38)."),
                       false;
            if (kind == Kind::Text && options.ValuesOnly) {
                // The values go to a model's variables, whose categories are numbers already: text
                // numbered here would silently give other categories.
                const std::string& name = report.Columns[static_cast<std::size_t>(c)].Name;
                failure = "Line " + std::to_string(record.line) + ", column " + std::to_string(c + 1);
                if (!name.empty())
                    failure += " (" + shown(name) + ")";
                failure += ": " + shown(field.text) + " is not a number; a category is given by its number.";
                return false;
            }
            std::unique_ptr<Categories>& texts = categories[static_cast<std::size_t>(c)];
            if (kind == Kind::Text && !texts) {
                // The column turns out to hold text: the numbers read so far become categories too, in
                // the order they came.
                texts = std::make_unique<Categories>();
                lowest[static_cast<std::size_t>(c)] = FLT_MAX;
                highest[static_cast<std::size_t>(c)] = -FLT_MAX;
                for (int r = 0; r < rowIndex; ++r) {
                    float& earlier = model.vector(r)[c];
                    if (isMissing(earlier))
                        continue;
                    earlier = texts->ofNumber(earlier);
                    lowest[static_cast<std::size_t>(c)] = std::min(lowest[static_cast<std::size_t>(c)], earlier);
                    highest[static_cast<std::size_t>(c)] = std::max(highest[static_cast<std::size_t>(c)], earlier);
                }
            }
            if (texts && kind == Kind::Text)
                value = texts->ofText(field.text);
            else if (texts && kind == Kind::Number)
                value = texts->ofNumber(value);
            rowValues[static_cast<std::size_t>(c)] = value;
            if (kind == Kind::Text || kind == Kind::Number) {
                anyValue = true;
                lowest[static_cast<std::size_t>(c)] = std::min(lowest[static_cast<std::size_t>(c)], value);
                highest[static_cast<std::size_t>(c)] = std::max(highest[static_cast<std::size_t>(c)], value);
            }
        }
        // A line without any value holds nothing to keep: no model vector for it, so that a file of
        // millions of empty lines costs no memory.
        if (!anyValue && !options.ValuesOnly) {
            ++report.SkippedRows;
            continue;
        }
        auto row = std::make_unique<ModelVector>(width, width);
        std::copy(rowValues.begin(), rowValues.end(), row->data());
        Table<ModelVector>& rows = model.vectors();
        if (rows.count() == rows.capacity())
            rows.setGrowthStep(std::max(rows.count() / 2, 1024));
        model.appendRow(std::move(row));
        if (progress && tableSize > 0) {
            const int percent = static_cast<int>(input.consumed() * 100 / tableSize);
            if (percent > percentShown) {
                percentShown = percent;
                progress(std::min(percent, 100), model.progressData());
            }
        }
    }
    if (!failure.empty())
        return false;
    report.Rows = static_cast<std::size_t>(model.vectorCount());
    if (report.Rows == 0 && !options.ValuesOnly) {
        failure = form.header ? at(firstLine) + "the table holds names but no rows of values."
                              : std::string("The table holds no values.");
        return false;
    }

    // Ranges, and which columns hold anything.
    for (std::size_t c = 0; c < columnCount; ++c) {
        PlainTableReport::Column& column = report.Columns[c];
        column.Text = categories[c] != nullptr;
        if (column.Text)
            column.Categories = std::move(categories[c]->labels);
        Parameter& variable = model.variable(static_cast<int>(c));
        variable.rangeMinimum = lowest[c];
        variable.rangeMaximum = highest[c];
        column.NoValue = variable.rangeMinimum > variable.rangeMaximum;
    }

    if (options.ValuesOnly)
        return true;

    // The parts the columns play.
    const auto named = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    const auto isNumeric = [](const PlainTableReport::Column& column) { return !column.Text && !column.NoValue; };
    if (std::none_of(report.Columns.begin(), report.Columns.end(), isNumeric)) {
        failure = "The table has no column of numbers.";
        return false;
    }
    std::string defaultOutput;
    if (options.Outputs.empty())
        for (auto it = report.Columns.rbegin(); it != report.Columns.rend(); ++it)
            if (isNumeric(*it) && !named(options.Excluded, it->Name) && !named(options.Inputs, it->Name)) {
                defaultOutput = it->Name;
                break;
            }
    int usable = 0;
    bool anyOutput = false;
    for (std::size_t c = 0; c < columnCount; ++c) {
        PlainTableReport::Column& column = report.Columns[c];
        int status = Parameter::Excluded;
        if (named(options.Excluded, column.Name) || column.NoValue)
            status = Parameter::Excluded;
        else if (options.Outputs.empty() ? column.Name == defaultOutput && !anyOutput : named(options.Outputs, column.Name))
            status = Parameter::Output;
        else if (!options.Inputs.empty())
            status = named(options.Inputs, column.Name) ? Parameter::Input : Parameter::Excluded;
        else if (!column.Text || !options.ExcludeText)
            status = Parameter::Input;
        column.Status = status;
        column.Discrete = column.Text || named(options.Discrete, column.Name);
        Parameter& variable = model.variable(static_cast<int>(c));
        variable.status = status;
        variable.discrete = column.Discrete ? 1 : 0;
        anyOutput = anyOutput || status == Parameter::Output;
        usable += status != Parameter::Excluded ? 1 : 0;
    }
    if (usable < 2) {
        failure = columnCount < 2 ? at(firstLine) + "the table has one column only: no comma, semicolon or tab "
                                                    "separates its values."
                                  : std::string("The table has fewer than two usable columns (inputs and outputs "
                                                "that hold values).");
        return false;
    }
    return true;
}

bool finish(bool read, EcaModel& model, PlainTableReport& report)
{
    if (read) {
        model.setLoadError(0);
        return true;
    }
    model.clear();
    model.clearLocalErrors();
    model.setLoadError(1);
    report.Rows = 0;
    return false;
}

}  // namespace

std::string PlainTableReport::CategorySummary(std::size_t most) const
{
    std::string summary;
    for (const Column& column : Columns) {
        if (!column.Text)
            continue;
        summary += "Column \"" + column.Name + "\" holds text, read as categories: ";
        const std::size_t shownCount = std::min(most, column.Categories.size());
        for (std::size_t i = 0; i < shownCount; ++i)
            summary += (i ? ", " : "") + std::to_string(i + 1) + " = " + column.Categories[i];
        if (shownCount < column.Categories.size())
            summary += " and " + std::to_string(column.Categories.size() - shownCount) + " more";
        summary += column.Status == Parameter::Excluded ? " (excluded).\n" : ".\n";
    }
    return summary;
}

bool PlainTableReader::ReadFile(const std::string& path, const PlainTableOptions& options, EcaModel& model,
                                PlainTableReport& report)
{
    model.clear();
    model.clearLocalErrors();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        report = {};
        report.Failure = "The file cannot be opened: " + std::string(std::strerror(errno)) + ".";
        return finish(false, model, report);
    }
    // Read through the descriptor alone, a block at a time.
    Input input(fileno(file.get()));
    return finish(readTable(input, input.totalSize(), options, model, report), model, report);
}

bool PlainTableReader::ReadText(std::string_view text, const PlainTableOptions& options, EcaModel& model,
                                PlainTableReport& report)
{
    model.clear();
    model.clearLocalErrors();
    Input input(text);
    return finish(readTable(input, text.size(), options, model, report), model, report);
}

bool PlainTableReader::Preview(std::string_view head, const PlainTableOptions& options, std::size_t rows,
                               PlainTableReport& report, std::vector<std::vector<std::string>>& cells)
{
    cells.clear();
    // The first rows, read as the whole table would be: the reader itself, on the head cut after a
    // complete line, so that the preview never shows what the table would not give.
    std::string_view part = head;
    std::size_t lines = 0;
    std::size_t end = 0;
    while (end < part.size() && lines < rows + 1) {
        const std::size_t next = part.find('\n', end);
        if (next == std::string_view::npos) {
            end = part.size();
            break;
        }
        end = next + 1;
        ++lines;
    }
    part = part.substr(0, end);
    // Read without finish(): a table that fails (no column of numbers, say) still shows its rows.
    EcaModel model;
    Input input(part);
    readTable(input, part.size(), options, model, report);
    if (report.UnknownName || report.Columns.empty() ||
        static_cast<std::size_t>(model.variableCount()) != report.Columns.size())
        return false;
    for (int r = 0; r < model.vectorCount() && cells.size() < rows; ++r) {
        std::vector<std::string>& row = cells.emplace_back();
        for (int c = 0; c < model.variableCount(); ++c) {
            const float value = model.vector(r)[c];
            const auto& column = report.Columns[static_cast<std::size_t>(c)];
            if (isMissing(value)) {
                row.emplace_back();
            } else if (column.Text) {
                const std::size_t index = static_cast<std::size_t>(value) - 1;
                row.push_back(index < column.Categories.size() ? column.Categories[index] : std::string());
            } else {
                char text[32];
                const auto result = std::to_chars(text, text + sizeof text, value);
                row.emplace_back(text, result.ptr);
            }
        }
    }
    return report.Failure.empty();
}

bool PlainTableReader::IsPlainTable(std::string_view head)
{
    if (head.empty() || static_cast<unsigned char>(head.front()) == 254)
        return false;
    const std::size_t lineEnd = head.find('\n');
    int rows = 0;
    int variables = 0;
    return !CsvReader::readCounts(head.substr(0, lineEnd), rows, variables);
}
