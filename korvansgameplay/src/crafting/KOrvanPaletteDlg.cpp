// The colour palette (crafting/KOrvanPaletteDlg.h): picking in the colour
// area, the lightness slider, the HSL conversion, the per-frame preview,
// OK, and cancel on every other hide.
#include "crafting/KOrvanPaletteDlg.h"

#include <cstdlib>

#include "core/KException.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSlider.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPaletteDlg, KDialogBase, 0)

KOrvanPaletteDlg::KOrvanPaletteDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanPaletteDlg::~KOrvanPaletteDlg() noexcept = default;

void KOrvanPaletteDlg::class_PropertiesSetup() {}

void KOrvanPaletteDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are bound by their position in the window layout, so reordering the layout breaks
    // the binding. A missing child, or one of the wrong class, leaves a null pointer, which later
    // code tests for.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pChild0 = child(0);
    m_pChild1 = child(1);
    m_pOkButton = dynamic_cast<KButtonBase*>(child(2));
    m_pCancelButton = dynamic_cast<KButtonBase*>(child(3));
    m_pSlider = dynamic_cast<KSlider*>(child(4));
    if (m_pOkButton) m_pOkButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnPaletteOk(); };
    if (m_pCancelButton) m_pCancelButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    if (m_pSlider) m_pSlider->SetPosition(127);
    K_GUARD_END(u"KOrvanPaletteDlg::InitWindow")
}

// Takes offsets from the window's corner, not screen positions. All four edges belong to the area.
bool KOrvanPaletteDlg::InArea(int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    return dx >= kAreaLeft && dx <= kAreaRight && dy >= kAreaTop && dy <= kAreaBottom;
    K_GUARD_END(u"KOrvanPaletteDlg::InArea")
}

// Two hue steps per pixel: the left edge gives 0 and 10 pixels further gives 20. The cast keeps
// one byte, so 128 pixels would wrap to 0.
uint8_t KOrvanPaletteDlg::HueAt(int32_t dx) {
    K_GUARD_BEGIN
    return uint8_t(2 * (dx - kAreaLeft));
    K_GUARD_END(u"KOrvanPaletteDlg::HueAt")
}

// Counted upwards from one pixel below the area, so the bottom row gives 2, not 0, and each row
// higher adds 2. A distance of 128 gives 256, which is capped at 255 because the cast would turn
// it into 0.
uint8_t KOrvanPaletteDlg::SaturationAt(int32_t dy) {
    K_GUARD_BEGIN
    const int32_t value = 2 * std::abs(dy - (kAreaBottom + 1));
    return uint8_t(value > 255 ? 255 : value);
    K_GUARD_END(u"KOrvanPaletteDlg::SaturationAt")
}

void KOrvanPaletteDlg::PickAt(int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    m_byHue = HueAt(dx);
    m_bySaturation = SaturationAt(dy);
    K_GUARD_END(u"KOrvanPaletteDlg::PickAt")
}

// t is a position on the hue circle. It is wrapped by one turn at most, which is enough for the
// callers' hue plus or minus a third. The channel climbs from p to q over the first sixth, holds q
// up to a half, falls back until two thirds and then stays at p: t = 0.25 gives q.
float KOrvanPaletteDlg::HueToChannel(float p, float q, float t) {
    K_GUARD_BEGIN
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f) return q;
    if (3.0f * t < 2.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
    K_GUARD_END(u"KOrvanPaletteDlg::HueToChannel")
}

uint32_t KOrvanPaletteDlg::HslToColour(uint8_t hue, uint8_t saturation, uint8_t lightness, uint8_t alpha) {
    K_GUARD_BEGIN
    const float h = float(hue) / 255.0f, s = float(saturation) / 255.0f, l = float(lightness) / 255.0f;
    uint32_t r = 0, g = 0, b = 0;
    // Without saturation the hue has no effect, so the three channels simply take the lightness.
    if (saturation == 0) {
        r = g = b = uint32_t(l * 255.0f);
    } else {
        const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
        const float p = 2.0f * l - q;
        const float third = 1.0f / 3.0f;
        // The channels read the same curve a third of a turn apart. The cast cuts off fractions
        // and does not round.
        r = uint32_t(HueToChannel(p, q, h + third) * 255.0f);
        g = uint32_t(HueToChannel(p, q, h) * 255.0f);
        b = uint32_t(HueToChannel(p, q, h - third) * 255.0f);
    }
    // Alpha is the lowest byte, followed by red, green and blue. Red 255 with alpha 128 and the
    // others 0 gives 0x0000FF80, so callers that expect another byte order must convert.
    return uint32_t(alpha) | ((r & 0xFFu) << 8) | ((g & 0xFFu) << 16) | ((b & 0xFFu) << 24);
    K_GUARD_END(u"KOrvanPaletteDlg::HslToColour")
}

