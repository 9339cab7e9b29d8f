#include "SkinWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>

#include "PackageWriter.h"
#include "resources/KResourceKind.h"
#include "resources/KTexture.h"

namespace SkinWriter {

namespace {

using PackageWriter::SamplePackage;
using PackageWriter::TextureRecord;
using GameTreeWriter::ArchiveObject;

constexpr KColor kClear{0, 0, 0, 0};
constexpr KColor kCaption{255, 240, 232, 200};
constexpr KColor kTitleCaption{255, 255, 214, 120};

// The one table of the skin: outline, fill, mark or caption, outline width.
// Colours as alpha, red, green, blue. The button states keep clearly
// different fills and outlines, so that a state change shows at a glance.
// A dialog's fill is opaque: the world does not show through the texts a
// player reads; the HUD panels stay translucent.
const SSkinStyle kStyles[int32_t(ESkinRole::Count)] = {
    {"window", {255, 196, 160, 82}, {255, 22, 28, 44}, {255, 52, 64, 104}, 2},
    {"panel", {255, 150, 128, 74}, {230, 28, 34, 52}, {255, 200, 180, 120}, 1},
    {"hud", {220, 120, 110, 80}, {170, 14, 18, 30}, {255, 200, 180, 120}, 1},
    {"inset", {255, 84, 96, 124}, {240, 8, 10, 18}, {255, 220, 220, 220}, 1},
    {"slot", {255, 110, 100, 70}, {230, 16, 16, 22}, {255, 60, 56, 44}, 1},
    {"button normal", {255, 16, 18, 26}, {255, 66, 82, 122}, {255, 240, 232, 200}, 1},
    {"button pressed", {255, 16, 18, 26}, {255, 30, 40, 66}, {255, 240, 232, 200}, 1},
    {"button disabled", {255, 44, 44, 44}, {255, 78, 78, 78}, {255, 130, 130, 130}, 1},
    {"button hover", {255, 236, 204, 110}, {255, 104, 128, 182}, {255, 255, 255, 255}, 1},
    {"button locked", {255, 16, 18, 26}, {255, 128, 46, 46}, {255, 240, 232, 200}, 1},
    {"check off", {255, 196, 184, 140}, {255, 18, 22, 34}, {255, 18, 22, 34}, 1},
    {"check on", {255, 196, 184, 140}, {255, 18, 22, 34}, {255, 110, 226, 110}, 1},
    {"radio off", {255, 176, 184, 214}, {255, 20, 24, 40}, {255, 20, 24, 40}, 1},
    {"radio on", {255, 176, 184, 214}, {255, 20, 24, 40}, {255, 255, 210, 80}, 1},
    {"scroll track", {255, 40, 46, 60}, {230, 18, 22, 32}, {255, 90, 100, 130}, 1},
    {"scroll thumb", {255, 16, 18, 26}, {255, 110, 124, 160}, {255, 200, 210, 230}, 1},
    {"list row", {0, 0, 0, 0}, {90, 40, 48, 70}, {255, 220, 220, 220}, 0},
    {"list select", {255, 230, 196, 100}, {200, 90, 74, 30}, {255, 255, 255, 255}, 1},
    {"list hover", {255, 120, 150, 210}, {150, 60, 80, 130}, {255, 255, 255, 255}, 1},
    {"tab", {255, 100, 96, 80}, {255, 44, 50, 70}, {255, 200, 200, 200}, 1},
    {"tab active", {255, 196, 160, 82}, {255, 70, 84, 120}, {255, 255, 230, 160}, 1},
    {"bar life", {255, 40, 10, 10}, {255, 200, 40, 40}, {255, 255, 140, 140}, 1},
    {"bar mana", {255, 10, 14, 40}, {255, 50, 90, 220}, {255, 140, 170, 255}, 1},
    {"bar experience", {255, 40, 30, 8}, {255, 220, 170, 40}, {255, 255, 230, 140}, 1},
    {"bar time", {255, 10, 40, 10}, {255, 60, 190, 80}, {255, 160, 255, 170}, 1},
    {"key", {255, 20, 22, 30}, {255, 60, 66, 88}, {255, 250, 240, 200}, 1},
    {"key pressed", {255, 20, 22, 30}, {255, 150, 120, 50}, {255, 255, 255, 255}, 1},
    {"mark", {255, 30, 30, 30}, {255, 90, 160, 220}, {255, 255, 255, 255}, 1},
};

const SSkinCut kWindowBackCuts[] = {
    {0, 144, 64, 64, 28},  // Window
    {0, 0, 24, 24, 8},    // Panel
    {0, 112, 24, 24, 8},  // Hud
    {0, 88, 24, 24, 8},   // Inset
    {24, 88, 24, 24, 8},  // Slot
};

// The skin's 5 by 7 glyphs: one row per string, '#' set.
struct SGlyph {
    char character;
    const char* rows[7];
};
const SGlyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'<', {"...#.", "..#..", ".#...", "#####", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "#####", "...#.", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
};

const SGlyph* GlyphOf(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const SGlyph& g : kGlyphs)
        if (g.character == c) return &g;
    return nullptr;
}

uint8_t Clamp(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }
KColor Shift(const KColor& c, int32_t d) { return KColor{c.a, Clamp(c.r + d), Clamp(c.g + d), Clamp(c.b + d)}; }

bool Sunken(ESkinRole role) {
    return role == ESkinRole::ButtonPressed || role == ESkinRole::Inset || role == ESkinRole::Slot ||
           role == ESkinRole::KeyPressed || role == ESkinRole::ScrollTrack;
}

// A picture record of the skin: the package and object, its size and
// texels, alpha blended unless it is opaque.
TextureRecord Record(const std::u16string& package, const std::u16string& object, const SkinCanvas& canvas,
                     bool opaque = false) {
    TextureRecord t;
    t.head.package = package;
    t.head.object = object;
    t.states.width = canvas.Width();
    t.states.height = canvas.Height();
    t.states.blendingType = opaque ? 0 : KTexture::STATE_OP_ALPHABLENDING;
    t.texels = canvas.Texels();
    return t;
}

ArchiveObject Object(const std::u16string& package, const std::u16string& object, const SkinCanvas& canvas,
                     bool opaque = false) {
    return {object, PackageWriter::TextureBlock(Record(package, object, canvas, opaque))};
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A framed box of a role over the whole canvas.
SkinCanvas BoxPicture(int32_t w, int32_t h, ESkinRole role) {
    SkinCanvas c(w, h);
    c.Box(0, 0, w, h, role);
    return c;
}

// A window frame with its title band over the whole canvas.
void WindowFrame(SkinCanvas& c, int32_t x, int32_t y, int32_t w, int32_t h) {
    const SSkinStyle& s = SkinStyle(ESkinRole::Window);
    c.Box(x, y, w, h, ESkinRole::Window);
    const int32_t b = s.borderWidth + 1;
    c.Fill(x + b, y + b, w - 2 * b, kWindowTitleBand - b, s.mark);
    c.Fill(x + b, y + kWindowTitleBand, w - 2 * b, 1, s.border);
}

SkinCanvas WindowPicture(int32_t w, int32_t h, const std::string& caption = std::string()) {
    SkinCanvas c(w, h);
    WindowFrame(c, 0, 0, w, h);
    if (!caption.empty()) c.TextCentred(0, 3, w, kWindowTitleBand - 4, caption, 2, kTitleCaption);
    return c;
}

// A button picture of a state with a caption drawn in.
SkinCanvas CaptionButton(int32_t w, int32_t h, ESkinRole role, const std::string& caption, int32_t scale) {
    SkinCanvas c = BoxPicture(w, h, role);
    const int32_t shift = role == ESkinRole::ButtonPressed ? 1 : 0;
    c.TextCentred(shift, shift, w, h, caption, scale, SkinStyle(role).mark);
    return c;
}

// The pop-up input window's backs with the boxes of their edit fields
// painted in (x, y and width of each field as the window places it): an
// edit draws its own picture 4 pixels left of and 6 above its place, at its
// size, while its text and cursor are drawn from its place down, so the
// fields of 14 and 16 pixels carry no picture of their own and their box
// is the back's, round the text: 4 pixels either side, from 2 above the
// field to 18 below its top.
SkinCanvas WithInputFields(SkinCanvas c, std::initializer_list<std::array<int32_t, 3>> fields) {
    for (const auto& f : fields) c.Box(f[0] - 4, f[1] - 2, f[2] + 8, 20, ESkinRole::Inset);
    return c;
}

// A small round status mark in a colour.
SkinCanvas Dot(int32_t size, const KColor& fill) {
    SkinCanvas c(size, size);
    const float r = size * 0.5f - 0.5f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const float dx = x - r, dy = y - r;
            const float d = dx * dx + dy * dy;
            if (d <= r * r) c.Fill(x, y, 1, 1, d >= (r - 1.2f) * (r - 1.2f) ? KColor{255, 20, 20, 20} : fill);
        }
    return c;
}

// A square icon: a slot with a symbol in the role's mark colour.
SkinCanvas Icon(int32_t size, const KColor& fill, const std::string& symbol) {
    SkinCanvas c(size, size);
    c.Box(0, 0, size, size, ESkinRole::Slot);
    c.Fill(3, 3, size - 6, size - 6, fill);
    c.TextCentred(0, 0, size, size, symbol, size >= 32 ? 2 : 1, SkinStyle(ESkinRole::Mark).mark);
    return c;
}

// Copies the opaque texels of a picture onto a canvas at (x, y).
void Overlay(SkinCanvas& canvas, const SkinCanvas& picture, int32_t x, int32_t y) {
    for (int32_t py = 0; py < picture.Height(); ++py)
        for (int32_t px = 0; px < picture.Width(); ++px) {
            const KColor c = picture.At(px, py);
            if (c.a) canvas.Fill(x + px, y + py, 1, 1, c);
        }
}

// A gauge: a slot filled to a share of its inner width.
SkinCanvas Gauge(int32_t w, int32_t h, const KColor& fill, float share) {
    SkinCanvas c(w, h);
    c.Box(0, 0, w, h, ESkinRole::Slot);
    c.Fill(2, 2, int32_t(float(w - 4) * share), h - 4, fill);
    return c;
}

std::u16string Number(const char16_t* prefix, int32_t n, int32_t digits, const char16_t* suffix = u"") {
    std::u16string s(prefix);
    std::string d = std::to_string(n);
    while (int32_t(d.size()) < digits) d.insert(d.begin(), '0');
    return s + Wide(d) + suffix;
}

}  // namespace

const SSkinStyle& SkinStyle(ESkinRole role) {
    const int32_t i = int32_t(role);
    return kStyles[i >= 0 && i < int32_t(ESkinRole::Count) ? i : 0];
}

SSkinCut WindowBackCut(ESkinRole role) {
    switch (role) {
    case ESkinRole::Window: return kWindowBackCuts[0];
    case ESkinRole::Panel: return kWindowBackCuts[1];
    case ESkinRole::Hud: return kWindowBackCuts[2];
    case ESkinRole::Inset: return kWindowBackCuts[3];
    case ESkinRole::Slot: return kWindowBackCuts[4];
    default: return {};
    }
}

// --- the canvas ------------------------------------------------------------------------------

SkinCanvas::SkinCanvas(int32_t width, int32_t height)
    : m_nWidth(std::max(width, 1)), m_nHeight(std::max(height, 1)),
      m_vecTexels(size_t(m_nWidth) * size_t(m_nHeight) * 4, 0) {}

void SkinCanvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, const KColor& c) {
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + w, m_nWidth), y1 = std::min(y + h, m_nHeight);
    for (int32_t yy = y0; yy < y1; ++yy)
        for (int32_t xx = x0; xx < x1; ++xx) {
            uint8_t* t = &m_vecTexels[(size_t(yy) * size_t(m_nWidth) + size_t(xx)) * 4];
            t[0] = c.b;
            t[1] = c.g;
            t[2] = c.r;
            t[3] = c.a;
        }
}

void SkinCanvas::Box(int32_t x, int32_t y, int32_t w, int32_t h, ESkinRole role) {
    const SSkinStyle& s = SkinStyle(role);
    const int32_t b = s.borderWidth;
    Fill(x, y, w, h, s.fill);
    if (b <= 0) return;
    Fill(x, y, w, b, s.border);
    Fill(x, y + h - b, w, b, s.border);
    Fill(x, y, b, h, s.border);
    Fill(x + w - b, y, b, h, s.border);
    if (w <= 2 * b + 2 || h <= 2 * b + 2) return;
    // The common button states stay flat inside their outline: widgets draw
    // them shrunk or stretched as bars and markers, where a bevel would blur
    // into the fill.
    if (role >= ESkinRole::ButtonNormal && role <= ESkinRole::ButtonLocked) return;
    // The bevel: light above and left, shade below and right (the other
    // way round for the sunken roles).
    const bool sunken = Sunken(role);
    const KColor light = Shift(s.fill, 44), shade = Shift(s.fill, -36);
    const KColor& top = sunken ? shade : light;
    const KColor& bottom = sunken ? light : shade;
    Fill(x + b, y + b, w - 2 * b, 1, top);
    Fill(x + b, y + b, 1, h - 2 * b, top);
    Fill(x + b, y + h - b - 1, w - 2 * b, 1, bottom);
    Fill(x + w - b - 1, y + b, 1, h - 2 * b, bottom);
}

void SkinCanvas::Text(int32_t x, int32_t y, const std::string& text, int32_t scale, const KColor& c) {
    scale = std::max(scale, 1);
    for (char ch : text) {
        if (const SGlyph* g = GlyphOf(ch))
            for (int32_t row = 0; row < 7; ++row)
                for (int32_t col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#') Fill(x + col * scale, y + row * scale, scale, scale, c);
        x += 6 * scale;
    }
}

int32_t SkinCanvas::TextWidth(const std::string& text, int32_t scale) {
    return text.empty() ? 0 : int32_t(text.size()) * 6 * std::max(scale, 1) - std::max(scale, 1);
}

void SkinCanvas::TextCentred(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text, int32_t scale,
                             const KColor& c) {
    // A caption too wide for its box is drawn at the next smaller scale.
    while (scale > 1 && TextWidth(text, scale) > w - 2) --scale;
    Text(x + (w - TextWidth(text, scale)) / 2, y + (h - 7 * scale) / 2, text, scale, c);
}

KColor SkinCanvas::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return kClear;
    const uint8_t* t = &m_vecTexels[(size_t(y) * size_t(m_nWidth) + size_t(x)) * 4];
    return KColor{t[3], t[2], t[1], t[0]};
}

// --- the pictures ------------------------------------------------------------------------------

Bytes WindowBackTexels() {
    SkinCanvas c(kWindowBackWidth, kWindowBackHeight);
    for (ESkinRole role : {ESkinRole::Panel, ESkinRole::Hud, ESkinRole::Inset, ESkinRole::Slot}) {
        const SSkinCut cut = WindowBackCut(role);
        c.Box(cut.x, cut.y, cut.width, cut.height, role);
    }
    const SSkinCut window = WindowBackCut(ESkinRole::Window);
    WindowFrame(c, window.x, window.y, window.width, window.height);
    const SSkinCut& plain = kUntitledWindowCut;
    c.Box(plain.x, plain.y, plain.width, plain.height, ESkinRole::Window);
    const int32_t inset = SkinStyle(ESkinRole::Window).borderWidth + 1;
    c.Fill(plain.x + inset, plain.y + inset, plain.width - 2 * inset, plain.height - 2 * inset, kUntitledWindowFill);
    return c.Texels();
}

Bytes ButtonSheetTexels() {
    SkinCanvas c(PackageWriter::kUiButtonPictureWidth, PackageWriter::kUiButtonPictureHeight);
    // The list buttons' states (24 by 19), the highlights (26 by 26: the
    // selection and the hover of item slots, menus and trees) and the time
    // bar (24 by 9).
    struct Extra {
        int32_t x, y, w, h;
        ESkinRole role;
    } const extras[] = {
        {166, 0, 24, 19, ESkinRole::ButtonNormal}, {166, 19, 24, 19, ESkinRole::ButtonPressed},
        {190, 0, 24, 19, ESkinRole::ButtonDisabled}, {214, 0, 24, 19, ESkinRole::ButtonHover},
        {40, 61, 26, 26, ESkinRole::ListSelect},   {66, 61, 26, 26, ESkinRole::ListHover},
        {71, 52, 24, 9, ESkinRole::BarTime},
    };
    for (const Extra& e : extras) c.Box(e.x, e.y, e.w, e.h, e.role);
    // The time bar is tinted by its owner: its fill stays light.
    c.Fill(72, 53, 22, 7, KColor{255, 255, 255, 255});
    // The sheet is opaque: the highlights show their fill at full strength.
    for (const Extra& e : extras) {
        const SSkinStyle& s = SkinStyle(e.role);
        if (e.role == ESkinRole::ListSelect || e.role == ESkinRole::ListHover)
            c.Fill(e.x + 1, e.y + 1, e.w - 2, e.h - 2, KColor{255, s.fill.r, s.fill.g, s.fill.b});
    }
    for (int32_t i = 0; i < PackageWriter::kUiButtonCutCount; ++i) {
        const PackageWriter::UiButtonCutRect r = PackageWriter::UiButtonCut(i);
        const ESkinRole role = PackageWriter::UiButtonCutRole(i);
        const SSkinStyle& s = SkinStyle(role);
        if (i < 5) {
            c.Box(r.x, r.y, r.width, r.height, role);
            continue;
        }
        // The marks: an outlined box (check) or disc (radio), the on forms
        // with a mark in the middle.
        const bool radio = role == ESkinRole::RadioOff || role == ESkinRole::RadioOn;
        if (radio) {
            // The sheet is opaque: the corners outside the disc take the fill.
            c.Fill(r.x, r.y, r.width, r.height, s.fill);
            SkinCanvas disc = Dot(r.width, s.border);
            for (int32_t y = 0; y < r.height; ++y)
                for (int32_t x = 0; x < r.width; ++x)
                    if (disc.At(x, y).a) c.Fill(r.x + x, r.y + y, 1, 1, s.border);
            const int32_t in = 2;
            for (int32_t y = in; y < r.height - in; ++y)
                for (int32_t x = in; x < r.width - in; ++x) {
                    const float dx = x - (r.width - 1) * 0.5f, dy = y - (r.height - 1) * 0.5f;
                    if (dx * dx + dy * dy <= (r.width * 0.5f - in) * (r.width * 0.5f - in))
                        c.Fill(r.x + x, r.y + y, 1, 1, s.fill);
                }
        } else {
            c.Fill(r.x, r.y, r.width, r.height, s.border);
            c.Fill(r.x + 1, r.y + 1, r.width - 2, r.height - 2, s.fill);
        }
        if (role == ESkinRole::CheckOn || role == ESkinRole::RadioOn)
            c.Fill(r.x + 3, r.y + 3, r.width - 6, r.height - 6, s.mark);
    }
    Bytes texels = c.Texels();
    for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 255;
    return texels;
}

