#pragma once
// KOrvanTextImageDescriptionDlg: the text-and-image description window
// (dialog kind 0x820). It shows an event tip of presentation type 4: the
// subject over a paged description, one game text with the help-script
// markup per page, paged with a previous and a next button. Every show
// starts on the first page; Escape hides it.
//
// The tip belongs to CEventTipManager; ForgetEventTips drops the pointer
// before the manager frees its records.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Activity.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

struct SEventTipData;
class KButtonBase;
class KOrvanTextImageViewer;

class KOrvanTextImageDescriptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTextImageDescriptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_TextImageDescriptionDlg;
    static constexpr int32_t kPageCaptionUIString = 6135;
    static constexpr int32_t kTextCentreX = 322;
    static constexpr int32_t kSubjectY = 52;
    static constexpr int32_t kPageY = 544;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;

    static KOrvanTextImageDescriptionDlg* Find();

    void SetEventTipData(const SEventTipData* tip);
    void UpdateContent();
    void RefreshButtonState();
    void RefreshRenderString();
    void OnPrevPage();
    void OnNextPage();
    void ForgetEventTips() { SetEventTipData(nullptr); }

    KWindowBase* m_pFirstChild = nullptr;
    KOrvanTextImageViewer* m_pViewer = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    const SEventTipData* m_pEventTip = nullptr;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    KBasicString m_strPage;         // caption, page + 1, " / ", page count
    KBasicString m_strPageCaption;  // UI text 6135
};
