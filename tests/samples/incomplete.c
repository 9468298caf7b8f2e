/* A library that has only the first of the prediction library's exports. */
__attribute__((visibility("default"))) int ovGetVersion(void)
{
    return 122;
}
