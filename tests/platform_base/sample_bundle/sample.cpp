// The executable of the sample bundle: one exported function the loader looks up.
extern "C" __attribute__((visibility("default"))) int tvxSampleAnswer()
{
    return 42;
}
