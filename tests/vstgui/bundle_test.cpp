// Bitmaps found through a bundle: one registered by the host, and the bundle holding the code
// that loads them (a deliverable).

#include "toolkit_fixture.h"

#include <filesystem>
#include <fstream>

namespace toolkit_test
{
namespace
{

namespace fs = std::filesystem;

// Writes a solid red PNG of w by h pixels at path through cairo, so tests can place images both
// inside and outside a bundle folder.
void writeRedPng(const fs::path& path, int w, int h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

TEST(BundleResourceTest, BitmapsLoadFromTheResourcesOfARegisteredBundle)
{
    const TempFolder folder("toolkit-test-");
    const fs::path root = fs::path(folder.path) / "toolkit-test-bundle.bundle";
    fs::create_directories(root / "Contents" / "Resources");
    std::ofstream(root / "Contents" / "Info.plist") << "developer.test.toolkit-resources\n";
    writeRedPng(root / "Contents" / "Resources" / "red.png", 7, 3);
    // outside.png sits next to Contents, not in Resources, so the "../outside.png" lookup below
    // must not reach it.
    writeRedPng(root / "outside.png", 5, 5);

    int status = 0;
    CFBundleRef bundle = TvxCFBundleRegister(root.c_str(), &status);
    // On failure the status code is turned into text for the assertion message.
    ASSERT_NE(bundle, nullptr) << TvxCFBundleStatusText(status);
    // The registered bundle becomes the resource bundle before any bitmap is made, so red.png
    // resolves inside its Resources and is 7 wide.
    StandIn::setResourceBundle(bundle);
    auto* bitmap = new CBitmap(CResourceDescription("red.png"));
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 7);
    bitmap->forget();
    // A name that climbs out of Resources and a name that is not there both leave the bitmap
    // unloaded.
    for (const char* name : {"../outside.png", "missing.png"})
    {
        SCOPED_TRACE(name);
        bitmap = new CBitmap(CResourceDescription(name));
        EXPECT_FALSE(bitmap->isLoaded());
        bitmap->forget();
    }
    // The resource bundle is cleared before unregistering, so no later bitmap looks up a bundle
    // that is gone.
    StandIn::setResourceBundle(nullptr);
    TvxCFBundleUnregister(bundle);
}

TEST(BundleResourceTest, ADeliverableFindsItsOwnResources)
{
    const fs::path root = TOOLKIT_PROBE_BUNDLE;
    fs::create_directories(root / "Contents" / "Resources");
    writeRedPng(root / "Contents" / "Resources" / "probe.png", 9, 2);
    int status = 0;
    CFBundleRef bundle = TvxCFBundleRegister(root.c_str(), &status);
    ASSERT_NE(bundle, nullptr) << TvxCFBundleStatusText(status);
    // Loading the executable makes toolkitProbeBitmapWidth callable; the probe finds probe.png
    // through the bundle holding its own code, not through any bundle set by the host.
    ASSERT_TRUE(CFBundleLoadExecutable(bundle));
    using Probe = int (*)(const char*);
    auto probe = reinterpret_cast<Probe>(
        CFBundleGetFunctionPointerForName(bundle, CFSTR("toolkitProbeBitmapWidth")));
    ASSERT_NE(probe, nullptr);
    // 9 is the width written above; the probe returns 0 whenever its bitmap finds nothing, for a
    // missing name as for an absolute path.
    EXPECT_EQ(probe("probe.png"), 9);
    EXPECT_EQ(probe("missing.png"), 0);
    EXPECT_EQ(probe("/etc/passwd"), 0);
    // The test program itself is in no bundle: its bitmaps find nothing.
    auto* bitmap = new CBitmap(CResourceDescription("probe.png"));
    EXPECT_FALSE(bitmap->isLoaded());
    bitmap->forget();
    TvxCFBundleUnregister(bundle);
}

} // namespace
} // namespace toolkit_test
