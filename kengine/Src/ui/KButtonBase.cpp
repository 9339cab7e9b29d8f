/*
 * Implements the clickable button: mouse handling, state, pictures, title and layout reading.
 * m_nButtonState is the lasting state, while m_nDisplayState is the look at this moment and
 * departs from it during hover and press. A press captures the mouse, and the release runs
 * OnAction, which notifies the parent, calls the click handler and plays the sound. RenderWindow
 * compares the two states to decide whether the picture in the dialog's cache will do or the
 * button must be drawn itself.
 */
#include "ui/KButtonBase.h"

#include <tinyxml.h>

#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KButtonBase, KWindowBase, 0)

namespace {
constexpr int kButtonBaseLogCategory = 13;
constexpr uint8_t kButtonBaseDisabledGrey = 101;
}  // namespace

void KButtonBase::class_PropertiesSetup() {}

void KButtonBase::InitWindow() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecStaticText.Count(); ++i)
        if (m_vecStaticText[i]) m_vecStaticText[i]->m_Color2 = KColor{255, 85, 135, 255};
    // Both states start equal, so the first RenderWindow does not take the button for one in a
    // passing look.
    m_nDisplayState = m_nButtonState;
    K_GUARD_END(u"KButtonBase::InitWindow")
}

// A disabled or locked button still returns 1 for the press but neither captures the mouse nor
// changes its look.
int KButtonBase::OnLButtonDown(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    if (m_nButtonState == eButtonState_Disabled || m_nButtonState == eButtonState_Locked) {
        ReleaseCapture();
        return 1;
    }
    // With the capture held, the release reaches OnLButtonUp even when the cursor has left the
    // button.
    ObtainCapture();
    m_nDisplayState = eButtonState_Pressed;
    return 1;
    K_GUARD_END(u"KButtonBase::OnLButtonDown")
}

// Returns 1 when the release is used. A locked button returns 1 without acting, a disabled one 0.
// A release outside still triggers the action unless m_bOutWindowIgnoreAct is set, in which case
// the result is 0.
int KButtonBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_nButtonState == eButtonState_Disabled || m_nButtonState == eButtonState_Locked) {
        ReleaseCapture();
        return m_nButtonState == eButtonState_Locked ? 1 : 0;
    }
    m_nDisplayState = m_nButtonState;
    int result = 1;
    if (MouseCursorInWindow(origin.x, origin.y, cursor.x, cursor.y)) {
        // The display state was just reset to the lasting one; this brings the hover look back
        // because the cursor is still inside.
        OnIntoWindow();
        OnAction(origin, cursor);
    } else if (m_bOutWindowIgnoreAct) {
        result = 0;
    } else {
        OnAction(origin, cursor);
    }
    // Must follow the action: if the action hid the root dialog, ReleaseCapture resets the display
    // state, and the button does not come back hovered when the dialog is shown again.
    ReleaseCapture();
    return result;
    K_GUARD_END(u"KButtonBase::OnLButtonUp")
}

int KButtonBase::OnRButtonClick(const KPoint&, const KPoint&) {
    // The sub command fills the upper 16 bits and the event code is added below: sub command 3
    // gives 0x30000 + eCmd_RClick. The double-click methods build their words the same way.
    if (m_pParent) m_pParent->OnCommand((uint32_t(m_wSubCommand) << 16) + eCmd_RClick, m_nParam);
    return 1;
}

int KButtonBase::OnLButtonDBClick(const KPoint&, const KPoint&) {
    if (m_pParent) m_pParent->OnCommand((uint32_t(m_wSubCommand) << 16) + eCmd_LDBClick, m_nParam);
    return 1;
}

int KButtonBase::OnRButtonDBClick(const KPoint&, const KPoint&) {
    if (m_pParent) m_pParent->OnCommand((uint32_t(m_wSubCommand) << 16) + eCmd_RDBClick, m_nParam);
    return 1;
}

void KButtonBase::OnIntoWindow() {
    if (m_nButtonState != eButtonState_Disabled && m_nButtonState != eButtonState_Locked)
        m_nDisplayState = eButtonState_Hover;
}

void KButtonBase::OnLeaveWindow() {
    KWindowBase::OnLeaveWindow();
    m_nDisplayState = m_nButtonState;
}

// Clears the flag here and passes the notice up the parent chain, so that the holder of the cache
// can rebuild it. A parent such as KComboBox ends the chain by returning 0.
int KButtonBase::OnDirtyNotify() {
    m_bCached = 0;
    return m_pParent ? m_pParent->OnDirtyNotify() : 0;
}

int KButtonBase::ReleaseCapture() {
    K_GUARD_BEGIN
    KWindowBase* root = GetRootParentDialog();
    // A button without a root dialog is judged by its own hidden flag.
    if (!root) root = this;
    if (root->m_bHidden) m_nDisplayState = m_nButtonState;
    return KWindowBase::ReleaseCapture();
    K_GUARD_END(u"KButtonBase::ReleaseCapture")
}

