/* Normalization of the model and kernel prediction of one vector.
 *
 * Values, differences, offsets, scales and output sums are floats; distances, their sum, the kernel
 * width and the weights are doubles. Where a float meets a double the float is widened first, and
 * the program's own engine rounds at exactly the same places, so both give the same numbers. */
#include "orvexdll.h"

#include <math.h>
#include <stdlib.h>

enum {
    BAD_PENALTY = -1,
    NO_INPUT_OR_OUTPUT = -2,
    NOT_PREDICTABLE = -3,
    EMPTY_MODEL_VECTOR = -4,
    TOO_FEW_VALUES = -5,
    ZERO_SCALE = -6,
    OUT_OF_MEMORY = -9,
    NULL_MODEL = -10
};

enum { STATISTICAL = 1 };
enum { DYNAMIC = 1, NEAREST_NEIGHBOUR = 2 };

static int hasInputsAndOutputs(const ovModel *model)
{
    return model->ni > 0 && model->ni < model->nVar;
}

/* (value - n1) / n2; a scale of 0 only shifts, so n1 = n2 = 0 leaves the value as it is. */
static void normalizeVector(const ovModel *model, float *vector)
{
    for (int i = 0; i < model->nVar; ++i)
        if (vector[i] != MISSING_VALUE) {
            vector[i] -= model->n1[i];
            if (model->n2[i] != 0)
                vector[i] /= model->n2[i];
        }
}

static void denormalizeVector(const ovModel *model, float *vector)
{
    for (int i = 0; i < model->nVar; ++i)
        if (vector[i] != MISSING_VALUE) {
            if (model->n2[i] != 0)
                vector[i] *= model->n2[i];
            vector[i] += model->n1[i];
        }
}

typedef struct ValueStatistics {
    int count;
    float minimum, maximum;
} ValueStatistics;

/* Offsets and scales are computed in n1 and n2 themselves: after a failure they keep what the
   computation had reached, while the model vectors are changed only once everything succeeded. */
int ovNormalize(ovModel *model, int mode)
{
    if (!model)
        return NULL_MODEL;
    if (!hasInputsAndOutputs(model))
        return NO_INPUT_OR_OUTPUT;
    const int nVar = model->nVar;
    ValueStatistics *stats = malloc((size_t)nVar * sizeof *stats);
    if (!stats)
        return OUT_OF_MEMORY;
    for (int j = 0; j < nVar; ++j) {
        stats[j] = (ValueStatistics){0, 3.37e38f, -3.37e38f};
        model->n1[j] = 0;
        model->n2[j] = 0;
    }

    int result = 0;
    for (int i = 0; i < model->nMV; ++i) {
        const float *row = model->data[i];
        int values = 0;
        for (int j = 0; j < nVar; ++j)
            values += row[j] != MISSING_VALUE;
        if (values == 0) {
            result = EMPTY_MODEL_VECTOR;
            break;
        }
        for (int j = 0; j < nVar; ++j) {
            float v = row[j];
            if (v == MISSING_VALUE)
                continue;
            stats[j].count++;
            model->n1[j] += v;
            if (v > stats[j].maximum)
                stats[j].maximum = v;
            if (!(v >= stats[j].minimum))
                stats[j].minimum = v;
        }
    }
    for (int j = 0; j < nVar && result == 0; ++j)
        if (stats[j].count < 2)
            result = TOO_FEW_VALUES;

    if (result == 0 && mode == STATISTICAL) {
        for (int j = 0; j < nVar; ++j)
            model->n1[j] /= (float)stats[j].count;
        for (int i = 0; i < model->nMV; ++i)
            for (int j = 0; j < nVar; ++j) {
                float v = model->data[i][j];
                if (v != MISSING_VALUE) {
                    float d = v - model->n1[j];
                    model->n2[j] += d * d;
                }
            }
        for (int j = 0; j < nVar; ++j)
            model->n2[j] = sqrtf(model->n2[j] / (float)(stats[j].count - 1));
    } else if (result == 0) {
        for (int j = 0; j < nVar; ++j) {
            double maximum = stats[j].maximum, minimum = stats[j].minimum;
            model->n1[j] = (float)((maximum + minimum) * 0.5);
            model->n2[j] = (float)((maximum - minimum) * 0.5);
        }
    }
    free(stats);

    for (int j = 0; j < nVar && result == 0; ++j)
        if (model->n2[j] == 0)
            result = ZERO_SCALE;
    if (result == 0)
        for (int i = 0; i < model->nMV; ++i)
            normalizeVector(model, model->data[i]);
    return result;
}

int ovDenormalize(ovModel *model)
{
    if (!model)
        return NULL_MODEL;
    for (int i = 0; i < model->nMV; ++i)
        denormalizeVector(model, model->data[i]);
    return 0;
}

/* Squared distance over the inputs between a model vector and the caller's normalized vector. A
   discrete input counts as equal or as 100 p apart, which in practice drops that model vector. */
static double distance(const ovModel *model, const float *row, const float *vector, float p)
{
    double sum = 0;
    for (int j = 0; j < model->ni; ++j) {
        float difference = row[j] - vector[j];
        double d = difference;
        if (model->discrete[j])
            d = difference != 0 ? 100.0 * p : 0.0;
        sum += d * d;
    }
    return sum;
}

int ovPrediction(const ovModel *model, ovVector vector, float p, int method)
{
    if (!model)
        return NULL_MODEL;
    if (!hasInputsAndOutputs(model))
        return NO_INPUT_OR_OUTPUT;
    if (!(p > 0))
        return BAD_PENALTY;
    const int nMV = model->nMV;
    // First the distance of every model vector, then, in the same place, its weight.
    double *weights = malloc((size_t)(nMV > 0 ? nMV : 1) * sizeof *weights);
    if (!weights)
        return OUT_OF_MEMORY;

    normalizeVector(model, vector);
    double nearest = 1000.0 * p, sum = 0;
    for (int i = 0; i < nMV; ++i) {
        double d = distance(model, model->data[i], vector, p);
        if (d > 0 && d < nearest)
            nearest = d;
        sum += d;
        weights[i] = d;
    }
    double h;
    if (method == DYNAMIC)
        h = sum * (2.0 * p * p / (nMV - 1));
    else if (method == NEAREST_NEIGHBOUR)
        h = p * sqrt(nearest);
    else
        h = p;

    // A width that is 0 or no number at all (the dynamic method on a caller's record of a single
    // model vector divides 0 by nMV - 1 = 0) leaves nothing to weigh, and so does a total that is no
    // number (infinite distances over an infinite width): both are refused like a zero total,
    // instead of answering NaN outputs as a success.
    double total = 0;
    if (h > 0)
        for (int i = 0; i < nMV; ++i)
            total += weights[i] = exp(-weights[i] / h);

    int result = 0;
    if (!(total > 0)) {
        for (int j = model->ni; j < model->nVar; ++j)
            vector[j] = MISSING_VALUE;
        result = NOT_PREDICTABLE;
    } else {
        for (int j = model->ni; j < model->nVar; ++j)
            vector[j] = 0;
        for (int i = 0; i < nMV; ++i) {
            float f = (float)(weights[i] / total);
            for (int j = model->ni; j < model->nVar; ++j)
                vector[j] += f * model->data[i][j];
        }
    }
    free(weights);
    denormalizeVector(model, vector);
    return result;
}
