#pragma once
// The two choice buttons built on KTextButton:
// - KCheckBox: toggles between off and on when clicked and tells its parent
//   (command 7, 52, 53 or 54 by its notify kind, with ID << 16 | on), then
//   sends the button's click command. On is shown with the pressed picture
//   (button state 1); a locked box is state 4.
// - KRadioButton: tells its parent which button of a group it is (command
//   55 with ID << 16 | on) and leaves its state to its group
//   (KRadioButtonBox).
//
// Both show only the picture of their lasting state (no hover or passing
// pressed picture) and their caption. Their dirty notices stay with them, so
// they draw over their dialog's cache every frame and nothing into it: a
// stale state in the cache never shows under the current one.
//
// Main thread only.
#include <cstdint>

#include "ui/KTextButton.h"

class KCheckBox : public KTextButton {
    DECLARE_KRUNTIME_CLASS(KCheckBox)
public:
    static constexpr uint16_t kNoID = 0xFFFF;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // "ID", "Checked", then the text button's keys ("ButtonState" there
    // overrides "Checked").
    int XMLSetProperties(TiXmlElement* element) override;
    // Clears the static-texts-cached flag only; the parent is not told.
    int OnDirtyNotify() override;
    void OnAction(const KPoint& origin, const KPoint& cursor) override;

    // 0 (ignored) while shown disabled; else stores on, shows state 1 or 0
    // and answers 1.
    int SetCheck(int32_t on);
    // State 4: locked, the mouse is ignored until SetCheck.
    void SetCheckLock() { SetButtonDefaultState(eButtonState_Locked); }
    int32_t GetCheck() const { return m_bCheck; }
    // The command a change sends: 7, 52, 53, 54 for kinds 1 to 4; 0 none.
    uint32_t ChangeCommand() const;

    uint16_t m_wID = kNoID;
    int32_t m_bCheck = 0;
    int32_t m_nNotifyKind = 1;  // set by the owner
};

class KRadioButton : public KTextButton {
    DECLARE_KRUNTIME_CLASS(KRadioButton)
public:
    static constexpr uint16_t kNoID = 0xFFFF;
    static constexpr uint32_t kClickCommand = 55;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // "ID", "Checked", "TextWidth", the text button's keys; without "TextX"
    // the caption stands right of picture 0 (its cut width + 5) or of the
    // window; with "TextX" it keeps that x.
    int XMLSetProperties(TiXmlElement* element) override;
    int OnDirtyNotify() override;
    void OnAction(const KPoint& origin, const KPoint& cursor) override;
    // English regions with a text width above 0: the caption cut to that
    // width with "..." at its present place; otherwise the text button's.
    void SetTxt(const SStaticText& record, int32_t hAlign, int32_t vAlign) override;

    int SetCheck(int32_t on);
    int32_t GetCheck() const { return m_bCheck; }

    uint16_t m_wID = kNoID;
    int32_t m_bCheck = 0;
    int32_t m_nTextWidth = 0;  // "TextWidth"
};
