/*
 * Puts a chat link to an item into the text input that has the focus and returns 1, or returns 0
 * and leaves that input as it was. The focused window is checked first, by its root dialog and its
 * window kind. After that the item is packed into a byte block, the block is turned into link
 * text, and the text goes to whichever of the two input types was found.
 */
#include "items/ItemChatLink.h"

#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "ui/KDialogBase.h"
#include "ui/KEdit.h"
#include "ui/KItemLinkText.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KWindowManager.h"

namespace {

void ItemChatLinkDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A null root also ends here with false, since dynamic_cast of a null pointer gives null.
bool IsLinkTargetDialog(KWindowBase* root) {
    auto* dialog = dynamic_cast<KDialogBase*>(root);
    if (!dialog) return false;
    const uint16_t kind = dialog->GetDialogKind();
    return kind == eDialog_ChannelSetDlg || kind == eDialog_BulletinDlg || kind == eDialog_SimpleBulletinDlg;
}

// A record key the item does not carry (a negative index) finds no record.
uint32_t RecordKey(int32_t index) { return index >= 0 ? uint32_t(index) : 0xFFFFFFFFu; }

}  // namespace

namespace ItemChatLink {

int32_t InsertIntoFocusedInput(const CCompItemData* item) {
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!focus || !focus->m_pParent || !IsLinkTargetDialog(focus->GetRootParentDialog())) return 0;
    const int32_t kind = focus->GetWindowKind();
    auto* richInput = kind == eWindowKind_RichEditorInput ? dynamic_cast<KOrvanRichEditorInput*>(focus) : nullptr;
    auto* edit = kind == eWindowKind_Edit ? dynamic_cast<KEdit*>(focus) : nullptr;
    if (!richInput && !edit) return 0;
    // A plain edit that already holds \T takes no further link; the rich input has no such limit
    // here.
    if (edit && edit->GetWindowText().View().find(u"\\T") != std::u16string_view::npos) {
        ItemChatLinkDebug(u"Link>1");
        return 0;
    }
    if (!item) {
        ItemChatLinkDebug(u"Debug: item link GetItemByIdx");
        return 0;
    }
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    KBasicString text;
    // The order matters: PackInChat_New fills the block that BuildLinkText then reads, and an item
    // ID of 0 stops before either runs.
    if (item->GetItemID() == 0 || item->PackInChat_New(block, CCompItemData::kChatLinkSize) < 0 ||
        KItemLinkText::BuildLinkText(block, size_t(KItemLinkText::kPackedBytes), RecordKey(item->nForgeNameIdx),
                                     RecordKey(item->nLowerLevIdx), text) != KItemLinkText::kLinkDone) {
        ItemChatLinkDebug(u"Debug: item link PackInChat");
        return 0;
    }
    if (richInput)
        richInput->InsertHyperLink(text);
    else
        edit->InsertWindowText(text);
    return 1;
}

}  // namespace ItemChatLink
