// KOrvanBulletinHistoryDlg: the bulletin history window.
#include "chat/KOrvanBulletinHistoryDlg.h"

#include <algorithm>

#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "base/PopupMenuData.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanDressUpDlg.h"
#include "chat/ChatManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/KVector.h"
#include "input/InputManager.h"
#include "mail/BulletinManager.h"
#include "mail/BulletinWriting.h"
#include "pawn/KPawnBase.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/TipDialogKind.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBulletinHistoryDlg, KDialogBase, 0)

namespace {

// Without an input manager no key counts as held, so links then act as on a plain click.
bool KeyHeld(uint8_t flag) { return CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & flag); }
constexpr uint8_t kShiftFlag = 0x40;
constexpr uint8_t kCtrlFlag = 0x20;

// The chat window and the two bulletin writing windows take links.
bool TakesLinks(KWindowBase* focus) {
    if (!focus || focus->IsHidden() || !focus->m_pParent) return false;
    // A focus whose root is not a KDialogBase gets kind 0 and is refused with the other kinds.
    auto* dialog = dynamic_cast<KDialogBase*>(focus->GetRootParentDialog());
    const uint16_t kind = dialog ? dialog->GetDialogKind() : 0;
    return kind == eDialog_ChannelSetDlg || kind == eDialog_BulletinDlg || kind == eDialog_SimpleBulletinDlg;
}

}  // namespace

KOrvanBulletinHistoryDlg::~KOrvanBulletinHistoryDlg() noexcept(false) = default;

void KOrvanBulletinHistoryDlg::class_PropertiesSetup() {}

KOrvanBulletinHistoryDlg* KOrvanBulletinHistoryDlg::Find() {
    return KWindowManager::Find<KOrvanBulletinHistoryDlg>(kKind);
}

void KOrvanBulletinHistoryDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are bound by position: 0 back picture, 1 text, 2 scroll bar, 3 close button. A
    // missing child or one of another class becomes null, and the methods below test for that
    // before use.
    const int32_t n = m_vecChild.Count();
    m_pBack = n > 0 ? m_vecChild[0] : nullptr;
    m_pText = n > 1 ? dynamic_cast<KRichEditorBase*>(m_vecChild[1]) : nullptr;
    m_pScrollBar = n > 2 ? dynamic_cast<KScrollBarBase*>(m_vecChild[2]) : nullptr;
    m_pClose = n > 3 ? dynamic_cast<KButtonBase*>(m_vecChild[3]) : nullptr;
    if (m_pClose) m_pClose->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnClose(); };
    if (m_pScrollBar && m_pText) m_pScrollBar->SetPosition(m_pText->m_wCurrentPos);
    // Created once and kept, so a second InitWindow reuses it; Destroy gives it up.
    if (!m_pMenuData) m_pMenuData = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::InitWindow")
}

void KOrvanBulletinHistoryDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData && !m_pMenuData->IsDestroyed()) m_pMenuData->Destroy();
    m_pMenuData = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::Destroy")
}


void KOrvanBulletinHistoryDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // The window's own picture is the frame strip: it goes only where the
    // strip lies, never stretched over the window.
    DialogCache::RenderCachedWithoutBack(*this, origin, mode, [this](KRenderInterface*, const KColor& white) {
        DialogCache::DrawFrameStrip(*this, white);
        if (m_pBack) {
            // DrawCacheBackPic takes the colour by pointer, so it gets a copy and the shared white
            // stays as it is.
            KColor colour = white;
            m_pBack->DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &colour, 1, -1, 1);
        }
    });
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::RenderWindow")
}

int KOrvanBulletinHistoryDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // The show sound does not need the text view: a layout without one
    // still sounds.
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    // From here on all work is on the text view, so a layout without one is done.
    if (!m_pText) return result;
    if (!shown) {
        m_pText->ClearData(1);
        return result;
    }
    // Cleared on showing too, although hiding does it: showing the window twice in a row would
    // otherwise list the history twice.
    m_pText->ClearData(1);
    KVector<KBasicString> history;
    // Without a bulletin manager the list stays empty and the window opens blank.
    if (CBulletinManager::Exists()) CBulletinManager::Instance()->GetHistory(history);
    for (const KBasicString& line : history) {
        m_pText->AddParagraph(line, KColor(255, 255, 255, 255), 0, 0);
        if (m_pScrollBar) {
            // One bulletin may take several lines, so the range comes from the line count and not
            // from the number of bulletins. With 20 lines and, say, 12 visible, the bar would run
            // to 8.
            m_pScrollBar->SetRange(m_pText->GetLineCount() - kShownLines);
            m_pScrollBar->SetPosition(m_pText->m_wCurrentPos);
        }
    }
    return result;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnShowWindow")
}

// Moves the text to the bar's position. OnMouseWheel calls it as well, after moving the bar
// itself.
void KOrvanBulletinHistoryDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnScrollBarNotify")
}

int KOrvanBulletinHistoryDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // One line per call, however large delta is; a negative delta goes down. At position 8 with
    // range 8, min(9, 8) keeps 8; at position 0 going up, max(-1, 0) keeps 0.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    // The position is read back from the bar, so text and bar agree even if the bar settled on
    // another value.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnMouseWheel")
}