// The order is parent command, click handler, sound. Without a parent neither the command nor the
// handler runs, but the sound still plays.
void KButtonBase::OnAction(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_pParent) {
        m_pParent->OnCommand(LClickCommandWord(), m_nParam);
        if (m_pfnClickHandler) {
            KWindowBase* parent = m_pParent;
            parent->m_pfnClickHandler = m_pfnClickHandler;
            // The call goes through a local copy, so reassigning the handler fields while it runs
            // does not affect the running handler.
            ClickHandler handler = parent->m_pfnClickHandler;
            handler(origin, cursor, 1);
            parent->m_pfnClickHandler = nullptr;
        }
    }
    if (!m_strLClickSound.IsEmpty()) {
        const std::u16string name(m_strLClickSound.c_str());
        // Splits at the first dot: "Pack.Click" gives package "Pack" and object "Click", and
        // "A.B.C" gives "A" and "B.C". Without a dot the whole name is the package and the object
        // is empty.
        const size_t dot = name.find(u'.');
        const KBasicString package(std::u16string_view(name).substr(0, dot));
        const KBasicString object(dot == std::u16string::npos ? std::u16string_view()
                                                              : std::u16string_view(name).substr(dot + 1));
        KAudioManager::Instance()->Play2DSound(nullptr, package, object, 1, nullptr, nullptr, 0.0, 0);
    }
    K_GUARD_END(u"KButtonBase::OnAction")
}

// Sets the lasting state. Values outside 0 to 4 are logged and dropped, and setting the present
// state again returns early without making the cache dirty.
void KButtonBase::SetButtonDefaultState(int32_t state) {
    K_GUARD_BEGIN
    if (state < 0 || state > 4) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kButtonBaseLogCategory,
                                            u"KButtonBase::SetButtonDefaultState() eState=%d\n", state);
        return;
    }
    if (state == m_nButtonState) return;
    m_nButtonState = state;
    // Under the cursor an active button goes on showing Hover, or Pressed while bit 0 of the input
    // state is set; the new lasting state shows once the cursor leaves. Disabled and Locked show
    // at once.
    if (state != eButtonState_Disabled && state != eButtonState_Locked && m_bHovered) {
        const bool held = CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x01);
        m_nDisplayState = held ? eButtonState_Pressed : eButtonState_Hover;
    } else {
        m_nDisplayState = state;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KButtonBase::SetButtonDefaultState")
}

void KButtonBase::SetPic(int32_t index, const KBasicString& name) {
    K_GUARD_BEGIN
    if (!m_pSpellTile) return;
    // With no picture records yet, one of the button's own size is made first, so that there is a
    // record to start from.
    if (m_pSpellTile->m_vecCutPic.Count() == 0)
        m_pSpellTile->CreateCutPicDataSize(1, float(m_nWidth), float(m_nHeight));
    m_pSpellTile->FommatedbyEnabledValue(index);
    m_pSpellTile->CutPicSetName(index, name);
    K_GUARD_END(u"KButtonBase::SetPic")
}

// Derives the names by suffix: "X.Y" fills slots 0 to 3 with "X.Y", "X.YP", "X.YD" and "X.YL".
// Slot 4 is left as it was.
void KButtonBase::SetStatePics(const KBasicString& name) {
    SetPic(0, name);
    SetPic(1, name + u"P");
    SetPic(2, name + u"D");
    SetPic(3, name + u"L");
}

SCutPicData* KButtonBase::GetPic(int32_t state) {
    // A state out of range is fatal here, so callers check the range first, as drawState does. A
    // valid state without a record gives null.
    if (state < 0 || state > 4) K_FATAL_ASSERT(u"KButtonBase", 298, u"Fatal error!!");
    if (!m_pSpellTile) return nullptr;
    if (state == 0) return m_pSpellTile->AccessCutPic();
    if (state >= m_pSpellTile->m_vecCutPic.Count()) return nullptr;
    return m_pSpellTile->AccessCutPic(state);
}

void KButtonBase::SetLClickSound(int32_t slot) {
    K_GUARD_BEGIN
    KBasicString name;
    // A failed lookup or an empty name keeps the earlier click sound.
    if (CSystemSoundManager::Instance()->GetSystemSoundData(slot, name) != 0 || name.IsEmpty()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kButtonBaseLogCategory,
                                            u"KButtonBase::SetLClickSound() eSoundType=%d\n", slot);
        return;
    }
    m_strLClickSound = name;
    K_GUARD_END(u"KButtonBase::SetLClickSound")
}

void KButtonBase::SetButtonSizeType(int32_t type) {
    m_nHeight = 24;
    // Other types change the height alone; an unknown "CommonSize" word arrives here as 2 and so
    // keeps the width.
    if (type == 0) m_nWidth = 85;
    else if (type == 1) m_nWidth = 59;
}

