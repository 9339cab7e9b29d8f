/*
 * Draws one item icon and turns mouse input on it into commands for the parent window. The setters
 * and XMLSetProperties fill in picture, count, maximum, index and state, and RenderWindow layers
 * them: the tile, a state mark, the hover or select frame, then the count text. Frames and marks
 * are child pictures, adopted from the layout in InitWindow or built on demand by
 * MakeStatePicture. The mouse handlers report through SendCommand, which identifies the slot by
 * m_nIndex, so a picture without an index sends nothing. A press is remembered in m_bPressed so
 * that leaving the window can become a drag.
 */
#include "ui/KItemPicture.h"

#include "core/KException.h"

#include "base/DressUpHooks.h"
#include "base/ItemPictureHooks.h"

#include <tinyxml.h>

#include "core/LogManager.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KItemPicture, KSimplePicture, 0)

namespace {

// Bits tested in the input manager's m_byInputState.
constexpr uint8_t kItemPicInputCtrl = 0x20;
constexpr uint8_t kItemPicInputShift = 0x40;

// Without an input manager the state is 0, so every click counts as made without Ctrl or Shift.
uint8_t ItemPicInputState() { return CInputManager::Exists() ? CInputManager::Instance()->m_byInputState : 0; }

}  // namespace

// OnLeaveWindow starts a drag only while this flag is set.
KItemPicture::KItemPicture() { m_bCanDragDrop = 1; }

void KItemPicture::class_PropertiesSetup() {}

// Adopts children by position, so their order in the layout matters: hover, select, destroy,
// damage. With two children only the first two pointers are set, and the Init...Pic methods can
// still build the others, since they act only on a null pointer.
void KItemPicture::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase** slots[4] = {&m_pHoverPic, &m_pSelectPic, &m_pDestroyPic, &m_pDamagePic};
    for (int32_t i = 0; i < 4 && i < m_vecChild.Count(); ++i) *slots[i] = m_vecChild[i];
    K_GUARD_END(u"KItemPicture::InitWindow")
}

// Builds a child picture with the size this window has now; a later resize is not followed here.
// With cut data only that part of the image is used, otherwise the whole picture. A null result
// leaves the caller's pointer null, so its next Init call tries again.
KWindowBase* KItemPicture::MakeStatePicture(const char16_t* picture, const SCutPicData* cut) {
    K_GUARD_BEGIN
    KWindowBase* child = AddClientWindow(u"KSimplePicture", 0, 0, m_nWidth, m_nHeight, 0, 1);
    if (!child) return nullptr;
    // Stays hidden as a window: RenderWindow paints frames and marks itself, at this picture's
    // place.
    child->ShowWindow(eShow_Hide, 0);
    // The cast is unchecked, so the class name given to AddClientWindow has to be one derived from
    // KPictureBase.
    auto* pic = static_cast<KPictureBase*>(child);
    if (cut)
        pic->SetPic(KBasicString(picture), cut->m_fSrcX, cut->m_fSrcY, cut->m_fSrcWidth, cut->m_fSrcHeight,
                    cut->m_fBorderX, cut->m_fBorderY);
    else
        pic->SetPic(KBasicString(picture));
    return child;
    K_GUARD_END(u"KItemPicture::MakeStatePicture")
}

void KItemPicture::InitHoverPic() {
    K_GUARD_BEGIN
    if (m_pHoverPic) return;
    SCutPicData cut;
    // The hover cell begins at x 66, exactly where the select cell of InitSelectPic ends (40 +
    // 26), both in the same image and row.
    cut.m_fSrcX = 66, cut.m_fSrcY = 61, cut.m_fSrcWidth = 26, cut.m_fSrcHeight = 26, cut.m_fBorderX = 9,
    cut.m_fBorderY = 9;
    m_pHoverPic = MakeStatePicture(u"NCOMPO.UIBUT", &cut);
    K_GUARD_END(u"KItemPicture::InitHoverPic")
}

