// Versions, creating and deleting models, and reading and writing single values and flags.
#include "orvexdll.h"

#include "ModelRecord.h"

// Answers the version numbers and handles whole records and their single entries. Allocating and
// freeing are left to ModelRecord. The four value and flag functions share two helpers, valueAt
// and flagOf, which check the request and answer a pointer into the record's arrays, or null with
// the reason in code; the caller then reads or writes through that pointer.
int ovGetVersion(void)
{
    return OV_VERSION;
}

int ovVersion(const char** text)
{
    // A caller that wants only the number may pass null.
    if (text)
        *text = OV_VERSION_STRING;
    return OV_VERSION_NUMBER;
}

ovModel* ovCreateModel(int nMV, int nVar, int ni)
{
    return ModelRecord::create(nMV, nVar, ni);
}

int ovDeleteModel(ovModel* model)
{
    if (!model)
        return OV_E_NULL_MODEL;
    ModelRecord::destroy(model);
    return OV_OK;
}

int ovGetNumberOfVariables(const ovModel* model)
{
    return model ? model->nVar : OV_E_NULL_MODEL;
}

int ovGetNumberOfModelVectors(const ovModel* model)
{
    return model ? model->nMV : OV_E_NULL_MODEL;
}

int ovGetNumberOfInputVariables(const ovModel* model)
{
    return model ? model->ni : OV_E_NULL_MODEL;
}

namespace {

bool isVariable(const ovModel& model, int variable)
{
    return variable >= 1 && variable <= model.nVar;
}

bool isModelVector(const ovModel& model, int modelVector)
{
    return modelVector >= 1 && modelVector <= model.nMV;
}

// The checks of the single-value accessors, in the order the library always made them (null model,
// then indices), then the arrays of a caller's record that the access reads: only those, so that
// one access stays one access. Null, or the value's place.
float* valueAt(const ovModel* model, int modelVector, int variable, int& code)
{
    if (!model) {
        code = OV_E_NULL_MODEL;
        return nullptr;
    }
    // Must precede the array tests, which index with modelVector - 1. With nMV 3, model vector 3
    // leads to data[2], while 4 ends here before data[3] is read. A count of 0 or below lets no
    // index through.
    if (!isModelVector(*model, modelVector) || !isVariable(*model, variable)) {
        code = OV_E_INDEX;
        return nullptr;
    }
    // The row table is tested first, as the row's pointer is read from it. Other rows are not
    // looked at, so a null one among them does not stop this access.
    if (!model->data || !model->data[modelVector - 1]) {
        code = OV_E_BAD_RECORD;
        return nullptr;
    }
    code = OV_OK;
    // Writable although the model is const: that protects the record's pointers, not the floats
    // they lead to, so getter and setter can share this function.
    return &model->data[modelVector - 1][variable - 1];
}

// The counterpart of valueAt for discrete flags, with the same order of checks and the same
// meaning of null and code.
int* flagOf(const ovModel* model, int variable, int& code)
{
    if (!model) {
        code = OV_E_NULL_MODEL;
        return nullptr;
    }
    if (!isVariable(*model, variable)) {
        code = OV_E_INDEX;
        return nullptr;
    }
    if (!model->discrete) {
        code = OV_E_BAD_RECORD;
        return nullptr;
    }
    code = OV_OK;
    return &model->discrete[variable - 1];
}

}  // namespace

int ovSetDiscreteFlag(ovModel* model, int variable, int flag)
{
    int code = OV_OK;
    if (int* stored = flagOf(model, variable, code))
        *stored = flag;
    return code;
}

int ovGetDiscreteFlag(const ovModel* model, int variable)
{
    int code = OV_OK;
    const int* stored = flagOf(model, variable, code);
    // Tests the pointer, not the flag, so a stored 0 is answered as a flag.
    return stored ? *stored : code;
}

int ovSetVariable(ovModel* model, int modelVector, int variable, float value)
{
    int code = OV_OK;
    if (float* place = valueAt(model, modelVector, variable, code))
        *place = value;
    return code;
}

int ovGetVariableVB(const ovModel* model, int modelVector, int variable, float* value)
{
    int code = OV_OK;
    const float* place = valueAt(model, modelVector, variable, code);
    if (!place)
        return code;
    // Checked last: a bad index together with a null value gives OV_E_INDEX.
    if (!value)
        return OV_E_NULL_ARGUMENT;
    *value = *place;
    return OV_OK;
}

float ovGetVariable(const ovModel* model, int modelVector, int variable)
{
    float value = 0;
    return ovGetVariableVB(model, modelVector, variable, &value) == OV_OK ? value : OV_VARIABLE_ERROR;
}
