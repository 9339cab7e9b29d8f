#pragma once
// KOrvanHotKeyOptionDlg: the hot-key options (dialog kind 526): a scrolling
// list of nine command groups, one row per command with its name and key.
// Clicking a row's key field (KOrvanHotKeyEdit) waits for the next key; a
// key already used by another listed command is taken from it (with a
// notice). OK applies the changes to the key mapper and saves "KbSet.ini";
// Cancel drops them; Default restores the default mapping after a question.
// The window works on a copy of the mapping (the shown list and the
// confirmed list) and touches the mapper only on OK and Default.
//
// While a key is awaited the input manager is in key capture: the mapper's
// ordinary commands and the controller hear no key (the mapper's
// pre-window commands, the screenshot and interface keys, still act).
// Keys without a name are swallowed like Escape, so every bound key can be
// saved by name.
//
// Controls by child position: 1 Default, 2 OK, 3 Cancel, 4 cancel-input,
// 5-24 the 20 key fields, 25 the scroll bar, 26-28 the row backgrounds
// (title; header and command, whose height is the row height; blank).
// The scroll range is the list length - 20, so the last row is reachable.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Options.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KOrvanHotKeyEdit;
class KScrollBarBase;

class KOrvanHotKeyOptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanHotKeyOptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_HotKeyOptionDlg;
    static constexpr int32_t kFieldCount = 20;
    static constexpr int32_t kFirstField = 5;
    static constexpr uint32_t kAwaitCommand = 12;
    static constexpr int32_t kPageStep = 8;
    static constexpr uint32_t kHeaderText1 = 16159;
    static constexpr uint32_t kHeaderText2 = 16160;
    static constexpr uint32_t kTakenText = 1249;
    static constexpr uint32_t kDefaultQuestionText = 16364;
    enum EEntryKind : uint8_t { eTitle = 1, eHeader = 2, eCommandText = 3, eCommandPicture = 4, eBlank = 5 };

    struct SEntry {
        uint8_t m_byKind = eBlank;
        uint8_t m_byGroup = 0;
        uint16_t m_wCommand = 0;
        uint16_t m_wKey = 0;
        KBasicString m_strLabel;    // title, first header text, label, or picture name
        KBasicString m_strKeyText;  // second header text, or the key's display text
    };
    struct SChange {
        uint16_t m_wCommand = 0;
        uint16_t m_wOldKey = 0;
        uint16_t m_wNewKey = 0;
        KBasicString m_strOldText;
        KBasicString m_strNewText;
        uint16_t m_wTakenCommand = 0;
        uint16_t m_wTakenKey = 0;
        KBasicString m_strTakenText;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The dialog's keys, then "InitHotKeyData" (non-zero builds the list).
    int XMLSetProperties(TiXmlElement* element) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnCancel() override;

    void InitHotKeyData();
    void UpdateKeySettings(uint16_t command, uint16_t key, const KBasicString& text);
    void ResetHotKeyData();
    void UpdateScrollBar();
    void SetInput(int32_t on);
    void SaveSetting();
    void OnDefault();
    void OnDefaultConfirm();
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    void OnCancel2();

    // The display text of a key code: "CTRL+", "ALT+", "SHIFT+" as held,
    // then the key's name; false when the key has no name.
    static bool KeyDisplayText(uint16_t key, KBasicString& text);
    // Whether a scan code is swallowed while waiting (Esc, modifiers, ...).
    static bool IsSwallowedKey(uint8_t key);

    KButtonBase* m_pDefaultButton = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KButtonBase* m_pCancelInputButton = nullptr;
    KOrvanHotKeyEdit* m_apField[kFieldCount] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    KWindowBase* m_apRowBack[3] = {};  // title, header and command rows, blank rows

    std::vector<SEntry> m_vecShown;
    std::vector<SEntry> m_vecConfirmed;
    std::vector<SChange> m_vecPending;
    int32_t m_nScrollPos = 0;
    uint16_t m_wAwaitedCommand = 0;
    int32_t m_bWaiting = 0;

private:
    int32_t RowHeight() const;
    int32_t ScrollRange() const;
};
