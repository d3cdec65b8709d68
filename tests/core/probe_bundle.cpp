// A loadable bundle with nothing in it but a symbol, for finding loaded bundles by identifier.
extern "C" __attribute__((visibility("default"))) int tvxCoreProbe()
{
    return 7;
}
