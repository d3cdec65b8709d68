// Load, instantiate, render and unload a thousand times with the heap flat; 64 instances at once
// render alike.
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TVX_ASAN 1
#endif
#ifdef TVX_ASAN
// The sanitizer's allocator counts live bytes itself (its header is not shipped with every
// compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#include "conformance.h"

namespace conformance
{
namespace
{

// Bytes the process holds on its heap now.
size_t heapInUse()
{
#ifdef TVX_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void cycle(const Deliverable& d)
{
    auto driver = openDriver(d);
    ASSERT_NE(driver, nullptr);
    std::string error;
    ASSERT_TRUE(driver->prepare(48000, 64, 2, 2, error)) << error;
    Channels out;
    ASSERT_TRUE(renderAll(*driver, testSignal(2, 64), 2, 64, out, error)) << error;
}

class Lifecycle : public ::testing::TestWithParam<Deliverable>
{
};

TEST_P(Lifecycle, LoadInstantiateUnloadCyclesKeepTheHeapFlat)
{
    for (int i = 0; i < 20; ++i) // what is set up once per process
        cycle(GetParam());
    const int cycles = scaled(1000, 150);
    const size_t before = heapInUse();
    for (int i = 0; i < cycles; ++i)
    {
        cycle(GetParam());
        if (HasFatalFailure())
            return;
    }
    const size_t after = heapInUse();
    // A leak of even 100 bytes a cycle shows; noise of a few kilobytes does not.
    EXPECT_LT(after > before ? after - before : 0, static_cast<size_t>(cycles) * 100 + 16384)
        << before << " bytes before, " << after << " after " << cycles << " cycles";
}

TEST_P(Lifecycle, SixtyFourInstancesAtOnceRenderAlike)
{
    constexpr int kInstances = 64;
    std::vector<std::unique_ptr<tvxhost::PluginDriver>> drivers;
    std::string error;
    for (int i = 0; i < kInstances; ++i)
    {
        drivers.push_back(openDriver(GetParam()));
        ASSERT_NE(drivers.back(), nullptr);
        ASSERT_TRUE(drivers.back()->setParameter("Wet", 1.25, error)) << error;
        ASSERT_TRUE(drivers.back()->prepare(48000, 128, 2, 2, error)) << error;
    }
    const Channels in = testSignal(2, 128 * 16);
    std::vector<Channels> outs(kInstances, Channels(2, std::vector<float>(in[0].size())));
    // Block by block across all instances, as a host's render cycle goes.
    for (size_t done = 0; done < in[0].size(); done += 128)
        for (int i = 0; i < kInstances; ++i)
        {
            const float* inPtr[2] = {in[0].data() + done, in[1].data() + done};
            float* outPtr[2] = {outs[i][0].data() + done, outs[i][1].data() + done};
            ASSERT_TRUE(drivers[i]->render(inPtr, outPtr, 128, error)) << error;
        }
    for (int i = 1; i < kInstances; ++i)
        ASSERT_EQ(outs[i], outs[0]) << "instance " << i;
    // Closing them in another order than they were opened leaves the rest working.
    for (int i = 0; i < kInstances; i += 2)
        drivers[i].reset();
    Channels out;
    ASSERT_TRUE(renderAll(*drivers[1], in, 2, 128, out, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Lifecycle, ::testing::ValuesIn(kDeliverables),
                         deliverableName);

} // namespace
} // namespace conformance