void KOrvanBulletinHistoryDlg::OnClose() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // OnItemLink may have left a tip on screen, and hiding the window alone does not ask for its
    // removal.
    KWindowManager::Instance()->HideTip();
    KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnClose")
}

// Drops the first and the last character without looking at what they are: "[abc]" has length 5,
// so 3 characters from index 1 give "abc". Two characters or fewer leave no name, and the result
// is empty.
KBasicString KOrvanBulletinHistoryDlg::NameOfLink(const KBasicString& linkText) {
    K_GUARD_BEGIN
    if (linkText.Length() <= 2) return KBasicString();
    return KBasicString(linkText.c_str() + 1, linkText.Length() - 2);
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::NameOfLink")
}

// Returns 1 only when the link went into a plain edit. The rich editor input answers 0 even after
// taking the text, so 0 does not mean that nothing was inserted.
int32_t KOrvanBulletinHistoryDlg::InsertHyperLink(const SHyperLinkData& link) {
    K_GUARD_BEGIN
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!TakesLinks(focus)) return 0;
    KBasicString text;
    if (!bulletin_writing::ItemLinkText(link, text)) return 0;
    if (focus->GetWindowKind() == eWindowKind_RichEditorInput) {
        if (auto* rich = dynamic_cast<KOrvanRichEditorInput*>(focus)) rich->InsertHyperLink(text);
        return 0;
    }
    // The static_cast below relies on this check of the window kind.
    if (focus->GetWindowKind() != eWindowKind_Edit) return 0;
    auto* edit = static_cast<KEdit*>(focus);
    // One item link per line.
    if (edit->GetWindowText().View().find(u"\\T") != std::u16string_view::npos) return 0;
    edit->InsertWindowText(text);
    return 1;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::InsertHyperLink")
}

int KOrvanBulletinHistoryDlg::OnNameLink(uint16_t event, const SHyperLinkData& link) {
    K_GUARD_BEGIN
    if (event == 2) {
        // The sender's player menu.
        if (m_pMenuData) m_pMenuData->Clear();
        CChatManager::ShowNameLinkMenu(this, m_pMenuData, link.m_strText);
        return 1;
    }
    const KBasicString name = NameOfLink(link.m_strText);
    // A link with no name in it still counts as handled.
    if (name.IsEmpty()) return 1;
    // With shift held the click ends here, even if no input has the focus; it must not start a
    // whisper as well.
    if (KeyHeld(kShiftFlag)) {
        // The name goes into the focused input.
        KWindowBase* focus = KWindowManager::GetFocus();
        if (focus && focus->GetWindowKind() == eWindowKind_Edit)
            static_cast<KEdit*>(focus)->InsertWindowText(name);
        else if (focus && focus->GetWindowKind() == eWindowKind_RichEditorInput)
            focus->OnChar(name.c_str());
        return 1;
    }
    // A left click on a sender whispers to it.
    if (KOrvanChannelSetDlg* chat = KOrvansWindowManager::s_pChannelSetDlg) {
        chat->SetNowChatType(0x50);
        chat->SetWhisperTarget(name);
        chat->SetFocusMessageInputBar();
    }
    return 1;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnNameLink")
}

int KOrvanBulletinHistoryDlg::OnItemLink(const SHyperLinkData& link) {
    K_GUARD_BEGIN
    if (KeyHeld(kCtrlFlag) && KWindowManager::Exists())
        if (auto* dressUp = KWindowManager::Instance()->FindDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind))
            dressUp->DressUp(link.m_dwItemId, this, KOrvanTipReferenceData::LinkedItemMergeID(link), nullptr);
    if (KeyHeld(kShiftFlag)) {
        InsertHyperLink(link);
        return 1;
    }
    // The same tip object serves every item link, so the previous item's data has to go first.
    m_ItemTip.ClearTipData();
    // Built outside a tip query: the window names itself as the tip's owner.
    NoteTipDialogKind(this);
    // GenerateLinkedItemTipData reports success with 0; any other result shows no tip.
    if (m_ItemTip.GenerateLinkedItemTipData(link) == 0 && KWindowManager::Exists())
        KWindowManager::Instance()->ShowTip(GetWindowPos(), &m_ItemTip, 3, 0, 0, 0);
    return 1;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnItemLink")
}

int KOrvanBulletinHistoryDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint16_t event = uint16_t(command & 0xFFFF), kind = uint16_t(command >> 16);
    // Tested before the links, because for event 6 the parameter points to a menu item; reading it
    // as link data would misread memory.
    if (event == 6) {
        // A choice of the sender's menu.
        auto* item = reinterpret_cast<SMenuItem*>(param);
        if (!item || !KOrvansWindowManager::Exists()) return 1;
        SPopupMenuChoice choice;
        choice.m_nMenuClass = 0;
        choice.m_dwSource = 6;
        choice.m_pMenuItem = item;
        // The same menu data that OnNameLink filled, so the callback sees the menu the item was
        // chosen from.
        choice.m_pMenuData = m_pMenuData;
        KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        return 1;
    }
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    if (!link) return 0;  // a link without its data
    if (kind == kNameLink && (event == 1 || event == 2)) return OnNameLink(event, *link);
    if (kind == kItemLink && event == 1) return OnItemLink(*link);
    return 0;
    K_GUARD_END(u"KOrvanBulletinHistoryDlg::OnCommand")
}
