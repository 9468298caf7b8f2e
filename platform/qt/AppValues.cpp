/*
 * Builds the shared values on the first call of App.
 */
#include "AppValues.h"

AppValues& App()
{
    static AppValues values;
    return values;
}
