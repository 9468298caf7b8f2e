#include "CsvReader.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include "TCNumber.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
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

// A double as the nearest float; false beyond the float range (from half a unit above the largest
// float), where a plain conversion would be undefined. Such a number is refused rather than read as
// infinity: a saved file would hold "inf", which no reader takes back, and the data would be lost.
bool toFloat(double value, float& result)
{
    constexpr double Overflow = 0x1.ffffffp+127;
    if (!(std::fabs(value) < Overflow))
        return false;
    result = static_cast<float>(value);
    return true;
}

// An integer as a stream would read it: blanks, an optional sign, digits; no overflow.
bool scanInt(std::string_view text, std::size_t& pos, int& value)
{
    skipBlanks(text, pos);
    // from_chars takes a minus sign only.
    if (pos + 1 < text.size() && text[pos] == '+' && isDigit(text[pos + 1]))
        ++pos;
    const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return false;
    pos = static_cast<std::size_t>(result.ptr - text.data());
    return true;
}

bool expectComma(std::string_view text, std::size_t& pos)
{
    skipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != ',')
        return false;
    ++pos;
    return true;
}

// Blanks and commas up to the end of the line (trailing commas after the counts); anything else
// there means the line is not what it should be.
bool onlyBlanksAndCommasLeft(std::string_view text, std::size_t pos)
{
    for (; pos < text.size(); ++pos)
        if (!isBlank(text[pos]) && text[pos] != ',')
            return false;
    return true;
}

// The next field of `line`, taken off it: up to the next comma, or all that is left when it is the
// `last`. False when a field that must end at a comma has none.
bool takeField(std::string_view& line, bool last, std::string_view& field)
{
    if (last) {
        field = line;
        return true;
    }
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return false;
    field = line.substr(0, comma);
    line.remove_prefix(comma + 1);
    return true;
}

bool isBlankLine(std::string_view line)
{
    std::size_t pos = 0;
    skipBlanks(line, pos);
    return pos == line.size();
}

}  // namespace

