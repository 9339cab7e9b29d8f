#pragma once
// The sample tree's UI skin: every picture a window or a layout of the
// sample names, painted by role from one table of colours and sizes, so
// that a new window gets a fitting look by naming a role's picture.
//
// The roles and the cut rectangles they live at:
//   NWINDOW.UIBACK (64 by 208): the panel frame, 24 by 24 with jambs 8 at
//   (0, 0); the untitled window frame, 64 by 64 with jambs 28 at (0, 24)
//   (the message and count-down boxes, which the engine cuts there, and the
//   layouts' windows without a title); the sunken field (edits, lists), 24
//   by 24 with jambs 8 at (0, 88); the item slot, 24 by 24 with jambs 8 at
//   (24, 88); the HUD panel, 24 by 24 with jambs 8 at (0, 112); the titled
//   window frame, the same frame with its title band, at (0, 144).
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
// NWINDOW.UIBACK's cuts by role (Window, the titled frame; Panel, Hud,
// Inset, Slot); an empty cut for the other roles.
SSkinCut WindowBackCut(ESkinRole role);
// The window frame without a title band: a box with no title draws no empty
// band over its text. Its fill is a little lighter than a window's, so that
// a message box stands out over the window that asked it.
constexpr SSkinCut kUntitledWindowCut{0, 24, 64, 64, 28};
constexpr KColor kUntitledWindowFill{255, 40, 50, 80};
constexpr int32_t kWindowBackWidth = 64;
constexpr int32_t kWindowBackHeight = 208;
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

// A caption button's picture (the role's box with the caption centred).
Bytes CaptionButtonTexels(int32_t width, int32_t height, ESkinRole role, const std::string& caption, int32_t scale);

// --- the maps (size x size, opaque unless said) ---
// A drawn field: a meadow crossed by a road, a river and a pond, its tint by
// variant (0 the tutorial's newborn field, 1 to 3 the other sample maps).
Bytes FieldMapTexels(int32_t size, int32_t variant);
// A map drawn from a level's walkable grid (columns x columns cells, index
// row * columns + column, the column by world x and the row by world y) and
// its safe grid (same cells, non-zero safe): grass where one walks, rock
// outlined in dark where one cannot, the safe ground paved. Oriented as
// the map windows show a level: world y across, world x down (high x on
// top).
Bytes WalkableMapTexels(const Bytes& walkable, const Bytes& safe, int32_t columns, int32_t size);
// The world map's colours of the four regions (meadow coast, eastern
// hills, southern marsh, far isles) and of the sea.
KColor WorldRegionColor(int32_t region);
KColor WorldSeaColor();
// The world view's picture: the sea over the 1024-unit world, the four
// regions of 256 units each in its top-left quarter (2 x 2).
Bytes WorldMapTexels(int32_t size);
// The world map's surround (its layout repeats it over the screen): a
// dark, seamless fill, opaque enough that the world does not show through.
Bytes WorldFrameTexels(int32_t size);
// A region's own view (the picture of one region over the whole view).
Bytes RegionMapTexels(int32_t size, int32_t region);
// The light laid over a hovered region (alpha blended).
Bytes RegionHoverTexels(int32_t size);
// The world map's travel markers, frame by frame: the start (a ring) and
// the end (a cross) of an automatic journey.
Bytes TravelMarkerTexels(int32_t size, bool end, int32_t frame);
// A map entry of a region view: a framed thumbnail of the map, brighter
// and gold-framed once visited (alpha blended).
Bytes MapEntryTexels(int32_t size, int32_t entry, bool visited);

// A drawn picture for the system texture SYS.<name> that the sample's
// tables and effects name (size x size, alpha blended), empty for the
// others: "021" and "009" (the particles' default material) the soft round
// sprite of the particles (flakes, sparks, the fountain), "030" a
// lamp, "042" the round shadow the name board lays under a pawn, "044" a
// round fade and "045" a fade across (the board transitions' masks);
// "008" plain white (the line and the night material, the shadow map's
// ground: their own colours tint it), "043" the soft round sprite (the
// shadow map's glow), and the engine tools' markers and icons (001, 002,
// 004, 010 to 013, 017, 022, 025, 026, 032, 033, 037, 047, 048) each a
// ringed disc of its own colour. "005", the sprite's fallback for a
// picture the tree lacks, stays the generated noise: it shows a name that
// is missing.
Bytes SystemPictureTexels(const std::u16string& name, int32_t size);

// The loading board's corner picture (BGM00.BGM00): a ring of eight dots
// that brighten round it, on a see-through ground (alpha blended).
Bytes LoadingIconTexels(int32_t size);
// A title board's picture (the count-down's, a battle won or lost): the
// caption in gold on a dark translucent band across the middle.
Bytes TitleTexels(int32_t width, int32_t height, const std::string& caption);
// A count-down digit (1 to 9) in gold, outlined in dark, on a see-through
// ground.
Bytes CountDigitTexels(int32_t size, int32_t digit);
// A ring laid on the ground (the area target's marker): a bright rim
// fading inwards, see-through in the middle and outside.
Bytes GroundRingTexels(int32_t size);
// The speech bubble over a talking character ("SYS.BUBBLE", 256 by 256):
// a dark rounded box (the said text is drawn on it in its chat colour)
// with a light rim, whose body ends at row 240 and, between columns 118
// and 138 of the bottom rows (227-255), the tail pointing down at the
// speaker; the name plate cuts its halves and its bottom row from it.
Bytes SpeechBubbleTexels();
// The loudspeaker's bubble ("NBIGVOICE.BGV015", 512 by 256, its picture in
// the top left 294 by 140): a pale box (the text is drawn on it in black)
// with a dark rim and a tail under its middle.
Bytes LoudspeakerBubbleTexels();

// The middle of the minimap's round view in the tutorial's demonstration
// pictures (NEWBORN2.NS012A and NS012B, 187 x 201): where the player's
// arrow is, under the pointer of "The arrow in the middle of the map"
// (88, 109 in the map window, which draws the picture 9 pixels left).
constexpr int32_t kMinimapDemoCentreX = 97, kMinimapDemoCentreY = 109;

// The tutorial's state panel picture (NEWBORN2.USER): the whole panel,
// cut at its full size from its top left corner.
constexpr int32_t kTutorialStatePanelWidth = 300, kTutorialStatePanelHeight = 120;
// The portrait's place on the tutorial's state panel (its middle under the
// first lesson's pointer at (45, 63)).
constexpr int32_t kTutorialPortraitX = 10, kTutorialPortraitY = 28, kTutorialPortraitSize = 70;

// Every skin package of the sample tree, appended to out.
void AddSkinPictures(std::vector<PackageWriter::SamplePackage>& out);

}  // namespace SkinWriter