void KItemPicture::InitSelectPic() {
    K_GUARD_BEGIN
    if (m_pSelectPic) return;
    SCutPicData cut;
    cut.m_fSrcX = 40, cut.m_fSrcY = 61, cut.m_fSrcWidth = 26, cut.m_fSrcHeight = 26, cut.m_fBorderX = 9,
    cut.m_fBorderY = 9;
    m_pSelectPic = MakeStatePicture(u"NCOMPO.UIBUT", &cut);
    K_GUARD_END(u"KItemPicture::InitSelectPic")
}

void KItemPicture::InitDestroyPic() {
    K_GUARD_BEGIN
    if (!m_pDestroyPic) m_pDestroyPic = MakeStatePicture(u"NALLIANCE.ALS040", nullptr);
    K_GUARD_END(u"KItemPicture::InitDestroyPic")
}

void KItemPicture::InitDamagePic() {
    K_GUARD_BEGIN
    if (!m_pDamagePic) m_pDamagePic = MakeStatePicture(u"NALLIANCE.ALS041", nullptr);
    K_GUARD_END(u"KItemPicture::InitDamagePic")
}

// A tile without any piece gets one cut entry before SetPic assigns the picture. The count is
// replaced along with the picture, so a caller that changes only the image must pass the current
// count again.
void KItemPicture::SetItemPic(const KBasicString& picture, uint16_t count) {
    K_GUARD_BEGIN
    if (m_pSpellTile && m_pSpellTile->Count() == 0) m_pSpellTile->CreateCutPicDataSize(1);
    SetPic(picture);
    m_wCount = count;
    OnDirtyNotify();
    K_GUARD_END(u"KItemPicture::SetItemPic")
}

// The index is the slot's identity: it goes out with each command, drag and tip request. kNoIndex
// marks a slot that sends no commands.
void KItemPicture::SetItemIndex(int32_t index) {
    K_GUARD_BEGIN
    m_nIndex = index;
    OnDirtyNotify();
    K_GUARD_END(u"KItemPicture::SetItemIndex")
}

void KItemPicture::SetItemCount(uint16_t count) {
    K_GUARD_BEGIN
    m_wCount = count;
    OnDirtyNotify();
    K_GUARD_END(u"KItemPicture::SetItemCount")
}

// With count style 0, a maximum other than zero switches the text to the "count/maximum" form; see
// CountText.
void KItemPicture::SetItemMax(uint16_t maximum) {
    K_GUARD_BEGIN
    m_wMax = maximum;
    OnDirtyNotify();
    K_GUARD_END(u"KItemPicture::SetItemMax")
}

// The hover picture is created even when show is 0, because RenderWindow also lays it over the
// select frame of a selected slot.
void KItemPicture::SetShowMouseHover(int32_t show) {
    K_GUARD_BEGIN
    m_bShowMouseHover = show;
    InitHoverPic();
    K_GUARD_END(u"KItemPicture::SetShowMouseHover")
}

// A value outside the enum's range is logged and the former state stays in force.
void KItemPicture::SetShowIconState(int32_t state) {
    K_GUARD_BEGIN
    if (state < eIcon_None || state > eIcon_Forbid) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KItemPicture::SetShowIconState eState ERROR: %d ignored\n", state);
        return;
    }
    m_nIconState = state;
    K_GUARD_END(u"KItemPicture::SetShowIconState")
}

// Maps the layout's word to a state number. The numbers go straight to SetShowIconState, so they
// have to agree with the eIcon_ values; 4 means the word is unknown, and XMLSetProperties drops
// it.
int32_t KItemPicture::StringConvertToIconState(const KBasicString& word) {
    K_GUARD_BEGIN
    if (word == KBasicString(u"NONE")) return 0;
    if (word == KBasicString(u"EquipDestroy")) return 1;
    if (word == KBasicString(u"EquipHeavyDamage")) return 2;
    if (word == KBasicString(u"Forbid")) return 3;
    return 4;
    K_GUARD_END(u"KItemPicture::StringConvertToIconState")
}

