#include "ui/KOrvanPopupRichInputDlg.h"

#include <initializer_list>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KEdit.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditorInput.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPopupRichInputDlg, KDialogBase, 0)

void KOrvanPopupRichInputDlg::class_PropertiesSetup() {}

namespace {

KWindowBase* RichInputChild(KWindowBase* parent, int32_t index) {
    return index < int32_t(parent->m_vecChild.Count()) ? parent->m_vecChild[index] : nullptr;
}

}  // namespace

void KOrvanPopupRichInputDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pTopRightButton = RichInputChild(this, 0);
    m_pLeftButton = RichInputChild(this, 1);
    m_pRightButton = RichInputChild(this, 2);
    KWindowBase* input = RichInputChild(this, 3);
    m_pInput = input && input->IsKindOf(KRUNTIME_CLASS(KRichEditorInput)) ? static_cast<KRichEditorInput*>(input)
                                                                         : nullptr;
    m_pBody = RichInputChild(this, 4);
    m_pTitle = RichInputChild(this, 5);
    m_pInputFrame = RichInputChild(this, 6);
    // The body, title and input frames come after the controls in the
    // layout and cover them; the mouse goes to the topmost child under it,
    // so the controls are put above the frames (which draw nothing of
    // their own) to get their presses.
    for (KWindowBase* control : {static_cast<KWindowBase*>(m_pInput), m_pTopRightButton, m_pLeftButton, m_pRightButton})
        if (control) MoveClientToTop(control);
    K_GUARD_END(u"KOrvanPopupRichInputDlg::InitWindow")
}

void KOrvanPopupRichInputDlg::SetDlgEditorSize(int32_t w, int32_t h) {
    K_GUARD_BEGIN
    const int32_t W = w > 220 ? w + 20 : 240;
    const int32_t H = h > 64 ? h + 71 : 135;
    // The cached background is made at the dialog's size.
    const bool resized = m_nWidth != W || m_nHeight != H;
    OnSize(0, W, H);
    if (m_pTitle) m_pTitle->OnSize(0, W, m_pTitle->m_nHeight);
    int32_t bodyW = W, bodyH = H;
    if (m_pBody) {
        bodyH = H - m_pBody->m_nY;
        m_pBody->OnSize(0, W, bodyH);
    }
    if (m_pTopRightButton) m_pTopRightButton->SetRelativePos(W - 23, 6);
    if (m_pLeftButton) m_pLeftButton->SetRelativePos((bodyW >> 1) - 105, H - 30);
    if (m_pRightButton) m_pRightButton->SetRelativePos((bodyW >> 1) + 24, H - 30);
    // Centred by the body's height alone: adding the body's own offset put
    // the lower edge of a tall input over the buttons, which then took the
    // clicks meant for OK and Cancel.
    if (m_pInputFrame) {
        m_pInputFrame->OnSize(0, w + 6, h + 6);
        m_pInputFrame->SetRelativePos((bodyW - (w + 6)) >> 1, ((bodyH - (h + 6)) >> 1) + 6);
    }
    if (m_pInput) {
        m_pInput->OnSize(0, w, h);
        m_pInput->SetRelativePos((bodyW - w) >> 1, ((bodyH - h) >> 1) + 6);
        m_pInput->m_wMaxLength = uint16_t(w > 15 ? w : 15);
        m_pInput->m_nMaxShowRow = h > 16 ? h / 16 : 1;
    }
    if (m_pCacheTexture && resized) {
        ReleaseCache();
        OnDirtyNotify();
    }
    K_GUARD_END(u"KOrvanPopupRichInputDlg::SetDlgEditorSize")
}

void KOrvanPopupRichInputDlg::SetDefaultString(const KBasicString& text) {
    K_GUARD_BEGIN
    if (m_pInput) m_pInput->SetDefaultContent(text);
    K_GUARD_END(u"KOrvanPopupRichInputDlg::SetDefaultString")
}

