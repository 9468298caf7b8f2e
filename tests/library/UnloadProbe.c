/* Loads the library given as argument at run time, predicts on two threads, closes the library and
   goes on, as sample2 and sample3 close it before they end. Prints "done" and the prediction's code. */
#include "orvexdll.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static void *lookUp(void *library, const char *name)
{
    return dlsym(library, name);
}

int main(int argc, char **argv)
{
    void *library = argc > 1 ? dlopen(argv[1], RTLD_NOW) : NULL;
    if (!library)
        return 2;
    t_ovCreateModel create;
    t_ovPredictMany predictMany;
    t_ovDeleteModel destroy;
    void *address = lookUp(library, "ovCreateModel");
    memcpy(&create, &address, sizeof address);
    address = lookUp(library, "ovPredictMany");
    memcpy(&predictMany, &address, sizeof address);
    address = lookUp(library, "ovDeleteModel");
    memcpy(&destroy, &address, sizeof address);
    if (!create || !predictMany || !destroy)
        return 3;

    ovModel *model = create(100, 3, 2);
    for (int i = 0; i < 100; ++i) {
        model->data[i][0] = (float)i;
        model->data[i][1] = (float)(i % 7);
        model->data[i][2] = (float)i * 0.5f;
    }
    float cases[300];
    for (int k = 0; k < 300; ++k)
        cases[k] = (float)(k % 13);
    const int code = predictMany(model, cases, 100, 0.5f, 0, 2, NULL);
    destroy(model);
    dlclose(library);
    /* Long enough for a thread of the library left behind to run into the unmapped code. */
    const struct timespec pause = {0, 200000000};
    nanosleep(&pause, NULL);
    printf("done %d\n", code);
    return 0;
}