CsvReader::CsvReader(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool CsvReader::atEnd() const
{
    for (std::size_t i = next_; i < lines_.size(); ++i)
        if (!isBlankLine(lines_[i]))
            return false;
    return true;
}

bool CsvReader::readValue(std::string_view field, float& value)
{
    if (field.empty()) {
        value = MISSING_VALUE;
        return true;
    }
    double number = 0;
    const std::size_t used = scanReal(field, number);
    return used != 0 && used == field.size() && toFloat(number, value);
}

bool CsvReader::splitFields(std::string_view line, int count, std::vector<std::string_view>& fields)
{
    fields.clear();
    for (int i = 0; i < count; ++i) {
        std::string_view field;
        if (!takeField(line, i + 1 == count, field))
            return false;
        fields.push_back(field);
    }
    return true;
}

bool CsvReader::readVector(std::string_view line, int count, ModelVector& vector)
{
    // Field by field, with no list of fields per line; a line with too few fails on the way, and
    // the caller drops the vector.
    for (int i = 0; i < count; ++i) {
        std::string_view field;
        if (!takeField(line, i + 1 == count, field))
            return false;
        if (field.empty())
            continue;
        double value = 0;
        const std::size_t used = scanReal(field, value);
        // Only the last field can hold a comma: the one that starts its comment.
        std::string_view rest = field.substr(used);
        if (!rest.empty() && rest.front() != ',')
            return false;
        if (used > 0 && !toFloat(value, vector[i]))
            return false;
        while (!rest.empty() && rest.front() == ',')
            rest.remove_prefix(1);
        if (!rest.empty())
            vector.setComment(std::string(rest));
    }
    return true;
}

bool CsvReader::readModel(EcaModel& model)
{
    model.setLoadError(0);
    if (readModelLines(model))
        return true;
    model.clear();
    model.clearLocalErrors();
    model.setLoadError(1);
    return false;
}

bool CsvReader::readModelLines(EcaModel& model)
{
    if (linesLeft() == 0)
        return false;
    const std::string_view first = lines_[next_++];

    // Penalty coefficient and local error sign mode: stored as soon as they are read.
    const std::size_t comma = first.find(',');
    if (comma == std::string_view::npos)
        return false;
    double penalty = 0;  // like atof: no number reads as 0
    scanReal(first.substr(0, comma), penalty);
    // Beyond the range of a double it would be saved as "inf" and read back as 0.
    if (!std::isfinite(penalty))
        return false;
    model.setPenaltyCoefficient(penalty);
    std::size_t pos = comma + 1;
    int signMode = 0;
    int localErrorSwitch = 0;
    if (!scanInt(first, pos, signMode) || !expectComma(first, pos) || !scanInt(first, pos, localErrorSwitch) ||
        !expectComma(first, pos))
        return false;
    model.setLocalErrorSignMode(signMode);

    // The counts; the normalization method that follows is not used (the model keeps its own).
    model.clear();
    int rows = 0;
    int variables = 0;
    int method = 0;
    if (!scanInt(first, pos, rows) || !expectComma(first, pos) || rows < 1 || !scanInt(first, pos, variables) ||
        !expectComma(first, pos) || variables < 1 || !scanInt(first, pos, method) ||
        !onlyBlanksAndCommasLeft(first, pos))
        return false;
    // Names, statuses and one line per model vector must all be there before anything is made.
    if (linesLeft() < 2 + static_cast<std::size_t>(rows))
        return false;

    std::vector<std::string_view> names;
    std::vector<std::string_view> cells;
    if (!splitFields(lines_[next_++], variables, names) || !splitFields(lines_[next_++], variables, cells))
        return false;
    for (int v = 0; v < variables; ++v) {
        const std::string_view cell = cells[static_cast<std::size_t>(v)];
        if (cell.empty())
            return false;
        // The letters are compared exactly: a lower-case "i" or "o" makes the variable excluded.
        const int status = cell[0] == 'I' ? Parameter::Input : cell[0] == 'O' ? Parameter::Output : Parameter::Excluded;
        auto variable = std::make_unique<Parameter>(std::string(names[static_cast<std::size_t>(v)]), status, FLT_MAX,
                                                    -FLT_MAX);
        variable->discrete = cell.size() > 1 && cell[1] == 'D' ? 1 : 0;
        model.appendVariable(variable.release());
    }

    model.vectors().reserve(rows);
    if (rows > 200)
        model.vectors().setGrowthStep(rows / 10);
    int counter = 0;
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<ModelVector>(variables);
        if (!readVector(lines_[next_++], variables, *row))
            return false;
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
    // Restored as read, though no error data come with it; set last, since adding variables turns
    // the estimation off.
    model.setLocalErrorSwitch(localErrorSwitch);
    return true;
}

bool CsvReader::readPredictionSet(NNPredictBase& set)
{
    set.clearAll();
    while (linesLeft() > 0 && isBlankLine(lines_[next_]))
        ++next_;
    if (linesLeft() == 0)
        return false;
    const std::string_view header = lines_[next_++];
    std::size_t pos = 0;
    int count = 0;
    int variables = 0;
    if (!scanInt(header, pos, count) || !expectComma(header, pos) || !scanInt(header, pos, variables) ||
        count < 1 || variables != set.model()->variableCount() || !onlyBlanksAndCommasLeft(header, pos) ||
        linesLeft() < static_cast<std::size_t>(count))
        return false;
    set.vectors().reserve(count);
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<PredictVector>(variables);
        if (!readVector(lines_[next_++], variables, *row))
            return false;
        set.appendRow(std::move(row));
    }
    return true;
}

bool CsvReader::readCounts(std::string_view text, int& rows, int& variables)
{
    std::string_view first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    const std::size_t comma = first.find(',');
    if (comma == std::string_view::npos)
        return false;
    double penalty = 0;
    scanReal(first.substr(0, comma), penalty);
    std::size_t pos = comma + 1;
    int setting = 0;
    for (int field = 0; field < 2; ++field)
        if (!scanInt(first, pos, setting) || !expectComma(first, pos))
            return false;
    int method = 0;
    return std::isfinite(penalty) && scanInt(first, pos, rows) && expectComma(first, pos) && rows >= 1 &&
           scanInt(first, pos, variables) && expectComma(first, pos) && variables >= 1 &&
           scanInt(first, pos, method) && onlyBlanksAndCommasLeft(first, pos);
}
