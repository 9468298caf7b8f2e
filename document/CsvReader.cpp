#include "CsvReader.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include "TCNumber.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <iterator>
#include <string>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void skipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
}

// The powers of ten a double holds exactly: 10^n = 5^n * 2^n, and 5^n fits the 53 bits of a
// significand up to n = 22.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaxExactPower = 22;
constexpr std::uint64_t MaxExactSignificand = std::uint64_t(1) << 53;
// More significant digits than this may not fit an uint64 (10^19 < 2^64 < 10^20).
constexpr int MaxSignificantDigits = 19;
// Decimal exponents are counted up to about this far, well beyond the range of a double; a number
// beyond goes to strtod, and no count overflows, however long the text.
constexpr int ExponentLimit = 100000;

}  // namespace

std::size_t CsvReader::scanReal(std::string_view text, double& value)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    const std::size_t start = pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // The number as an integer `significand` times 10^`exponent`, exact unless `outOfReach`.
    bool anyDigit = false;
    bool outOfReach = false;
    int significantDigits = 0;
    std::uint64_t significand = 0;
    int exponent = 0;
    // False for a digit the significand cannot take.
    const auto addDigit = [&](char digit) {
        anyDigit = true;
        if (significand == 0 && digit == '0')
            return true;
        if (significantDigits == MaxSignificantDigits) {
            outOfReach = true;
            return false;
        }
        ++significantDigits;
        significand = significand * 10 + static_cast<unsigned>(digit - '0');
        return true;
    };
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        addDigit(text[pos]);
    if (pos < text.size() && text[pos] == '.')
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos)
            if (addDigit(text[pos])) {
                if (exponent > -ExponentLimit)
                    --exponent;
                else
                    outOfReach = true;
            }
    if (!anyDigit)
        return 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t at = pos + 1;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        if (at < text.size() && isDigit(text[at])) {
            int written = 0;
            for (; at < text.size() && isDigit(text[at]); ++at)
                if (written < ExponentLimit)
                    written = written * 10 + (text[at] - '0');
                else
                    outOfReach = true;
            exponent += negativeExponent ? -written : written;
            pos = at;
        }
    }

    // Both the significand and the power of ten are exact doubles, so one multiplication or
    // division rounds once, correctly: the very double strtod gives. Everything else goes to strtod.
    if (!outOfReach && significand <= MaxExactSignificand && exponent >= -MaxExactPower &&
        exponent <= MaxExactPower) {
        double magnitude = static_cast<double>(significand);
        if (exponent < 0)
            magnitude /= ExactPowersOfTen[-exponent];
        else
            magnitude *= ExactPowersOfTen[exponent];
        value = negative ? -magnitude : magnitude;
        return pos;
    }
    // strtod wants a terminated string: a short number is copied on the stack.
    const std::string_view number = text.substr(start, pos - start);
    char buffer[64];
    if (number.size() < sizeof buffer) {
        number.copy(buffer, number.size());
        buffer[number.size()] = '\0';
        value = TCNumber::StrToD(buffer);
    } else {
        value = TCNumber::StrToD(std::string(number).c_str());
    }
    return pos;
}

namespace {

// The float nearest to the decimal number `text` (a number scanReal took whole, `approximately` its
// value), rounded once; false beyond the float range (from half a unit above the largest float).
// Such a number is refused rather than read as infinity: a saved file would hold "inf", which no
// reader takes back, and the data would be lost. A number too small for the smallest float reads as
// a zero of its sign.
bool toNearestFloat(std::string_view text, double approximately, float& result)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    // from_chars takes a minus sign only.
    if (pos < text.size() && text[pos] == '+')
        ++pos;
    const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), result);
    if (error == std::errc())
        return true;
    if (error != std::errc::result_out_of_range || std::fabs(approximately) >= 1)
        return false;
    result = std::signbit(approximately) ? -0.0f : 0.0f;
    return true;
}

