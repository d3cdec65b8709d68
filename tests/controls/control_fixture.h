#pragma once

// Shared pieces of the control tests: the window fixture with a fake editor (knob mode, edit
// gestures), a listener that records what a control tells it, and distinct colours for
// filmstrips drawn into an image folder.

#include <vstgui/vstgui.h>

#include <cstdint>
#include <vector>

#include "image_folder.h"
#include "window_fixture.h"

namespace control_test
{

using namespace VSTGUI;

// The editor as the frame sees it: reports a knob mode and records edit gestures by tag.
class FakeEditor : public VSTGUIEditorInterface
{
public:
    int32 getKnobMode() const override { return knobMode; }
    void beginEdit(int32 index) override { gestures.push_back({index, true}); }
    void endEdit(int32 index) override { gestures.push_back({index, false}); }

    struct Gesture
    {
        int32 tag;
        bool begin;
        bool operator==(const Gesture& o) const { return tag == o.tag && begin == o.begin; }
    };
    int32 knobMode = -1; // -1: the frame's default (circular)
    std::vector<Gesture> gestures;
};

// Records every value a control reports, and its edit brackets.
class RecordingListener : public IControlListener
{
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    void clear()
    {
        values.clear();
        begins = ends = 0;
    }

    std::vector<float> values;
    int begins = 0;
    int ends = 0;
};

// Distinct flat colours, one per filmstrip image, so that one pixel names the image drawn.
inline std::vector<CColor> distinctColours(int count)
{
    std::vector<CColor> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(CColor(static_cast<uint8_t>(10 + 20 * i), static_cast<uint8_t>(200 - i),
                                 static_cast<uint8_t>(40 + 7 * i), 255));
    return colours;
}

// A frame of w x h with a fake editor, opened on a host view; released at the end.
class ControlFrame : public WindowFixture
{
protected:
    void openFrame(int w, int h) { WindowFixture::openFrame(w, h, &editor); }
    // Adds a view to the frame, which takes the reference; returns the view.
    template <class V>
    V* add(V* v)
    {
        frame->addView(v);
        return v;
    }
    // The whole frame drawn again, then the pixel.
    Rgb at(int x, int y)
    {
        frame->invalid();
        return WindowFixture::at(x, y);
    }
    // Begin/end pairs the frame passed to the editor, as (tag, begin) in order.
    const std::vector<FakeEditor::Gesture>& gestures() const { return editor.gestures; }

    FakeEditor editor;
    RecordingListener listener;
};

} // namespace control_test
