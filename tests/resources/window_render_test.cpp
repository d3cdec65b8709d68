// Builds Orvanel's window from the description and the generated images with the toolkit's own controls (a small
// stand-in for the editor's builder: background, knobs, switch, kick buttons, meters, labels and
// the swing view), draws it and writes orvanel_window.png for people to look at. Then reads each
// control's state from the one pixel of its corner patch, as host-level tests do.

#include "WaveFormView.h"

#include <hostview/HostView.h>
#include <vstgui/standin.h>
#include <vstgui/vstgui.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace VSTGUI;

// Folder of the generated images. It is set as the resource directory so that bitmaps can be made
// from the plain file names in the description.
const std::string kImages = TVX_IMAGE_DIR;

// Reads "x, y" pairs leniently: the spaces in the format accept any white space around the comma.
// A missing or bad attribute leaves zeros, so the rectangle may come out empty instead of the call
// failing.
CRect rectOf(pugi::xml_node view)
{
    double x = 0, y = 0, w = 0, h = 0;
    std::sscanf(view.attribute("origin").value(), "%lf , %lf", &x, &y);
    std::sscanf(view.attribute("size").value(), "%lf , %lf", &w, &h);
    return CRect(x, y, x + w, y + h);
}

// The state that the corner patch at the window pixel (x, y) encodes for a kind (1 knob,
// 2 switch, 3 kick button), or -1: red 0x20 + state, green 0x20 + kind, blue 0x30.
int patchState(const hostview::HostView& view, int x, int y, int kind)
{
    // Only one pixel is read, unlike the 3x3 check on the image files, so callers pass the patch
    // centre at left + 1, top + 1. A fully opaque pixel with red 0x21, green 0x22 and blue 0x30 is
    // switch state 1.
    const uint32_t p = view.pixel(x, y);
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if ((p >> 24) != 0xFF || g != 0x20u + kind || b != 0x30 || r < 0x20)
        return -1;
    return static_cast<int>(r - 0x20);
}

class OrvanelWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resource directory is set before any bitmap is made. The source description is read
        // here, not the shipped copy.
        StandIn::setResourceDirectory(kImages);
        ASSERT_TRUE(document.load_file(TVX_UIDESC_SOURCE));
        root = document.child("vstgui-ui-description");
        pugi::xml_node editor = root.find_child_by_attribute("template", "name", "Editor");
        ASSERT_TRUE(editor);
        const CRect size = rectOf(editor);
        // The native view gets the template's size and the frame is opened on it, so drawing lands
        // in the pixels the tests read.
        view = std::make_unique<hostview::HostView>(static_cast<int>(size.getWidth()),
                                                    static_cast<int>(size.getHeight()));
        frame = new CFrame(size, nullptr);
        ASSERT_TRUE(frame->open(view->nativeHandle(), kNSView));
        // bitmap() hands over a new reference; once the frame holds the background, forget drops
        // the local one.
        if (CBitmap* background = bitmap(editor.attribute("bitmap").value()))
        {
            frame->setBackground(background);
            background->forget();
        }
        build(editor, frame);
    }

    void TearDown() override
    {
        // The frame is released before the native view it was opened on is destroyed. The resource
        // directory is cleared so it does not carry over into other tests.
        if (frame)
            frame->forget();
        view.reset();
        StandIn::setResourceDirectory("");
    }

    // Searches only the first bitmaps section of the first root and returns nullptr when no entry
    // has that name. The caller owns the returned bitmap and must forget it.
    CBitmap* bitmap(const char* name)
    {
        pugi::xml_node entry = root.child("bitmaps").find_child_by_attribute("name", name);
        if (!entry)
            return nullptr;
        return new CBitmap(CResourceDescription(entry.attribute("path").value()));
    }

    // Colours are written "#RRGGBBAA". With only six hex digits, sscanf stops early and alpha
    // stays 255, so "#ff8000" gives 255, 128, 0, 255. A missing entry yields opaque black.
    CColor colour(const char* name)
    {
        pugi::xml_node entry = root.child("colors").find_child_by_attribute("name", name);
        unsigned r = 0, g = 0, b = 0, a = 255;
        std::sscanf(entry.attribute("rgba").value(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
        return CColor(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
    }

    // Recurses into containers and adds each built view to its container in document order. Knobs,
    // switches and kick buttons are also recorded under their control-tag name for the tests.
    void build(pugi::xml_node parent, CViewContainer* container)
    {
        for (pugi::xml_node v : parent.children("view"))
        {
            const std::string cls = v.attribute("class").value();
            const std::string tag = v.attribute("control-tag").value();
            const CRect r = rectOf(v);
            CBitmap* bmp = bitmap(v.attribute("bitmap").value());
            CView* made = nullptr;
            if (cls == "CViewContainer")
            {
                auto* inner = new CViewContainer(r);
                inner->setBackgroundColor(colour(v.attribute("background-color").value()));
                build(v, inner);
                made = inner;
            }
            else if (cls == "CView")
            {
                // A plain CView in the description is built as the wave view, with fixed
                // coordinates, instead of a bare view.
                auto* swing = new CWaveFormView(r);
                // The effect's first step with its default controls.
                swing->setCoordinates(84.85f, 84.85f, 119.05f, 178.82f, 175.f, 200.f, -175.f, 200.f,
                                      5.982f, 29.48f);
                made = swing;
            }
            else if (cls == "CAnimKnob")
                made = knobs[tag] =
                    new CAnimKnob(r, nullptr, 0, std::atoi(v.attribute("sub-pixmaps").value()),
                                  std::atof(v.attribute("height-of-one-image").value()), bmp);
            else if (cls == "COnOffButton")
                made = switches[tag] = new COnOffButton(r, nullptr, 0, bmp);
            else if (cls == "CKickButton")
                made = kicks[tag] = new CKickButton(r, nullptr, 0, bmp);
            else if (cls == "CVuMeter")
            {
                CBitmap* off = bitmap(v.attribute("off-bitmap").value());
                made =
                    new CVuMeter(r, bmp, off, std::atoi(v.attribute("num-led").value()), kVertical);
                // The meter is given the unlit bar, so the local reference is released here.
                if (off)
                    off->forget();
            }
            else if (cls == "CTextLabel")
            {
                // Value labels show what the editor would write there for the defaults.
                static const std::map<std::string, const char*> values = {{"Length", "50.00"},
                                                                          {"Distance", "350.00"},
                                                                          {"Wet", "1.00"},
                                                                          {"Dry", "0.00"},
                                                                          {"Boost", "OFF"}};
                // Labels with a control tag show the matching default text, and at() throws for a
                // tag missing from the table. Untagged labels show their title.
                const char* text = tag.empty() ? v.attribute("title").value() : values.at(tag);
                auto* label = new CTextLabel(r, text, nullptr, kNoFrame);
                // Every label uses 11-point Helvetica, bold only when the font attribute is
                // "label".
                const bool bold = std::strcmp(v.attribute("font").value(), "label") == 0;
                auto* font = new CFontDesc("Helvetica", 11, bold ? kBoldFace : 0);
                label->setFont(font);
                font->forget();
                label->setFontColor(colour(v.attribute("font-color").value()));
                if (std::strcmp(v.attribute("text-alignment").value(), "left") == 0)
                    label->setHoriAlign(kLeftText);
                label->setTransparency(true);
                made = label;
            }
            // The control keeps its own reference, so the one from bitmap() is released whichever
            // branch ran, including when none matched.
            if (bmp)
                bmp->forget();
            // An unknown class leaves made null; the assertion then fails the test and returns
            // from build at once.
            ASSERT_NE(made, nullptr) << cls;
            container->addView(made);
        }
    }

    pugi::xml_document document;
    pugi::xml_node root;
    std::unique_ptr<hostview::HostView> view;
    CFrame* frame = nullptr;
    // Controls keyed by control-tag name. at() in the tests throws if the description lacks that
    // name.
    std::map<std::string, CAnimKnob*> knobs;
    std::map<std::string, COnOffButton*> switches;
    std::map<std::string, CKickButton*> kicks;
};

TEST_F(OrvanelWindow, DrawsAndWritesAPicture)
{
    // Knob positions are given as the fractions 50 of 150 and 350 of 600, matching the label texts
    // 50.00 and 350.00.
    knobs.at("Length")->setValue(50.f / 150.f);
    knobs.at("Distance")->setValue(350.f / 600.f);
    knobs.at("Wet")->setValue(0.5f);
    frame->invalid();
    view->update();
    const std::string out = std::string(TVX_TEST_OUTPUT_DIR) + "/orvanel_window.png";
    EXPECT_TRUE(view->writePng(out.c_str())) << out;
    // The window is covered: the background bitmap leaves no pixel see-through.
    for (int y = 0; y < static_cast<int>(frame->getViewSize().getHeight()); y += 7)
        for (int x = 0; x < static_cast<int>(frame->getViewSize().getWidth()); x += 7)
            ASSERT_EQ(view->pixel(x, y) >> 24, 0xFFu) << x << "," << y;
}

TEST_F(OrvanelWindow, EachKnobShowsItsFrameIndexInOnePixel)
{
    const float values[] = {0.f, 0.25f, 0.5f, 50.f / 150.f, 1.f};
    for (auto& [name, knob] : knobs)
        for (float v : values)
        {
            knob->setValue(v);
            knob->invalid();
            view->update();
            const CRect r = knob->getViewSize();
            // The expected frame is the value times 60, truncated: 0.25 gives 15 and 1 gives 60.
            // The patch centre is one pixel in from the view's corner.
            EXPECT_EQ(patchState(*view, int(r.left) + 1, int(r.top) + 1, 1), int(v * 60))
                << name << " at " << v;
        }
}

TEST_F(OrvanelWindow, SwitchAndKickButtonsShowTheirStateInOnePixel)
{
    COnOffButton* boost = switches.at("Boost");
    const CRect b = boost->getViewSize();
    // The window is drawn once before the initial state is read, and again after each change.
    view->update();
    EXPECT_EQ(patchState(*view, int(b.left) + 1, int(b.top) + 1, 2), 0);
    boost->setValue(1.f);
    boost->invalid();
    view->update();
    EXPECT_EQ(patchState(*view, int(b.left) + 1, int(b.top) + 1, 2), 1);

    for (const char* name : {"Faster", "Slower"})
    {
        const CRect k = kicks.at(name)->getViewSize();
        CPoint centre = k.getCenter();
        const int x = int(k.left) + 1, y = int(k.top) + 1;
        view->update();
        EXPECT_EQ(patchState(*view, x, y, 3), 0) << name;
        // A press at the centre must show the pressed state while the button is held, and the
        // release must bring it back to 0. Both kick buttons go through the same sequence.
        frame->onMouseDown(centre, CButtonState(kLButton));
        view->update();
        EXPECT_EQ(patchState(*view, x, y, 3), 1) << name << " held";
        frame->onMouseUp(centre, CButtonState(kLButton));
        view->update();
        EXPECT_EQ(patchState(*view, x, y, 3), 0) << name << " released";
    }
}

} // namespace