// The value of a whole data field; false when it is no number or beyond the float range, with the
// reason in `why`.
bool readNumber(std::string_view field, float& value, std::string* why)
{
    // Most fields are plain numbers that from_chars takes whole: no blank or plus sign first, no
    // "inf" or "nan", within the float range. Everything else takes the careful way.
    if (!field.empty() && (isDigit(field.front()) || field.front() == '.' || field.front() == '-')) {
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        const std::size_t at = field.front() == '-' ? 1 : 0;
        if (error == std::errc() && end == field.data() + field.size() && at < field.size() &&
            (isDigit(field[at]) || field[at] == '.'))
            return true;
    }
    double approximately = 0;
    const std::size_t used = CsvReader::scanReal(field, approximately);
    if (used == 0 || used != field.size()) {
        if (why)
            *why = "is not a number";
        return false;
    }
    if (!toNearestFloat(field, approximately, value)) {
        if (why)
            *why = "lies beyond the range of a value (about -3.4e38 to 3.4e38)";
        return false;
    }
    return true;
}

// A whole number with blanks around it, as a stream would read it; no overflow.
bool readInt(std::string_view field, int& value)
{
    std::size_t pos = 0;
    skipBlanks(field, pos);
    // from_chars takes a minus sign only.
    if (pos + 1 < field.size() && field[pos] == '+' && isDigit(field[pos + 1]))
        ++pos;
    const auto result = std::from_chars(field.data() + pos, field.data() + field.size(), value);
    if (result.ec != std::errc())
        return false;
    pos = static_cast<std::size_t>(result.ptr - field.data());
    skipBlanks(field, pos);
    return pos == field.size();
}

bool isBlankText(std::string_view text)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    return pos == text.size();
}

// One past the closing quote of the quoted field that begins with the quote at `start` of `text`,
// provided the closing quote stands just before a comma or a line end (a LF, a CR LF, or the end of
// the text, where a lone CR counts too, since a record drops it); npos otherwise, and the field is
// taken as it stands. `text` may be the start of a longer text (`complete` false): `more` is then set
// when what follows it would decide.
std::size_t quotedFieldEnd(std::string_view text, std::size_t start, bool complete, bool& more)
{
    more = false;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        const std::size_t after = i + 1;
        if (after == text.size()) {
            more = !complete;
            return complete ? after : std::string_view::npos;
        }
        if (text[after] == '"') {
            ++i;  // a doubled quote, part of the text
            continue;
        }
        if (text[after] == ',' || text[after] == '\n')
            return after;
        if (text[after] != '\r')
            return std::string_view::npos;
        if (after + 1 == text.size()) {
            more = !complete;
            return complete ? after : std::string_view::npos;
        }
        return text[after + 1] == '\n' ? after : std::string_view::npos;
    }
    more = !complete;
    return std::string_view::npos;
}

std::size_t quotedFieldEnd(std::string_view text, std::size_t start)
{
    bool more = false;
    return quotedFieldEnd(text, start, true, more);
}

// One field of a record.
struct Field {
    std::string_view text;  // as written, quotes included
    bool quoted = false;
};

// The field that begins at `pos` of `record`; `pos` moves past its comma, or beyond the end of the
// record after the last field.
Field takeField(std::string_view record, std::size_t& pos)
{
    const std::size_t start = pos;
    std::size_t end = pos < record.size() && record[pos] == '"' ? quotedFieldEnd(record, pos) : std::string_view::npos;
    const bool quoted = end != std::string_view::npos;
    if (!quoted)
        end = std::min(record.find(',', pos), record.size());
    pos = end + 1;
    return {record.substr(start, end - start), quoted};
}

// The text a field stands for.
std::string textOf(const Field& field)
{
    if (!field.quoted)
        return std::string(field.text);
    std::string text;
    const std::string_view inside = field.text.substr(1, field.text.size() - 2);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        text += inside[i];
        if (inside[i] == '"')
            ++i;  // the second quote of a pair
    }
    return text;
}