// More than a read: the colour is worked out anew from hue, saturation and lightness and stored.
// Only the alpha byte of the old value survives.
uint32_t KOrvanPaletteDlg::GetCurrentPaletteColor() {
    K_GUARD_BEGIN
    m_dwCurrentColor = HslToColour(m_byHue, m_bySaturation, m_byLightness, uint8_t(m_dwCurrentColor & 0xFFu));
    return m_dwCurrentColor;
    K_GUARD_END(u"KOrvanPaletteDlg::GetCurrentPaletteColor")
}

int KOrvanPaletteDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Flags left over from an earlier showing would otherwise make TickWindow send previews
        // before the user touched anything.
        m_bPicking = 0;
        m_bSliderMoved = 0;
    } else {
        // Cancel comes before the callbacks are dropped, or the opener would not hear of it. After
        // OK they are gone already, so this same path then reports nothing.
        OnCancel();
        ForgetCallbacks();
    }
    K_GUARD_END(u"KOrvanPaletteDlg::OnShowWindow")
    return result;
}

void KOrvanPaletteDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    // Previews go out on each tick while a pick is held or the slider flag is set. That flag
    // outlasts the slider's movement: it stays until a mouse press or move in the palette clears
    // it.
    if (m_bHidden || (!m_bPicking && !m_bSliderMoved)) return;
    const uint32_t colour = GetCurrentPaletteColor();
    if (m_pOwner && m_pfnPreview) m_pfnPreview(m_pOwner, colour);
    K_GUARD_END(u"KOrvanPaletteDlg::TickWindow")
}

int KOrvanPaletteDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    // Cursor and window position are both absolute, so the difference is the offset InArea and
    // PickAt expect.
    const int32_t dx = cursor.x - at.x, dy = cursor.y - at.y;
    m_bSliderMoved = 0;
    if (InArea(dx, dy)) m_bPicking = 1;
    if (m_bPicking) {
        PickAt(dx, dy);
        // The pick holds the mouse until its release, so a release off the
        // window still ends it: no preview, and no pick on a later move
        // back into the area without the button.
        if (!HasCapture()) ObtainCapture();
        return 1;
    }
    return KDialogBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanPaletteDlg::OnLButtonDown")
}

int KOrvanPaletteDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t ddx, int32_t ddy) {
    K_GUARD_BEGIN
    const KPoint at = GetWindowPos();
    const int32_t dx = cursor.x - at.x, dy = cursor.y - at.y;
    m_bSliderMoved = 0;
    // Moves inside the area are consumed even when nothing is being picked. A drag that leaves the
    // area keeps the last hue and saturation, and goes on picking once it comes back.
    if (InArea(dx, dy)) {
        if (m_bPicking) PickAt(dx, dy);
        return 1;
    }
    return KDialogBase::OnMouseMove(origin, cursor, ddx, ddy);
    K_GUARD_END(u"KOrvanPaletteDlg::OnMouseMove")
}

int KOrvanPaletteDlg::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_bPicking) {
        // Clearing the flag also ends the previews in TickWindow. A release with no pick under way
        // goes to the base dialog.
        m_bPicking = 0;
        if (HasCapture()) ReleaseCapture();
        return 1;
    }
    return KDialogBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KOrvanPaletteDlg::OnLButtonUp")
}

// Only the palette's own slider may set the lightness. The position is cut to one byte, so the
// slider's range has to stay within 0-255; 256 would become 0.
void KOrvanPaletteDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (!sender || sender != m_pSlider || sender->GetWindowKind() != eWindowKind_Slider) return;
    m_byLightness = uint8_t(position);
    m_bSliderMoved = 1;
    K_GUARD_END(u"KOrvanPaletteDlg::OnScrollBarNotify")
}

