#pragma once
// KOrvanPopupRichInputDlg (dialog kind 2048): the modal dialog in which the
// player writes a multi-line text for a KOrvanPopupRichEditor. It lays
// itself out around an input of the view's size, shows a prompt and a
// maximum-length hint, and hands the text without format codes and line
// breaks to the owner's callback (SPopupCallbackData; cancel: result 0 and
// an empty text).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Ui.h"
#include "ui/KDialogBase.h"

class KRichEditorInput;

class KOrvanPopupRichInputDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPopupRichInputDlg)
public:
    static constexpr uint16_t kKind = eDialog_PopupRichInputDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    void OnOK() override;
    void OnCancel() override;

    void SetDlgEditorSize(int32_t width, int32_t height);
    void SetPromptString(const KBasicString& text) { SetStaticText(text, 0); }
    void SetDefaultString(const KBasicString& text);
    // A count outside 1..1024 is logged and clamped into the range.
    void SetMaxChar(int32_t count);

    KWindowBase* m_pTopRightButton = nullptr;
    KWindowBase* m_pLeftButton = nullptr;
    KWindowBase* m_pRightButton = nullptr;
    KRichEditorInput* m_pInput = nullptr;
    KWindowBase* m_pBody = nullptr;
    KWindowBase* m_pTitle = nullptr;
    KWindowBase* m_pInputFrame = nullptr;
    KBasicString m_strMaxCharHint;

protected:
    // The frames' back pictures and the hint, into the cache under the
    // prompt and the children.
    void RenderCachedContent() override;
};
