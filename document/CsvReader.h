#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class EcaModel;
class ModelVector;
class NNPredictBase;

// Reads the comma-delimited text form of a model and of a prediction set (the text CsvWriter
// writes) from the whole text held in memory. Lines may end in CR LF or LF. Fields are read whole,
// whatever their length; counts are checked against the lines that are left before anything is
// allocated.
//
// A data field is empty (a missing value) or a decimal real number (optional sign, digits with an
// optional point, optional exponent, leading blanks allowed) within the float range; the last field
// of a line may go on with a comma and a comment, which may itself hold commas.
class CsvReader {
public:
    // `text` must outlive the reader, which keeps views into it.
    explicit CsvReader(std::string_view text);

    // The model text form: line 1, the names, the status cells and the model vectors. The settings
    // of line 1 are stored as read (the penalty method and the normalization method stay the
    // model's own); every variable's range becomes the range of its values. On failure the model
    // is left empty, with its load error flag set and no error estimation.
    bool readModel(EcaModel& model);
    // The prediction set text form: "count,nVar" (count not 0, nVar the number of variables of the
    // set's model) and that many prediction vectors. Empties the set first.
    bool readPredictionSet(NNPredictBase& set);

    // True when nothing but white space is left.
    bool atEnd() const;

    // One field of a data line that holds no comment, by the same rule as the data lines: empty for a
    // missing value (MISSING_VALUE), otherwise a decimal real number with nothing after it that a float
    // can hold. False for anything else. For tables of values from elsewhere, such as the cases of the command-line tool.
    static bool readValue(std::string_view field, float& value);

    // The length of the longest leading part of `text` that is a decimal real number by the rule
    // of a data field (blanks first allowed), with its value, the very double strtod gives for it;
    // 0 when there is none, and `value` is left alone. Stricter than strtod, which would also take
    // "inf", "nan" and hexadecimal numbers.
    static std::size_t scanReal(std::string_view text, double& value);

    // The number of model vectors and of variables that line 1 of the model text form at the start
    // of `text` announces, by the rules of readModel(); false when line 1 does not give them. For
    // readers that want the sizes without the model (the orvex32 library's size query).
    static bool readCounts(std::string_view text, int& rows, int& variables);

private:
    // Splits `line` into `count` fields: all but the last end at a comma, the last takes the rest.
    static bool splitFields(std::string_view line, int count, std::vector<std::string_view>& fields);
    // The fields of one line into `vector` (sized to `count` missing values).
    static bool readVector(std::string_view line, int count, ModelVector& vector);
    bool readModelLines(EcaModel& model);
    std::size_t linesLeft() const { return lines_.size() - next_; }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};