// Owner and callbacks are dropped together, so no callback can later run with an owner that is no
// longer valid.
void KOrvanPaletteDlg::ForgetCallbacks() {
    K_GUARD_BEGIN
    m_pOwner = nullptr;
    m_pfnPreview = nullptr;
    m_pfnDecide = nullptr;
    m_pfnCancel = nullptr;
    K_GUARD_END(u"KOrvanPaletteDlg::ForgetCallbacks")
}

void KOrvanPaletteDlg::OnBtnPaletteOk() {
    K_GUARD_BEGIN
    // The callbacks are forgotten before the decision is handed on: an
    // opener that hides the palette from its decide callback starts no
    // cancel.
    const uint32_t colour = GetCurrentPaletteColor();
    void* owner = m_pOwner;
    ColourCallback decide = m_pfnDecide;
    ForgetCallbacks();
    if (owner && decide) decide(owner, colour);
    // Skipped if the decide callback has already hidden the palette.
    if (!m_bHidden && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanPaletteDlg::OnBtnPaletteOk")
}

void KOrvanPaletteDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCancelButton && m_pCancelButton->m_nButtonState == 2) return;
    if (m_pCancelButton) m_pCancelButton->OnLeaveWindow();
    // The callback runs once: a hide that follows forgets the owner first.
    CancelCallback cancel = m_pfnCancel;
    void* owner = m_pOwner;
    // Cleared before the call and before the hide below, because hiding leads back here through
    // OnShowWindow; the second pass then finds no callback to run.
    m_pfnCancel = nullptr;
    if (owner && cancel) cancel(owner);
    if (!m_bHidden) {
        // The window manager does the hiding when there is one; without it the dialog hides
        // itself.
        if (KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
        else
            ShowWindow(eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanPaletteDlg::OnCancel")
}

// Does nothing unless the caller is the current owner, so one opener can't close a palette that
// another has since taken over. A visible palette is cancelled first, which may still call the
// owner back, so the owner has to be fully usable when it calls this.
void KOrvanPaletteDlg::ReleaseOwner(void* owner) {
    K_GUARD_BEGIN
    if (!owner || owner != m_pOwner) return;
    if (!m_bHidden) OnCancel();
    ForgetCallbacks();
    K_GUARD_END(u"KOrvanPaletteDlg::ReleaseOwner")
}

int KOrvanPaletteDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                   int32_t index) {
    K_GUARD_BEGIN
    m_pTip->Clear();
    // Index 0 shows text 6040 and index 1 shows 6041. Any other index returns 1 and leaves the
    // output parameters alone.
    if (index != 0 && index != 1) return 1;
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(index == 0 ? 6040 : 6041, &text);
    m_pTip->AddNewLineTipString(text, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The dialog keeps ownership of the tip. The caller must not free it, and the next query
    // clears and refills the same object.
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanPaletteDlg::QueryTipData")
}

// Stores a ready-made colour without touching hue, saturation or lightness. The next
// GetCurrentPaletteColor therefore replaces it with the picked colour and keeps only its alpha.
void KOrvanPaletteDlg::PreviewColor(uint32_t colour) {
    K_GUARD_BEGIN
    m_dwCurrentColor = colour;
    if (m_pOwner && m_pfnPreview) m_pfnPreview(m_pOwner, colour);
    K_GUARD_END(u"KOrvanPaletteDlg::PreviewColor")
}

// Hands on a ready-made colour in the same order as OnBtnPaletteOk, callbacks forgotten first, but
// does not hide the palette.
void KOrvanPaletteDlg::DecideColor(uint32_t colour) {
    K_GUARD_BEGIN
    m_dwCurrentColor = colour;
    void* owner = m_pOwner;
    ColourCallback decide = m_pfnDecide;
    ForgetCallbacks();
    if (owner && decide) decide(owner, colour);
    K_GUARD_END(u"KOrvanPaletteDlg::DecideColor")
}

// Puts the original colour back and tells the owner. Unlike OnCancel it neither hides the window
// nor clears the callback.
void KOrvanPaletteDlg::CancelColor() {
    K_GUARD_BEGIN
    m_dwCurrentColor = m_dwOriginalColor;
    if (m_pOwner && m_pfnCancel) m_pfnCancel(m_pOwner);
    K_GUARD_END(u"KOrvanPaletteDlg::CancelColor")
}