// Returns the corner text, empty when nothing is to be drawn; an unknown style also gives an empty
// text. showZero matters only for a count of 0.
KBasicString KItemPicture::CountText(int32_t style, uint16_t count, uint16_t maximum, int32_t showZero) {
    K_GUARD_BEGIN
    KBasicString text;
    switch (style) {
        case 0:
            // A lone item without a maximum shows no number: count 1 gives nothing, count 2 gives
            // "2", and count 0 gives "0" only with showZero. With a maximum the text always
            // appears and the count is capped: 5 of 3 reads "3/3", 0 of 3 reads "0/3".
            if (count < 2 && maximum == 0 && (count != 0 || !showZero)) break;
            if (maximum)
                text.sprintf(u"%u/%u", unsigned(count < maximum ? count : maximum), unsigned(maximum));
            else
                text.sprintf(u"%u", unsigned(count));
            break;
        case 1:
            if (count == 0 && !showZero) break;
            // The 16 bits are read as signed here, so a stored 65535 shows as "-1".
            text.sprintf(u"%d", int32_t(int16_t(count)));
            break;
        case 2:
            if (count == 0 && !showZero) break;
            text.sprintf(u"X%u", unsigned(count));
            break;
        default: break;
    }
    return text;
    K_GUARD_END(u"KItemPicture::CountText")
}

// The window's current alpha replaces that of m_CountColor, so the number fades together with the
// icon.
void KItemPicture::RenderItemCount(float x, float y) {
    K_GUARD_BEGIN
    KColor color = m_CountColor;
    color.a = GetAlphaLevel(0);
    DrawIconCornerCount(CountText(m_nCountStyle, m_wCount, m_wMax, m_bShowZeroCount), x, y, m_nWidth, m_nHeight, color);
    K_GUARD_END(u"KItemPicture::RenderItemCount")
}

// Modes 1 and 2 are cache passes: they draw the tile, mark, count and texts but no frames, since
// hover and selection change without the cached image. Any other mode draws that base only if the
// window is not cached, then adds the frames on top.
void KItemPicture::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const float x = float(origin.x + m_nX);
    const float y = float(origin.y + m_nY);
    const KColor color(GetAlphaLevel(0), 255, 255, 255);
    KColor white(255, 255, 255, 255);
    const bool cachePass = mode == 1 || mode == 2;
    if (cachePass || !m_bCached) {
        if (m_pSpellTile)
            m_pSpellTile->DrawSpellTile(x, y, float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, color, 0, -1, 1);
        // Only these two states have a mark picture of their own; the forbid state is drawn from
        // m_APicture below.
        KWindowBase* mark = m_nIconState == eIcon_Destroy ? m_pDestroyPic
                            : m_nIconState == eIcon_HeavyDamage ? m_pDamagePic
                                                                : nullptr;
        if (mark && mark->m_pSpellTile)
            mark->m_pSpellTile->DrawSpellTile(x, y, float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, white, 0, -1, 1);
        // The forbid overlay is drawn with the tile, so it needs a tile that holds at least one
        // piece.
        if (m_nIconState == eIcon_Forbid && m_pSpellTile && m_pSpellTile->Count() > 0) {
            DrawIconAPicture(m_pSpellTile, m_APicture, x, y, m_nWidth, m_nHeight, color, 0, 0);
        }
        RenderItemCount(x, y);
        // At the picture's own place, as every window draws its texts (a
        // product display's caption beside its icon), in the texts' own
        // colour: the outline form would draw the white caption inside a
        // white outline, a blot.
        RenderStaticText(KPoint{int32_t(x), int32_t(y)}, mode, 0, 0);
    }
    if (!cachePass) {
        // A missing picture is skipped, so a slot whose frame was never created draws none. The
        // frame takes over this window's alpha in order to fade with it.
        auto frame = [&](KWindowBase* picture) {
            if (!picture) return;
            picture->m_byAlphaLevel = GetAlphaLevel(0);
            // Over the picture, whatever the frame window's own place.
            DrawWindowPictureAt(*picture, x, y, white);
        };
        // Hover wins over selection. If hover display is off, a hovered slot that is selected
        // still gets the selection frames.
        if (m_bHovered && m_bShowMouseHover) {
            frame(m_pHoverPic);
        } else if (m_bSelected) {
            frame(m_pSelectPic);
            frame(m_pHoverPic);
        }
        // Drawn again after the frames, which would otherwise cover the number; for a cached
        // window this is also the count's only drawing in this pass.
        RenderItemCount(x, y);
    }
    m_bNeedCalculateAlpha = 1;
    if (KOrvanTipReferenceData::IsItemInfoMode()) {
        // The shown item is looked up by the parent dialog's kind and the slot index, so a picture
        // outside any dialog gets no letters.
        KWindowBase* dialog = GetParentDialog();
        if (const CCompItemData* item =
                dialog ? SItemPictureHooks::ShownItem(static_cast<KDialogBase*>(dialog)->GetDialogKind(), m_nIndex)
                       : nullptr)
            DrawIconItemInfoLetters(SItemPictureHooks::InfoLetters(item), x, y, 8, false);
    }
    K_GUARD_END(u"KItemPicture::RenderWindow")
}

