#pragma once

#include "engine/ModelVector.h"
#include "engine/Parameter.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

// One change of a document's data, in a form the document can apply: the steps of its undo stack
// are lists of these. Each holds only what it needs to restore: a block of cells, the rows or
// variables it puts back, or just where the rows or variables to take out are. Applying one gives
// the change that takes it back (ORVNDoc::ApplyEdit).
//
// Positions are 0-based. Rows are model vectors or prediction vectors (PredictVector rows of the
// prediction set); a column index equal to the number of variables is the comment column.
struct DocumentEdit {
    enum Table { ModelVectors, PredictVectors };

    // Writes a block of cells: `rows` x `columns` from (`row`, `column`), values row by row (the
    // comment column's place unused), the comments when the block reaches the comment column, and
    // the descriptors of the block's variables when the edit changed them (a widened range).
    struct Cells {
        Table table = ModelVectors;
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        std::vector<float> values;
        std::vector<std::string> comments;
        std::vector<Parameter> variables;
    };
    // Puts rows back at `position`, in order.
    struct InsertRows {
        Table table = ModelVectors;
        int position = 0;
        std::vector<std::unique_ptr<ModelVector>> rows;
    };
    // Takes `count` rows out at `position`.
    struct RemoveRows {
        Table table = ModelVectors;
        int position = 0;
        int count = 0;
    };
    // One variable with its values in every model vector and every prediction vector.
    struct Column {
        Parameter variable;
        std::vector<float> modelValues;
        std::vector<float> predictValues;
    };
    // Puts variables back at `position`, in order.
    struct InsertVariables {
        int position = 0;
        std::vector<Column> columns;
    };
    // Takes `count` variables out at `position`.
    struct RemoveVariables {
        int position = 0;
        int count = 0;
    };
    // Sets the descriptor of the variable at `index` (its offset and scale, which belong to the
    // normalization, excepted).
    struct SetVariable {
        int index = 0;
        Parameter variable;
    };

    std::variant<Cells, InsertRows, RemoveRows, InsertVariables, RemoveVariables, SetVariable> change;
};
