#pragma once
// The character-choice screen (kind 10) and its list panel.
//
// KCharListDlg (layout child 0 of the choice dialog, no dialog kind of its
// own): one row per character with New and Delete. Delete is enabled only
// for a selected character that is not marked for deletion and whose
// deletion restriction is 0; the Delete tip explains a restriction (1, 2, 4:
// texts 11032, 11033, 11035). Deleting asks for the second password on the
// key pad (digit order from the login server); the typed text goes to the
// login manager and is wiped at once, never logged.
//
// KOrvanChosCharDlg: back and enter buttons, the summary of the shown
// character under its model (name, level and career, map, the deletion
// countdown) fading in and out, the enter road (with the optional second
// password when ENABLEENTERLOGINPASSWORD is on), the undo of a deletion and
// the forced rename of characters the server flags. A selection row past
// the list (a stale saved choice) selects nothing and is logged.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "base/OrvansDialogKinds_Login.h"
#include "login/LoginMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KListCtrl;

class KCharListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KCharListDlg)
public:
    static constexpr uint8_t kNone = 255;
    static constexpr int32_t kMaxCharacters = 6;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnDirtyNotify() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Rebuilds the rows (a null list is logged and leaves the rows empty).
    void InitPlayer(KVector<SLoginPlayerInfo>* players);
    // Selects a row (255 none); a row past the list selects nothing (logged).
    void SetIndex(uint8_t row);
    void RefreshEnableButton(int32_t force);
    void SetListObtainFocus();
    void OnNew();
    void OnDelete();
    static void OnDeleteCallback(void* owner, const void* data, int32_t size);
    static void ListCharacterSelectCallback(KListCtrl* list, int32_t row);
    int32_t RowCount() const;

    KButtonBase* m_pNewButton = nullptr;
    KButtonBase* m_pDeleteButton = nullptr;
    KListCtrl* m_pCharList = nullptr;
    KVector<SLoginPlayerInfo>* m_pPlayerList = nullptr;
    uint8_t m_bySelectIndex = kNone;
    int32_t m_bDeleting = 0;
    uint8_t m_byDeleteRestriction = 0;
    KOrvanTipReferenceData m_TipData;
};

class KOrvanChosCharDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanChosCharDlg)
public:
    static constexpr uint16_t kKind = eDialog_ChosCharDlg;
    static constexpr int32_t kReNameSlots = 6;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    int OnDirtyNotify() override;
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;

    // The characters to show (borrowed from the login manager). 0, -1
    // without a list or list panel (logged).
    int InitPlayer(KVector<SLoginPlayerInfo>* players);
    void SelectCharacter(int32_t row);
    void StartSelectCharacter(int32_t row);
    static int OnSelectCharacterCallBack(uintptr_t dialog);
    void RefreshChosCharButton();
    void SetUndoDeleteButton(int32_t deleting);
    void OnPrev();
    void OnEnter();
    static void OnCallBackEnterLoginPassWord(void* owner, const void* data, int32_t size);
    void OnEnterGame();
    static int OnStartLoginCallBack(uintptr_t dialog);
    void StartLogin();
    int OnUndoDelete();
    // The error of entering the game: the login-error box with action 0.
    void MsgBox_EnterError(const KBasicString& text);
    // Its box's callback, any button: the list takes the focus, the buttons
    // are refreshed.
    static void OnMsgCallBack_EnterError(void* owner, int32_t button, uint16_t action, void* data, int32_t size);
    void ChangeNickName();
    static void OnCreateCallback(void* owner, const void* data, int32_t size);
    void OnCreateCallback();
    void SetListObtainFocus();
    bool AnyReName() const;

    KCharListDlg* m_pCharListDlg = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pEnterButton = nullptr;
    int32_t m_nInfoY = 0;
    float m_fInfoYRatio = 0.725f;
    float m_fFadeTime = 0.0f;
    float m_fFadeDuration = 1.0f;
    int32_t m_bFadeIn = 1;
    KBasicString m_strNewName;
    KBasicString m_strInfoName;
    KBasicString m_strInfoLevel;
    KBasicString m_strInfoMap;
    KBasicString m_strInfoDelete;
    uint16_t m_wInfoX[4] = {};
    KBasicString m_strLevelLabel;
    KBasicString m_strMapLabel;
    int32_t m_nPendingIndex = -1;
    KVector<SLoginPlayerInfo>* m_pPlayerList = nullptr;
    int32_t m_bDeleting = 0;
    KBasicString m_strDeleteLabel;
    KBasicString m_strDayLabel;
    KBasicString m_strHourLabel;
    KWindowBase* m_pPrevFrameWnd = nullptr;
    KWindowBase* m_pEnterFrameWnd = nullptr;
    int32_t m_bReName[kReNameSlots] = {1, 1, 1, 1, 1, 1};
    int32_t m_nReNameIndex = -1;

private:
    // The selected character's four summary lines under its model, fading
    // in or out; y is the screen's top.
    void RenderSummary(int32_t y);
};