// Attributes that are absent leave their fields as they are. Returns 0 only for a null element.
int KItemPicture::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KSimplePicture::XMLSetProperties(element);
    int32_t value = 0;
    // Kept as 16 bits: 65537 would be stored as 1.
    if (LayoutReadInt(element, "ItemCount", value)) m_wCount = uint16_t(value);
    if (LayoutReadInt(element, "ItemIndex", value)) SetItemIndex(value);
    if (LayoutReadInt(element, "RealID", value)) m_dwItemId = uint32_t(value);
    if (LayoutReadInt(element, "CountColorR", value)) m_CountColor.r = uint8_t(value);
    if (LayoutReadInt(element, "CountColorG", value)) m_CountColor.g = uint8_t(value);
    if (LayoutReadInt(element, "CountColorB", value)) m_CountColor.b = uint8_t(value);
    KBasicString word;
    // Read after the single channels, so a CountColor word replaces whatever CountColorR, G and B
    // have set.
    if (LayoutReadText(element, "CountColor", word)) m_CountColor = StringConvertToColor(word);
    if (LayoutReadInt(element, "ShowMouseHover", value)) SetShowMouseHover(value);
    // A number is tried first and a word only if that fails. A number out of range is logged by
    // SetShowIconState, while an unknown word is dropped silently.
    if (LayoutReadInt(element, "IconState", value)) {
        SetShowIconState(value);
    } else if (LayoutReadText(element, "IconState", word)) {
        const int32_t state = StringConvertToIconState(word);
        if (state != 4) SetShowIconState(state);
    }
    return 1;
    K_GUARD_END(u"KItemPicture::XMLSetProperties")
}

// Packs 7 into the high word and the event into the low word: event 0x0033 goes out as 0x00070033,
// with the slot index as parameter.
void KItemPicture::SendCommand(uint32_t event) {
    K_GUARD_BEGIN
    if (m_nIndex == kNoIndex || !m_pParent) return;
    m_pParent->OnCommand((7u << 16) | event, intptr_t(m_nIndex));
    K_GUARD_END(u"KItemPicture::SendCommand")
}

// Only notes the press. The click is reported on release, and a drag starts if the cursor leaves
// first.
int KItemPicture::OnLButtonDown(const KPoint&, const KPoint&) {
    m_bPressed = 1;
    return 1;
}

