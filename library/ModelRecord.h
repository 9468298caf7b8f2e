// Inside the library only: the model records that the library makes and hands out.
#pragma once

#include "orvexdll.h"

// A record made by the library owns all its arrays: one block for the row table, one per model
// vector, one each for the flags, offsets and scales, all from malloc, so that ovDeleteModel frees
// exactly what ovCreateModel allocated, as it always did.
class ModelRecord {
public:
    // A zero-filled record with every row; null when the sizes break the model's limits (nVar >= 2,
    // nMV >= 3, 1 <= ni < nVar) or memory is short.
    static ovModel* create(int nMV, int nVar, int ni);
    // Frees a record made by create(), also one whose row table or some of whose rows are missing.
    static void destroy(ovModel* model);
};
