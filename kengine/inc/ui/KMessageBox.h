#pragma once
// KMessageBox: the one shared message box (dialog kind 2). A message shows a
// text in a rich editor, the buttons of its type and an optional count-down
// bar, and answers once to the caller's callback with the bit of the button
// used: Enter gives the type's default OK, Escape, hiding and the end of the
// count-down its default cancel. A new message replaces the open one, which
// is first answered with its close answer while "notify on close" is set.
// The count-down text is no printf format: its first "%d" becomes the
// seconds left, any other "%" stays as it is.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"  // MsgBoxCallBack

class KButtonBase;
class KRichEditor;
class KTimeBar;


enum EMsgBoxButton : int32_t {
    eMsgBtn_Close = 1,
    eMsgBtn_OK = 2,
    eMsgBtn_PgUp = 4,
    eMsgBtn_Yes = 8,
    eMsgBtn_No = 16,
    eMsgBtn_Cancel = 32,
};

class KMessageBox : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KMessageBox)
public:
    static constexpr uint16_t kKind = 2;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override { return 1; }
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override { return 1; }
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }

    int SetProPerties(const KBasicString* text, uint32_t msgType, void* owner, MsgBoxCallBack callBack,
                      int32_t hAlign, int32_t vAlign, int32_t modal, int32_t userValue, uint32_t tag,
                      int32_t notifyOnClose, const void* data, int32_t dataSize, float countDownSeconds,
                      int32_t countDownText, int32_t spare, int32_t cancelOnTimeOut);
    void SetButtonText(int32_t buttonBit, const KBasicString& text);
    void CloseMsgBox();
    void ResetData();
    void SetCallBack(void* owner, MsgBoxCallBack callBack) {
        m_pCallBackOwner = owner;
        m_pfnCallBack = callBack;
    }
    void OnDefaultOKey();
    void OnDefaultCancel();
    void OnYesCallBack() { Answer(eMsgBtn_Yes, m_pYesButton); }
    void OnNoCallBack() { Answer(eMsgBtn_No, m_pNoButton); }
    void OnPgUpCallBack() { Answer(eMsgBtn_PgUp, m_pPgUpButton); }
    void OnCloseCallBack() { Answer(eMsgBtn_Close, m_pCloseButton); }
    void OnOKCallBack() { Answer(eMsgBtn_OK, m_pOKButton); }
    void OnCancelCallBack() { Answer(eMsgBtn_Cancel, m_pCancelButton); }
    // A window that goes away is no longer told anything.
    void ForgetOwner(void* owner) {
        if (owner && m_pCallBackOwner == owner) m_pCallBackOwner = nullptr;
    }
    // The count-down text: the first "%d" becomes the seconds, the rest as is.
    static KBasicString FormatCountDown(const KBasicString& format, int32_t seconds);

    KButtonBase* m_pYesButton = nullptr;
    KButtonBase* m_pNoButton = nullptr;
    KButtonBase* m_pPgUpButton = nullptr;
    KButtonBase* m_pCloseButton = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KBasicString m_strFormat;
    KRichEditor* m_pEditor = nullptr;
    uint16_t m_wMsgType = 0;
    void* m_pCallBackOwner = nullptr;
    MsgBoxCallBack m_pfnCallBack = nullptr;
    uint16_t m_wCallBackTag = 0;
    int32_t m_bModal = 0;
    int32_t m_nUserValue = 0;
    int32_t m_bNotifyOnClose = 1;
    uint8_t* m_pData = nullptr;  // owned
    int32_t m_nDataSize = 0;
    KTimeBar* m_pTimeBar = nullptr;
    int32_t m_bCountDownText = 0;
    int32_t m_bCancelOnTimeOut = 1;
    int32_t m_bEscapeEnabled = 1;
    int32_t m_bWideLayout = 0;
    int32_t m_nMsgBoxTag = 0xFFFF;

private:
    void Answer(int32_t answer, KButtonBase* button);
    // The answer a replaced or closed message gets; fatal for a bad type.
    int32_t CloseAnswer(int32_t line, const char16_t* format);
    void FreeData();
    void HideTail();
};
