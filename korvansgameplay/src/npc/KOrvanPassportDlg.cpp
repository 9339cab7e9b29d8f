#include "npc/KOrvanPassportDlg.h"

#include "base/MapNameHooks.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPassportDlg, KDialogBase, 0)

int32_t KOrvanPassportDlg::s_nItemSlot = KOrvanPassportDlg::kNoSlot;

void KOrvanPassportDlg::class_PropertiesSetup() {}

int KOrvanPassportDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) s_nItemSlot = kNoSlot;
    return result;
}

void KOrvanPassportDlg::SetLastUsePositionText(const KBasicString& text) {
    m_strLastUseText = text;
    m_nLastUseButtonState = kButtonEnabled;
}

void KOrvanPassportDlg::SetLastDeathPositionText(const KBasicString& text) {
    m_strLastDeathText = text;
    m_nLastDeathButtonState = kButtonEnabled;
}

void KOrvanPassportDlg::SetSelfPosition(uint32_t index, int32_t mapId) {
    if (index >= uint32_t(kSavedPositions)) return;
    m_anSelfPosition[index] = mapId;
    if (int32_t(index) == m_nSelected) UpdateSelectSelfPositionMapNameAndButtonState();
}

void KOrvanPassportDlg::SelectSelfPosition(int32_t index) {
    if (index < 0 || index >= kSavedPositions) return;
    m_nSelected = index;
    UpdateSelectSelfPositionMapNameAndButtonState();
}

void KOrvanPassportDlg::UpdateSelectSelfPositionMapNameAndButtonState() {
    const int32_t mapId = m_anSelfPosition[m_nSelected];
    KBasicString name;
    if (mapId != 0 && SMapNameHooks::MapName(uint32_t(mapId), name)) {
        m_nSelfPositionButtonState = kButtonEnabled;
        SetPositionText(name);
    } else {
        m_nSelfPositionButtonState = kButtonDisabled;
        SetPositionText(KBasicString());
    }
    OnDirtyNotify();
}

KOrvanPassportDlg* KOrvanPassportDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanPassportDlg>(kKind);
}