// Chooses one outcome per release: a successful try-on sends nothing more, Shift sends 0x0033, and
// a plain release sends 0x0001 and runs the click handler. The press is cleared before the index
// check, so an empty slot cannot keep it and start a drag later.
int KItemPicture::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_bPressed = 0;
    if (m_nIndex == kNoIndex) return 0;
    const uint8_t input = ItemPicInputState();
    // Ctrl tries the item on in the dress-up window (which takes the worn
    // record of a character window's slot itself); without that window the
    // release is an ordinary click.
    bool triedOn = false;
    if ((input & kItemPicInputCtrl) && m_dwItemId) {
        triedOn = SDressUpHooks::TryOn(m_dwItemId, this, m_wSourceIndex);
    }
    if (!triedOn && !(input & kItemPicInputShift)) {
        SendCommand(0x0001);
        if (m_pfnClickHandler && m_pParent) {
            // The handler is also set on the parent for the length of the call and removed
            // afterwards. The parent pointer is tested again because the handler may have changed
            // it.
            ClickHandler handler = m_pfnClickHandler;
            m_pParent->m_pfnClickHandler = handler;
            handler(origin, cursor, 1);
            if (m_pParent) m_pParent->m_pfnClickHandler = nullptr;
        }
    } else if (!triedOn) {
        SendCommand(0x0033);
    }
    OnDirtyNotify();
    return KWindowBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KItemPicture::OnLButtonUp")
}

int KItemPicture::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SendCommand(0x0002);
    // Held in a local so that nothing of this picture is read after the hook below has run.
    const int result = KWindowBase::OnRButtonUp(origin, cursor);
    // Last: listing from within the list rebuilds it, this picture with it.
    if (s_pfnShowCanObtainItemData) s_pfnShowCanObtainItemData(this, m_dwItemId);
    return result;
    K_GUARD_END(u"KItemPicture::OnRButtonUp")
}

// With an index the double click is consumed here and the base class does not see it.
int KItemPicture::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_nIndex == kNoIndex) return KWindowBase::OnLButtonDBClick(origin, cursor);
    SendCommand(0x0003);
    return 1;
    K_GUARD_END(u"KItemPicture::OnLButtonDBClick")
}

// Shift sends the item's link text from here; the 0x0033 command for the same gesture comes from
// OnLButtonUp.
int KItemPicture::OnLButtonClick(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    if (ItemPicInputState() & kItemPicInputShift)
        SIconItemLink::Send(SIconItemLink::MakeText(m_dwItemId, m_wSourceIndex));
    return 1;
    K_GUARD_END(u"KItemPicture::OnLButtonClick")
}

int KItemPicture::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
    K_GUARD_END(u"KItemPicture::OnMouseMove")
}

void KItemPicture::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    // A drag begins when the cursor leaves while the button is held, not on the press itself. The
    // negative half sizes centre the picture on the cursor: a width of 36 gives -18. Clearing
    // m_bPressed afterwards allows at most one drag per press.
    if (m_bCanDragDrop && m_bPressed && KWindowManager::Exists())
        KWindowManager::Instance()->Drag(this, -m_nWidth / 2, -m_nHeight / 2, m_nIndex);
    m_bPressed = 0;
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    K_GUARD_END(u"KItemPicture::OnLeaveWindow")
}

// Requests the tip for this slot at the window's position. A negative result from ShowTip is
// reported only when debug output is on.
void KItemPicture::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!IsVisible() || !CTipManager::Exists()) return;
    // Remembered too: a tip whose data comes later from the server is shown
    // again from this request.
    const KPoint at = GetWindowPos();
    CTipManager::Instance()->SetReshowTip(at.x, at.y, this, m_nIndex, m_nWidth, m_nHeight);
    if (CTipManager::Instance()->ShowTip(at, this, m_nIndex, m_nWidth, m_nHeight) < 0 && IsDebugOutputOn() &&
        CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"Debug: KItemPicture ShowTip");
    K_GUARD_END(u"KItemPicture::OnIntoWindow")
}

int KItemPicture::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KWindowBase::OnShowWindow(shown);
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KItemPicture::OnShowWindow")
}
