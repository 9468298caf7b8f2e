/* Creating and deleting models, and reading and writing single values and flags. */
#include "orvexdll.h"
#include "modelrecord.h"

#include <stdlib.h>

// Allocates and frees model records and gives access to single values and flags by 1-based index.
// ovCreateModel and the CSV reader both get their record from newModelRecord, the first with
// zeroed rows, the second with an empty row table that it fills itself. ovDeleteModel undoes
// either, at whatever stage building stopped. The accessors test the model pointer before the
// indices, because the index tests read the record's counts.
enum { NULL_MODEL = -10, BAD_INDEX = -11 };

int ovGetVersion(void)
{
    return OV_VERSION;
}

ovModel *newModelRecord(int nMV, int nVar, int ni, int withRows)
{
    // Runs before any allocation, so the casts to size_t below see positive counts only. The
    // smallest record has nVar 2, ni 1 and nMV 3; nVar 2 with ni 2 is refused, having no output.
    if (nVar < 2 || nMV < 3 || ni < 1 || nVar <= ni)
        return NULL;
    ovModel *model = calloc(1, sizeof *model);
    if (!model)
        return NULL;
    // The counts go in before the arrays, because ovDeleteModel loops up to nMV when it clears
    // away an incomplete record.
    model->nMV = nMV;
    model->nVar = nVar;
    model->ni = ni;
    // Zeroed row pointers let ovDeleteModel run over rows not yet allocated, since free does
    // nothing with null.
    model->data = calloc((size_t)nMV, sizeof *model->data);
    model->discrete = calloc((size_t)nVar, sizeof *model->discrete);
    model->n1 = calloc((size_t)nVar, sizeof *model->n1);
    model->n2 = calloc((size_t)nVar, sizeof *model->n2);
    int complete = model->data && model->discrete && model->n1 && model->n2;
    // Starts only if all four arrays exist, and stops at the first row that fails.
    for (int i = 0; complete && withRows && i < nMV; ++i)
        complete = (model->data[i] = calloc((size_t)nVar, sizeof *model->data[i])) != NULL;
    if (!complete) {
        ovDeleteModel(model);
        return NULL;
    }
    return model;
}

ovModel *ovCreateModel(int nMV, int nVar, int ni)
{
    return newModelRecord(nMV, nVar, ni, 1);
}

int ovDeleteModel(ovModel *model)
{
    if (!model)
        return NULL_MODEL;
    // A half-built model may lack its row table or some rows.
    if (model->data)
        for (int i = 0; i < model->nMV; ++i)
            free(model->data[i]);
    free(model->data);
    free(model->n1);
    free(model->n2);
    free(model->discrete);
    // Goes last: the pointers freed above are read from the record itself.
    free(model);
    return 0;
}

int ovGetNumberOfVariables(const ovModel *model)
{
    return model ? model->nVar : NULL_MODEL;
}

int ovGetNumberOfModelVectors(const ovModel *model)
{
    return model ? model->nMV : NULL_MODEL;
}

int ovGetNumberOfInputVariables(const ovModel *model)
{
    return model ? model->ni : NULL_MODEL;
}

static int isVariable(const ovModel *model, int variable)
{
    return variable >= 1 && variable <= model->nVar;
}

static int isModelVector(const ovModel *model, int modelVector)
{
    return modelVector >= 1 && modelVector <= model->nMV;
}

int ovSetDiscreteFlag(ovModel *model, int variable, int flag)
{
    if (!model)
        return NULL_MODEL;
    if (!isVariable(model, variable))
        return BAD_INDEX;
    model->discrete[variable - 1] = flag;
    return 0;
}

int ovGetDiscreteFlag(const ovModel *model, int variable)
{
    if (!model)
        return NULL_MODEL;
    if (!isVariable(model, variable))
        return BAD_INDEX;
    return model->discrete[variable - 1];
}

int ovSetVariable(ovModel *model, int modelVector, int variable, float value)
{
    if (!model)
        return NULL_MODEL;
    if (!isModelVector(model, modelVector) || !isVariable(model, variable))
        return BAD_INDEX;
    model->data[modelVector - 1][variable - 1] = value;
    return 0;
}

int ovGetVariableVB(const ovModel *model, int modelVector, int variable, float *value)
{
    if (!model)
        return NULL_MODEL;
    if (!isModelVector(model, modelVector) || !isVariable(model, variable))
        return BAD_INDEX;
    *value = model->data[modelVector - 1][variable - 1];
    return 0;
}

float ovGetVariable(const ovModel *model, int modelVector, int variable)
{
    float value;
    // The local is read only after a result of 0, so it is never used unset.
    return ovGetVariableVB(model, modelVector, variable, &value) == 0 ? value : OV_VARIABLE_ERROR;
}