void KOrvanPopupRichInputDlg::SetMaxChar(int32_t count) {
    K_GUARD_BEGIN
    if (count < 1 || count > KEdit::kMaxLengthLimit) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanPopupRichInputDlg::SetMaxChar() nCount=%d error!!\n", count);
        count = count < 1 ? 1 : KEdit::kMaxLengthLimit;
    }
    if (m_pInput) m_pInput->m_nMaxWord = count;
    const bool en = KSystemConfig::Instance()->IsEnglishRegion();
    KBasicString format;
    CStringInfoManager::Instance()->GetStringInfoData(en ? 16295 : 16274, format);
    if (en)
        m_strMaxCharHint.sprintf(format.c_str(), count);
    else
        m_strMaxCharHint.sprintf(format.c_str(), count / 2, count);
    if (en && g_KRenderInterface && !m_strMaxCharHint.IsEmpty()) {
        const int32_t border = m_pSpellTile ? int32_t(m_pSpellTile->CutPicJambWidth(-1.0f)) : 0;
        const int32_t room = m_nWidth - 62 - 2 * (border > 0 ? border : 0);
        const float width = g_KRenderInterface->CalcTextWidth(m_strMaxCharHint.c_str(), 12, 0);
        if (width > float(room) && width > 0.0f) {
            int32_t cut = 0;
            m_strMaxCharHint = StringTooLongProcess(
                m_strMaxCharHint, int32_t(float(StringCellCount(m_strMaxCharHint.View())) * float(room) / width),
                KBasicString(u"..."), cut);
        }
    }
    K_GUARD_END(u"KOrvanPopupRichInputDlg::SetMaxChar")
}

void KOrvanPopupRichInputDlg::OnOK() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    else m_bHidden = 1;
    SPopupCallbackData data;
    data.nResult = 1;
    if (m_pInput) {
        KBasicString text;
        m_pInput->GetNoNLPureTextContent(text);
        data.SetText(text);
    }
    CallPopupCallback(this, data);
    K_GUARD_END(u"KOrvanPopupRichInputDlg::OnOK")
}

void KOrvanPopupRichInputDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    else m_bHidden = 1;
    SPopupCallbackData data;
    CallPopupCallback(this, data);
    K_GUARD_END(u"KOrvanPopupRichInputDlg::OnCancel")
}

int KOrvanPopupRichInputDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    switch (key) {
        case 1: OnCancel(); return 1;
        case 28:
        case 156: OnOK(); return 1;
        default: return 0;
    }
    K_GUARD_END(u"KOrvanPopupRichInputDlg::OnKey")
}

void KOrvanPopupRichInputDlg::OnEditNotify(int32_t code, KWindowBase*) {
    K_GUARD_BEGIN
    if (code == 1 && m_pInput) m_pInput->ReleaseFocus();
    K_GUARD_END(u"KOrvanPopupRichInputDlg::OnEditNotify")
}

int KOrvanPopupRichInputDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (m_pInput) {
            m_pInput->ClearContent();
            m_pInput->ObtainFocus();
        }
    }
    OnDirtyNotify();
    return result;
    K_GUARD_END(u"KOrvanPopupRichInputDlg::OnShowWindow")
}

void KOrvanPopupRichInputDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPopupRichInputDlg::RenderWindow")
}

// The body, input and title frames are plain windows that draw nothing of
// their own: their back pictures go into the cache here, each at its place
// and size in the dialog, in white. Then the hint, its right end at x 247
// and its top at y 127 whatever the dialog's size. The prompt and the
// children are drawn over both; a new size or a show marks the dialog
// dirty, so they are drawn again only then.
void KOrvanPopupRichInputDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    const KColor white{255, 255, 255, 255};
    for (KWindowBase* frame : {m_pBody, m_pInputFrame, m_pTitle}) {
        if (!frame || !frame->m_pSpellTile) continue;
        const SCutPicData* picture = frame->m_pSpellTile->AccessCutPic();
        if (!picture || picture->m_strPicName.IsEmpty()) continue;
        frame->m_pSpellTile->DrawSpellTile(float(frame->m_nX), float(frame->m_nY), float(frame->m_nWidth),
                                           float(frame->m_nHeight), 1.0f, 1.0f, 0, white, 1, -1, 1);
    }
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || m_strMaxCharHint.IsEmpty()) return;
    const KColor yellow{GetAlphaLevel(0), 255, 255, 0};
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strMaxCharHint.c_str(), 12, 0));
    renderer->DrawText(247 - width, 127, m_strMaxCharHint.c_str(), &yellow, int32_t(0), 1, 12);
    K_GUARD_END(u"KOrvanPopupRichInputDlg::RenderCachedContent")
}
