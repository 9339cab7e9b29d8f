#pragma once
// The sample tree's UI skin: every picture a window or a layout of the
// sample names, painted by role from one table of colours and sizes, so
// that a new window gets a fitting look by naming a role's picture.
//
// The roles and the cut rectangles they live at:
//   NWINDOW.UIBACK (64 by 144): the panel frame, 24 by 24 with jambs 8 at
//   (0, 0); the titled window frame, 64 by 64 with jambs 28 at (0, 24); the
//   sunken field (edits, lists), 24 by 24 with jambs 8 at (0, 88); the item
//   slot, 24 by 24 with jambs 8 at (24, 88); the HUD panel, 24 by 24 with
//   jambs 8 at (0, 112).
//   NCOMPO.UIBUT (256 by 128): the button states and marks (see
//   PackageWriter.h, UiButtonCut), the list buttons, the highlights and the
//   time bar.
//   NCREATE: the key pads' keys with their digits and letters drawn in.

#include <cstdint>
#include <string>
#include <vector>

#include "GameTreeWriter.h"
#include "core/KColor.h"

namespace PackageWriter {
struct SamplePackage;
}

namespace SkinWriter {

using Bytes = GameTreeWriter::Bytes;

enum class ESkinRole : int32_t {
    Window,          // a dialog's frame: border, title band, fill
    Panel,           // a plain framed panel
    Hud,             // a translucent panel of the bars that stay on the screen
    Inset,           // a sunken field: edits, lists, text areas
    Slot,            // an item or skill slot
    ButtonNormal,
    ButtonPressed,
    ButtonDisabled,
    ButtonHover,
    ButtonLocked,
    CheckOff,
    CheckOn,
    RadioOff,
    RadioOn,
    ScrollTrack,
    ScrollThumb,
    ListRow,
    ListSelect,
    ListHover,
    Tab,
    TabActive,
    BarLife,
    BarMana,
    BarExperience,
    BarTime,
    Key,
    KeyPressed,
    Mark,            // small status marks and icons
    Count
};

// One role's look: the outline, the fill (the colour a sampled centre
// shows), the mark or caption colour and the outline's width.
struct SSkinStyle {
    const char* name;
    KColor border;
    KColor fill;
    KColor mark;
    int32_t borderWidth;
};
const SSkinStyle& SkinStyle(ESkinRole role);

// A cut rectangle of a skin picture.
struct SSkinCut {
    int32_t x = 0, y = 0, width = 0, height = 0, jamb = 0;
};
// NWINDOW.UIBACK's cuts by role (Window, Panel, Hud, Inset, Slot); an empty
// cut for the other roles.
SSkinCut WindowBackCut(ESkinRole role);
constexpr int32_t kWindowBackWidth = 64;
constexpr int32_t kWindowBackHeight = 144;
// The height of the title band at the top of the window frame.
constexpr int32_t kWindowTitleBand = 20;

// A picture being painted: B, G, R, A texels, transparent at the start.
class SkinCanvas {
public:
    SkinCanvas(int32_t width, int32_t height);
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, const KColor& c);
    // The role's outline, a one-pixel bevel (raised, or sunken for the
    // pressed and field roles) and its fill.
    void Box(int32_t x, int32_t y, int32_t w, int32_t h, ESkinRole role);
    // Text in the skin's 5 by 7 capitals and digits, each pixel scale by
    // scale; unknown characters leave a gap.
    void Text(int32_t x, int32_t y, const std::string& text, int32_t scale, const KColor& c);
    // Text centred in the rectangle.
    void TextCentred(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text, int32_t scale,
                     const KColor& c);
    static int32_t TextWidth(const std::string& text, int32_t scale);
    KColor At(int32_t x, int32_t y) const;
    const Bytes& Texels() const { return m_vecTexels; }

private:
    int32_t m_nWidth, m_nHeight;
    Bytes m_vecTexels;
};

// The painted NWINDOW.UIBACK and NCOMPO.UIBUT.
Bytes WindowBackTexels();
Bytes ButtonSheetTexels();
// A key pad key of the given size with its caption ("1", "Q", "<-"),
// normal or pressed.
Bytes KeyTexels(int32_t width, int32_t height, const std::string& caption, bool pressed);
// The caption the key pad shows on NCREATE.CRE<number> (15 to 24 digits 1
// to 9 and 0, 25 to 50 the letters in QWERTY order, 51 the back-space, 52
// to 57 the Turkish letters' base letters); empty for other numbers.
std::string KeyCaption(int32_t number);

// The loading screen's backdrop: a calm vertical gradient, one tint per
// variant (size width by height).
Bytes BackdropTexels(int32_t width, int32_t height, int32_t variant);
// A map or status mark: an outlined disc in the n-th colour of the marks.
Bytes MarkTexels(int32_t size, int32_t n);
// A plain panel frame (the loading tip's frame and the like).
Bytes PanelTexels(int32_t width, int32_t height);

// Every skin package of the sample tree, appended to out.
void AddSkinPictures(std::vector<PackageWriter::SamplePackage>& out);

}  // namespace SkinWriter