std::string KeyCaption(int32_t number) {
    static const char kQwerty[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
    static const char kTurkish[] = "GUSIOC";  // the base letters of G-breve, U, S-cedilla, dotted I, O, C
    if (number >= 15 && number <= 23) return std::string(1, char('1' + number - 15));
    if (number == 24) return "0";
    if (number >= 25 && number <= 50) return std::string(1, kQwerty[number - 25]);
    if (number == 51) return "<-";
    if (number >= 52 && number <= 57) return std::string(1, kTurkish[number - 52]);
    return std::string();
}

Bytes KeyTexels(int32_t width, int32_t height, const std::string& caption, bool pressed) {
    const ESkinRole role = pressed ? ESkinRole::KeyPressed : ESkinRole::Key;
    SkinCanvas c = BoxPicture(width, height, role);
    const int32_t shift = pressed ? 1 : 0;
    c.TextCentred(shift, shift, width, height, caption, 2, SkinStyle(role).mark);
    return c.Texels();
}

Bytes BackdropTexels(int32_t width, int32_t height, int32_t variant) {
    SkinCanvas c(width, height);
    const KColor top = variant % 2 ? KColor{255, 60, 40, 34} : KColor{255, 34, 48, 78};
    const KColor bottom{255, 8, 10, 16};
    for (int32_t y = 0; y < c.Height(); ++y) {
        const int32_t t = c.Height() > 1 ? y * 256 / (c.Height() - 1) : 0;
        auto mix = [t](uint8_t a, uint8_t b) { return uint8_t((a * (256 - t) + b * t) / 256); };
        c.Fill(0, y, c.Width(), 1, KColor{255, mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
    return c.Texels();
}

Bytes MarkTexels(int32_t size, int32_t n) {
    static const KColor kColors[] = {{255, 90, 200, 90},  {255, 230, 190, 60}, {255, 210, 60, 60},
                                     {255, 80, 150, 240}, {255, 200, 90, 220}, {255, 240, 240, 240},
                                     {255, 60, 210, 210}, {255, 240, 140, 40}};
    const int32_t count = int32_t(sizeof(kColors) / sizeof(kColors[0]));
    return Dot(size, kColors[((n % count) + count) % count]).Texels();
}

Bytes PanelTexels(int32_t width, int32_t height) { return BoxPicture(width, height, ESkinRole::Panel).Texels(); }

Bytes CaptionButtonTexels(int32_t width, int32_t height, ESkinRole role, const std::string& caption, int32_t scale) {
    return CaptionButton(width, height, role, caption, scale).Texels();
}

// --- the maps ------------------------------------------------------------------------------

namespace {

// A small fixed hash of a texel: the grain that keeps a map's ground from
// looking flat (no random source: the same picture every build).
int32_t Grain(int32_t x, int32_t y, int32_t salt) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return int32_t(h % 17u) - 8;
}

KColor Tinted(const KColor& c, int32_t delta) {
    auto ch = [delta](uint8_t v) { return uint8_t(std::clamp(int32_t(v) + delta, 0, 255)); };
    return KColor{c.a, ch(c.r), ch(c.g), ch(c.b)};
}

KColor Mixed(const KColor& a, const KColor& b, int32_t t256) {
    auto m = [t256](uint8_t x, uint8_t y) { return uint8_t((x * (256 - t256) + y * t256) / 256); };
    return KColor{m(a.a, b.a), m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// A one-texel frame round the canvas in a colour.
void Frame(SkinCanvas& c, const KColor& colour, int32_t width) {
    c.Fill(0, 0, c.Width(), width, colour);
    c.Fill(0, c.Height() - width, c.Width(), width, colour);
    c.Fill(0, 0, width, c.Height(), colour);
    c.Fill(c.Width() - width, 0, width, c.Height(), colour);
}

SkinCanvas FieldMap(int32_t size, int32_t variant) {
    static const KColor kMeadow[] = {{255, 86, 140, 70}, {255, 118, 138, 72}, {255, 70, 112, 84}, {255, 96, 150, 96}};
    const KColor meadow = kMeadow[((variant % 4) + 4) % 4];
    const KColor road{255, 196, 170, 120}, water{255, 70, 120, 190}, shore{255, 160, 150, 110};
    SkinCanvas c(size, size);
    if (variant == 0) {
        // The tutorial's field keeps its plain look (its lessons' shots show it).
        c.Fill(0, 0, size, size, meadow);
        c.Fill(0, size * 7 / 16, size, size / 8, road);
        c.Fill(size * 9 / 16, 0, size / 10, size, road);
        c.Fill(size * 3 / 4, size * 3 / 4, size / 5, size / 6, water);
        return c;
    }
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) c.Fill(x, y, 1, 1, Tinted(meadow, Grain(x / 2, y / 2, variant) / 2));
    // A river winding down the left third, the road crossing the field.
    for (int32_t y = 0; y < size; ++y) {
        const int32_t bend = int32_t(size / 16 * (((y * 7 / std::max(size, 1)) % 2) ? 1 : -1));
        const int32_t centre = size / 5 + bend * (y % (size / 4 + 1)) / (size / 4 + 1);
        c.Fill(centre - size / 32 - 1, y, size / 16 + 2, 1, shore);
        c.Fill(centre - size / 32, y, size / 16, 1, water);
    }
    c.Fill(0, size * 7 / 16, size, size / 8, road);
    c.Fill(size * 9 / 16, 0, size / 10, size, road);
    c.Fill(size * 3 / 4 - 1, size * 3 / 4 - 1, size / 5 + 2, size / 6 + 2, shore);
    c.Fill(size * 3 / 4, size * 3 / 4, size / 5, size / 6, water);
    Frame(c, KColor{255, 40, 52, 36}, std::max(1, size / 128));
    return c;
}

}  // namespace

Bytes FieldMapTexels(int32_t size, int32_t variant) { return FieldMap(size, variant).Texels(); }

Bytes WalkableMapTexels(const Bytes& walkable, const Bytes& safe, int32_t columns, int32_t size) {
    SkinCanvas c(size, size);
    if (columns <= 0 || walkable.size() < size_t(columns) * size_t(columns)) return c.Texels();
    const KColor grass{255, 92, 146, 72}, rock{255, 112, 100, 86}, edge{255, 34, 30, 26}, paving{255, 196, 180, 140};
    // Texel (x, y): world y across (the row), world x down from its top.
    auto cellAt = [&](int32_t x, int32_t y, int32_t& column, int32_t& row) {
        row = std::clamp(x * columns / size, 0, columns - 1);
        column = std::clamp(columns - 1 - y * columns / size, 0, columns - 1);
    };
    auto open = [&](int32_t column, int32_t row) {
        if (column < 0 || row < 0 || column >= columns || row >= columns) return true;
        return (walkable[size_t(row) * size_t(columns) + size_t(column)] & 0x0F) != 0;
    };
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            int32_t column = 0, row = 0;
            cellAt(x, y, column, row);
            const size_t i = size_t(row) * size_t(columns) + size_t(column);
            KColor colour;
            if (!open(column, row)) {
                // An outline where the rock meets open ground.
                bool border = false;
                for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    int32_t nc = 0, nr = 0;
                    cellAt(x + d.first, y + d.second, nc, nr);
                    border = border || (x + d.first >= 0 && x + d.first < size && y + d.second >= 0 &&
                                        y + d.second < size && open(nc, nr));
                }
                colour = border ? edge : Tinted(rock, Grain(x / 3, y / 3, 7));
            } else if (i < safe.size() && safe[i] != 0) {
                colour = Tinted(paving, ((x / 4 + y / 4) % 2) ? -10 : 6);
            } else {
                colour = Tinted(grass, Grain(x / 2, y / 2, 3) / 2);
            }
            c.Fill(x, y, 1, 1, colour);
        }
    Frame(c, KColor{255, 40, 52, 36}, std::max(1, size / 128));
    return c.Texels();
}

KColor WorldRegionColor(int32_t region) {
    static const KColor kLands[4] = {{255, 104, 162, 84}, {255, 150, 128, 78}, {255, 66, 104, 80}, {255, 196, 182, 128}};
    return kLands[((region % 4) + 4) % 4];
}

KColor WorldSeaColor() { return KColor{255, 34, 74, 128}; }

namespace {

// A region's land drawn into a square of the canvas: the meadow coast a
// green shore, the hills ridged brown, the marsh dark with pools, the isles
// sandy islands in the sea.
void RegionLand(SkinCanvas& c, int32_t x0, int32_t y0, int32_t side, int32_t region) {
    const KColor land = WorldRegionColor(region), sea = WorldSeaColor();
    const KColor coast{255, 214, 200, 150}, dark{255, 40, 60, 44};
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const int32_t u = x * 256 / side, v = y * 256 / side;  // 0..255 inside the region
            KColor colour = Tinted(land, Grain(u / 4, v / 4, region) / 2);
            bool isSea = false;
            switch (region) {
            case 0:  // the meadow coast: the sea along the left and top edges
                isSea = u + v / 3 < 40 || v + u / 4 < 24;
                break;
            case 1: {  // the eastern hills: ridges
                const int32_t ridge = (u + v / 2) % 48;
                if (ridge < 6) colour = Tinted(land, -40);
                else if (ridge < 12) colour = Tinted(land, 24);
                break;
            }
            case 2: {  // the southern marsh: pools
                const int32_t pu = u % 64 - 32, pv = v % 56 - 28;
                if (pu * pu + pv * pv < 90 + (u / 64 + v / 56) % 3 * 40) colour = Mixed(sea, dark, 96);
                break;
            }
            case 3: {  // the far isles: four islands in the sea
                static const int32_t kIsles[4][3] = {{70, 70, 46}, {180, 60, 34}, {90, 180, 40}, {190, 190, 50}};
                isSea = true;
                for (const auto& isle : kIsles) {
                    const int32_t du = u - isle[0], dv = v - isle[1];
                    if (du * du + dv * dv < isle[2] * isle[2]) isSea = false;
                }
                break;
            }
            default: break;
            }
            if (isSea) colour = Tinted(sea, ((u / 6 + v / 10) % 5 == 0) ? 18 : Grain(u / 8, v / 8, 9) / 3);
            c.Fill(x0 + x, y0 + y, 1, 1, colour);
        }
    // The shore: a sandy line where land meets the sea.
    for (int32_t y = 1; y < side - 1; ++y)
        for (int32_t x = 1; x < side - 1; ++x) {
            const KColor here = c.At(x0 + x, y0 + y);
            const bool water = here.b > here.g && here.b > here.r;
            if (water) continue;
            for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const KColor n = c.At(x0 + x + d.first, y0 + y + d.second);
                if (n.b > n.g && n.b > n.r) {
                    c.Fill(x0 + x, y0 + y, 1, 1, coast);
                    break;
                }
            }
        }
}

}  // namespace

Bytes WorldMapTexels(int32_t size) {
    SkinCanvas c(size, size);
    const KColor sea = WorldSeaColor();
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // Long swells across the open sea.
            const int32_t swell = ((x * 3 + y * 5) / std::max(1, size / 32)) % 9 == 0 ? 14 : 0;
            c.Fill(x, y, 1, 1, Tinted(sea, swell + Grain(x / 4, y / 4, 11) / 3 - (x + y) * 24 / (2 * size)));
        }
    // The four regions fill the top-left quarter, 2 x 2, parted by thin
    // straits, each framed in dark.
    const int32_t side = size / 4;
    for (int32_t region = 0; region < 4; ++region) {
        const int32_t x0 = (region % 2) * side, y0 = (region / 2) * side;
        RegionLand(c, x0 + 2, y0 + 2, side - 4, region);
    }
    const KColor line{255, 226, 210, 160};
    c.Fill(0, 2 * side, 2 * side, 1, line);
    c.Fill(2 * side, 0, 1, 2 * side + 1, line);
    // A compass rose in the open sea: the north arm, the cross and the "N".
    const int32_t cx = size * 3 / 4, cy = size * 3 / 4, arm = size / 12;
    c.Fill(cx - arm, cy, 2 * arm + 1, 1, line);
    c.Fill(cx, cy - arm, 1, 2 * arm + 1, line);
    c.Fill(cx - 1, cy - arm, 3, arm, line);
    c.TextCentred(cx - arm, cy - arm - 3 * 7 - 4, 2 * arm, 3 * 7, "N", 3, line);
    Frame(c, KColor{255, 150, 128, 74}, std::max(1, size / 128));
    return c.Texels();
}

Bytes WorldFrameTexels(int32_t size) {
    SkinCanvas c(size, size);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            c.Fill(x, y, 1, 1, Tinted(KColor{240, 22, 30, 46}, ((x + y) % 16 == 0) ? 8 : 0));
    return c.Texels();
}

Bytes RegionMapTexels(int32_t size, int32_t region) {
    SkinCanvas c(size, size);
    RegionLand(c, 0, 0, size, region);
    Frame(c, KColor{255, 150, 128, 74}, std::max(1, size / 64));
    return c.Texels();
}

Bytes RegionHoverTexels(int32_t size) {
    SkinCanvas c(size, size);
    c.Fill(0, 0, size, size, KColor{60, 255, 240, 180});
    Frame(c, KColor{230, 255, 226, 120}, std::max(2, size / 32));
    return c.Texels();
}

Bytes TravelMarkerTexels(int32_t size, bool end, int32_t frame) {
    SkinCanvas c(size, size);
    const float centre = float(size - 1) * 0.5f;
    // The start: a green ring that widens frame by frame; the end: a red
    // cross that grows.
    const float grow = 0.55f + 0.15f * float(frame);
    const float radius = centre * grow, band = std::max(2.0f, float(size) / 12.0f);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            bool on = false;
            if (end) {
                on = std::fabs(std::fabs(dx) - std::fabs(dy)) < band && std::fabs(dx) < radius;
            } else {
                const float r = std::sqrt(dx * dx + dy * dy);
                on = std::fabs(r - radius) < band * 0.5f;
            }
            if (on) c.Fill(x, y, 1, 1, end ? KColor{255, 220, 50, 40} : KColor{255, 70, 220, 90});
        }
    return c.Texels();
}

Bytes MapEntryTexels(int32_t size, int32_t entry, bool visited) {
    SkinCanvas field = FieldMap(size, entry + 1);
    SkinCanvas c(size, size);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const KColor f = field.At(x, y);
            // An unvisited map is drawn faded, as a land not yet walked.
            c.Fill(x, y, 1, 1, visited ? f : Mixed(f, KColor{255, 120, 120, 120}, 140));
        }
    Frame(c, visited ? KColor{255, 240, 200, 80} : KColor{255, 60, 60, 60}, std::max(2, size / 24));
    return c.Texels();
}

namespace {

// The engine tools' marker and icon names of the system package, by their
// number; -1 for another name.
int32_t SystemMarkerNumber(const std::u16string& name) {
    static const char16_t* const kMarkers[] = {u"001", u"002", u"004", u"010", u"011", u"012", u"013",
                                               u"017", u"022", u"025", u"026", u"032", u"033", u"037",
                                               u"047", u"048"};
    for (const char16_t* m : kMarkers)
        if (name == m) return int32_t((m[0] - u'0') * 100 + (m[1] - u'0') * 10 + (m[2] - u'0'));
    return -1;
}

}  // namespace

