/*
 * Makes a group of check boxes act as a single choice. InitWindow gathers the check-box children,
 * their change commands arrive in OnCommand, and SetSelectIndex leaves one checked before the
 * parent is told the new index.
 */
#include "ui/KOptionBox.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KCheckBox.h"

IMPLEMENT_KRUNTIME_CLASS(KOptionBox, KWindowBase, 0)

namespace {
constexpr int kOptionBoxLogCategory = 13;
}  // namespace

void KOptionBox::class_PropertiesSetup() {}

void KOptionBox::InitWindow() {
    K_GUARD_BEGIN
    for (KWindowBase* child : m_vecChild) {
        if (!child || !child->IsKindOf(KRUNTIME_CLASS(KCheckBox))) continue;
        auto* box = static_cast<KCheckBox*>(child);
        bool taken = false;
        // Skipping boxes already in the list keeps a repeated call from adding them twice.
        for (KCheckBox* item : m_vecItem) taken = taken || item == box;
        if (taken) continue;
        // A box without an ID takes its list position: the third one gets 2.
        if (box->m_wID == KCheckBox::kNoID) box->m_wID = uint16_t(m_vecItem.Count());
        AddCheckBox(box);
    }
    K_GUARD_END(u"KOptionBox::InitWindow")
}

// Returns the first match, so with duplicate IDs the later box is never found.
int32_t KOptionBox::FindItemByID(uint16_t id) const {
    for (int32_t i = 0; i < m_vecItem.Count(); ++i)
        if (m_vecItem[i] && m_vecItem[i]->m_wID == id) return i;
    return -1;
}

void KOptionBox::SetSelectIndex(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= m_vecItem.Count()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kOptionBoxLogCategory,
                                            u"KOptionBox::SetSelectIndex() nIndex out of range!! nIndex = %x\n", index);
        K_FATAL_ASSERT(u"KOptionBox", 62, u"");
    }
    // Clearing all items first lets this work whatever was checked before.
    for (KCheckBox* item : m_vecItem)
        if (item) item->SetCheck(0);
    if (m_vecItem[index]) m_vecItem[index]->SetCheck(1);
    m_nSelectIndex = index;
    K_GUARD_END(u"KOptionBox::SetSelectIndex")
}

int KOptionBox::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != kItemCommand) return 0;
    // The sender's ID sits in bits 16 to 31 of the parameter.
    const uint16_t id = uint16_t((uintptr_t(param) >> 16) & 0xFFFF);
    const int32_t index = FindItemByID(id);
    if (index < 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kOptionBoxLogCategory,
                                            u"KOptionBox: no check box carries ID %d; the change is ignored\n",
                                            int32_t(id));
        return 1;
    }
    SetSelectIndex(index);
    // Box ID 3 with index 2 is sent as 0x30002.
    if (m_pParent) m_pParent->OnCommand(kChoiceCommand, intptr_t((uint32_t(m_wBoxID) << 16) + uint32_t(index)));
    return 1;
    K_GUARD_END(u"KOptionBox::OnCommand")
}
