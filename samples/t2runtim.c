/* sample2: loads the prediction library at run time, creates an empty model and fills it with the
   exclusive-or model value by value. */
#include "orvexload.h"

#include <dlfcn.h>
#include <stdio.h>

int main(void)
{
    // The library calls below go through the pointers in this structure, so the library has to
    // stay loaded until the last of them has returned.
    OrvexEntryPoints ov;
    void *library = loadOrvexLibrary(&ov);

    int version = ov.ovGetVersion();
    // The version is one integer with the minor part in the last two digits: 123 gives 123 / 100 =
    // 1 and 123 % 100 = 23, printed as 1.23.
    printf("\nOrvexDLL version %i.%i! Kernel prediction from examples.", version / 100, version % 100);
    printf("\n---------------------------------------------------\n");

    ovModel *model = ov.ovCreateModel(4, 3, 2); // 4 model vectors, 3 variables, the first 2 inputs
    if (!model) {
        printf("\nError: Something went wrong during model creation!");
        return 1;
    }
    // A, B, A xor B
    const float xorRows[4][3] = {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}};
    // The library counts vectors and variables from 1, the C array from 0: i = 2, j = 3 stores
    // xorRows[1][2], which is 1.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            ov.ovSetVariable(model, i, j, xorRows[i - 1][j - 1]);

    printf("\n             Model name: Orvex DLL test 2 (ovCreateModel)");
    printf("\nNumber of model vectors: %i", ov.ovGetNumberOfModelVectors(model));
    printf("\n    Number of variables: %i", ov.ovGetNumberOfVariables(model));
    printf("\n         Variable names: A,   B,   A xor B");
    printf("\n          Discrete flag: %i,   %i,   %i", ov.ovGetDiscreteFlag(model, 1),
           ov.ovGetDiscreteFlag(model, 2), ov.ovGetDiscreteFlag(model, 3));
    for (int i = 1; i <= ov.ovGetNumberOfModelVectors(model); ++i)
        printf("\n\t\t\t %3.1lf, %3.1lf, %3.1lf", ov.ovGetVariable(model, i, 1),
               ov.ovGetVariable(model, i, 2), ov.ovGetVariable(model, i, 3));

    ov.ovNormalize(model, 0); // regular: mid-range and half-range

    printf("\n\n  Penalty coefficient: 1.50");
    printf("\n       Penalty method: NEAREST N.");
    printf("\n\t A(inp), B(inp), A xor B(out)");
    // 999 fills the place of the output, so a row still printing 999.0000 would show that no
    // prediction was written there.
    float vectors[4][3] = {{0.9f, 0.1f, 999}, {0.1f, 0.9f, 999}, {0.2f, 0.2f, 999}, {0.7f, 0.7f, 999}};
    for (int k = 0; k < 4; ++k) {
        ov.ovPrediction(model, vectors[k], 1.5f, 2);
        printf("\n\t%7.4lf, %7.4lf, %7.4lf", vectors[k][0], vectors[k][1], vectors[k][2]);
    }

    // The model is deleted through a library pointer, so this must come before dlclose.
    ov.ovDenormalize(model);
    ov.ovDeleteModel(model);
    dlclose(library);
    printf("\n\nEnd.");
    return 0;
}
