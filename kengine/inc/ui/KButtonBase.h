#pragma once
// KButtonBase: the base of every clickable button. A small state machine
// driven by the mouse (the lasting button state and the passing display
// state: hover 3 or pressed 1), one painter picture per state (0 enabled,
// 1 pressed, 2 disabled, 3 hover, 4 locked), the command a completed left
// click sends to the parent (sub-command << 16 | command, 0 sent as 1), the
// parent's click handler and a click sound. Right and double clicks send
// their commands whatever the state.
//
// Main thread only.
#include <cstdint>

#include "ui/KFormattedTextData.h"
#include "ui/KWindowBase.h"

enum EButtonState : int32_t {
    eButtonState_Normal = 0,
    eButtonState_Pressed = 1,
    eButtonState_Disabled = 2,
    eButtonState_Hover = 3,
    eButtonState_Locked = 4,
};

class KButtonBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KButtonBase)
public:
    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_Button; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int OnDirtyNotify() override;
    int ReleaseCapture() override;
    void RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline, int32_t fitHeight) override;
    // English regions: the full texts of the button's cut static texts as
    // the tip (0); otherwise 1, no tip.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The action of a completed left click: command to the parent, the
    // parent's click handler, the click sound.
    virtual void OnAction(const KPoint& origin, const KPoint& cursor);
    virtual int UseOutlineText(int32_t state) { return 0; }
    // 0: the texts move one pixel right and down while pressed.
    virtual int GetPressedTextShift() { return 0; }
    // 0 to 4; others are refused with an ERROR line.
    virtual void SetButtonDefaultState(int32_t state);
    virtual void SetPic(int32_t index, const KBasicString& name);
    // The four state pictures of one family: 'name' normal, then name + "P"
    // (pressed), + "D" (disabled) and + "L" (lit).
    void SetStatePics(const KBasicString& name);
    // State 0: the painter's current picture; 1 to 4 that record; any other
    // state (below 0 or above 4) is a fatal error.
    virtual SCutPicData* GetPic(int32_t state);
    virtual void SetLClickSoundName(const KBasicString& name) { m_strLClickSound = name; }
    // The resource name of a system-sound slot; an empty or missing slot
    // gives an ERROR line and leaves the sound.
    virtual void SetLClickSound(int32_t slot);

    // Whether the left button holds this button down now: a press shows the
    // pressed look (display state 1) while the button keeps the mouse
    // capture, until the release. The lasting state stays as it was (its 1
    // is a ticked check box, not a hold), so a window that acts while a
    // button is held asks this, never the lasting state.
    bool IsHeldDown() const { return m_nDisplayState == eButtonState_Pressed && HasCapture(); }
    // Held down with the cursor (a screen position) inside the button: what
    // a window that acts while one of its buttons is held tests each tick.
    bool IsHeldDownAt(const KPoint& cursor) { return IsHeldDown() && MouseCursorInWindow(cursor.x, cursor.y); }

    void ForceButtonState(int32_t state) {
        m_nButtonState = state;
        m_nDisplayState = state;
    }
    // Height 24; type 0 width 85, type 1 width 59.
    void SetButtonSizeType(int32_t type);
    // Places static text 0: 0 left, 1 centred, 2 right.
    void SetCommonButtonSize(int32_t alignment);
    static int32_t CommonSizeStringConvertToEnum(const KBasicString& word);
    static int32_t TitleHAlignStringConvertToEnum(const KBasicString& word);
    // The first OnCommand word of a left click.
    uint32_t LClickCommandWord() const {
        return (uint32_t(m_wSubCommand) << 16) | (m_wCommand ? m_wCommand : uint32_t(eCmd_LClick));
    }

    int32_t m_nDisplayState = 0;
    int32_t m_nButtonState = 0;
    int32_t m_nParam = 0;
    uint16_t m_wCommand = 0;
    uint16_t m_wSubCommand = 0;
    int32_t m_bOutWindowIgnoreAct = 1;
    KBasicString m_strLClickSound;  // "PACKAGE.OBJECT"
    KFormattedTextData m_TipContent;
    // Set while a passing look (hover, pressed) is drawn over the dialog's
    // cached picture; the frame the button is back in its lasting look asks
    // its dialog for a new cache (see RenderWindow).
    int32_t m_bPassingLookDrawn = 0;
};