// The text of everything from `pos` of `record` to its end, taken as one field: what a single
// quoted field there stands for, or the text as it stands, commas included.
std::string restOf(std::string_view record, std::size_t pos)
{
    const std::string_view rest = record.substr(std::min(pos, record.size()));
    if (!rest.empty() && rest.front() == '"' && quotedFieldEnd(rest, 0) == rest.size())
        return textOf({rest, true});
    return std::string(rest);
}

// A field as a message quotes it: between double quotes, cut short when long.
std::string shown(std::string_view text)
{
    constexpr std::size_t Longest = 40;
    std::string quoted = "\"";
    quoted += text.substr(0, Longest);
    quoted += text.size() > Longest ? "...\"" : "\"";
    return quoted;
}

}  // namespace

namespace {

// Where the record at the start of `text` ends: outside quoted fields, at a line break or at the end
// of the text. False when `text` is the start of a longer text (`complete` false) and what follows
// would decide.
bool findRecordEnd(std::string_view text, bool complete, std::size_t& end, int& lineBreaks)
{
    lineBreaks = 0;
    std::size_t pos = std::min(text.find('\n'), text.size());
    // A line without a quote is a record as it is.
    if (text.substr(0, pos).find('"') != std::string_view::npos) {
        pos = 0;
        for (bool fieldStart = true; pos < text.size() && text[pos] != '\n'; ++pos) {
            if (fieldStart && text[pos] == '"') {
                bool more = false;
                const std::size_t fieldEnd = quotedFieldEnd(text, pos, complete, more);
                if (more)
                    return false;
                if (fieldEnd != std::string_view::npos) {
                    const std::string_view field = text.substr(pos, fieldEnd - pos);
                    lineBreaks += static_cast<int>(std::count(field.begin(), field.end(), '\n'));
                    pos = fieldEnd - 1;
                    fieldStart = false;
                    continue;
                }
            }
            fieldStart = text[pos] == ',';
        }
    }
    end = pos;
    return complete || pos < text.size();
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : CsvReader(BlockInput(text)) {}

CsvReader::CsvReader(BlockInput input) : input_(std::move(input)) {}

bool CsvReader::peek(Record& record)
{
    if (peeked_) {
        record = next_;
        return true;
    }
    // Spreadsheets saving "CSV UTF-8" put a byte order mark in front; it is no part of line 1.
    while (!started_) {
        if (input_.size() >= 3 || input_.atEnd()) {
            started_ = true;
            if (std::string_view(input_.begin(), input_.size()).starts_with("\xEF\xBB\xBF"))
                input_.consume(3);
        } else {
            input_.fill();
        }
    }
    for (;;) {
        const std::string_view text(input_.begin(), input_.size());
        if (text.empty() && input_.atEnd())
            return false;
        std::size_t end = 0;
        int lineBreaks = 0;
        if (text.empty() || !findRecordEnd(text, input_.atEnd(), end, lineBreaks)) {
            // The record goes on beyond the bytes at hand: at least as many again, so that a long
            // record is scanned a few times only, not once per block.
            const std::size_t had = input_.size();
            do
                input_.fill();
            while (!input_.atEnd() && input_.size() < 2 * had);
            continue;
        }
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        next_ = {line, line_};
        const bool lineBreak = end < text.size();
        nextExtent_ = {.taken = end + (lineBreak ? 1 : 0),
                       .lineBreaks = lineBreaks + (lineBreak ? 1 : 0),
                       .lineBreak = lineBreak};
        peeked_ = true;
        record = next_;
        return true;
    }
}

bool CsvReader::take(Record& record)
{
    if (!peek(record))
        return false;
    peeked_ = false;
    input_.consume(nextExtent_.taken);
    line_ += nextExtent_.lineBreaks;
    anyRecord_ = true;
    endsWithBreak_ = nextExtent_.lineBreak;
    return true;
}

bool CsvReader::recordsAtLeast(std::size_t count)
{
    Record record;
    for (std::size_t i = 0; i < count; ++i)
        if (!take(record))
            return false;
    return true;
}

int CsvReader::lastLine() const
{
    return !anyRecord_ ? 0 : endsWithBreak_ ? line_ - 1 : line_;
}

std::size_t CsvReader::mostVectors(int variables) const
{
    // A line of values holds a comma between each two and a line break, save the last line.
    const std::size_t total = input_.totalSize();
    const std::size_t left = std::max(total > input_.consumed() ? total - input_.consumed() : 0, input_.size());
    return (left + 1) / static_cast<std::size_t>(std::max(variables, 1)) + 1;
}

bool CsvReader::fail(const std::string& what)
{
    failure_ = what;
    return false;
}

bool CsvReader::fail(int line, const std::string& what)
{
    return fail("Line " + std::to_string(line) + ": " + what + ".");
}

bool CsvReader::fail(int line, std::size_t column, const std::string& what)
{
    return fail("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what + ".");
}

bool CsvReader::atEnd()
{
    Record record;
    while (peek(record)) {
        if (!isBlankText(record.text))
            return false;
        take(record);
    }
    return true;
}

bool CsvReader::readValue(std::string_view field, float& value)
{
    if (field.empty()) {
        value = MISSING_VALUE;
        return true;
    }
    return readNumber(field, value, nullptr);
}

bool CsvReader::failEnd(std::size_t count, const char* what, int announcedAt)
{
    return fail("The file ends after line " + std::to_string(lastLine()) + ", but line " + std::to_string(announcedAt) +
                " announces " + std::to_string(count) + " " + what + ".");
}

bool CsvReader::nextRecord(Record& record, int count, const char* what, int announcedAt)
{
    return take(record) || failEnd(static_cast<std::size_t>(count), what, announcedAt);
}

bool CsvReader::readVector(const Record& record, int count, ModelVector& vector)
{
    std::size_t pos = 0;
    std::string why;
    for (int i = 0; i < count; ++i) {
        if (pos > record.text.size())
            return fail(record.line, "the line has " + std::to_string(i) + " fields, " + std::to_string(count) +
                                         " expected (one per variable)");
        const Field field = takeField(record.text, pos);
        if (field.text.empty())
            continue;
        // A quoted field is text, never a number.
        if (field.quoted || !readNumber(field.text, vector[i], &why))
            return fail(record.line, static_cast<std::size_t>(i) + 1,
                        shown(field.text) + " " + (field.quoted ? "is not a number" : why));
    }
    // Commas up to the comment, which may hold commas itself.
    while (pos < record.text.size() && record.text[pos] == ',')
        ++pos;
    if (pos < record.text.size())
        vector.setComment(restOf(record.text, pos));
    return true;
}

bool CsvReader::readTexts(const Record& record, int count, const char* what, std::vector<std::string>& texts)
{
    texts.clear();
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (pos > record.text.size())
            return fail(record.line, "there are " + std::to_string(i) + " " + what + ", one per variable (" +
                                         std::to_string(count) + ") expected");
        if (i + 1 == count)
            texts.push_back(restOf(record.text, pos));
        else
            texts.push_back(textOf(takeField(record.text, pos)));
    }
    return true;
}

bool CsvReader::readModel(EcaModel& model)
{
    failure_.clear();
    model.setLoadError(0);
    if (readModelLines(model))
        return true;
    model.clear();
    model.clearLocalErrors();
    model.setLoadError(1);
    return false;
}

bool CsvReader::readFirstLine(const Record& record, EcaModel& model, int& rows, int& variables)
{
    std::vector<std::string_view> fields;
    for (std::size_t pos = 0; pos <= record.text.size();)
        fields.push_back(takeField(record.text, pos).text);
    if (fields.size() < 6)
        return fail(record.line, "it must hold the penalty coefficient, the local error sign mode and switch, the "
                                 "numbers of model vectors and of variables and the normalization method, separated "
                                 "by commas");

    // Like atof: the number the field begins with, none reading as 0.
    double penalty = 0;
    scanReal(fields[0], penalty);
    if (!EcaModel::isPenaltyCoefficient(penalty))
        return fail(record.line, 1, "the penalty coefficient must be a number above 0, not " + shown(fields[0]));
    int signMode = 0;
    int localErrorSwitch = 0;
    int method = 0;  // not used: the model keeps its own
    struct Count {
        int& value;
        const char* what;
        int least;
    };
    const Count counts[] = {
        {signMode, "the local error sign mode must be a whole number", INT_MIN},
        {localErrorSwitch, "the local error switch must be a whole number", INT_MIN},
        {rows, "the number of model vectors must be a whole number above 0", 1},
        {variables, "the number of variables must be a whole number above 0", 1},
        {method, "the normalization method must be a whole number", INT_MIN},
    };
    for (std::size_t i = 0; i < std::size(counts); ++i)
        if (!readInt(fields[i + 1], counts[i].value) || counts[i].value < counts[i].least)
            return fail(record.line, i + 2, std::string(counts[i].what) + ", not " + shown(fields[i + 1]));
    for (std::size_t i = 6; i < fields.size(); ++i)
        if (!isBlankText(fields[i]))
            return fail(record.line, i + 1,
                        "nothing may follow the normalization method, but " + shown(fields[i]) + " does");

    model.setPenaltyCoefficient(penalty);
    model.setLocalErrorSignMode(signMode);
    // Restored as read, though no error data come with it; the caller sets it last, since adding
    // variables turns the estimation off.
    model.setLocalErrorSwitch(localErrorSwitch);
    return true;
}

bool CsvReader::readModelLines(EcaModel& model)
{
    Record first;
    if (!take(first))
        return fail("The file is empty.");
    const int announcedAt = first.line;
    int rows = 0;
    int variables = 0;
    if (!readFirstLine(first, model, rows, variables))
        return false;
    const int localErrorSwitch = model.localErrorSwitch();
    model.clear();

    // Names, statuses and one line per model vector must all be there: a file that ends too early
    // says so before any damage in the lines it holds. The lines are read as they come; on a damaged
    // one, the rest of the file is counted to tell which to report.
    const auto failDamaged = [&](std::size_t linesStillAnnounced) {
        const std::string damage = failure_;
        if (!recordsAtLeast(linesStillAnnounced))
            return failEnd(static_cast<std::size_t>(rows), "model vectors", announcedAt);
        return fail(damage);
    };
    Record names;
    std::vector<std::string> nameTexts;
    if (!nextRecord(names, variables, "variables", announcedAt))
        return false;
    // The names are read before the next record is taken, which may move the bytes they lie in; a
    // failure stays in failure_ while the status cells are taken.
    const bool namesRead = readTexts(names, variables, "names", nameTexts);
    Record statuses;
    std::vector<std::string> cells;
    if (!nextRecord(statuses, variables, "variables", announcedAt))
        return false;
    if (!namesRead || !readTexts(statuses, variables, "status cells", cells))
        return failDamaged(static_cast<std::size_t>(rows));
    for (int v = 0; v < variables; ++v)
        if (cells[static_cast<std::size_t>(v)].empty()) {
            fail(statuses.line, static_cast<std::size_t>(v) + 1, "the status cell is empty");
            return failDamaged(static_cast<std::size_t>(rows));
        }
    for (int v = 0; v < variables; ++v) {
        const std::string& cell = cells[static_cast<std::size_t>(v)];
        // The letters are compared exactly: a lower-case "i" or "o" makes the variable excluded.
        const int status = cell[0] == 'I' ? Parameter::Input : cell[0] == 'O' ? Parameter::Output : Parameter::Excluded;
        auto variable = std::make_unique<Parameter>(std::move(nameTexts[static_cast<std::size_t>(v)]), status, FLT_MAX,
                                                    -FLT_MAX);
        variable->discrete = cell.size() > 1 && cell[1] == 'D' ? 1 : 0;
        model.appendVariable(variable.release());
    }

    // Room for all rows at once, as many as the rest of the file could hold.
    const int room = static_cast<int>(std::min(static_cast<std::size_t>(rows), mostVectors(variables)));
    model.vectors().reserve(room);
    if (room > 200)
        model.vectors().setGrowthStep(room / 10);
    int counter = 0;
    for (int r = 0; r < rows; ++r) {
        Record record;
        if (!take(record))
            return failEnd(static_cast<std::size_t>(rows), "model vectors", announcedAt);
        auto row = std::make_unique<ModelVector>(variables);
        if (!readVector(record, variables, *row))
            return failDamaged(static_cast<std::size_t>(rows - r - 1));
        if (!row->isEmpty())
            for (int v = 0; v < variables; ++v) {
                const float value = (*row)[v];
                if (isMissing(value))
                    continue;
                Parameter& variable = model.variable(v);
                variable.rangeMinimum = std::fmin(variable.rangeMinimum, value);
                variable.rangeMaximum = std::fmax(variable.rangeMaximum, value);
            }
        model.appendRow(std::move(row));
        model.reportProgress(r, rows, 100.0, counter);
    }
    model.setLocalErrorSwitch(localErrorSwitch);
    return true;
}

bool CsvReader::readPredictionSet(NNPredictBase& set)
{
    failure_.clear();
    set.clearAll();
    const auto failAt = [this](int line) {
        failedLine_ = static_cast<std::size_t>(line);
        return false;
    };
    Record header;
    bool found = false;
    while (!found && take(header))
        found = !isBlankText(header.text);
    if (!found) {
        fail(!anyRecord_ ? "The file is empty."
                         : "The file ends after line " + std::to_string(lastLine()) +
                               " where the prediction vectors should follow.");
        return failAt(lastLine() + 1);
    }
    std::vector<std::string_view> fields;
    for (std::size_t pos = 0; pos <= header.text.size();)
        fields.push_back(takeField(header.text, pos).text);
    int count = 0;
    int variables = 0;
    if (fields.size() < 2 || !readInt(fields[0], count) || !readInt(fields[1], variables) ||
        !std::all_of(fields.begin() + 2, fields.end(), isBlankText)) {
        fail(header.line, "the prediction vectors must begin with their number and the number of variables "
                          "(\"count,variables\"), not " + shown(header.text));
        return failAt(header.line);
    }
    if (count < 1) {
        fail(header.line, 1, "the number of prediction vectors must be above 0, not " + shown(fields[0]));
        return failAt(header.line);
    }
    const int expected = set.model()->variableCount();
    if (variables != expected) {
        fail(header.line, 2,
             "the prediction vectors have " + std::to_string(variables) + " variables, the model " +
                 std::to_string(expected));
        return failAt(header.line);
    }
    const int announcedAt = header.line;
    // A text cut short still gives the vectors it holds: room for no more than the rest could hold.
    set.vectors().reserve(static_cast<int>(std::min(mostVectors(variables), static_cast<std::size_t>(count))));
    for (int i = 0; i < count; ++i) {
        Record record;
        if (!take(record)) {
            failEnd(static_cast<std::size_t>(count), "prediction vectors", announcedAt);
            return failAt(lastLine() + 1);
        }
        auto row = std::make_unique<PredictVector>(variables);
        if (!readVector(record, variables, *row))
            return failAt(record.line);
        set.appendRow(std::move(row));
    }
    failedLine_ = 0;
    return true;
}

bool CsvReader::readCounts(std::string_view text, int& rows, int& variables)
{
    // Line 1 read as readModel() reads it; the settings it holds go to a model of no further use.
    CsvReader reader(text);
    Record first;
    if (!reader.take(first))
        return false;
    EcaModel settings;
    return reader.readFirstLine(first, settings, rows, variables);
}
