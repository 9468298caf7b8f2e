#pragma once

#include "BlockInput.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class EcaModel;
class ModelVector;
class NNPredictBase;

// Reads the comma-delimited text form of a model and of a prediction set (the text CsvWriter
// writes), a record at a time: from a file a block at a time, so that memory beyond the model is
// about one block, or from a text held in memory. Lines may end in CR LF or LF. Fields are read
// whole, whatever their length; room for the announced counts is bounded by the bytes that could
// hold them, so a damaged count never claims a large allocation.
//
// A data field is empty (a missing value) or a decimal real number (optional sign, digits with an
// optional point, optional exponent, leading blanks allowed) within the float range, read as the
// float nearest to it; the last field of a line may go on with a comma and a comment.
//
// A field that begins with a double quote and ends with one just before a comma or the end of its
// line is quoted: what lies between the quotes is its text, a doubled quote standing for one, and
// commas and line breaks inside belong to the text. Any other field is taken as it stands, quotes
// included, as files of earlier versions, which quoted nothing, hold them. Names and comments may
// be quoted; a number never is. Telling the two apart takes the bytes up to the closing quote, so a
// quote that opens a field and is never closed makes a file reader hold the rest of the file.
class CsvReader {
public:
    // `text` must outlive the reader, which keeps views into it.
    explicit CsvReader(std::string_view text);
    // A file, read a block at a time:
    //   CsvReader reader(BlockInput(file.Descriptor()));
    explicit CsvReader(BlockInput input);

    // The model text form: line 1, the names, the status cells and the model vectors. The settings
    // of line 1 are stored as read (the penalty method and the normalization method stay the
    // model's own); every variable's range becomes the range of its values. On failure the model
    // is left empty, with its load error flag set and no error estimation, and failure() says why.
    bool readModel(EcaModel& model);
    // The prediction set text form: "count,nVar" (count not 0, nVar the number of variables of the
    // set's model) and that many prediction vectors. Empties the set first. On failure the set keeps
    // the prediction vectors read whole before the damage, failedLine() tells where it is and
    // failure() says why.
    bool readPredictionSet(NNPredictBase& set);
    // The line (1-based) at which readPredictionSet failed: the line that does not read, or the line
    // after the last one when the text ends too early.
    std::size_t failedLine() const { return failedLine_; }

    // True when nothing but white space is left. Takes the blank lines it passes.
    bool atEnd();

    // Why the last read failed, and where: "Line 5, column 2: "1.5x" is not a number." Lines are
    // those of the text, columns the fields of the line, both counted from 1. Empty while nothing
    // failed.
    const std::string& failure() const { return failure_; }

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
    // A line of the text, or several when a quoted field holds line breaks, without its line end.
    // Valid until the next record is asked for.
    struct Record {
        std::string_view text;
        int line = 0;  // where it begins, from 1
    };
    // Where the next record ends in the bytes at hand.
    struct Extent {
        std::size_t taken = 0;   // bytes up to the next record
        int lineBreaks = 0;      // in the record and its line end
        bool lineBreak = false;  // the record ends with one, not with the text
    };

    // The values of a data line into `vector` (sized to `count` missing values), and its comment.
    bool readVector(const Record& record, int count, ModelVector& vector);
    bool readModelLines(EcaModel& model);
    bool readFirstLine(const Record& record, EcaModel& model, int& rows, int& variables);
    // The `count` names or status cells of `record`; the last one takes the rest of the line.
    bool readTexts(const Record& record, int count, const char* what, std::vector<std::string>& texts);
    // Takes the next record, or fails saying that the text ends where line `announcedAt` announced
    // `count` of `what`.
    bool nextRecord(Record& record, int count, const char* what, int announcedAt);
    // The next record, without taking it or with; false at the end of the text.
    bool peek(Record& record);
    bool take(Record& record);
    // Takes up to `count` records; false when the text ends before.
    bool recordsAtLeast(std::size_t count);
    // Fails saying that the text ends where line `announcedAt` announced `count` of `what`.
    bool failEnd(std::size_t count, const char* what, int announcedAt);
    // The most records of `variables` values the rest of the text could hold: a bound for room made
    // ahead of them.
    std::size_t mostVectors(int variables) const;
    // The number of the text's last line; known at its end.
    int lastLine() const;
    // Set failure() and answer false: `what` as it stands, or after the line (and column).
    bool fail(const std::string& what);
    bool fail(int line, const std::string& what);
    bool fail(int line, std::size_t column, const std::string& what);

    BlockInput input_;
    bool started_ = false;     // past a byte order mark
    bool peeked_ = false;      // `next_` holds the next record, not taken yet
    Record next_;
    Extent nextExtent_;
    int line_ = 1;             // where the next record begins
    bool anyRecord_ = false;   // the text holds one at least
    bool endsWithBreak_ = false;  // the last record taken ended with a line break
    std::string failure_;
    std::size_t failedLine_ = 0;
};