Bytes LoadingIconTexels(int32_t size) {
    SkinCanvas c(size, size);
    const float r = size * 0.5f, ring = size * 0.34f, dot = size * 0.1f;
    for (int32_t k = 0; k < 8; ++k) {
        const float angle = float(k) * 3.14159265f / 4.0f;
        const float cx = r + ring * std::cos(angle), cy = r - ring * std::sin(angle);
        const uint8_t light = uint8_t(90 + 165 * k / 7);
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy <= dot * dot) c.Fill(x, y, 1, 1, KColor{255, light, light, uint8_t(light / 2 + 60)});
            }
    }
    return c.Texels();
}

Bytes TitleTexels(int32_t width, int32_t height, const std::string& caption) {
    SkinCanvas c(width, height);
    const int32_t band = std::max(height / 3, 12), top = (height - band) / 2;
    c.Fill(0, top, width, band, KColor{170, 16, 20, 32});
    c.Fill(0, top, width, 1, KColor{255, 200, 160, 60});
    c.Fill(0, top + band - 1, width, 1, KColor{255, 200, 160, 60});
    c.TextCentred(0, top, width, band, caption, 3, KColor{255, 255, 214, 90});
    return c.Texels();
}

Bytes CountDigitTexels(int32_t size, int32_t digit) {
    SkinCanvas c(size, size);
    const std::string text(1, char('0' + std::clamp(digit, 0, 9)));
    const int32_t scale = std::max(1, size / 9);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx || dy) c.TextCentred(dx * scale / 2, dy * scale / 2, size, size, text, scale, KColor{255, 30, 20, 10});
    c.TextCentred(0, 0, size, size, text, scale, KColor{255, 255, 214, 90});
    return c.Texels();
}

Bytes GroundRingTexels(int32_t size) {
    SkinCanvas c(size, size);
    const float r = size * 0.5f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d > 0.95f || d < 0.55f) continue;
            const float a = d > 0.85f ? 1.0f : (d - 0.55f) / 0.3f;
            c.Fill(x, y, 1, 1, KColor{uint8_t(230.0f * a), 255, 220, 120});
        }
    return c.Texels();
}

Bytes SpeechBubbleTexels() {
    constexpr int32_t kSize = 256, kBodyBottom = 240, kRadius = 14, kRim = 2;
    const KColor fill{210, 24, 28, 40}, rim{255, 200, 196, 180};
    SkinCanvas c(kSize, kSize);
    // The distance of a texel outside the rounded body (0 inside).
    auto outside = [&](int32_t x, int32_t y) {
        const float cx = std::clamp(float(x) + 0.5f, float(kRadius), float(kSize - kRadius));
        const float cy = std::clamp(float(y) + 0.5f, float(kRadius), float(kBodyBottom - kRadius));
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        return std::sqrt(dx * dx + dy * dy) - float(kRadius);
    };
    for (int32_t y = 0; y < kBodyBottom; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            const float d = outside(x, y);
            if (d > 0.0f) continue;
            c.Fill(x, y, 1, 1, d > -float(kRim) ? rim : fill);
        }
    // The tail: a triangle from the body's bottom down to a point at the
    // centre of the bottom row, its sides drawn in the rim's colour.
    for (int32_t y = kBodyBottom - kRim; y < kSize; ++y) {
        const float half = 10.0f * float(kSize - 1 - y) / float(kSize - 1 - (kBodyBottom - kRim));
        for (int32_t x = 118; x < 138; ++x) {
            const float dx = std::fabs(float(x) + 0.5f - 128.0f);
            if (dx > half) continue;
            c.Fill(x, y, 1, 1, dx > half - float(kRim) || y == kSize - 1 ? rim : fill);
        }
    }
    return c.Texels();
}

Bytes LoudspeakerBubbleTexels() {
    constexpr int32_t kWidth = 512, kHeight = 256, kBoxW = 294, kBoxH = 120, kTailBottom = 140, kRadius = 18, kRim = 3;
    const KColor fill{235, 252, 244, 200}, rim{255, 120, 84, 30};
    SkinCanvas c(kWidth, kHeight);
    for (int32_t y = 0; y < kBoxH; ++y)
        for (int32_t x = 0; x < kBoxW; ++x) {
            const float cx = std::clamp(float(x) + 0.5f, float(kRadius), float(kBoxW - kRadius));
            const float cy = std::clamp(float(y) + 0.5f, float(kRadius), float(kBoxH - kRadius));
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) - float(kRadius);
            if (d > 0.0f) continue;
            c.Fill(x, y, 1, 1, d > -float(kRim) ? rim : fill);
        }
    for (int32_t y = kBoxH - kRim; y < kTailBottom; ++y) {
        const float half = 16.0f * float(kTailBottom - 1 - y) / float(kTailBottom - 1 - (kBoxH - kRim));
        for (int32_t x = kBoxW / 2 - 16; x < kBoxW / 2 + 16; ++x) {
            const float dx = std::fabs(float(x) + 0.5f - float(kBoxW / 2));
            if (dx > half) continue;
            c.Fill(x, y, 1, 1, dx > half - float(kRim) || y == kTailBottom - 1 ? rim : fill);
        }
    }
    return c.Texels();
}

Bytes SystemPictureTexels(const std::u16string& name, int32_t size) {
    SkinCanvas c(size, size);
    const float r = size * 0.5f;
    auto radial = [&](int32_t x, int32_t y) {
        const float dx = x + 0.5f - r, dy = y + 0.5f - r;
        return std::sqrt(dx * dx + dy * dy) / r;  // 0 at the centre, 1 at the edge
    };
    if (name == u"021" || name == u"009") {
        // A soft white dot whose colour fades with its alpha: the effects
        // draw it added to the scene (their default draw style), which
        // takes the colour and not the alpha, so a colour kept white to the
        // corners drew every spark as a white square.
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float d = radial(x, y);
                const float a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
                const uint8_t v = uint8_t(255.0f * a);
                c.Fill(x, y, 1, 1, KColor{v, v, v, v});
            }
    } else if (name == u"030") {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float d = radial(x, y);
                if (d < 0.45f) c.Fill(x, y, 1, 1, KColor{255, 255, 224, 96});
                else if (d < 0.55f) c.Fill(x, y, 1, 1, KColor{255, 120, 80, 20});
                else if (d < 1.0f && ((x - size / 2 == 0) || (y - size / 2 == 0) || (x == y) || (x + y == size - 1)))
                    c.Fill(x, y, 1, 1, KColor{200, 255, 236, 150});
            }
    } else if (name == u"042") {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float d = radial(x, y);
                const float a = d >= 1.0f ? 0.0f : 0.6f * (1.0f - d * d);
                c.Fill(x, y, 1, 1, KColor{uint8_t(255.0f * a), 0, 0, 0});
            }
    } else if (name == u"044") {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float d = std::min(radial(x, y), 1.0f);
                c.Fill(x, y, 1, 1, KColor{uint8_t(255.0f * (1.0f - d)), 255, 255, 255});
            }
    } else if (name == u"045") {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                c.Fill(x, y, 1, 1, KColor{uint8_t(255 * x / std::max(1, size - 1)), 255, 255, 255});
    } else if (name == u"008") {
        c.Fill(0, 0, size, size, KColor{255, 255, 255, 255});
    } else if (name == u"043") {
        return SystemPictureTexels(u"009", size);
    } else if (const int32_t marker = SystemMarkerNumber(name); marker >= 0) {
        // A ringed disc whose colour tells the markers apart.
        const KColor fill{230, uint8_t(80 + marker * 53 % 170), uint8_t(80 + marker * 97 % 170), uint8_t(80 + marker * 31 % 170)};
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float d = radial(x, y);
                if (d < 0.7f) c.Fill(x, y, 1, 1, fill);
                else if (d < 0.9f) c.Fill(x, y, 1, 1, KColor{255, 240, 240, 240});
            }
    } else {
        return Bytes();
    }
    return c.Texels();
}

