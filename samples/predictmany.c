/* predictmany: links the prediction library, reads the exclusive-or model from xor.csv in the working
   directory, predicts sample1's four cases at once on every core, and tells how well the model
   predicts itself (its error distribution) and which penalty coefficient suits it best. Needs the
   library 1.23 or newer. */
#include "orvexdll.h"

#include <stdio.h>

int main(void)
{
    const char *version = NULL;
    if (ovVersion(&version) < 12300) {
        printf("This example needs orvex32 1.23 or newer.\n");
        return 1;
    }
    printf("orvex32 %s\n", version);

    ovModel *model = ovCreateModelFromCSVFile("xor.csv");
    if (!model) {
        printf("Cannot read the model from xor.csv.\n");
        return 1;
    }
    int code = ovNormalize(model, 0); /* regular: mid-range and half-range */
    if (code != OV_OK) {
        printf("Cannot normalize the model (code %d).\n", code);
        ovDeleteModel(model);
        return 1;
    }

    /* Four cases of A, B and a place for the predicted A xor B, one after the other. */
    float cases[4 * 3] = {0.9f, 0.1f, 0, 0.1f, 0.9f, 0, 0.2f, 0.2f, 0, 0.7f, 0.7f, 0};
    int codes[4];
    code = ovPredictMany(model, cases, 4, 0.3f, 0, 0, codes); /* penalty 0.3, static, every core */
    printf("\n A       B       A xor B (penalty 0.3, static)\n");
    for (int k = 0; k < 4; ++k) {
        if (codes[k] == OV_OK)
            printf(" %.4f  %.4f  %.4f\n", cases[3 * k], cases[3 * k + 1], cases[3 * k + 2]);
        else
            printf(" %.4f  %.4f  (no prediction, code %d)\n", cases[3 * k], cases[3 * k + 1], codes[k]);
    }

    /* One output: its RMS error and the total over all outputs. */
    double filtration[2], verification[2];
    code = ovErrorDistribution(model, 0.3f, 0, 0, NULL, NULL, filtration, verification);
    if (code == OV_OK || code == OV_E_SOME_NOT_AVAILABLE)
        printf("\nRMS error: filtration %.4f, verification %.4f\n", filtration[0], verification[0]);

    double coefficient = 0, rms = 0;
    code = ovOptimizePenalty(model, 0, 0.05, 3, 0.01, 100, 1, 0, &coefficient, &rms);
    const int found = code == OV_OK || code == OV_E_OPTIMUM_AT_LOWER_BOUND || code == OV_E_OPTIMUM_AT_UPPER_BOUND;
    if (found)
        printf("Best penalty coefficient from 0.05 to 3: %.4f (RMS verification error %.4f)%s\n", coefficient, rms,
               code == OV_OK ? "" : ", at a bound of the search");
    else
        printf("The penalty search failed (code %d).\n", code);

    ovDenormalize(model);
    ovDeleteModel(model);
    return found ? 0 : 1;
}
