#include "ui/KEdit.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KEdit, KWindowBase, 0)

void KEdit::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KEdit");
    K_GUARD_END(u"KEdit::class_PropertiesSetup")
}

void KEdit::Destroy() {
    m_vecEntries.DeleteAll();
    m_byShowEntry = 0;
    m_wCursorPos = 0;
    KWindowBase::Destroy();
}

KBasicString* KEdit::EnsureEntry() {
    if (m_vecEntries.Count() == 0) m_vecEntries.PushBack(KBasicString());
    if (m_byShowEntry >= m_vecEntries.Count()) m_byShowEntry = 0;
    return m_vecEntries[m_byShowEntry];
}

void KEdit::SetWindowText(const KBasicString& text, int32_t cursor) {
    KBasicString* line = EnsureEntry();
    *line = text;
    const int32_t length = line->Length();
    m_wCursorPos = static_cast<uint16_t>(cursor < 0 ? 0 : (cursor > length ? length : cursor));
    if (m_pParent) m_pParent->OnEditNotify(0, this);
}

void KEdit::SetWindowText(int32_t number) {
    KBasicString text;
    text.sprintf(u"%d", number);
    SetWindowText(text, 0);
}

KBasicString KEdit::GetWindowText() { return *EnsureEntry(); }

void KEdit::SetLockInput(int32_t lock) {
    if (m_bLockInput == lock) return;
    m_bLockInput = lock;
    if (lock)
        UnregKeyInput(this);
    else
        RegKeyInput(this);
}