// Aligns the first static text by its measured width. With a button 85 wide and a text 45 wide,
// the centred x is 20 and the right-aligned x is 40. Value 3, given for an unknown word, leaves x
// alone.
void KButtonBase::SetCommonButtonSize(int32_t alignment) {
    if (m_vecStaticText.Count() == 0 || !m_vecStaticText[0]) return;
    SStaticText& text = *m_vecStaticText[0];
    float width = 0.0f;
    // The text size is the button height less the text's y at top and bottom: 24 high with y 5
    // measures at size 14. Without a renderer the width counts as 0.
    if (g_KRenderInterface)
        width = g_KRenderInterface->CalcTextWidth(text.m_strText.c_str(), m_nHeight - 2 * text.m_nY, 0);
    switch (alignment) {
        case 0: text.m_nX = 0; break;
        case 1: text.m_nX = int32_t((float(m_nWidth) - width) * 0.5f); break;
        case 2: text.m_nX = int32_t(float(m_nWidth) - width); break;
        default: break;
    }
}

int32_t KButtonBase::CommonSizeStringConvertToEnum(const KBasicString& word) {
    if (word == KBasicString(u"Normal")) return 0;
    if (word == KBasicString(u"Small")) return 1;
    return 2;
}

int32_t KButtonBase::TitleHAlignStringConvertToEnum(const KBasicString& word) {
    if (word == KBasicString(u"left")) return 0;
    if (word == KBasicString(u"center")) return 1;
    if (word == KBasicString(u"right")) return 2;
    return 3;
}

// Any mode other than 0 draws the lasting state. In mode 0 a cached button in its lasting look
// draws nothing, as the cache already shows it; a passing look such as Hover is drawn over the
// cache every frame.
void KButtonBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const int32_t s = m_nButtonState;
    const int32_t d = m_nDisplayState;
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    auto drawState = [&](int32_t state) {
        const SCutPicData* pic = state >= 0 && state <= 4 ? GetPic(state) : nullptr;
        if (pic && !pic->m_strPicName.IsEmpty()) {
            KColor white{255, 255, 255, 255};
            DrawCacheBackPic(state, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 1, -1, 1);
        }
    };
    if (mode != 0 || (!m_bCached && d == s)) {
        drawState(s);
        RenderStaticText(place, mode, UseOutlineText(s), 0);
        // Back in its lasting look after a passing one, the button is drawn
        // in full for this frame only: its title drawn onto the screen does
        // not blend as the titles drawn into the cache do (it looks thinner
        // and greyer, like a disabled one), so the dialog rebuilds its cache
        // and draws the button from it again, as every other button.
        if (mode == 0 && m_bPassingLookDrawn) {
            m_bPassingLookDrawn = 0;
            OnDirtyNotify();
        }
    } else if (d != s) {
        drawState(d);
        // Has to be cleared before the title is drawn: RenderStaticText returns at once outside
        // mode 1 while the flag is set. It also makes the first frame after the passing look take
        // the full-draw branch above.
        m_bCached = 0;
        m_bPassingLookDrawn = 1;
        RenderStaticText(place, 0, UseOutlineText(d), 0);
    }
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KButtonBase::RenderWindow")
}

void KButtonBase::RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline, int32_t) {
    K_GUARD_BEGIN
    if (mode != 1 && m_bCached) return;
    // The cache must hold the lasting look, so a hover or press at that moment is ignored in mode
    // 1.
    const int32_t state = mode == 1 ? m_nButtonState : m_nDisplayState;
    KPoint place = origin;
    // Moves the title one pixel right and down so that it follows the pushed-in look, unless
    // GetPressedTextShift returns something other than 0.
    if ((state == eButtonState_Pressed || state == eButtonState_Locked) && GetPressedTextShift() == 0) {
        place.x += 1;
        place.y += 1;
    }
    if (m_nButtonState == eButtonState_Disabled) {
        // The grey is lent to the texts for this one draw and the colours are put back afterwards.
        // Null texts also get an entry in saved, which keeps its indices in step with
        // m_vecStaticText. Alpha is not touched.
        std::vector<KColor> saved;
        for (int32_t i = 0; i < m_vecStaticText.Count(); ++i) {
            SStaticText* text = m_vecStaticText[i];
            saved.push_back(text ? text->m_Color : KColor{});
            if (text) {
                text->m_Color.r = kButtonBaseDisabledGrey;
                text->m_Color.g = kButtonBaseDisabledGrey;
                text->m_Color.b = kButtonBaseDisabledGrey;
            }
        }
        KWindowBase::RenderStaticText(place, mode, outline, 1);
        for (int32_t i = 0; i < m_vecStaticText.Count(); ++i)
            if (m_vecStaticText[i]) m_vecStaticText[i]->m_Color = saved[size_t(i)];
        return;
    }
    KWindowBase::RenderStaticText(place, mode, outline, 1);
    K_GUARD_END(u"KButtonBase::RenderStaticText")
}

int KButtonBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    static const char* const kButtonBasePicElements[] = {"PressedPic", "DisabledPic", "HoverPic", "PressedLockPic"};
    // Element i fills picture slot i + 1, matching the state number GetPic takes: "PressedPic" is
    // 1 and "PressedLockPic" is 4. Slot 0 is read further down from "EnabledPic".
    for (int32_t i = 0; i < 4; ++i)
        if (const TiXmlElement* pic = element->FirstChildElement(kButtonBasePicElements[i]))
            XMLSetCutPicProperties(this, i + 1, pic);
    KBasicString word;
    if (LayoutReadText(element, "CommonSize", word)) SetButtonSizeType(CommonSizeStringConvertToEnum(word));
    KWindowBase::XMLSetProperties(element);
    if (const TiXmlElement* pic = element->FirstChildElement("EnabledPic")) XMLSetCutPicProperties(this, 0, pic);
    int32_t v = 0;
    // A number is tried first, then a word. A number out of range is logged by
    // SetButtonDefaultState, while an unknown word is dropped silently.
    if (LayoutReadInt(element, "ButtonState", v)) {
        SetButtonDefaultState(v);
    } else if (LayoutReadText(element, "ButtonState", word)) {
        const int32_t state = GetItemBufferTypeEnum(word);
        if (state >= 0 && state <= 4) SetButtonDefaultState(state);
    }
    if (LayoutReadInt(element, "LClickSound", v)) {
        SetLClickSound(v);
    } else if (LayoutReadText(element, "LClickSound", word)) {
        const int32_t slot = GetSystemSoundTypeEnum(word);
        // For 185 the word itself is kept as the sound name instead of being looked up as a system
        // sound.
        if (slot == 185) SetLClickSoundName(word);
        else SetLClickSound(slot);
    }
    // The catalog id goes into the upper 16 bits, so 3 becomes 196608. "QuestID" counts only
    // without it, and "Param" overrides both.
    if (LayoutReadInt(element, "MissionCatalogID", v)) m_nParam = int32_t(uint32_t(v) << 16);
    else if (LayoutReadInt(element, "QuestID", v)) m_nParam = v;
    if (LayoutReadInt(element, "Param", v)) m_nParam = v;
    if (LayoutReadInt(element, "Cmd", v)) {
        m_wCommand = uint16_t(v);
    } else if (LayoutReadText(element, "Cmd", word)) {
        const int32_t cmd = GetWindowCommandEnum(word);
        // A result of 14 leaves the command unchanged, as 5 does for the sub command below.
        if (cmd != 14) m_wCommand = uint16_t(cmd);
    }
    if (LayoutReadInt(element, "SubCmd", v)) {
        m_wSubCommand = uint16_t(v);
    } else if (LayoutReadText(element, "SubCmd", word)) {
        const int32_t sub = GetSubCommandEnum(word);
        if (sub != 5) m_wSubCommand = uint16_t(sub);
    }
    if (LayoutReadInt(element, "OutWindowIgnoreAct", v)) m_bOutWindowIgnoreAct = v;
    // Comes last because the alignment needs the final width, height and title.
    if (LayoutReadText(element, "TitleHAlign", word)) SetCommonButtonSize(TitleHAlignStringConvertToEnum(word));
    return 1;
    K_GUARD_END(u"KButtonBase::XMLSetProperties")
}

// Returns 0 when there is a tip and 1 when there is none. In the English region the tip lists the
// full wording of each visible title that was shortened to fit; other regions use the base
// behaviour.
int KButtonBase::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                              int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (!KSystemConfig::Instance()->IsEnglishRegion())
        return KWindowBase::QueryTipData(hovered, data, startMode, direction, index);
    if (!hovered || hovered->GetWindowKind() != eWindowKind_Button) return 1;
    bool added = false;
    for (int32_t i = 0; i < hovered->m_vecStaticText.Count(); ++i) {
        const SStaticText* text = hovered->m_vecStaticText[i];
        if (!text) break;
        if (!text->m_bShow || text->m_strText.IsEmpty() || !text->m_bShortened) continue;
        // Cleared once, at the first shortened title, so several titles gather as separate lines
        // in one tip.
        if (!added) m_TipContent.Clear();
        m_TipContent.AddNewLineString(text->m_strOriginal, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        added = true;
    }
    if (!added) return 1;
    // The caller gets a pointer to this button's member; it must not free it, and the next query
    // can change the content.
    if (data) *data = &m_TipContent;
    return 0;
    K_GUARD_END(u"KButtonBase::QueryTipData")
}
