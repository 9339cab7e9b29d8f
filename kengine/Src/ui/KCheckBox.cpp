/*
 * Implements check boxes and radio buttons, which share their drawing and their SetCheck through
 * two helpers. The checked flag is mirrored in the lasting button state, Pressed for checked and
 * Normal for unchecked, and that state selects the picture. On a click the check box flips itself
 * and then reports the new state, while the radio button reports its present state without
 * changing it. The radio button also shortens long captions in the English region and places them
 * beside its picture.
 */
#include "ui/KCheckBox.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KCheckBox, KTextButton, 0)
IMPLEMENT_KRUNTIME_CLASS(KRadioButton, KTextButton, 0)

namespace {

// Check boxes and radio buttons draw alike: the lasting state's picture over
// the picture area and the caption, over the dialog's cache (mode 0) or as a
// drag image (mode 2); nothing goes into the cache (mode 1).
void ChoiceButtonRender(KTextButton& button, const KPoint& origin, int32_t mode) {
    if (button.m_bHidden || mode == 1) return;
    const float x = float(origin.x + button.m_nX);
    const float y = float(origin.y + button.m_nY);
    const uint8_t alpha = button.GetAlphaLevel(0);
    const KColor white{alpha, 255, 255, 255};
    if (KSpellTileFun* painter = button.m_pSpellTile) {
        const float areaY = y + float(button.m_nPicY);
        painter->DrawSpellTile(x, areaY, float(button.m_nPicWidth), float(button.m_nPicHeight), 1.0f, 1.0f, 0, white,
                               1, -1, 1);
        // Reads the lasting state, not the display state, so hovering or pressing does not make
        // the mark change.
        const int32_t state = button.m_nButtonState;
        // State 0 needs no overlay, since the call without an index has drawn the base picture.
        if (state > 0 && state <= 4 && state < painter->Count()) {
            const SCutPicData* pic = painter->AccessCutPic(state);
            if (pic && !pic->m_strPicName.IsEmpty())
                painter->DrawSpellTile(state, x, areaY, float(button.m_nPicWidth), float(button.m_nPicHeight), 1.0f,
                                       1.0f, 0, white, 1, -1, 1);
        }
    }
    if (!button.m_Caption.m_strText.IsEmpty() && g_KRenderInterface) {
        // Works on a copy, so the dialog's current alpha is not stored in the caption.
        KColor color = button.m_Caption.m_Color;
        color.a = alpha;
        g_KRenderInterface->DrawText(int32_t(x) + button.m_Caption.m_nX, int32_t(y) + button.m_Caption.m_nY,
                                     button.m_Caption.m_strText.c_str(), &color, int32_t(0), 0,
                                     KTextButton::kCaptionSize);
    }
    button.m_bNeedCalculateAlpha = 1;
}

// SetCheck of both: ignored while shown disabled.
int ChoiceButtonSetCheck(KButtonBase& button, int32_t& stored, int32_t on) {
    if (button.m_nDisplayState == eButtonState_Disabled) return 0;
    stored = on;
    // Goes through SetButtonDefaultState so that the lasting state, and with it the drawn picture,
    // follows the flag.
    button.SetButtonDefaultState(on ? eButtonState_Pressed : eButtonState_Normal);
    return 1;
}

}  // namespace

// --- check box ---------------------------------------------------------------------

void KCheckBox::class_PropertiesSetup() {}

int KCheckBox::SetCheck(int32_t on) { return ChoiceButtonSetCheck(*this, m_bCheck, on); }

uint32_t KCheckBox::ChangeCommand() const {
    static const uint32_t kCheckBoxCommands[] = {7, 52, 53, 54};
    // Notify kinds 1 to 4 select from the table, so kind 2 gives 52. Any other kind gives 0, which
    // OnAction takes as no command to send.
    return m_nNotifyKind >= 1 && m_nNotifyKind <= 4 ? kCheckBoxCommands[m_nNotifyKind - 1] : 0;
}

void KCheckBox::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    SetCheck(m_bCheck ? 0 : 1);
    const uint32_t command = ChangeCommand();
    if (m_pParent && command) m_pParent->OnCommand(command, intptr_t((uint32_t(m_wID) << 16) + uint32_t(m_bCheck)));
    KButtonBase::OnAction(origin, cursor);
    K_GUARD_END(u"KCheckBox::OnAction")
}

