/* Inside the library only: making the model record that the exports hand out. */
#ifndef ORVEX32_MODELRECORD_H
#define ORVEX32_MODELRECORD_H

#include "orvexdll.h"

/* A zero-filled record with its row table, discrete flags, offsets and scales, and, when withRows
   is nonzero, every row; null when the sizes break the model's limits (nVar >= 2, nMV >= 3,
   1 <= ni < nVar) or memory is short. Without rows every row pointer is null, for a reader that
   allocates each row only once it has its values. */
ovModel *newModelRecord(int nMV, int nVar, int ni, int withRows);

#endif
