// Bitmaps made on two threads at once, as two hosts' windows may be built: each thread makes
// and releases bitmaps of the same file, so that the file's pixels are decoded, shared and freed
// over and over while the other thread does the same. Run under the thread sanitizer.

#include "toolkit_fixture.h"

#include <thread>

namespace toolkit_test
{
namespace
{

TEST(BitmapThreadsTest, TwoThreadsMakeAndReleaseBitmapsOfOneFile)
{
    ImageFolder resources;
    resources.writePng("a.png", 6, 4, [](int, int) { return kRedCColor; });
    auto build = []
    {
        for (int i = 0; i < 500; ++i)
        {
            auto* first = new CBitmap(CResourceDescription("a.png"));
            auto* second = new CBitmap(CResourceDescription("a.png"));
            EXPECT_EQ(first->getWidth(), 6);
            EXPECT_EQ(second->getPlatformBitmap(), first->getPlatformBitmap());
            first->forget();
            second->forget();
        }
    };
    std::thread other(build);
    build();
    other.join();
}

} // namespace
} // namespace toolkit_test