// The notice stops here and does not reach the parent: this control draws nothing into the cache,
// so a change of its look needs no rebuild.
int KCheckBox::OnDirtyNotify() {
    m_bCached = 0;
    return 0;
}

void KCheckBox::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    ChoiceButtonRender(*this, origin, mode);
    K_GUARD_END(u"KCheckBox::RenderWindow")
}

int KCheckBox::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "ID", v)) m_wID = uint16_t(v);
    if (LayoutReadInt(element, "Checked", v)) SetCheck(v);
    return KTextButton::XMLSetProperties(element);
    K_GUARD_END(u"KCheckBox::XMLSetProperties")
}

// --- radio button ------------------------------------------------------------------

void KRadioButton::class_PropertiesSetup() {}

int KRadioButton::SetCheck(int32_t on) { return ChoiceButtonSetCheck(*this, m_bCheck, on); }

// m_bCheck stays as it is during a click; the lower part of the parameter is the state before any
// reaction of the parent. Selecting the button takes a call to SetCheck.
void KRadioButton::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) m_pParent->OnCommand(kClickCommand, intptr_t((uint32_t(m_wID) << 16) + uint32_t(m_bCheck)));
    KButtonBase::OnAction(origin, cursor);
    K_GUARD_END(u"KRadioButton::OnAction")
}

int KRadioButton::OnDirtyNotify() {
    m_bCached = 0;
    return 0;
}

void KRadioButton::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    ChoiceButtonRender(*this, origin, mode);
    K_GUARD_END(u"KRadioButton::RenderWindow")
}

void KRadioButton::SetTxt(const SStaticText& record, int32_t hAlign, int32_t vAlign) {
    K_GUARD_BEGIN
    if (!KSystemConfig::Instance()->IsEnglishRegion() || m_nTextWidth <= 0) {
        KTextButton::SetTxt(record, hAlign, vAlign);
        return;
    }
    SStaticText copy = record;
    // Keeps the full wording beside the text that may be cut below.
    copy.m_strOriginal = record.m_strText;
    copy.m_bShortened = 0;
    const float width = g_KRenderInterface && !copy.m_strText.IsEmpty()
                            ? g_KRenderInterface->CalcTextWidth(copy.m_strText.c_str(), kCaptionSize, 0)
                            : 0.0f;
    if (!copy.m_strText.IsEmpty() && width > float(m_nTextWidth)) {
        KBasicString shown;
        StringTooLongProcess1(shown, m_nTextWidth, kCaptionSize, copy.m_bShortened, KBasicString(u"..."),
                              record.m_strText);
        copy.m_strText = shown;
    }
    // The caption keeps its present place; the record's own x and y are not used on this path.
    copy.m_nX = m_Caption.m_nX;
    copy.m_nY = m_Caption.m_nY;
    m_Caption = copy;
    K_GUARD_END(u"KRadioButton::SetTxt")
}

int KRadioButton::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "ID", v)) m_wID = uint16_t(v);
    if (LayoutReadInt(element, "Checked", v)) SetCheck(v);
    // Read before the base call, because SetTxt compares the caption with this width.
    if (LayoutReadInt(element, "TextWidth", v)) m_nTextWidth = v;
    KTextButton::XMLSetProperties(element);
    // A caption placed by "TextX" keeps its place; otherwise it stands right
    // of the button's own picture.
    if (!LayoutReadInt(element, "TextX", v)) {
        const SCutPicData* first = m_pSpellTile && m_pSpellTile->Count() > 0 ? m_pSpellTile->AccessCutPic(0) : nullptr;
        // The width is checked before it is converted, because a float beyond the int range has no
        // defined result. A picture 14 wide puts the caption at x 19; without a usable picture it
        // starts at the button's width.
        const bool pictured = first && !first->m_strPicName.IsEmpty() && first->m_fSrcWidth >= 0.0f &&
                              first->m_fSrcWidth < 1.0e6f;
        m_Caption.m_nX = pictured ? int32_t(first->m_fSrcWidth + 5.0f) : m_nWidth;
    }
    return 1;
    K_GUARD_END(u"KRadioButton::XMLSetProperties")
}
