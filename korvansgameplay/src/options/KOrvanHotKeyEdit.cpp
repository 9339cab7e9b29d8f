/*
 * Draws one hot key field and starts the capture of a new key when it is clicked. Releasing the
 * left button tells the parent hot key dialog which command is to be changed and sets the waiting
 * flag, and RenderWindow then shows a prompt in place of the key text.
 */
#include "options/KOrvanHotKeyEdit.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "options/KOrvanHotKeyOptionDlg.h"
#include "render/KRenderInterface.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanHotKeyEdit, KEdit, 0)

void KOrvanHotKeyEdit::class_PropertiesSetup() {}

// Offset from the field's left edge. In a field 100 wide, centred text of 40 starts at 30; text of
// 120 starts at -10 and so sticks out on both sides.
int32_t KOrvanHotKeyEdit::TextOffset(int32_t textWidth) const {
    switch (m_eAlign) {
    case eAlign_Right: return m_nWidth - textWidth - kMargin;
    case eAlign_Middle: return (m_nWidth - textWidth) / 2;
    default: return kMargin;
    }
}

void KOrvanHotKeyEdit::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (m_eAlign < eAlign_Left || m_eAlign > eAlign_Middle) {
        // The layout reader refuses such values; one set from code is
        // reported once and drawn from the left.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanHotKeyEdit::RenderWindow() m_eAlign(=%d) ERROR \n", m_eAlign);
        m_eAlign = eAlign_Left;
    }
    KColor white(255, 255, 255, 255);
    DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);  // adds its own place
    KBasicString text;
    if (m_bWaiting) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kPromptText, text);
    } else {
        text = GetWindowText();
    }
    if (!text.IsEmpty() && g_KRenderInterface) {
        // Measured at the same font size as it is drawn, or the alignment would be off.
        const int32_t width = int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kFontSize, 0));
        const KColor color = m_bWaiting ? KColor(255, 255, 255, 0) : KColor(255, 0, 0, 0);
        g_KRenderInterface->DrawText(origin.x + m_nX + TextOffset(width), origin.y + m_nY + kTextTop, text.c_str(),
                                     &color, m_nTextEffect, 1, kFontSize);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanHotKeyEdit::RenderWindow")
}

// Swallows the press; the click takes effect on release.
int KOrvanHotKeyEdit::OnLButtonDown(const KPoint&, const KPoint&) { return 1; }

int KOrvanHotKeyEdit::OnLButtonUp(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    KWindowBase* parent = m_pParent;
    if (!parent || parent->GetWindowKind() != eWindowKind_Dialog ||
        !parent->IsKindOf(KRUNTIME_CLASS(KOrvanHotKeyOptionDlg)))
        return 1;
    auto* dialog = static_cast<KOrvanHotKeyOptionDlg*>(parent);
    // Only one field may wait at a time, so a click is ignored while the dialog is already
    // waiting.
    if (dialog->GetDialogKind() != KOrvanHotKeyOptionDlg::kKind || dialog->m_bWaiting) return 1;
    dialog->SetInput(1);
    dialog->OnCommand(KOrvanHotKeyOptionDlg::kAwaitCommand, intptr_t(m_wCommandID));
    m_bWaiting = 1;
    return 1;
    K_GUARD_END(u"KOrvanHotKeyEdit::OnLButtonUp")
}
