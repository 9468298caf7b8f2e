// Models for the library's tests, filled from a table of rows and deleted by their owner.
#pragma once

#include "orvexdll.h"

#include <memory>
#include <vector>

using Rows = std::vector<std::vector<float>>;

struct ModelDeleter {
    void operator()(ovModel *model) const { ovDeleteModel(model); }
};
using TestModel = std::unique_ptr<ovModel, ModelDeleter>;

// A model made by the library holding rows; the first ni variables are inputs.
inline TestModel makeModel(const Rows &rows, int ni)
{
    TestModel model(ovCreateModel(int(rows.size()), int(rows[0].size()), ni));
    for (int i = 0; model && i < model->nMV; ++i)
        for (int j = 0; j < model->nVar; ++j)
            model->data[i][j] = rows[i][j];
    return model;
}

inline Rows rowsOf(const ovModel *model)
{
    Rows rows(model->nMV);
    for (int i = 0; i < model->nMV; ++i)
        rows[i].assign(model->data[i], model->data[i] + model->nVar);
    return rows;
}