void AddSkinPictures(std::vector<SamplePackage>& out) {
    // One package a name: pictures of one package drawn in two places of
    // this list (PETTRANS: the soul pact's and the pet-bot's) join it.
    auto add = [&](const std::u16string& package, std::vector<ArchiveObject> objects) {
        for (SamplePackage& made : out)
            if (made.kind == uint32_t(eResKind_Material) && made.name == package) {
                for (ArchiveObject& object : objects) made.objects.push_back(std::move(object));
                return;
            }
        out.push_back({uint32_t(eResKind_Material), package, 5000, std::move(objects)});
    };

    // NWINDOW.UIBACK, the frames the layouts, the message and count-down
    // boxes and the time bar name.
    {
        SkinCanvas back(kWindowBackWidth, kWindowBackHeight);
        TextureRecord t = Record(u"NWINDOW", u"UIBACK", back);
        t.texels = WindowBackTexels();
        add(u"NWINDOW", {{u"UIBACK", PackageWriter::TextureBlock(t)}});
    }
    // NCOMPO.UIBUT, the button states and marks: opaque.
    {
        SkinCanvas sheet(PackageWriter::kUiButtonPictureWidth, PackageWriter::kUiButtonPictureHeight);
        TextureRecord t = Record(u"NCOMPO", u"UIBUT", sheet, true);
        t.texels = ButtonSheetTexels();
        // UICOMB: the composite sheet whose 19 by 19 coin at (95, 40) the
        // auction pages draw beside a price.
        SkinCanvas comb(128, 64);
        comb.Fill(97, 42, 15, 15, KColor{255, 200, 160, 40});
        comb.Fill(100, 45, 9, 9, KColor{255, 245, 210, 90});
        // EFFECT: the band the screen-tour lesson lays along the screen's
        // foot (its 60 by 60 cut stretched over the width), a glowing edge.
        SkinCanvas band(64, 64);
        band.Fill(0, 0, 64, 64, KColor{90, 250, 210, 90});
        band.Fill(0, 0, 64, 4, KColor{230, 255, 240, 150});
        band.Fill(0, 56, 64, 4, KColor{230, 255, 240, 150});
        add(u"NCOMPO", {{u"UIBUT", PackageWriter::TextureBlock(t)}, Object(u"NCOMPO", u"UICOMB", comb),
                        Object(u"NCOMPO", u"EFFECT", band)});
    }
    // The auction pages' line pictures: SALEA.SALE005 and TK.SALE005 under a
    // result line, SALEB.SALE006 under an own auction or bid.
    add(u"SALEA", {Object(u"SALEA", u"SALE005", BoxPicture(64, 49, ESkinRole::Inset))});
    add(u"SALEB", {Object(u"SALEB", u"SALE006", BoxPicture(64, 54, ESkinRole::Inset))});
    // TK.ENCHANT3TK: the English-region merge window's background (819, 420
    // by 640).
    add(u"TK", {Object(u"TK", u"SALE005", BoxPicture(64, 49, ESkinRole::Inset)),
                Object(u"TK", u"ENCHANT3TK", BoxPicture(420, 640, ESkinRole::Window)),
                Object(u"TK", u"INLAY001TK", BoxPicture(64, 64, ESkinRole::Inset))});

    // NMANUFACT: MNF002, the siege manufacture window's background (808,
    // 400 by 476); MNF005 to MNF007, the manufacture window's life-skill
    // marks (the product board of the siege window shows MNF005 too).
    add(u"NMANUFACT", {Object(u"NMANUFACT", u"MNF002", BoxPicture(400, 476, ESkinRole::Window)),
                       Object(u"NMANUFACT", u"MNF005", BoxPicture(32, 32, ESkinRole::Mark)),
                       Object(u"NMANUFACT", u"MNF006", BoxPicture(32, 32, ESkinRole::Mark)),
                       Object(u"NMANUFACT", u"MNF007", BoxPicture(32, 32, ESkinRole::Mark))});

    // NALLIANCE: ALS019 (the tip and menu frame) and ALS0191 (the second
    // tip), 32 by 32 with jambs 12; ALS016, the combo list's thumb (16 by
    // 32); ALS035, the plain input box's back (282 by 161); ALS040 and ALS041
    // the destroyed and damaged marks; ALS039, the input-method back; PICRTN,
    // the cool-down shine over four frames.
    {
        const std::u16string p = u"NALLIANCE";
        std::vector<ArchiveObject> objects;
        objects.push_back(Object(p, u"ALS019", BoxPicture(32, 32, ESkinRole::Panel)));
        objects.push_back(Object(p, u"ALS0191", BoxPicture(32, 32, ESkinRole::Inset)));
        objects.push_back(Object(p, u"ALS016", BoxPicture(16, 32, ESkinRole::ScrollThumb)));
        objects.push_back(Object(p, u"ALS035", WithInputFields(WindowPicture(282, 161), {{41, 62, 206}})));
        SkinCanvas destroyed(32, 32), damaged(32, 32);
        for (int32_t i = 2; i < 30; ++i) {
            destroyed.Fill(i, i, 2, 2, KColor{230, 220, 30, 30});
            destroyed.Fill(31 - i, i, 2, 2, KColor{230, 220, 30, 30});
        }
        damaged.Fill(0, 0, 32, 32, KColor{110, 220, 120, 20});
        // ALS048 to ALS051, the chat window's input-focus (048, 049) and
        // bulletin (050 on, 051 off) buttons, with their pressed (P),
        // disabled (D) and lit (L) forms: 18 by 18.
        const KColor chatButtons[4] = {{255, 120, 170, 230}, {255, 230, 170, 90}, {255, 110, 210, 120}, {255, 150, 150, 150}};
        for (int32_t b = 0; b < 4; ++b)
            for (const char16_t* state : {u"", u"P", u"D", u"L"}) {
                KColor c = chatButtons[b];
                if (state[0] == u'P') c = KColor{255, uint8_t(c.r * 3 / 4), uint8_t(c.g * 3 / 4), uint8_t(c.b * 3 / 4)};
                if (state[0] == u'D') c = KColor{255, 110, 110, 110};
                if (state[0] == u'L') c = KColor{255, uint8_t(std::min(255, c.r + 40)), uint8_t(std::min(255, c.g + 40)), uint8_t(std::min(255, c.b + 40))};
                objects.push_back(Object(p, Number(u"ALS0", 48 + b, 2) + state, Dot(18, c), true));
            }
        // ALS028: a building level that asks for no item (36 by 36): a
        // grey dash across a faint square.
        SkinCanvas noItem(36, 36);
        noItem.Fill(4, 4, 28, 28, KColor{60, 120, 120, 120});
        noItem.Fill(10, 16, 16, 4, KColor{230, 200, 200, 200});
        objects.push_back(Object(p, u"ALS028", noItem));
        // ALS039: the input-method window's back, stretched from its
        // top-left corner under the composition: one dark colour.
        SkinCanvas imeBack(16, 16);
        imeBack.Fill(0, 0, 16, 16, KColor{255, 40, 48, 72});
        objects.push_back(Object(p, u"ALS039", imeBack));
        objects.push_back(Object(p, u"ALS040", destroyed));
        objects.push_back(Object(p, u"ALS041", damaged));
        for (int32_t f = 0; f < 4; ++f) {
            SkinCanvas shine(32, 32);
            shine.Fill(f * 8, 0, 8, 32, KColor{160, 255, 255, 220});
            objects.push_back(Object(p, Number(u"PICRTN", f, 1), shine));
        }
        PackageWriter::TextureAnimRecord anim;
        anim.head.package = p;
        anim.head.object = u"PICRTN";
        anim.repeat = 0;
        anim.rate = 10;
        for (int32_t f = 0; f < 4; ++f) anim.frames.push_back({p + u"." + Number(u"PICRTN", f, 1), 0.1f});
        objects.push_back({u"PICRTN", PackageWriter::TextureAnimBlock(anim)});
        // The skill cells' plus (ALS020) and minus (ALS021), 12 by 12, each
        // with its pressed (P), disabled (D) and hover (L) form.
        const struct {
            const char16_t* suffix;
            ESkinRole role;
        } states[] = {{u"", ESkinRole::ButtonNormal},
                      {u"P", ESkinRole::ButtonPressed},
                      {u"D", ESkinRole::ButtonDisabled},
                      {u"L", ESkinRole::ButtonHover}};
        for (const auto& st : states)
            for (int32_t sign = 0; sign < 2; ++sign) {
                SkinCanvas c = BoxPicture(12, 12, st.role);
                c.Fill(3, 5, 6, 2, KColor{255, 240, 240, 240});
                if (sign == 0) c.Fill(5, 3, 2, 6, KColor{255, 240, 240, 240});
                objects.push_back(Object(p, std::u16string(sign == 0 ? u"ALS020" : u"ALS021") + st.suffix, c));
            }
        // The mission tip strip's recover button (ALB005) in its four forms.
        for (const char16_t* state : {u"", u"P", u"D", u"L"})
            objects.push_back(Object(p, std::u16string(u"ALB005") + state, Dot(15, KColor{255, 150, 180, 220}), true));
        add(p, std::move(objects));
    }

    // NSKILL: the skill tree's link squares (SKI003-SKI013, SKI023-SKI026,
    // 32 by 32, lit and with "A" unlit), the cell frames SKI018 and SKI019
    // (62 by 48, with the buttons' room) and SKI020 and SKI021 (48 by 48),
    // and the lock SKI028 (48 by 48).
    {
        const std::u16string p = u"NSKILL";
        std::vector<ArchiveObject> objects;
        for (int32_t i = 1; i < 16; ++i) {
            const int32_t number = i <= 11 ? i + 2 : i + 11;
            SkinCanvas lit(32, 32), unlit(32, 32);
            const bool vertical = (i % 2) == 0;
            lit.Fill(vertical ? 13 : 0, vertical ? 0 : 13, vertical ? 6 : 32, vertical ? 32 : 6, KColor{255, 240, 200, 80});
            unlit.Fill(vertical ? 13 : 0, vertical ? 0 : 13, vertical ? 6 : 32, vertical ? 32 : 6, KColor{255, 90, 90, 100});
            objects.push_back(Object(p, Number(u"SKI", number, 3), lit));
            objects.push_back(Object(p, Number(u"SKI", number, 3) + u"A", unlit));
        }
        objects.push_back(Object(p, u"SKI018", BoxPicture(62, 48, ESkinRole::Slot)));
        objects.push_back(Object(p, u"SKI019", BoxPicture(62, 48, ESkinRole::Panel)));
        objects.push_back(Object(p, u"SKI020", BoxPicture(48, 48, ESkinRole::Slot)));
        objects.push_back(Object(p, u"SKI021", BoxPicture(48, 48, ESkinRole::Panel)));
        SkinCanvas lock(48, 48);
        lock.Fill(0, 0, 48, 48, KColor{120, 20, 20, 30});
        lock.Fill(16, 22, 16, 14, KColor{230, 200, 200, 210});
        objects.push_back(Object(p, u"SKI028", lock));
        add(p, std::move(objects));
    }

    // Icons: each with its "A" form, whose alpha rises across the picture
    // (the cool-down sweep draws the A texels past its alpha reference).
    {
        std::vector<ArchiveObject> icons;
        const struct {
            const char16_t* name;
            KColor fill;
            const char* symbol;
        } kinds[] = {{u"SKILL", {255, 60, 90, 170}, "S"}, {u"ORE", {255, 130, 110, 90}, "O"},
                     {u"TICKET", {255, 170, 120, 60}, "T"}};
        for (const auto& k : kinds) {
            SkinCanvas icon = Icon(32, k.fill, k.symbol);
            TextureRecord plain = Record(u"ICONS", k.name, icon, true);
            const std::u16string alphaName = std::u16string(k.name) + u"A";
            TextureRecord alpha = Record(u"ICONS", alphaName, icon);
            for (size_t i = 3; i < alpha.texels.size(); i += 4) alpha.texels[i] = uint8_t((i / 4) % 32 * 8);
            icons.push_back({k.name, PackageWriter::TextureBlock(plain)});
            icons.push_back({alphaName, PackageWriter::TextureBlock(alpha)});
        }
        add(u"ICONS", std::move(icons));
    }
    // PORTRAIT.HUMAN_M and HUMAN_F: the human builds' portraits the
    // player-attribute table names (64 by 64): a face under its hair.
    {
        auto portrait = [](bool female) {
            SkinCanvas c = BoxPicture(64, 64, ESkinRole::Slot);
            const KColor skin{255, 226, 186, 150}, hair = female ? KColor{255, 150, 84, 40} : KColor{255, 70, 50, 34};
            const KColor shirt = female ? KColor{255, 170, 70, 90} : KColor{255, 60, 90, 150};
            c.Fill(14, 50, 36, 11, shirt);
            c.Fill(20, 16, 24, 30, skin);
            c.Fill(18, 10, 28, 8, hair);
            c.Fill(18, 10, 4, female ? 34 : 14, hair);
            c.Fill(42, 10, 4, female ? 34 : 14, hair);
            c.Fill(25, 26, 4, 3, KColor{255, 30, 30, 40});
            c.Fill(35, 26, 4, 3, KColor{255, 30, 30, 40});
            c.Fill(28, 37, 8, 2, KColor{255, 160, 70, 70});
            return c;
        };
        add(u"PORTRAIT", {Object(u"PORTRAIT", u"HUMAN_M", portrait(false), true),
                          Object(u"PORTRAIT", u"HUMAN_F", portrait(true), true)});
    }
    // SHOPMALL.ADV001: the loading board's shop banner (256 by 128, as the
    // advertisement table sizes it).
    {
        SkinCanvas banner = BoxPicture(256, 128, ESkinRole::Window);
        banner.TextCentred(0, 14, 256, 40, "ITEM MALL", 4, kTitleCaption);
        banner.TextCentred(0, 66, 256, 24, "NEW GOODS EVERY WEEK", 2, kCaption);
        banner.TextCentred(0, 94, 256, 20, "PRESS O", 2, SkinStyle(ESkinRole::CheckOn).mark);
        add(u"SHOPMALL", {Object(u"SHOPMALL", u"ADV001", banner, true)});
    }
    // UI.SKILL100 ...: the sample skills' icons that the skill table names
    // (the shortcut bar and the skill windows show them), each with its "A"
    // form for the cool-down sweep.
    {
        std::vector<ArchiveObject> skills;
        for (int32_t id = 100; id <= 116; ++id) {
            const std::u16string name = Number(u"SKILL", id, 3);
            SkinCanvas icon = Icon(32, KColor{255, uint8_t(50 + (id % 5) * 25), 90, uint8_t(200 - (id % 4) * 20)},
                                   std::to_string(id % 100));
            TextureRecord plain = Record(u"UI", name, icon, true);
            TextureRecord alpha = Record(u"UI", name + u"A", icon);
            for (size_t i = 3; i < alpha.texels.size(); i += 4) alpha.texels[i] = uint8_t((i / 4) % 32 * 8);
            skills.push_back({name, PackageWriter::TextureBlock(plain)});
            skills.push_back({name + u"A", PackageWriter::TextureBlock(alpha)});
        }
        // UI.STATE001 to STATE003: the states' icons the state table names
        // (the state bars show them): the mending "+", the haste ">" and
        // the ward "!".
        const struct {
            const char16_t* name;
            KColor fill;
            const char* symbol;
        } kStates[] = {{u"STATE001", {255, 60, 150, 70}, "+"},
                       {u"STATE002", {255, 60, 110, 190}, ">"},
                       {u"STATE003", {255, 170, 120, 40}, "!"}};
        for (const auto& state : kStates) skills.push_back(Object(u"UI", state.name, Icon(32, state.fill, state.symbol), true));
        // UI.TALENT016 ...: the sample talents' icons (the skill tree's cells
        // and the bar show them), with their "A" forms.
        for (const char16_t* talent : {u"TALENT016", u"TALENT017", u"TALENT032", u"TALENT048", u"TALENT064",
                                       u"TALENT080", u"TALENT096", u"TALENT112", u"TALENT124"}) {
            const std::u16string name(talent);
            const int32_t seed = int32_t(name.size() + name[name.size() - 1] + name[name.size() - 2]);
            SkinCanvas icon = Icon(32, KColor{255, 90, uint8_t(110 + (seed % 5) * 25), uint8_t(80 + (seed % 4) * 30)},
                                   std::string(1, char(name[name.size() - 2])) + char(name[name.size() - 1]));
            TextureRecord plain = Record(u"UI", name, icon, true);
            TextureRecord alpha = Record(u"UI", name + u"A", icon);
            for (size_t i = 3; i < alpha.texels.size(); i += 4) alpha.texels[i] = uint8_t((i / 4) % 32 * 8);
            skills.push_back({name, PackageWriter::TextureBlock(plain)});
            skills.push_back({name + u"A", PackageWriter::TextureBlock(alpha)});
        }
        add(u"UI", std::move(skills));
    }
    // FURNICON.F101 ...: the sample furniture's icons (the furniture windows
    // show them), each with its "A" form for the greyed state; FURNITURE.FURNI001,
    // the manufacture window's back picture, and FURNI003, its stored-piece
    // slot. (The storage's locked slot is in the GUIBASE package below.)
    {
        std::vector<ArchiveObject> pieces;
        for (int32_t id : {101, 102, 201, 301, 302, 303, 401, 501}) {
            const std::u16string name = Number(u"F", id, 3);
            SkinCanvas icon = Icon(32, KColor{255, uint8_t(120 + (id % 7) * 15), uint8_t(90 + (id / 100) * 20), 60},
                                   std::to_string(id / 100));
            TextureRecord plain = Record(u"FURNICON", name, icon, true);
            TextureRecord alpha = Record(u"FURNICON", name + u"A", icon);
            for (size_t i = 3; i < alpha.texels.size(); i += 4) alpha.texels[i] = uint8_t((i / 4) % 32 * 8);
            pieces.push_back({name, PackageWriter::TextureBlock(plain)});
            pieces.push_back({name + u"A", PackageWriter::TextureBlock(alpha)});
        }
        add(u"FURNICON", std::move(pieces));
        add(u"FURNITURE", {Object(u"FURNITURE", u"FURNI001", WindowPicture(400, 476)),
                           Object(u"FURNITURE", u"FURNI003", BoxPicture(32, 32, ESkinRole::Slot))});
    }
    // UNLOCK.UNLOCK002, the mark of an item whose payment binding is undone,
    // and ACCELPIC.ERROR, the picture of an empty icon slot.
    add(u"UNLOCK", {Object(u"UNLOCK", u"UNLOCK002", Dot(16, KColor{255, 120, 220, 120}))});
    add(u"ACCELPIC", {Object(u"ACCELPIC", u"ERROR", BoxPicture(32, 32, ESkinRole::Slot))});
    // NSOCIAL.SOC050, the guild emblem sheet: four by four emblems.
    {
        SkinCanvas sheet(64, 64);
        for (int32_t i = 0; i < 16; ++i) {
            const int32_t x = (i % 4) * 16, y = (i / 4) * 16;
            sheet.Box(x, y, 16, 16, ESkinRole::Slot);
            sheet.Fill(x + 4, y + 4, 8, 8, KColor{255, uint8_t(60 + i * 12), uint8_t(200 - i * 8), uint8_t(90 + i * 9)});
        }
        // NSOCIAL.SOC017 and SOCIAL.SOC023, a friend row's mark online and
        // offline (15 by 15).
        add(u"NSOCIAL", {Object(u"NSOCIAL", u"SOC050", sheet),
                         Object(u"NSOCIAL", u"SOC017", Dot(15, KColor{255, 90, 220, 110}), true)});
        add(u"SOCIAL", {Object(u"SOCIAL", u"SOC023", Dot(15, KColor{255, 130, 130, 140}), true)});
    }
    // NEMOTION: the emotion table's icons (the symbol 24 and the wave).
    add(u"NEMOTION", {Object(u"NEMOTION", u"SMILE", Dot(32, KColor{255, 250, 210, 60}), true),
                      Object(u"NEMOTION", u"WAVE", Dot(32, KColor{255, 110, 190, 250}), true)});
    // The mail windows' pictures (NMAIL, NMAIL02): the mail box's and the
    // read and write windows' backs (stretched from their borders), the
    // list line's read and unread letters, the attachment marks and the
    // gold and silver signs.
    {
        std::vector<ArchiveObject> mail;
        for (const char16_t* back : {u"MAIL002", u"MAIL003", u"MAIL003CN"})
            mail.push_back(Object(u"NMAIL", back, BoxPicture(64, 64, ESkinRole::Window), true));
        mail.push_back(Object(u"NMAIL", u"MAIL004", Icon(36, KColor{255, 240, 200, 80}, "M")));
        mail.push_back(Object(u"NMAIL", u"MAIL005", Dot(16, KColor{255, 192, 192, 200})));
        mail.push_back(Object(u"NMAIL", u"MAIL006", Dot(16, KColor{255, 250, 210, 60})));
        mail.push_back(Object(u"NMAIL", u"MAIL007", Icon(36, KColor{255, 240, 200, 80}, "M")));
        mail.push_back(Object(u"NMAIL", u"MAIL008", Icon(36, KColor{255, 150, 150, 160}, "m")));
        mail.push_back(Object(u"NMAIL", u"MAIL011", Icon(24, KColor{255, 90, 200, 120}, "+")));
        mail.push_back(Object(u"NMAIL", u"MAIL011D", Icon(24, KColor{255, 90, 90, 100}, "-")));
        add(u"NMAIL", std::move(mail));
        add(u"NMAIL02", {Object(u"NMAIL02", u"MAIL003", BoxPicture(64, 64, ESkinRole::Window), true),
                         Object(u"NMAIL02", u"MAIL003CN", BoxPicture(64, 64, ESkinRole::Window), true)});
    }
    // The HUD strip's pictures: the time bar's backs, fills, heads and
    // frames (NTIMEKEEP), the hide-players button (NFUNCTION), the mission
    // tip strip's buttons (NHOTKEY; NALLIANCE above, NMISSION with the
    // marks), the battleground
    // emblems (NWORLDWAR) and the tip panel's back (NCHAT.CHS01, below).
    {
        std::vector<ArchiveObject> time;
        time.push_back(Object(u"NTIMEKEEP", u"TIKE001", BoxPicture(310, 60, ESkinRole::Panel), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE002", Dot(60, KColor{255, 240, 190, 60}), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE003", Dot(12, KColor{255, 90, 200, 240}), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE007", BoxPicture(310, 60, ESkinRole::ButtonHover), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE010", BoxPicture(289, 32, ESkinRole::Panel), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE011", Dot(12, KColor{255, 240, 200, 70}), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE012", BoxPicture(304, 41, ESkinRole::ButtonHover), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE020", Dot(12, KColor{255, 120, 230, 120}), true));
        time.push_back(Object(u"NTIMEKEEP", u"TIKE004", Dot(16, KColor{255, 255, 255, 220}), true));
        add(u"NTIMEKEEP", std::move(time));
        add(u"NFUNCTION", {Object(u"NFUNCTION", u"FUNC16CN", BoxPicture(30, 30, ESkinRole::ButtonNormal), true),
                           Object(u"NFUNCTION", u"FUNC16DCN", BoxPicture(30, 30, ESkinRole::ButtonPressed), true)});
        std::vector<ArchiveObject> keys;
        for (const char16_t* base : {u"HKPGU", u"HKPGD", u"HKU", u"HKD"})
            for (const char16_t* state : {u"", u"P", u"D", u"L"})
                keys.push_back(Object(u"NHOTKEY", std::u16string(base) + state, Dot(15, KColor{255, 170, 170, 170}), true));
        add(u"NHOTKEY", std::move(keys));
        // WAR026-028: the lobby's level-limit icons (both levels, character
        // level, job level).
        add(u"NWORLDWAR", {Object(u"NWORLDWAR", u"WAR022", Dot(32, KColor{255, 63, 241, 239}), true),
                           Object(u"NWORLDWAR", u"WAR023", Dot(32, KColor{255, 248, 0, 33}), true),
                           Object(u"NWORLDWAR", u"WAR026", Dot(16, KColor{255, 230, 200, 60}), true),
                           Object(u"NWORLDWAR", u"WAR027", Dot(16, KColor{255, 80, 200, 90}), true),
                           Object(u"NWORLDWAR", u"WAR028", Dot(16, KColor{255, 90, 140, 230}), true)});
    }
    // The guild championship's pictures (NGUILDWAR): the bracket's line
    // tiles of the undecided, won and lost styles (LN, LW, LL 0-7: 0
    // vertical, 1 across, 3 and 4 the rise turning right and left, 5 and 6
    // the runs from the right and left turning up, 2 unused, 7 a won line's
    // end with its cap), the battle icon, the two empty-place pictures, the
    // champion's cup and the match banner's two bars.
    {
        std::vector<ArchiveObject> war;
        const struct {
            const char16_t* prefix;
            KColor colour;
        } kStyles[] = {{u"LN", KColor{255, 150, 150, 160}}, {u"LW", KColor{255, 250, 200, 60}},
                       {u"LL", KColor{255, 140, 40, 40}}};
        for (const auto& style : kStyles)
            for (int32_t t = 0; t < 8; ++t) {
                SkinCanvas c(32, 32);
                const KColor k = style.colour;
                const bool up = t == 0 || t == 5 || t == 6 || t == 7, down = t == 0 || t == 3 || t == 4 || t == 7;
                const bool left = t == 1 || t == 4 || t == 6, right = t == 1 || t == 3 || t == 5;
                if (up) c.Fill(13, 0, 6, 19, k);
                if (down) c.Fill(13, 13, 6, 19, k);
                if (left) c.Fill(0, 13, 19, 6, k);
                if (right) c.Fill(13, 13, 19, 6, k);
                if (t == 7) c.Fill(8, 0, 16, 6, KColor{255, 255, 240, 150});
                war.push_back(Object(u"NGUILDWAR", Number(style.prefix, t, 1), c));
            }
        war.push_back(Object(u"NGUILDWAR", u"BATTLE", Icon(29, KColor{255, 220, 70, 50}, "X")));
        war.push_back(Object(u"NGUILDWAR", u"EMPTY", BoxPicture(30, 45, ESkinRole::Slot)));
        SkinCanvas lost = BoxPicture(30, 45, ESkinRole::Slot);
        lost.Fill(6, 20, 18, 5, KColor{255, 150, 30, 30});
        war.push_back(Object(u"NGUILDWAR", u"EMPTYX", lost));
        SkinCanvas cup(35, 45);
        cup.Fill(5, 4, 25, 18, KColor{255, 250, 200, 60});
        cup.Fill(14, 22, 7, 12, KColor{255, 220, 170, 40});
        cup.Fill(7, 34, 21, 6, KColor{255, 200, 150, 30});
        war.push_back(Object(u"NGUILDWAR", u"CHAMP", cup));
        for (const auto& [name, colour] : {std::pair{u"BARL", KColor{255, 60, 90, 190}}, std::pair{u"BARR", KColor{255, 190, 60, 60}}}) {
            SkinCanvas bar(64, 16);
            bar.Fill(0, 0, 64, 16, colour);
            bar.Fill(0, 0, 64, 1, KColor{255, 240, 240, 240});
            bar.Fill(0, 15, 64, 1, KColor{255, 20, 20, 20});
            war.push_back(Object(u"NGUILDWAR", name, bar, true));
        }
        add(u"NGUILDWAR", std::move(war));
    }
    // NCHAT.CHB06, the grid control's hover bar: 58 by 15, opaque.
    // NCHAT.CHB20 and CHB21, the chat window's fold button unfolded and
    // folded (with P, D and L forms); CHB22, a board's new-line mark; CHB23,
    // its scroll-to-the-newest button; CHS02, a board's back.
    std::vector<ArchiveObject> chat;
    {
        const KColor fold[2] = {{255, 200, 200, 120}, {255, 120, 200, 200}};
        for (int32_t b = 0; b < 2; ++b)
            for (const char16_t* state : {u"", u"P", u"D", u"L"}) {
                KColor c = fold[b];
                if (state[0] == u'P') c = KColor{255, 150, 150, 90};
                if (state[0] == u'D') c = KColor{255, 110, 110, 110};
                if (state[0] == u'L') c = KColor{255, 240, 240, 170};
                chat.push_back(Object(u"NCHAT", Number(u"CHB", 20 + b, 2) + state, Dot(16, c), true));
            }
        chat.push_back(Object(u"NCHAT", u"CHB22", Dot(12, KColor{255, 250, 210, 60}), true));
        for (const char16_t* state : {u"", u"P", u"L"})
            chat.push_back(Object(u"NCHAT", std::u16string(u"CHB23") + state, Dot(14, KColor{255, 170, 190, 230}), true));
        chat.push_back(Object(u"NCHAT", u"CHS02", BoxPicture(64, 64, ESkinRole::Inset)));
    }
    chat.push_back(Object(u"NCHAT", u"CHS01", BoxPicture(256, 133, ESkinRole::Panel)));
    chat.push_back(Object(u"NCHAT", u"CHB06",
                          [] {
                              SkinCanvas c(PackageWriter::kGridHoverBarWidth, PackageWriter::kGridHoverBarHeight);
                              const SSkinStyle& s = SkinStyle(ESkinRole::ListHover);
                              c.Fill(0, 0, c.Width(), c.Height(), KColor{255, s.fill.r, s.fill.g, s.fill.b});
                              c.Fill(0, 0, c.Width(), 1, s.border);
                              c.Fill(0, c.Height() - 1, c.Width(), 1, s.border);
                              return c;
                          }(),
                          true));
    add(u"NCHAT", std::move(chat));

    // NUSERINFO: BAR, the life and mana bars (of the target window too),
    // white so that the colour each bar is drawn with is the colour seen;
    // PUI20, the portrait's mask (white inside its round: the window's
    // combiner multiplies the portrait by it, so a coloured mask would tint
    // the doll and a dark one hide it); PUI35 to PUI37, the three beacons,
    // each with its blinking form (S).
    {
        const std::u16string p = u"NUSERINFO";
        std::vector<ArchiveObject> objects;
        SkinCanvas bar(PackageWriter::kStateBarWidth, PackageWriter::kStateBarHeight);
        bar.Fill(0, 0, bar.Width(), bar.Height(), KColor{255, 255, 255, 255});
        objects.push_back(Object(p, u"BAR", bar, true));
        SkinCanvas mask = Dot(64, KColor{255, 255, 255, 255});
        objects.push_back(Object(p, u"PUI20", mask));
        const KColor beacons[3] = {{255, 90, 200, 90}, {255, 230, 190, 60}, {255, 210, 60, 60}};
        for (int32_t i = 0; i < 3; ++i) {
            objects.push_back(Object(p, Number(u"PUI", 35 + i, 2), Dot(32, beacons[i])));
            objects.push_back(Object(p, Number(u"PUI", 35 + i, 2, u"S"), Dot(32, Shift(beacons[i], 60))));
        }
        add(p, std::move(objects));
    }

    // TARGET: the target window's elite frames, drawn round the window for a
    // targeted NPC whose table row marks it elite (the row's new-mob type):
    // type 2 the two wings over its top corners, TARGET01 (left, its root at
    // the right edge) and TARGET02 (right, mirrored), 88 by 56; type 1 the
    // two narrow side pieces, TARGET03 (left) and TARGET04 (right), 39 by
    // 74. Gold with a dark edge, clear round the shapes.
    {
        const std::u16string p = u"TARGET";
        const KColor gold{255, 235, 190, 60}, light{255, 255, 235, 150}, edge{255, 90, 55, 10};
        // One wing: four feathers fanning out from a root at the right edge
        // (x = 87, y = 40), each a band that narrows to its tip; mirrored
        // for the right wing.
        auto wing = [&](bool mirror) {
            SkinCanvas c(88, 56);
            const float rootX = 87.0f, rootY = 40.0f;
            const float tips[4][2] = {{4.0f, 6.0f}, {10.0f, 20.0f}, {20.0f, 33.0f}, {34.0f, 45.0f}};
            for (int32_t y = 0; y < c.Height(); ++y)
                for (int32_t x = 0; x < c.Width(); ++x) {
                    const float px = float(x), py = float(y);
                    int32_t inside = 0;  // 1 the feather's body, 2 its edge
                    bool lit = false;
                    for (const auto& tip : tips) {
                        const float dx = tip[0] - rootX, dy = tip[1] - rootY;
                        const float length = std::sqrt(dx * dx + dy * dy);
                        // Along the feather from the root (0) to the tip (1), and across it.
                        const float along = ((px - rootX) * dx + (py - rootY) * dy) / (length * length);
                        const float across = std::fabs((px - rootX) * dy - (py - rootY) * dx) / length;
                        if (along < 0.0f || along > 1.0f) continue;
                        const float half = 1.0f + 6.0f * (1.0f - along);
                        if (across <= half - 1.2f) {
                            inside = 1;
                            lit = lit || across < 1.0f;
                        } else if (across <= half && inside == 0) {
                            inside = 2;
                        }
                    }
                    if (inside == 0) continue;
                    c.Fill(mirror ? c.Width() - 1 - x : x, y, 1, 1, inside == 2 ? edge : (lit ? light : gold));
                }
            return c;
        };
        // One side piece: a gold bar down the window's side with a point at
        // its middle, its outer edge dark.
        auto side = [&](bool mirror) {
            SkinCanvas c(39, 74);
            for (int32_t y = 0; y < c.Height(); ++y) {
                const int32_t fromMiddle = std::abs(y - 37);
                const int32_t reach = 8 + std::max(0, 28 - fromMiddle);  // widest at the middle
                for (int32_t x = 0; x < std::min(reach, c.Width()); ++x) {
                    const int32_t outer = c.Width() - 1 - x;  // x counted from the window's side
                    const bool border = x >= reach - 2 || y < 2 || y > c.Height() - 3;
                    const KColor colour = border ? edge : (x < 4 ? light : gold);
                    c.Fill(mirror ? x : outer, y, 1, 1, colour);
                }
            }
            return c;
        };
        add(p, {Object(p, u"TARGET01", wing(false)), Object(p, u"TARGET02", wing(true)),
                Object(p, u"TARGET03", side(false)), Object(p, u"TARGET04", side(true))});
    }

    // NEWBORN2: USER, the tutorial's state panel, the whole panel (the
    // tutorial layout cuts it at its full size): its frame, and under the
    // bars the row of effect signs the first lesson's pointers show (the
    // tutorial player has no effects of his own): the mending's and the
    // haste's, as the states' icons UI.STATE001 and STATE002 look, 24 by
    // 24, their middles at (185, 90) and (210, 90); between the bars and
    // the signs the experience gauge, its middle at (151, 66), where the
    // pointer of "Here is your level and the experience ..." rings; and
    // right of the signs the two standing signs (team and guild), their
    // middle at (245, 75), where the pointer of "The signs at the right of
    // your picture show how you stand with others." rings (the tutorial
    // form draws neither of its own).
    // NEWBORN3: SYSTEM, the picture the tutorial's system menu may draw in
    // place of its buttons (323 by 360).
    {
        std::vector<ArchiveObject> objects;
        // CREA001: the picture the tutorial role page shows in a lesson's
        // demonstration, as large as the page's cut of it (400 x 440).
        objects.push_back(Object(u"NEWBORN2", u"CREA001", BoxPicture(400, 440, ESkinRole::Panel), true));
        SkinCanvas panel = BoxPicture(kTutorialStatePanelWidth, kTutorialStatePanelHeight, ESkinRole::Panel);
        const struct {
            int32_t x;
            KColor fill;
            const char* symbol;
        } signs[] = {{173, {255, 60, 150, 70}, "+"}, {198, {255, 60, 110, 190}, ">"}};
        for (const auto& sign : signs) {
            Overlay(panel, Icon(24, sign.fill, sign.symbol), sign.x, 78);
        }
        Overlay(panel, Gauge(120, 8, KColor{255, 240, 200, 60}, 0.45f), 91, 62);
        const struct {
            int32_t x;
            KColor fill;
            const char* symbol;
        } standing[] = {{226, {255, 200, 170, 60}, "T"}, {246, {255, 170, 90, 200}, "G"}};
        for (const auto& sign : standing) Overlay(panel, Icon(18, sign.fill, sign.symbol), sign.x, 66);
        // The portrait's place at the panel's left (the tutorial form draws
        // no doll of its own: the first lesson's "your own picture" rings
        // this face): the player's head and shoulders in a round, on the
        // panel itself, as the game's state window shows its doll through
        // its round mask. (A blue slot behind the face, with a bar under
        // it, read as a square box the game's portrait never shows.)
        {
            const int32_t size = kTutorialPortraitSize, x0 = kTutorialPortraitX, y0 = kTutorialPortraitY;
            const float r = size * 0.5f - 0.5f;
            const KColor rim{255, 20, 20, 20}, shirt{255, 40, 70, 160}, collar{255, 220, 220, 220};
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x) {
                    const float dx = x - r, dy = y - r, d = dx * dx + dy * dy;
                    if (d > r * r) continue;
                    if (d >= (r - 1.2f) * (r - 1.2f)) {
                        panel.Fill(x0 + x, y0 + y, 1, 1, rim);
                        continue;
                    }
                    // The shoulders: the lower part of the round under an arc.
                    const float sx = dx / (r * 0.95f), sy = (y - size * 0.95f) / (size * 0.38f);
                    if (sx * sx + sy * sy <= 1.0f)
                        panel.Fill(x0 + x, y0 + y, 1, 1, std::abs(dx) <= 2.5f ? collar : shirt);
                }
        }
        const SkinCanvas head = Dot(36, KColor{255, 226, 184, 150});
        const int32_t headX = kTutorialPortraitX + (kTutorialPortraitSize - 36) / 2, headY = kTutorialPortraitY + 8;
        Overlay(panel, head, headX, headY);
        panel.Fill(headX + 4, headY - 2, 28, 9, KColor{255, 110, 70, 40});
        panel.Fill(headX + 10, headY + 16, 4, 4, KColor{255, 30, 30, 40});
        panel.Fill(headX + 22, headY + 16, 4, 4, KColor{255, 30, 30, 40});
        panel.Fill(headX + 13, headY + 27, 10, 2, KColor{255, 150, 70, 60});
        objects.push_back(Object(u"NEWBORN2", u"USER", panel, true));
        // The demonstration strip the tutorial's function bar shows at the
        // bottom left, where the first lesson's last pointers ring: the
        // experience bar (EXPBAR), the power bar (POWBAR), the shortcut
        // bar's page buttons (PAGEBTN: show all, show one, add, remove and
        // back, as the shortcut bar's five) and the pet's picture (PETPIC).
        objects.push_back(Object(u"NEWBORN2", u"EXPBAR", Gauge(40, 12, KColor{255, 240, 160, 50}, 0.6f), true));
        objects.push_back(Object(u"NEWBORN2", u"POWBAR", Gauge(60, 12, KColor{255, 60, 110, 230}, 0.8f), true));
        {
            SkinCanvas pages(44, 14);
            const char* const marks[] = {"+", "-", ">", "<", "1"};
            for (int32_t i = 0; i < 5; ++i) {
                const SkinCanvas button = Icon(8, KColor{255, 90, 110, 150}, "");
                Overlay(pages, button, i * 9, 3);
                pages.TextCentred(i * 9, 0, 8, 14, marks[i], 1, SkinStyle(ESkinRole::Mark).mark);
            }
            objects.push_back(Object(u"NEWBORN2", u"PAGEBTN", pages, true));
        }
        objects.push_back(Object(u"NEWBORN2", u"PETPIC", Icon(32, KColor{255, 150, 110, 70}, "P"), true));
        add(u"NEWBORN2", std::move(objects));
        std::vector<ArchiveObject> system;
        system.push_back(Object(u"NEWBORN3", u"SYSTEM", BoxPicture(323, 360, ESkinRole::Window), true));
        add(u"NEWBORN3", std::move(system));
    }

    // GUIBASE: a furniture piece's value bar, BASE131 its dark 135 by 14
    // frame, BASE133 the white 121 by 6 bar (drawn tinted, cut to the share).
    {
        const std::u16string p = u"GUIBASE";
        std::vector<ArchiveObject> objects;
        SkinCanvas frame(135, 14);
        frame.Fill(0, 0, frame.Width(), frame.Height(), KColor{230, 20, 20, 28});
        objects.push_back(Object(p, u"BASE131", frame, true));
        SkinCanvas bar(121, 6);
        bar.Fill(0, 0, bar.Width(), bar.Height(), KColor{255, 255, 255, 255});
        objects.push_back(Object(p, u"BASE133", bar, true));
        // GUIBASE002: the furniture storage's locked slot, a dark 32 by 32
        // square with a lighter cross.
        SkinCanvas locked(32, 32);
        locked.Fill(0, 0, locked.Width(), locked.Height(), KColor{230, 30, 30, 36});
        locked.Fill(14, 4, 4, 24, KColor{255, 110, 110, 120});
        locked.Fill(4, 14, 24, 4, KColor{255, 110, 110, 120});
        objects.push_back(Object(p, u"GUIBASE002", locked, true));
        add(p, std::move(objects));
    }

    // NCREATE: the slider's pictures (CRE009 the 7 by 142 gap, CRE010,
    // CRE010P and CRE010L the 13 by 25 switch bar's normal, pressed and
    // hover pictures); the key pads' backs CRE014 (280 by 125) and CRE014TK
    // (327 by 125); the keys CRE015 to CRE050 (24 by 24) with their pressed
    // "P" forms, the back-space CRE051 (49 by 24), the Turkish letters
    // CRE052TK to CRE057TK with their "PTK" forms; the second-password boxes'
    // backs CRE013 (248 by 330) and CRE058 (248 by 380).
    {
        const std::u16string p = u"NCREATE";
        std::vector<ArchiveObject> objects;
        objects.push_back(Object(p, u"CRE009", BoxPicture(7, 142, ESkinRole::ScrollTrack), true));
        objects.push_back(Object(p, u"CRE010", BoxPicture(13, 25, ESkinRole::ButtonNormal), true));
        objects.push_back(Object(p, u"CRE010P", BoxPicture(13, 25, ESkinRole::ButtonPressed), true));
        objects.push_back(Object(p, u"CRE010L", BoxPicture(13, 25, ESkinRole::ButtonHover), true));
        // The pads are dialogs of their own: their backs are opaque, so the
        // world behind does not show between the keys as darker bands.
        for (const auto& [name, width] : {std::pair{u"CRE014", 280}, std::pair{u"CRE014TK", 327}}) {
            SkinCanvas back = BoxPicture(width, 125, ESkinRole::Panel);
            objects.push_back(Object(p, name, back, true));
        }
        auto key = [&](const std::u16string& name, int32_t width, const std::string& caption, bool pressed) {
            SkinCanvas c(width, 24);
            TextureRecord t = Record(p, name, c, true);
            t.texels = KeyTexels(width, 24, caption, pressed);
            objects.push_back({name, PackageWriter::TextureBlock(t)});
        };
        for (int32_t n = 15; n <= 50; ++n) {
            key(Number(u"CRE", n, 3), 24, KeyCaption(n), false);
            key(Number(u"CRE", n, 3, u"P"), 24, KeyCaption(n), true);
        }
        key(u"CRE051", 49, KeyCaption(51), false);
        key(u"CRE051P", 49, KeyCaption(51), true);
        for (int32_t n = 52; n <= 57; ++n) {
            // The Turkish letters: their base letter with a mark above.
            key(Number(u"CRE", n, 3, u"TK"), 24, KeyCaption(n), false);
            key(Number(u"CRE", n, 3, u"PTK"), 24, KeyCaption(n), true);
        }
        objects.push_back(
            Object(p, u"CRE013", WithInputFields(WindowPicture(248, 330, "NEW SECOND PASSWORD"), {{50, 90, 145}, {50, 161, 145}})));
        objects.push_back(
            Object(p, u"CRE058", WithInputFields(WindowPicture(248, 380, "NEW SECOND PASSWORD"), {{50, 90, 145}, {50, 161, 145}})));
        add(p, std::move(objects));
    }

    // NCHOICE: the second-password boxes' backs ROL002 (250 by 316) and
    // ROL003 (250 by 420), their purpose in the title band (the prompt
    // under it says what to type); the creation screen's zoom button in its two
    // forms (ROL008 zoomed out, ROL011 zoomed in) with the pressed (P),
    // disabled (D) and hover (L) states, 50 by 50; ROL022, the band over a
    // character waiting to be deleted (152 by 30).
    {
        const std::u16string p = u"NCHOICE";
        std::vector<ArchiveObject> objects;
        objects.push_back(Object(p, u"ROL002", WithInputFields(WindowPicture(250, 316, "SECOND PASSWORD"), {{50, 90, 145}})));
        objects.push_back(Object(p, u"ROL003", WithInputFields(WindowPicture(250, 420, "CHANGE SECOND PASSWORD"),
                                                               {{50, 90, 145}, {50, 160, 145}, {50, 228, 145}})));
        const struct {
            const char16_t* suffix;
            ESkinRole role;
        } states[] = {{u"", ESkinRole::ButtonNormal},
                      {u"P", ESkinRole::ButtonPressed},
                      {u"D", ESkinRole::ButtonDisabled},
                      {u"L", ESkinRole::ButtonHover}};
        for (const auto& [base, caption] : {std::pair{u"ROL008", "-"}, std::pair{u"ROL011", "+"}})
            for (const auto& s : states)
                objects.push_back(Object(p, std::u16string(base) + s.suffix, CaptionButton(50, 50, s.role, caption, 4),
                                         true));
        SkinCanvas waiting(152, 30);
        waiting.Box(0, 0, 152, 30, ESkinRole::ButtonLocked);
        waiting.TextCentred(0, 0, 152, 30, "DELETING", 2, SkinStyle(ESkinRole::ButtonLocked).mark);
        objects.push_back(Object(p, u"ROL022", waiting));
        add(p, std::move(objects));
    }

    // NCSERVER: the world list's marks. SER002 to SER004 the world icons
    // (25 by 25); SER006 to SER009 the branch states busy, full, open and
    // closed (12 by 12).
    {
        const std::u16string p = u"NCSERVER";
        std::vector<ArchiveObject> objects;
        const KColor icons[3] = {{255, 70, 130, 220}, {255, 200, 120, 50}, {255, 150, 80, 200}};
        for (int32_t i = 0; i < 3; ++i)
            objects.push_back(Object(p, Number(u"SER", 2 + i, 3), Icon(25, icons[i], std::to_string(i + 1))));
        const KColor states[4] = {{255, 230, 190, 50}, {255, 220, 60, 50}, {255, 80, 210, 90}, {255, 110, 110, 110}};
        for (int32_t i = 0; i < 4; ++i) objects.push_back(Object(p, Number(u"SER", 6 + i, 3), Dot(12, states[i])));
        add(p, std::move(objects));
    }

    // NLOGIN.LOGOR00 to LOGOR09, the login screen's logo by region (300 by
    // 80, the account dialog's width: the dialog draws it at its corner, over
    // the top of its panel): the sample's name on a framed plate; SIG006TK
    // below.
    {
        const std::u16string p = u"NLOGIN";
        std::vector<ArchiveObject> objects;
        for (int32_t region = 0; region < 10; ++region) {
            SkinCanvas logo(300, 80);
            logo.Box(0, 0, 300, 80, ESkinRole::Panel);
            logo.Fill(4, 4, 292, 72, SkinStyle(ESkinRole::Window).mark);
            logo.TextCentred(0, 8, 300, 40, "KORVANS", 4, kTitleCaption);
            logo.TextCentred(0, 50, 300, 20, "SAMPLE CLIENT", 2, kCaption);
            objects.push_back(Object(p, Number(u"LOGOR", region, 2), logo));
        }
        // SIG006TK: region 6's account dialog draws its own picture at its
        // wider size (420 by 160).
        SkinCanvas sign(420, 160);
        sign.Box(0, 0, 420, 160, ESkinRole::Window);
        objects.push_back(Object(p, u"SIG006TK", sign));
        add(p, std::move(objects));
    }

    // NGUIDE: the guide tips' buttons the main layout names, a "?" mark in
    // its normal and hover (L) forms, 32 by 32 and big (B) 48 by 48.
    {
        const std::u16string p = u"NGUIDE";
        std::vector<ArchiveObject> objects;
        for (const auto& [name, size, role] :
             {std::tuple{u"TIP", 32, ESkinRole::ButtonNormal}, std::tuple{u"TIPL", 32, ESkinRole::ButtonHover},
              std::tuple{u"TIPB", 48, ESkinRole::ButtonNormal}, std::tuple{u"TIPBL", 48, ESkinRole::ButtonHover}}) {
            SkinCanvas c = Dot(size, SkinStyle(role).fill);
            c.TextCentred(0, 0, size, size, "?", size / 12, kTitleCaption);
            objects.push_back(Object(p, name, c));
        }
        add(p, std::move(objects));
    }

    // KPOINT: the event-tip bar's big button (35 by 35) in its normal,
    // pressed (P), disabled (D) and hover (L) forms, each in the "CN" form
    // the bar names in every region: a "!" mark on a dot.
    {
        const std::u16string p = u"KPOINT";
        std::vector<ArchiveObject> objects;
        for (const auto& [name, role] :
             {std::pair{u"POINT1CN", ESkinRole::ButtonNormal}, std::pair{u"POINT1PCN", ESkinRole::ButtonPressed},
              std::pair{u"POINT1DCN", ESkinRole::ButtonDisabled}, std::pair{u"POINT1LCN", ESkinRole::ButtonHover}}) {
            SkinCanvas c = Dot(35, SkinStyle(role).fill);
            c.TextCentred(0, 0, 35, 35, "!", 3, kTitleCaption);
            objects.push_back(Object(p, name, c));
        }
        add(p, std::move(objects));
    }

    // NPACK: the backpack's page tabs, 49 by 21, in the states normal,
    // pressed (P, the shown page), disabled (D) and hover (L): PACK020 a
    // plain tab (the code writes its number over it), PACK021 the
    // item-mall tab with its mark, each PACK021 state also in the
    // guide-mode "CN" form; PACK022 the board over a locked page (260 by
    // 340, translucent); BOARD the board over a page window's forbidden or
    // not yet opened page.
    {
        const std::u16string p = u"NPACK";
        std::vector<ArchiveObject> objects;
        const struct {
            const char16_t* suffix;
            ESkinRole role;
        } states[] = {{u"", ESkinRole::Tab},
                      {u"P", ESkinRole::TabActive},
                      {u"D", ESkinRole::ButtonDisabled},
                      {u"L", ESkinRole::ButtonHover}};
        for (const auto& s : states) {
            objects.push_back(Object(p, std::u16string(u"PACK020") + s.suffix, BoxPicture(49, 21, s.role), true));
            objects.push_back(
                Object(p, std::u16string(u"PACK021") + s.suffix, CaptionButton(49, 21, s.role, "MALL", 1), true));
            objects.push_back(Object(p, std::u16string(u"PACK021") + s.suffix + u"CN",
                                     CaptionButton(49, 21, s.role, "MALL", 1), true));
        }
        SkinCanvas board(260, 340);
        board.Fill(0, 0, 260, 340, KColor{170, 20, 20, 30});
        objects.push_back(Object(p, u"PACK022", board));
        // PACK014: the mark over the tutorial backpack's locked page (64 by
        // 64, translucent, stretched over the window).
        SkinCanvas locked(64, 64);
        locked.Fill(0, 0, 64, 64, KColor{120, 20, 20, 30});
        objects.push_back(Object(p, u"PACK014", locked));
        objects.push_back(Object(p, u"BOARD", BoxPicture(64, 64, ESkinRole::Panel)));
        add(p, std::move(objects));
    }

    // NEWBORN: the offline lessons' pictures; SHOPMALL the one picture of
    // the lessons' item mall (256 by 192, drawn over its 800 by 600 window).
    {
        const std::u16string p = u"NEWBORN";
        std::vector<ArchiveObject> objects;
        SkinCanvas mall = BoxPicture(256, 192, ESkinRole::Panel);
        mall.TextCentred(0, 0, 256, 192, "ITEM MALL", 2, kTitleCaption);
        objects.push_back(Object(p, u"SHOPMALL", mall));
        // The lessons' animated key pictures, each a loop of frames named
        // after it (WAS0 ...): WAS the movement keys W, A, S and D lit in
        // turn (125 by 90), F1ANIME the F1 key pressed and let go, QANIME
        // the Q key likewise (64 by 64), ATTACHAM the mouse's left button
        // clicking (32 by 32).
        const KColor keyFace{255, 70, 70, 80}, keyLit{255, 240, 200, 90}, keyText{255, 240, 240, 240};
        const auto keyAnim = [&](const char16_t* name, int32_t width, int32_t height, int32_t frames,
                                 const std::function<void(SkinCanvas&, int32_t)>& draw) {
            PackageWriter::TextureAnimRecord anim;
            anim.head.package = p;
            anim.head.object = name;
            anim.repeat = 1;
            anim.rate = 4;
            for (int32_t f = 0; f < frames; ++f) {
                SkinCanvas frame(width, height);
                draw(frame, f);
                const std::u16string object = Number(name, f, 1);
                objects.push_back(Object(p, object, frame));
                anim.frames.push_back({p + u"." + object, 0.25f});
            }
            objects.push_back({name, PackageWriter::TextureAnimBlock(anim)});
        };
        keyAnim(u"WAS", 125, 90, 4, [&](SkinCanvas& c, int32_t f) {
            // W above A, S and D, as they lie on the keyboard.
            const struct {
                int32_t x, y;
                const char* key;
            } keys[4] = {{44, 4, "W"}, {4, 48, "A"}, {44, 48, "S"}, {84, 48, "D"}};
            for (int32_t k = 0; k < 4; ++k) {
                c.Fill(keys[k].x, keys[k].y, 37, 38, k == f ? keyLit : keyFace);
                c.TextCentred(keys[k].x, keys[k].y, 37, 38, keys[k].key, 2, keyText);
            }
        });
        for (const auto& key : {std::pair<const char16_t*, const char*>{u"F1ANIME", "F1"}, {u"QANIME", "Q"}})
            keyAnim(key.first, 64, 64, 2, [&](SkinCanvas& c, int32_t f) {
                const int32_t inset = f == 0 ? 4 : 8;
                c.Fill(inset, inset, 64 - 2 * inset, 64 - 2 * inset, f == 0 ? keyFace : keyLit);
                c.TextCentred(0, 0, 64, 64, key.second, 2, keyText);
            });
        keyAnim(u"ATTACHAM", 32, 32, 2, [&](SkinCanvas& c, int32_t f) {
            c.Fill(8, 4, 16, 24, keyFace);
            c.Fill(8, 4, 8, 11, f == 0 ? keyFace : keyLit);
            c.Fill(15, 4, 1, 11, keyText);
        });
        add(p, std::move(objects));
    }

    // ITEM: the sample items' icons (32 by 32) that the item table names:
    // A armour, B book, L life-skill material, M mount stone, P potion, R
    // ring, S scroll, T ticket, W weapons; a letter and a number on a
    // coloured slot. M001A and P001A are the dimmed forms an item
    // picture draws in its show state 3 (the castle window's materials and
    // products short of their need).
    {
        const std::u16string p = u"ITEM";
        std::vector<ArchiveObject> objects;
        const struct {
            const char16_t* name;
            const char* symbol;
            KColor fill;
        } icons[] = {{u"A001", "A1", {255, 120, 120, 150}}, {u"A002", "A2", {255, 130, 110, 160}},
                     {u"A003", "A3", {255, 140, 100, 170}}, {u"B001", "B", {255, 150, 110, 70}},
                     {u"L001", "L", {255, 90, 150, 80}},    {u"M001", "M", {255, 90, 140, 170}},
                     {u"P001", "P", {255, 190, 60, 70}},    {u"R001", "R", {255, 200, 170, 60}},
                     {u"S001", "S", {255, 170, 160, 120}},  {u"T001", "T", {255, 80, 120, 190}},
                     {u"W001", "W1", {255, 150, 150, 160}}, {u"W002", "W2", {255, 160, 150, 150}},
                     {u"W003", "W3", {255, 170, 150, 140}}, {u"W004", "W4", {255, 180, 150, 130}},
                     {u"M001A", "M", {255, 80, 90, 100}},   {u"P001A", "P", {255, 100, 80, 85}}};
        for (const auto& icon : icons) objects.push_back(Object(p, icon.name, Icon(32, icon.fill, icon.symbol)));
        add(p, std::move(objects));
    }

    // PETTRANS: the soul-pact window's pictures (32 by 32): the contract
    // stones by colour word and stone id (GREEN2 ...), their "L" forms for a
    // stone that holds a pact, the sample board's group talents PETSK01 to
    // PETSK03 and PETSK30, the picture of a cell without a known talent.
    {
        const std::u16string p = u"PETTRANS";
        std::vector<ArchiveObject> objects;
        const struct {
            const char16_t* word;
            KColor fill;
        } stones[] = {{u"WHITE", {255, 200, 200, 200}}, {u"GREEN", {255, 70, 170, 80}}, {u"BLUE", {255, 70, 110, 190}},
                      {u"PINK", {255, 210, 120, 170}},  {u"RED", {255, 190, 60, 60}},    {u"YELLOW", {255, 200, 180, 60}}};
        for (int32_t id = 1; id <= 6; ++id) {
            const auto& stone = stones[id - 1];
            const std::u16string name = std::u16string(stone.word) + Number(u"", id, 1);
            const std::string symbol = std::to_string(id);
            objects.push_back(Object(p, name, Icon(32, stone.fill, symbol)));
            const KColor dim{255, uint8_t(stone.fill.r / 2), uint8_t(stone.fill.g / 2), uint8_t(stone.fill.b / 2)};
            objects.push_back(Object(p, name + u"L", Icon(32, dim, symbol + "L")));
        }
        objects.push_back(Object(p, u"PETSK01", Icon(32, KColor{255, 200, 110, 60}, "A")));
        objects.push_back(Object(p, u"PETSK02", Icon(32, KColor{255, 80, 120, 200}, "M")));
        objects.push_back(Object(p, u"PETSK03", Icon(32, KColor{255, 170, 90, 70}, "A+")));
        objects.push_back(Object(p, u"PETSK30", Icon(32, KColor{255, 40, 40, 40}, "X")));
        add(p, std::move(objects));
    }

    // LSICON: the life skills' icons (32 by 32) of the forgetting window:
    // 001-003 the gathering skills, 007-011 the producing ones.
    {
        const std::u16string p = u"LSICON";
        std::vector<ArchiveObject> objects;
        for (int32_t number : {1, 2, 3, 7, 8, 9, 10, 11}) {
            const KColor fill = number <= 3 ? KColor{255, 90, 150, 80} : KColor{255, 150, 110, 170};
            const std::string symbol = "L" + std::to_string(number);
            objects.push_back(Object(p, Number(u"", number, 3), Icon(32, fill, symbol.c_str())));
        }
        add(p, std::move(objects));
    }

    // The state window's pictures named by its code: the portraits
    // HEADSHOT.001 and 002 (64 by 64), the level badge USERINFO.000, the
    // DNA key frame UIEM01.002, the deity key marks UIEM02.B001 to B006,
    // C006 and D005 and the deity bulbs UIEM03.021 and 022.
    {
        std::vector<ArchiveObject> heads;
        heads.push_back(Object(u"HEADSHOT", u"001", Icon(64, KColor{255, 90, 110, 150}, "P1")));
        heads.push_back(Object(u"HEADSHOT", u"002", Icon(64, KColor{255, 150, 90, 110}, "P2")));
        add(u"HEADSHOT", std::move(heads));
        // The NPC portraits of the warp-record window (42 by 42), named by
        // the NPC table's column 69.
        add(u"NPCHEAD", {Object(u"NPCHEAD", u"GUIDE", Icon(42, KColor{255, 110, 150, 90}, "G")),
                         Object(u"NPCHEAD", u"ELDER", Icon(42, KColor{255, 150, 120, 80}, "E"))});
        add(u"USERINFO", {Object(u"USERINFO", u"000", Dot(32, SkinStyle(ESkinRole::BarExperience).fill))});
        // UIEM01.025: the backpack's drop-target highlight over a page tab
        // (49 by 21).
        SkinCanvas target(49, 21);
        target.Box(0, 0, 49, 21, ESkinRole::ListHover);
        add(u"UIEM01", {Object(u"UIEM01", u"002", BoxPicture(42, 34, ESkinRole::Slot)), Object(u"UIEM01", u"025", target)});
        std::vector<ArchiveObject> deity;
        for (int32_t i = 1; i <= 6; ++i)
            deity.push_back(Object(u"UIEM02", Number(u"B", i, 3),
                                   Icon(20, KColor{255, uint8_t(60 + 30 * i), 120, uint8_t(220 - 25 * i)},
                                        std::to_string(i))));
        deity.push_back(Object(u"UIEM02", u"C006", Icon(20, KColor{255, 80, 160, 160}, "C")));
        deity.push_back(Object(u"UIEM02", u"D005", Icon(20, KColor{255, 160, 160, 80}, "D")));
        add(u"UIEM02", std::move(deity));
        // The DNA board page: KDNA.KEY013 the board (544 by 460, the 7 by 7
        // cells where the orbs stand) and its English twin KEY013E; ORB001
        // to ORB004 the orbs by kind (first, movable, activated, fixed) and
        // ORB005 the picked orb's frame (32 by 32).
        {
            SkinCanvas board = BoxPicture(544, 460, ESkinRole::Panel);
            for (int32_t cell = 0; cell < 49; ++cell)
                board.Box(39 * (cell % 7) + 29, 38 * (cell / 7) + 34, 32, 32, ESkinRole::Slot);
            std::vector<ArchiveObject> dna;
            dna.push_back(Object(u"KDNA", u"KEY013", board));
            dna.push_back(Object(u"KDNA", u"KEY013E", board));
            dna.push_back(Object(u"KDNA", u"ORB001", Icon(32, KColor{255, 230, 190, 60}, "K")));
            dna.push_back(Object(u"KDNA", u"ORB002", Icon(32, KColor{255, 90, 140, 220}, "M")));
            dna.push_back(Object(u"KDNA", u"ORB003", Icon(32, KColor{255, 90, 210, 120}, "A")));
            dna.push_back(Object(u"KDNA", u"ORB004", Icon(32, KColor{255, 130, 130, 130}, "F")));
            dna.push_back(Object(u"KDNA", u"ORB005", BoxPicture(32, 32, ESkinRole::ListSelect)));
            add(u"KDNA", std::move(dna));
        }
        // The deity-key page: NKEY.KEY001 its revealed back (544 by 473) and
        // the English twin KEY001E; ELEMENT and FUNCTION the keys' icons
        // (32 by 32); LINE a key line's picture (150 by 52) and LINEA its
        // greyed form.
        {
            SkinCanvas back = BoxPicture(544, 473, ESkinRole::Panel);
            // The ten function-key places around the main key.
            for (const auto& p : {std::pair{260, 125}, std::pair{282, 64}, std::pair{335, 29}, std::pair{403, 29},
                                  std::pair{455, 64}, std::pair{478, 125}, std::pair{455, 187}, std::pair{403, 224},
                                  std::pair{335, 224}, std::pair{282, 187}})
                back.Box(p.first, p.second, 52, 52, ESkinRole::Slot);
            back.Box(377, 138, 32, 32, ESkinRole::Inset);
            SkinCanvas line = BoxPicture(150, 52, ESkinRole::Slot);
            SkinCanvas greyLine = BoxPicture(150, 52, ESkinRole::ListHover);
            std::vector<ArchiveObject> keys;
            keys.push_back(Object(u"NKEY", u"ELEMENT", Icon(32, KColor{255, 220, 120, 60}, "E")));
            keys.push_back(Object(u"NKEY", u"FUNCTION", Icon(32, KColor{255, 80, 150, 220}, "F")));
            keys.push_back(Object(u"NKEY", u"KEY001", back));
            keys.push_back(Object(u"NKEY", u"KEY001E", back));
            keys.push_back(Object(u"NKEY", u"LINE", line));
            keys.push_back(Object(u"NKEY", u"LINEA", greyLine));
            add(u"NKEY", std::move(keys));
        }
        // The tutorial's pointing effects: a ring of light round the spot
        // they point at, open in its middle (the particles tint it).
        SkinCanvas ring(32, 32);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float edge = 2.5f - std::fabs(d - 12.5f);  // 2.5 at the ring's middle line
                if (edge > 0.0f) ring.Fill(x, y, 1, 1, KColor{uint8_t(std::min(255.0f, edge * 110.0f)), 255, 255, 255});
            }
        add(u"UIEM03", {Object(u"UIEM03", u"021", Dot(10, KColor{255, 250, 220, 90})),
                        Object(u"UIEM03", u"022", Dot(10, KColor{255, 90, 90, 90})), Object(u"UIEM03", u"RING", ring)});
        // The DNA key change window: NDNA.05074 the turning key, a loop of
        // the four frames NDNA.05070 to 05073 (57 by 56); NDNA.05075 the
        // key's tens (0 to 4) and NDNA.05076 its units (0 to 9), strips of
        // 31-pixel steps that the window cuts at the digit's offset
        // (tens 31 d - 3, units 31 d - 6, each 25 wide).
        {
            std::vector<ArchiveObject> ndna;
            PackageWriter::TextureAnimRecord turning;
            turning.head.package = u"NDNA";
            turning.head.object = u"05074";
            turning.repeat = 1;
            turning.rate = 8;
            for (int32_t f = 0; f < 4; ++f) {
                SkinCanvas key = BoxPicture(57, 56, ESkinRole::Slot);
                key.Fill(8 + 10 * f, 10, 10, 36, KColor{230, 250, 210, 90});
                ndna.push_back(Object(u"NDNA", Number(u"0507", f, 1), key));
                turning.frames.push_back({u"NDNA." + Number(u"0507", f, 1), 0.125f});
            }
            ndna.push_back({u"05074", PackageWriter::TextureAnimBlock(turning)});
            const KColor digit = SkinStyle(ESkinRole::Mark).mark;
            SkinCanvas tens(5 * 31, 31), units(10 * 31, 31);
            for (int32_t d = 0; d < 5; ++d) tens.TextCentred(std::max(0, 31 * d - 3), 0, 25, 31, std::to_string(d), 2, digit);
            for (int32_t d = 0; d < 10; ++d)
                units.TextCentred(std::max(0, 31 * d - 6), 0, 25, 31, std::to_string(d), 2, digit);
            ndna.push_back(Object(u"NDNA", u"05075", tens));
            ndna.push_back(Object(u"NDNA", u"05076", units));
            add(u"NDNA", std::move(ndna));
        }
        // The level lowering window's ten marks (14 by 14): DECSE002 a level
        // still asked for, DECSE003 a level lowered.
        // ENMIX: the new merge window's background (815, 420 by 550) and
        // the manufacture window's two (400 by 476: MANUFACT1 for the
        // life-skill manufactures, MANUFACT2 for the other kind).
        // Beside them the career pictures of the team-search requirement
        // window (32 by 32), named by the careers of the sample's table.
        std::vector<ArchiveObject> mix = {Object(u"ENMIX", u"ENCHANT3", BoxPicture(420, 550, ESkinRole::Window)),
                                          Object(u"ENMIX", u"MANUFACT1", BoxPicture(400, 476, ESkinRole::Window)),
                                          Object(u"ENMIX", u"MANUFACT2", BoxPicture(400, 476, ESkinRole::Window))};
        for (const char16_t* career : {u"A01", u"A02", u"A03", u"A04", u"A05", u"B01", u"B02", u"B04", u"C01", u"C02", u"C04",
                                       u"D01", u"D02", u"D06", u"E01", u"E02", u"E04"}) {
            const std::u16string name(career);
            mix.push_back(Object(u"ENMIX", name,
                                 Icon(32, KColor{255, uint8_t(70 + 12 * (name[0] - u'A')), 130, 170},
                                      std::string(1, char(name[0])) + char(name[2]))));
        }
        add(u"ENMIX", std::move(mix));
        add(u"DECREASE", {Object(u"DECREASE", u"DECSE002", Dot(14, KColor{255, 80, 80, 90})),
                          Object(u"DECREASE", u"DECSE003", Dot(14, KColor{255, 240, 200, 70}))});
    }
    // The castle-attack window's castles (SIEGECASTLE.CASTLE1 to CASTLE3,
    // 64 by 64, one per castle) and the star of its castle level (16 by 16).
    add(u"SIEGECASTLE", {Object(u"SIEGECASTLE", u"CASTLE1", Icon(64, KColor{255, 150, 130, 90}, "C1")),
                         Object(u"SIEGECASTLE", u"CASTLE2", Icon(64, KColor{255, 110, 130, 150}, "C2")),
                         Object(u"SIEGECASTLE", u"CASTLE3", Icon(64, KColor{255, 130, 150, 100}, "C3")),
                         Object(u"SIEGECASTLE", u"STAR", Dot(16, KColor{255, 250, 210, 60}))});
    // The item mall's pages: the money-kind coins (MAL053 BRX money and
    // MAL025 credit, 16 by 32; MAL054 the third kind, 32 by 32), the strike
    // bars (MAL022, MAL024), the pages' frames, the tree node's mark
    // (MAL085) and the trees' back (TREEBACK), the silver coins (SHOPMALL.MAL060, two of 65 by 32 side by
    // side) and the lucky bar's result board (SHOPBALL.MAL044).
    {
        std::vector<ArchiveObject> page;
        page.push_back(Object(u"SHOPPAGE", u"MAL053", Dot(16, KColor{255, 230, 190, 60})));
        page.push_back(Object(u"SHOPPAGE", u"MAL025", Dot(16, KColor{255, 80, 150, 240})));
        page.push_back(Object(u"SHOPPAGE", u"MAL054", Dot(32, KColor{255, 200, 200, 210})));
        page.push_back(Object(u"SHOPPAGE", u"MAL022", BoxPicture(32, 8, ESkinRole::Inset)));
        page.push_back(Object(u"SHOPPAGE", u"MAL024", BoxPicture(32, 8, ESkinRole::Inset)));
        for (const char16_t* frame : {u"MAL056", u"MAL061", u"MAL062"})
            page.push_back(Object(u"SHOPPAGE", frame, BoxPicture(64, 64, ESkinRole::Panel)));
        // The mark is drawn from its top-left corner across the selected
        // node's row (up to the tree's width, a row high): a band.
        SkinCanvas nodeMark(256, 32);
        nodeMark.Fill(0, 0, 256, 32, KColor{255, 230, 160, 40});
        page.push_back(Object(u"SHOPPAGE", u"MAL085", nodeMark));
        // TREEBACK: the category trees' back, light under their dark
        // captions (24 by 24, jambs 8).
        SkinCanvas treeBack(24, 24);
        treeBack.Fill(0, 0, 24, 24, KColor{255, 150, 130, 90});
        treeBack.Fill(2, 2, 20, 20, KColor{255, 228, 220, 196});
        page.push_back(Object(u"SHOPPAGE", u"TREEBACK", treeBack));
        // The region mall: its goods line (MAL022CN) and the special sale's
        // countdown digits (MAL100CN to MAL109CN, 24 by 32).
        page.push_back(Object(u"SHOPPAGE", u"MAL022CN", BoxPicture(32, 8, ESkinRole::Inset)));
        for (int32_t d = 0; d <= 9; ++d)
            page.push_back(Object(u"SHOPPAGE", Number(u"MAL10", d, 1, u"CN"), Icon(32, KColor{255, 40, 40, 60}, std::string(1, char('0' + d)))));
        add(u"SHOPPAGE", std::move(page));
        SkinCanvas silver(130, 32);
        silver.Fill(4, 4, 24, 24, KColor{255, 200, 200, 210});
        silver.Fill(69, 4, 24, 24, KColor{255, 150, 150, 160});
        // The region mall's cart tab blinks with MAL072S; the must-buy node's
        // icon is BOOK.BOOK018.
        add(u"SHOPMALL", {Object(u"SHOPMALL", u"MAL060", silver),
                          Object(u"SHOPMALL", u"MAL072S", BoxPicture(32, 32, ESkinRole::Panel))});
        // The monster book: the collected mark (BOOK018), the tree's group
        // marks (BOOK013 closed, BOOK014 open), its selection (BOOK015), its
        // scroll arrows by state and bar (BOOK005-BOOK007) and the frame of a
        // levelled book (BOOK020).
        {
            std::vector<ArchiveObject> book;
            // The collected mark: a gold seal with a dark tick, a monster
            // taken into the book (a plain red dot read as a warning light).
            {
                SkinCanvas seal = Dot(21, KColor{255, 225, 185, 60});
                const KColor tick{255, 40, 90, 30};
                for (int32_t i = 0; i <= 4; ++i) seal.Fill(5 + i, 10 + i, 2, 2, tick);   // the short stroke down
                for (int32_t i = 0; i <= 8; ++i) seal.Fill(9 + i, 14 - i, 2, 2, tick);   // the long stroke up
                book.push_back(Object(u"BOOK", u"BOOK018", seal));
            }
            book.push_back(Object(u"BOOK", u"BOOK013", Icon(14, KColor{255, 150, 120, 70}, "+")));
            book.push_back(Object(u"BOOK", u"BOOK014", Icon(14, KColor{255, 150, 120, 70}, "-")));
            // The selection is drawn at half alpha over the light page, under
            // the row's dark caption: a light gold strip keeps it readable.
            SkinCanvas selection(32, 16);
            selection.Fill(0, 0, 32, 16, KColor{255, 200, 150, 60});
            selection.Fill(1, 1, 30, 14, KColor{255, 235, 195, 100});
            book.push_back(Object(u"BOOK", u"BOOK015", selection));
            for (const char16_t* state : {u"", u"P", u"D", u"L"}) {
                book.push_back(Object(u"BOOK", std::u16string(u"BOOK005") + state, Icon(16, KColor{255, 150, 120, 70}, "^")));
                book.push_back(Object(u"BOOK", std::u16string(u"BOOK006") + state, Icon(16, KColor{255, 150, 120, 70}, "v")));
            }
            book.push_back(Object(u"BOOK", u"BOOK007", BoxPicture(16, 32, ESkinRole::Inset)));
            book.push_back(Object(u"BOOK", u"BOOK020", BoxPicture(64, 64, ESkinRole::Window)));
            // The monster panel's pictures.
            book.push_back(Object(u"BOOK", u"BOOK017", BoxPicture(145, 33, ESkinRole::Inset)));
            book.push_back(Object(u"BOOK", u"BOOK023", BoxPicture(14, 14, ESkinRole::Slot)));
            book.push_back(Object(u"BOOK", u"BOOK024", Icon(14, KColor{255, 90, 200, 90}, "v")));
            book.push_back(Object(u"BOOK", u"BOOK025", BoxPicture(14, 14, ESkinRole::Inset)));
            // The book's light page, behind the zone trees and the monster
            // panel: their names and details are drawn dark (black, brown)
            // and stay readable on it, where the skin's dark fields hid them.
            SkinCanvas page(64, 64);
            page.Fill(0, 0, 64, 64, KColor{255, 120, 92, 56});
            page.Fill(2, 2, 60, 60, KColor{255, 236, 224, 196});
            book.push_back(Object(u"BOOK", u"BOOK021", page));
            add(u"BOOK", std::move(book));
        }
        // The monster panel's summon button blinks between BACKCN and
        // BACKLCN; the summon window's backs by book level.
        add(u"BOOK2", {Object(u"BOOK2", u"BACKCN", Icon(32, KColor{255, 120, 90, 160}, "S")),
                       Object(u"BOOK2", u"BACKLCN", Icon(32, KColor{255, 220, 190, 90}, "S")),
                       Object(u"BOOK2", u"KEY01CN", BoxPicture(130, 100, ESkinRole::Panel)),
                       Object(u"BOOK2", u"KEY02CN", BoxPicture(130, 100, ESkinRole::Panel)),
                       Object(u"BOOK2", u"KEY03CN", BoxPicture(130, 100, ESkinRole::Panel))});
        add(u"SHOPBALL", {Object(u"SHOPBALL", u"MAL044", BoxPicture(256, 96, ESkinRole::Panel))});
        // The fitting room's backgrounds behind the doll, by character type.
        add(u"FITROOM", {Object(u"FITROOM", u"FITBG000", BoxPicture(185, 226, ESkinRole::Inset)),
                         Object(u"FITROOM", u"FITBG001", BoxPicture(185, 226, ESkinRole::Inset)),
                         Object(u"FITROOM", u"FITBG002", BoxPicture(185, 226, ESkinRole::Inset)),
                         Object(u"FITROOM", u"FITBG003", BoxPicture(185, 226, ESkinRole::Inset))});
    }
    // The mob control bar's command icons (MERCNARY: attack, the two move
    // modes, recall, the three attack modes; MERCNARY10 the region-2 back)
    // and J001.048, the picture a handed-over mob skill starts with, with
    // its "A" form.
    {
        std::vector<ArchiveObject> bar;
        const struct {
            const char16_t* name;
            const char* symbol;
        } kCommands[] = {{u"MERCNARY02", "A"}, {u"MERCNARY03", "F"}, {u"MERCNARY04", "S"}, {u"MERCNARY09", "R"},
                         {u"05", "1"},         {u"MERCNARY06", "2"}, {u"MERCNARY07", "3"}};
        for (const auto& c : kCommands)
            bar.push_back(Object(u"MERCNARY", c.name, Icon(32, KColor{255, 170, 120, 60}, c.symbol), true));
        bar.push_back(Object(u"MERCNARY", u"MERCNARY10", BoxPicture(466, 48, ESkinRole::Panel)));
        add(u"MERCNARY", std::move(bar));
        SkinCanvas skill = Icon(32, KColor{255, 120, 90, 170}, "M");
        add(u"J001", {Object(u"J001", u"048", skill, true), Object(u"J001", u"048A", skill)});
    }
    // The pet-bot windows (PET): the command bar's mode, sit and put-away
    // icons (PETBOT01-10), play and cuddle (PETBOT11, 12), the second window's backs (PET031CN, PETAI032),
    // the familiarity icons (PETAI004-008), the settings button's folded
    // and unfolded states (PET034, PET035), the kind icons of the lattice
    // button (PETAI024-028) and its bar pictures (PETBAR); the pact button
    // (PETTRANS10 open, PETTRANS13 sealed).
    {
        std::vector<ArchiveObject> pet;
        const struct {
            const char16_t* name;
            const char* symbol;
        } kCommands[] = {{u"PETBOT01", "0"}, {u"PETBOT02", "1"}, {u"PETBOT03", "2"}, {u"PETBOT04", "3"},
                         {u"PETBOT05", "A"}, {u"PETBOT06", "F"}, {u"PETBOT07", "S"}, {u"PETBOT08", "G"},
                         {u"PETBOT09", "Z"}, {u"PETBOT10", "X"}, {u"PETBOT11", "P"}, {u"PETBOT12", "C"}};
        for (const auto& c : kCommands) pet.push_back(Object(u"PET", c.name, Icon(24, KColor{255, 90, 150, 110}, c.symbol), true));
        pet.push_back(Object(u"PET", u"PET031CN", BoxPicture(128, 60, ESkinRole::Hud)));
        pet.push_back(Object(u"PET", u"PETAI032", BoxPicture(200, 60, ESkinRole::Hud)));
        // The pet information window's back picture (the window's size in the
        // sample layout) and its empty skill slot.
        pet.push_back(Object(u"PET", u"PET030", BoxPicture(420, 470, ESkinRole::Window)));
        pet.push_back(Object(u"PET", u"PETSKICON", BoxPicture(32, 32, ESkinRole::Hud)));
        const struct {
            const char16_t* name;
            const char* symbol;
        } kFamiliar[] = {{u"PETAI004", "3"}, {u"PETAI005", "4"}, {u"PETAI006", "5"}, {u"PETAI007", "2"}, {u"PETAI008", "1"}};
        for (const auto& f : kFamiliar) pet.push_back(Object(u"PET", f.name, Icon(20, KColor{255, 200, 110, 140}, f.symbol), true));
        for (const char16_t* state : {u"", u"P", u"D", u"L"}) {
            pet.push_back(Object(u"PET", std::u16string(u"PET034") + state + u"CN", Icon(16, KColor{255, 120, 120, 160}, "v")));
            pet.push_back(Object(u"PET", std::u16string(u"PET035") + state + u"CN", Icon(16, KColor{255, 120, 120, 160}, "^")));
            for (const char16_t* kind : {u"PETAI024", u"PETAI025", u"PETAI026", u"PETAI027", u"PETAI028"})
                pet.push_back(Object(u"PET", std::u16string(kind) + state, Icon(20, KColor{255, 150, 130, 90}, "P"), true));
        }
        pet.push_back(Object(u"PET", u"PETBAR", BoxPicture(100, 4, ESkinRole::BarLife)));
        // The settings panel's switch bar.
        pet.push_back(Object(u"PET", u"PETAI023", Icon(16, KColor{255, 220, 220, 120}, "|"), true));
        add(u"PET", std::move(pet));
        std::vector<ArchiveObject> pact;
        for (const char16_t* state : {u"", u"P", u"D", u"L"}) {
            pact.push_back(Object(u"PETTRANS", std::u16string(u"PETRANS10") + state, Icon(24, KColor{255, 90, 120, 200}, "o"), true));
            pact.push_back(Object(u"PETTRANS", std::u16string(u"PETRANS13") + state, Icon(24, KColor{255, 200, 90, 200}, "*"), true));
            // The MP supplement window's MP-state pictures (10, 13 above).
            pact.push_back(Object(u"PETTRANS", std::u16string(u"PETRANS11") + state, Icon(24, KColor{255, 90, 90, 90}, "_"), true));
            pact.push_back(Object(u"PETTRANS", std::u16string(u"PETRANS12") + state, Icon(24, KColor{255, 90, 150, 200}, "="), true));
        }
        add(u"PETTRANS", std::move(pact));
    }
    // The battlegrounds' map pictures (NBGMAP), which the battleground
    // table names (docs/battleground-tables.md).
    {
        std::vector<ArchiveObject> maps;
        for (const char16_t* name : {u"BG001", u"BG002", u"BG003"}) {
            maps.push_back(Object(u"NBGMAP", name, BoxPicture(256, 192, ESkinRole::Panel)));
            // The "A" form the battleground window's pages show first.
            maps.push_back(Object(u"NBGMAP", std::u16string(name) + u"A", BoxPicture(256, 192, ESkinRole::ButtonHover)));
        }
        add(u"NBGMAP", std::move(maps));
    }
    // The score window's row backs of sides 0 and 1 (NBATTLEGUD) and the
    // team page's leader and member backs (WARLEADER, WARMBER).
    {
        add(u"NBATTLEGUD", {Object(u"NBATTLEGUD", u"BAT010", BoxPicture(64, 19, ESkinRole::ButtonNormal)),
                            Object(u"NBATTLEGUD", u"BAT011", BoxPicture(64, 19, ESkinRole::ButtonPressed))});
        add(u"WARLEADER", {Object(u"WARLEADER", u"WAR002", BoxPicture(256, 192, ESkinRole::Panel))});
        add(u"WARMBER", {Object(u"WARMBER", u"WAR003", BoxPicture(256, 192, ESkinRole::Panel))});
    }
    // The top panel's buttons (EVENTS): bulletin history (001), activity
    // (002, shining 002S), concourse (003), social network linked (504)
    // and unlinked (505) with their pressed and hover forms, reset (507,
    // locked 507D); 40 by 17 with their captions.
    {
        std::vector<ArchiveObject> events;
        const struct {
            const char16_t* name;
            ESkinRole role;
            const char* caption;
        } kButtons[] = {
            {u"EVENTS001", ESkinRole::ButtonNormal, "News"},   {u"EVENTS002", ESkinRole::ButtonNormal, "Act"},
            {u"EVENTS002S", ESkinRole::ButtonHover, "Act!"},   {u"EVENTS003", ESkinRole::ButtonNormal, "Go"},
            {u"EVENTS504", ESkinRole::ButtonHover, "Net"},     {u"EVENTS504P", ESkinRole::ButtonPressed, "Net"},
            {u"EVENTS504L", ESkinRole::ButtonHover, "Net"},    {u"EVENTS505", ESkinRole::ButtonNormal, "Net"},
            {u"EVENTS505P", ESkinRole::ButtonPressed, "Net"},  {u"EVENTS505L", ESkinRole::ButtonHover, "Net"},
            {u"EVENTS507", ESkinRole::ButtonNormal, "Reset"},  {u"EVENTS507D", ESkinRole::ButtonPressed, "Wait"},
        };
        for (const auto& b : kButtons) events.push_back(Object(u"EVENTS", b.name, CaptionButton(40, 17, b.role, b.caption, 1)));
        add(u"EVENTS", std::move(events));
    }
    // The country-war page's castle levels (SIGE01.SIE031 to SIE035): one
    // to five stars, 18 pixels and 20 more per star, 20 high.
    {
        std::vector<ArchiveObject> levels;
        for (int32_t stars = 1; stars <= 5; ++stars) {
            SkinCanvas c(18 + 20 * (stars - 1), 20);
            for (int32_t k = 0; k < stars; ++k) c.Fill(2 + 20 * k, 3, 14, 14, KColor{255, 250, 210, 60});
            levels.push_back(Object(u"SIGE01", Number(u"SIE03", stars, 1), c));
        }
        add(u"SIGE01", std::move(levels));
    }
    // The online reward windows' pictures (REWARD): the compact window's
    // back (REWD01INA, 87 x 94), the stage buttons REWARD02-05 and the
    // special window's REWD06 (ready) and REWD07, each with its pressed,
    // lit, disabled and shining forms; the sign-in button (SIGNIN.SIGN02,
    // blinking SIGN03), 40 by 40.
    {
        std::vector<ArchiveObject> reward;
        reward.push_back(Object(u"REWARD", u"REWD01INA", BoxPicture(87, 94, ESkinRole::Hud)));
        const struct {
            const char16_t* suffix;
            ESkinRole role;
        } kForms[] = {{u"", ESkinRole::ButtonNormal},   {u"P", ESkinRole::ButtonPressed}, {u"L", ESkinRole::ButtonHover},
                      {u"D", ESkinRole::ButtonDisabled}, {u"S", ESkinRole::ButtonHover}};
        for (int32_t stage = 2; stage <= 5; ++stage)
            for (const auto& f : kForms)
                reward.push_back(Object(u"REWARD", Number(u"REWARD", stage, 2, f.suffix),
                                        CaptionButton(44, 44, f.role, std::to_string(stage - 1), 2)));
        for (int32_t kind = 6; kind <= 7; ++kind)
            for (const auto& f : kForms)
                reward.push_back(Object(u"REWARD", Number(u"REWD", kind, 2, (std::u16string(f.suffix) + u"INA").c_str()),
                                        CaptionButton(44, 44, f.role, kind == 6 ? "!" : "~", 2)));
        add(u"REWARD", std::move(reward));
        add(u"SIGNIN", {Object(u"SIGNIN", u"SIGN02", CaptionButton(40, 40, ESkinRole::ButtonNormal, "Sign", 1)),
                        Object(u"SIGNIN", u"SIGN03", CaptionButton(40, 40, ESkinRole::ButtonHover, "Sign!", 1))});
    }

    // The help book's pictures (HELPPIC): MOVE, the walking keys W, A, S and
    // D as the keyboard shows them (its page says they walk).
    {
        // On a light card, so the keys stand out from the book's dark page.
        SkinCanvas keys(64, 64);
        keys.Fill(0, 0, 64, 64, KColor{255, 120, 104, 70});
        keys.Fill(2, 2, 60, 60, KColor{255, 214, 200, 160});
        const int32_t k = 19;
        auto key = [&](int32_t x, int32_t y, const char* caption) {
            SkinCanvas cap = BoxPicture(k, k, ESkinRole::Key);
            cap.TextCentred(0, 0, k, k, caption, 2, SkinStyle(ESkinRole::Key).mark);
            for (int32_t yy = 0; yy < k; ++yy)
                for (int32_t xx = 0; xx < k; ++xx) keys.Fill(x + xx, y + yy, 1, 1, cap.At(xx, yy));
        };
        key(22, 10, "W");
        key(2, 32, "A");
        key(22, 32, "S");
        key(42, 32, "D");
        add(u"HELPPIC", {Object(u"HELPPIC", u"MOVE", keys)});
    }

    // The tutorial's maps (NEWBORN2): the minimap's picture of the newborn
    // field (NS012M000, a meadow crossed by a road, the minimap's circle
    // shows a part of it), the zone map's (NS012R000), and the minimap's two
    // demonstration pictures (NS012A, NS012B: the frame with its buttons
    // marked, cut at 187 x 201).
    {
        auto field = [](int32_t size) { return FieldMap(size, 0); };
        std::vector<ArchiveObject> maps;
        maps.push_back(Object(u"NEWBORN2", u"NS012M000", field(256), true));
        maps.push_back(Object(u"NEWBORN2", u"NS012R000", field(512), true));
        // The demonstrations: the frame with the minimap's round view of
        // the field filling it, the player's arrow in the view's middle (A),
        // and the marks of the people and places near him round it as well
        // (B), their caption small above the view. The window draws them
        // kDemoShift (9) pixels left of its place on the screen (843, 17),
        // so the view's middle (97, 109) is the screen point (931, 126) the
        // pointer of "The arrow in the middle of the map" rings. The lesson's
        // other pointers on the map lie about 80 pixels from that middle,
        // round the view's rim: "The map in the corner shows where you
        // are." at (979, 60), the marks' at (1003, 86), the zoom buttons' at
        // (1003, 169) and the world map button's at (980, 196). So the view
        // is 80 pixels in radius, as large as the frame holds, and the
        // first pointer rings its upper rim (a view of 54 left it ringing
        // the caption above the map), a mark lies under the marks' pointer
        // and the buttons sit on the rim where theirs point.
        auto demo = [&](bool marks) {
            SkinCanvas c = WindowPicture(187, 201);
            const int32_t left = 5, top = 5, w = 187 - 10, h = 201 - top - 5;
            const int32_t cx = kMinimapDemoCentreX, cy = kMinimapDemoCentreY, radius = 80;
            // The field map's own colours (FieldMap, variant 0).
            const KColor meadow{255, 86, 140, 70}, road{255, 196, 170, 120}, water{255, 70, 120, 190},
                ground{255, 40, 48, 60}, ring{255, 200, 170, 90};
            c.Fill(left, top, w, h, ground);
            for (int32_t y = cy - radius - 2; y <= cy + radius + 2; ++y)
                for (int32_t x = cx - radius - 2; x <= cx + radius + 2; ++x) {
                    const int32_t dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
                    if (d2 > (radius + 2) * (radius + 2)) continue;
                    if (d2 > radius * radius) {
                        c.Fill(x, y, 1, 1, ring);
                        continue;
                    }
                    const bool isRoad = (dy >= -4 && dy <= 4) || (dx >= 10 && dx <= 17);
                    const bool isWater = dx >= 14 && dy >= 18 && dx <= 34 && dy <= 30;
                    c.Fill(x, y, 1, 1, isWater ? water : isRoad ? road : meadow);
                }
            c.TextCentred(left, 10, w, 12, marks ? "MARKS" : "YOU ARE HERE", 1, kTitleCaption);
            // The map's buttons down its right side: zoom in and out round
            // the screen point (1003, 169) the lesson's pointer shows them
            // at, and the world map's button under the pointer at
            // (980, 196).
            const auto button = [&](int32_t x, int32_t y, int32_t size, const std::string& caption) {
                const SkinCanvas b = CaptionButton(size, size, ESkinRole::ButtonNormal, caption, 1);
                for (int32_t by = 0; by < size; ++by)
                    for (int32_t bx = 0; bx < size; ++bx) c.Fill(x + bx, y + by, 1, 1, b.At(bx, by));
            };
            button(160, 135, 18, "+");
            button(160, 153, 18, "-");
            button(134, 167, 24, "W");
            // The arrow, pointing up: a yellow wedge with a dark rim.
            const KColor rim{255, 30, 30, 30}, arrow{255, 255, 230, 40};
            for (int32_t row = 0; row < 20; ++row) {
                const int32_t half = row / 2 + 1;
                c.Fill(cx - half - 1, cy - 10 + row, 2 * half + 2, 1, rim);
                if (row > 0 && row < 19) c.Fill(cx - half, cy - 10 + row, 2 * half, 1, arrow);
            }
            if (marks) {
                struct SMark {
                    int32_t x, y;
                    KColor colour;
                };
                const SMark kMarks[] = {{-24, -20, {255, 60, 220, 60}}, {20, -24, {255, 60, 220, 60}},
                                        {-16, 24, {255, 230, 50, 50}},  {24, 26, {255, 230, 50, 50}},
                                        {30, -6, {255, 80, 160, 255}},  {-30, 4, {255, 250, 250, 250}},
                                        {72, -40, {255, 230, 50, 50}}};
                for (const SMark& m : kMarks) {
                    const SkinCanvas dot = Dot(9, m.colour);
                    for (int32_t y = 0; y < 9; ++y)
                        for (int32_t x = 0; x < 9; ++x) {
                            const KColor p = dot.At(x, y);
                            if (p.a) c.Fill(cx + m.x - 4 + x, cy + m.y - 4 + y, 1, 1, p);
                        }
                }
            }
            return c;
        };
        maps.push_back(Object(u"NEWBORN2", u"NS012A", demo(false), false));
        maps.push_back(Object(u"NEWBORN2", u"NS012B", demo(true), false));
        add(u"NEWBORN2", std::move(maps));
    }

    // The fight's floating numbers and words (DAMFONT): rows of 16 square
    // cells of 32 by 32, a white capital or digit outlined in black in each,
    // the rest transparent; the particles tint them. DIGITS holds 0 to 9
    // in cells 0 to 9 (a damage emitter's block row names a cell by its
    // digit); each word's sheet holds its letters in cells 0, 1, 2, ...
    {
        constexpr int32_t kCell = 32, kCells = 16, kScale = 4;
        const KColor white{255, 255, 255, 255}, black{255, 0, 0, 0};
        auto sheet = [&](const std::string& cells) {
            SkinCanvas c(kCell * kCells, kCell);
            for (size_t i = 0; i < cells.size() && i < size_t(kCells); ++i) {
                const std::string one(1, cells[i]);
                const int32_t x = int32_t(i) * kCell;
                for (int32_t dy = -2; dy <= 2; dy += 2)
                    for (int32_t dx = -2; dx <= 2; dx += 2)
                        if (dx || dy) c.TextCentred(x + dx, dy, kCell, kCell, one, kScale, black);
                c.TextCentred(x, 0, kCell, kCell, one, kScale, white);
            }
            return c;
        };
        std::vector<ArchiveObject> fight;
        fight.push_back(Object(u"DAMFONT", u"DIGITS", sheet("0123456789")));
        for (const char* word : {"MISS", "BLOCK", "RESIST", "IMMUNE"})
            fight.push_back(Object(u"DAMFONT", Wide(word), sheet(word)));
        add(u"DAMFONT", std::move(fight));
    }
}

}  // namespace SkinWriter
