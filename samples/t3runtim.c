/* sample3: loads the prediction library at run time and builds the model record itself, in its own
   memory; the library only reads and writes it. */
#include "orvexload.h"

#include <dlfcn.h>
#include <stdio.h>

int main(void)
{
    OrvexEntryPoints ov;
    void *library = loadOrvexLibrary(&ov);

    int version = ov.ovGetVersion();
    printf("\nOrvexDLL version %i.%i! Kernel prediction from examples.", version / 100, version % 100);
    printf("\n---------------------------------------------------\n");

    // The exclusive-or model, inputs A and B first, then the output A xor B.
    float rows[4][3] = {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}};
    ovVector data[4] = {rows[0], rows[1], rows[2], rows[3]};
    int discrete[3] = {0, 0, 0};
    float n1[3], n2[3]; // written by ovNormalize
    ovModel xorModel = {data, 4, 3, 2, discrete, n1, n2};
    ovModel *model = &xorModel;

    printf("\n             Model name: Orvex DLL test 3 (Low level creation)");
    printf("\nNumber of model vectors: %i", ov.ovGetNumberOfModelVectors(model));
    printf("\n    Number of variables: %i", ov.ovGetNumberOfVariables(model));
    printf("\n         Variable names: A,   B,   A xor B");
    printf("\n          Discrete flag: %i,   %i,   %i", ov.ovGetDiscreteFlag(model, 1),
           ov.ovGetDiscreteFlag(model, 2), ov.ovGetDiscreteFlag(model, 3));
    for (int i = 1; i <= ov.ovGetNumberOfModelVectors(model); ++i)
        printf("\n\t\t\t %3.1lf, %3.1lf, %3.1lf", ov.ovGetVariable(model, i, 1),
               ov.ovGetVariable(model, i, 2), ov.ovGetVariable(model, i, 3));

    ov.ovNormalize(model, 1); // statistical: mean and sample standard deviation

    printf("\n\n  Penalty coefficient: 0.50");
    printf("\n       Penalty method: DYNAMIC");
    printf("\n\t A(inp), B(inp), A xor B(out)");
    float vectors[4][3] = {{0.9f, 0.1f, 999}, {0.1f, 0.9f, 999}, {0.2f, 0.2f, 999}, {0.7f, 0.7f, 999}};
    for (int k = 0; k < 4; ++k) {
        ov.ovPrediction(model, vectors[k], 0.5f, 1);
        printf("\n\t%7.4f, %7.4f, %7.4f", vectors[k][0], vectors[k][1], vectors[k][2]);
    }

    ov.ovDenormalize(model); // the record is ours: nothing to delete
    dlclose(library);
    printf("\n\nEnd.");
    return 0;
}
