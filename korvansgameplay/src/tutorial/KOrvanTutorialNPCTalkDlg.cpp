/*
 * Fills the NPC talk window with fixed lines for lessons 3 and 4. Each UpdateTutorialData method
 * works in the same bracket: BeginPage resets the page and sets name and description, AddQuestLine
 * and AddTalkLine append to m_pContent, and EndPage measures the result and shows it. Lines must
 * be added between the two, or they are lost to the reset or missing from the height. OnCommand
 * takes every command without acting, so a click on a line does nothing here.
 */
#include "tutorial/KOrvanTutorialNPCTalkDlg.h"

#include "base/NpcTalkResponse.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "missions/KNPCTalkContent.h"
#include "missions/MissionMsgManager.h"
#include "pawn/KNPCBase.h"
#include "tutorial/TutorialManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialNPCTalkDlg, KOrvanNPCTalkDlg, 0)

namespace tutorialtalk {

// Gives an empty text when there is no string manager; a failed lookup is not reported to the
// caller.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace tutorialtalk

void KOrvanTutorialNPCTalkDlg::class_PropertiesSetup() {}

KOrvanTutorialNPCTalkDlg* KOrvanTutorialNPCTalkDlg::FindTutorial() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTutorialNPCTalkDlg>(kKind);
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::FindTutorial")
}

void KOrvanTutorialNPCTalkDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanNPCTalkDlg::InitWindow();
    // The lesson closes the window itself: the quit button answers nothing.
    if (m_pButton[eBtn_Quit]) m_pButton[eBtn_Quit]->m_pfnClickHandler = nullptr;
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::InitWindow")
}

void KOrvanTutorialNPCTalkDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Goes straight to KDialogBase, past any drawing of KOrvanNPCTalkDlg.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::RenderWindow")
}

int KOrvanTutorialNPCTalkDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else if (CTipManager::Exists()) {
        // Hidden together with the window, so that its tip does not stay behind on the screen.
        CTipManager::Instance()->HideTip(this);
    }
    return rc;
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::OnShowWindow")
}

int KOrvanTutorialNPCTalkDlg::OnCommand(uint32_t command, intptr_t param) {
    (void)command, (void)param;
    return 1;
}

void KOrvanTutorialNPCTalkDlg::BeginPage() {
    K_GUARD_BEGIN
    KNPCBase* npc = CTutorialManager::Exists()
                        ? CTutorialManager::Instance()->GetOfflineActor(CTutorialManager::eOffline_Quest)
                        : nullptr;
    // The name needs the actor, its data and a text slot 0; if one is missing, the slot keeps what
    // it held.
    if (npc && npc->m_pNPCData && GetStaticTextCount() > 0) SetStaticText(npc->m_pNPCData->m_strName, 0);
    // SwitchPage takes no argument, so the wanted page has to be stored before the call.
    m_nRequestPage = kTalkPage;
    SwitchPage();
    ResetUIComponent();
    // Set after the reset, which could otherwise wipe it.
    SetDescript(tutorialtalk::Text(kDescription));
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::BeginPage")
}

void KOrvanTutorialNPCTalkDlg::AddTalkLine(int32_t index, uint32_t stringId) {
    K_GUARD_BEGIN
    if (!m_pContent) return;
    SNpcTalkItem item;
    // Every talk line carries the same command; only index and text differ.
    item.wItemType = kTalkCommand;
    m_pContent->AddChat(index, tutorialtalk::Text(stringId), item, 0);
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::AddTalkLine")
}

bool KOrvanTutorialNPCTalkDlg::AddQuestLine(int32_t state, uint16_t command) {
    K_GUARD_BEGIN
    KBasicString name;
    // False means just one thing, that the quest's name could not be had. The result is still true
    // when there is no content to add the line to.
    if (!CMissionMsgManager::Exists() || CMissionMsgManager::Instance()->GetQuestMsg(kQuest, name) != 0) return false;
    if (m_pContent) {
        SNpcTalkItem item;
        item.wItemType = command;
        item.qwPARAM1 = kQuest;
        m_pContent->AddListedMission(0, name, state, item);
    }
    return true;
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::AddQuestLine")
}

void KOrvanTutorialNPCTalkDlg::EndPage() {
    K_GUARD_BEGIN
    if (m_pContent) m_pContent->CalcTotalHeight();
    ShowClientWindows(1);
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::EndPage")
}

void KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson3() {
    K_GUARD_BEGIN
    BeginPage();
    for (int32_t i = 0; i < 3; ++i) AddTalkLine(i, kTalkLines[i]);
    EndPage();
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson3")
}

void KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Accept() {
    K_GUARD_BEGIN
    BeginPage();
    // The quest line comes first and the talk line follows at index 1. Without a quest name both
    // are left out, yet the page is still finished and shown.
    if (AddQuestLine(KNPCTalkContent::kOffered, kOfferCommand)) AddTalkLine(1, kTalkLines[0]);
    EndPage();
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Accept")
}

void KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Process() {
    K_GUARD_BEGIN
    BeginPage();
    // No quest line stands above it on this page, so the talk line takes index 0.
    AddTalkLine(0, kTalkLines[0]);
    EndPage();
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Process")
}

void KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Complete() {
    K_GUARD_BEGIN
    BeginPage();
    // Laid out like the offer page, but with the completable state and its own command.
    if (AddQuestLine(KNPCTalkContent::kCompletable, kReadyCommand)) AddTalkLine(1, kTalkLines[0]);
    EndPage();
    K_GUARD_END(u"KOrvanTutorialNPCTalkDlg::UpdateTutorialData_Lesson4_Complete")
}
