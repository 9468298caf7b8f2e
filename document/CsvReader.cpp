#include "CsvReader.h"

#include "engine/EcaModel.h"
#include "engine/MissingValue.h"
#include "engine/NNPredictBase.h"

#include "TCNumber.h"

#include <cfloat>
#include <charconv>
#include <cmath>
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

// The length of the longest leading part of `text` that forms a decimal real number (blanks first
// allowed), with its value; 0 when there is none. Stricter than strtod, which would also take
// "inf", "nan" and hexadecimal numbers.
std::size_t scanReal(std::string_view text, double& value)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    const std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    int digits = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        ++digits;
    if (pos < text.size() && text[pos] == '.')
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos)
            ++digits;
    if (digits == 0)
        return 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            pos = exponent;
        }
    }
    value = TCNumber::StrToD(std::string(text.substr(start, pos - start)).c_str());
    return pos;
}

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
    for (int i = 0; i + 1 < count; ++i) {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            return false;
        fields.push_back(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    fields.push_back(line);
    return true;
}

bool CsvReader::readVector(std::string_view line, int count, ModelVector& vector)
{
    std::vector<std::string_view> fields;
    if (!splitFields(line, count, fields))
        return false;
    for (int i = 0; i < count; ++i) {
        const std::string_view field = fields[static_cast<std::size_t>(i)];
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
