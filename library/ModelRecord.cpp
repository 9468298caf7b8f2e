/*
 * Builds a record block by block and takes it down again. One teardown serves finished records and
 * those abandoned halfway, because calloc leaves every pointer not yet filled null.
 */
#include "ModelRecord.h"

#include <cstdlib>

ovModel* ModelRecord::create(int nMV, int nVar, int ni)
{
    if (nVar < 2 || nMV < 3 || ni < 1 || nVar <= ni)
        return nullptr;
    auto* model = static_cast<ovModel*>(std::calloc(1, sizeof(ovModel)));
    if (!model)
        return nullptr;
    model->nMV = nMV;
    model->nVar = nVar;
    model->ni = ni;
    const auto rows = static_cast<std::size_t>(nMV);
    const auto variables = static_cast<std::size_t>(nVar);
    model->data = static_cast<ovVector*>(std::calloc(rows, sizeof(ovVector)));
    model->discrete = static_cast<int*>(std::calloc(variables, sizeof(int)));
    model->n1 = static_cast<float*>(std::calloc(variables, sizeof(float)));
    model->n2 = static_cast<float*>(std::calloc(variables, sizeof(float)));
    bool complete = model->data && model->discrete && model->n1 && model->n2;
    // Stops at the first row that fails; the later row pointers are still null, so destroy can
    // walk the whole table.
    for (std::size_t i = 0; complete && i < rows; ++i)
        complete = (model->data[i] = static_cast<float*>(std::calloc(variables, sizeof(float)))) != nullptr;
    if (!complete) {
        destroy(model);
        return nullptr;
    }
    return model;
}

void ModelRecord::destroy(ovModel* model)
{
    // Without a table there are no rows to free. The other blocks need no test, as free ignores
    // null.
    if (model->data)
        for (int i = 0; i < model->nMV; ++i)
            std::free(model->data[i]);
    std::free(model->data);
    std::free(model->n1);
    std::free(model->n2);
    std::free(model->discrete);
    std::free(model);
}
