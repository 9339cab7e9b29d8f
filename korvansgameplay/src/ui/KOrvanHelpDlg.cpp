/*
 * Fills a tree with help groups and topics from CHelpInfoManager and shows the text of the chosen
 * topic in a viewer. KOrvanHelpVirClass holds the shared behaviour; the two dialogs derived from
 * it differ here in their kind, and the loaded region decides which one is used. A click on a
 * leaf, a jump to a tag and an opening by index all end in ShowExposition, which replaces the
 * viewer's content. InitWindow binds the tree and the viewer, and the methods that use them later
 * test them for null.
 */
#include "ui/KOrvanHelpDlg.h"

#include "base/OrvansDialogKinds_Ui_Help.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/HelpInfoManager.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KHelpTreeCtrl, KTreeCtrl, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanHelpVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanHelpDlg, KOrvanHelpVirClass, 0)

const uint16_t KOrvanHelpDlg::kKind = eDialog_HelpDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanHelpExtendDlg, KOrvanHelpVirClass, 0)

const uint16_t KOrvanHelpExtendDlg::kKind = eDialog_HelpExtendDlg;

void KHelpTreeCtrl::class_PropertiesSetup() {}
void KOrvanHelpVirClass::class_PropertiesSetup() {}
void KOrvanHelpDlg::class_PropertiesSetup() {}
void KOrvanHelpExtendDlg::class_PropertiesSetup() {}

// Both the search for the help dialog and the call that shows it take their kind from here, so
// they agree on which dialog is meant.
uint16_t KOrvanHelpVirClass::RegionHelpKind() {
    K_GUARD_BEGIN
    return KSystemConfig::IsEnglishRegionLoaded() ? uint16_t(eDialog_HelpExtendDlg) : uint16_t(eDialog_HelpDlg);
    K_GUARD_END(u"KOrvanHelpVirClass::RegionHelpKind")
}

KOrvanHelpVirClass* KOrvanHelpVirClass::FindRegionHelp() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanHelpVirClass>(RegionHelpKind());
    K_GUARD_END(u"KOrvanHelpVirClass::FindRegionHelp")
}

// Returns null and shows nothing when the region's dialog is not found.
KOrvanHelpVirClass* KOrvanHelpVirClass::OpenRegionExposition(int32_t index) {
    K_GUARD_BEGIN
    auto* help = FindRegionHelp();
    if (!help) return nullptr;
    // The dialog is shown before the text goes in, because OnShowWindow clears the viewer on a
    // show and would wipe a text loaded earlier.
    KWindowManager::Instance()->ShowDialog(eShow_Show, RegionHelpKind(), 0);
    help->ShowExposition(index);
    return help;
    K_GUARD_END(u"KOrvanHelpVirClass::OpenRegionExposition")
}

// Returns 0 when the tag was reached and -1 when the dialog, the tree or the tag is missing. On an
// unknown tag the dialog is already open and stays open.
int32_t KOrvanHelpVirClass::OpenRegionHelpTag(const KBasicString& tag) {
    K_GUARD_BEGIN
    auto* help = FindRegionHelp();
    if (!help) return -1;
    KWindowManager::Instance()->ShowDialog(eShow_Show, RegionHelpKind(), 0);
    // This must follow the show as well: OnShowWindow drops the tree's selection, and GotoHelpTag
    // reads the selected node.
    return help->GotoHelpTag(tag, u'\\');
    K_GUARD_END(u"KOrvanHelpVirClass::OpenRegionHelpTag")
}

int KHelpTreeCtrl::OnClickNode(CTreeNode* node, const KPoint& point) {
    K_GUARD_BEGIN
    const int result = KTreeCtrl::OnClickNode(node, point);
    // A node with children gets just the base handling, so clicking a group that has topics leaves
    // the viewer's text alone.
    if (!node || node->m_pFirstChild) return result;
    // The static cast relies on BuildTree, which puts CHelpTreeNode objects into the tree and no
    // other node type.
    if (auto* help = KOrvanHelpVirClass::FindRegionHelp())
        help->ShowExposition(static_cast<CHelpTreeNode*>(node)->m_nIndex);
    return result;
    K_GUARD_END(u"KHelpTreeCtrl::OnClickNode")
}

void KOrvanHelpVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are found by layout position, and the type is tested before the cast. A reordered
    // layout therefore leaves a null pointer instead of a wrongly cast one.
    if (m_vecChild.Count() > kTreePosition && m_vecChild[kTreePosition]->IsKindOf(KRUNTIME_CLASS(KHelpTreeCtrl)))
        m_pTree = static_cast<KHelpTreeCtrl*>(m_vecChild[kTreePosition]);
    if (m_vecChild.Count() > kViewerPosition &&
        m_vecChild[kViewerPosition]->IsKindOf(KRUNTIME_CLASS(KOrvanTextImageViewer)))
        m_pViewer = static_cast<KOrvanTextImageViewer*>(m_vecChild[kViewerPosition]);
    if (!m_pTree || !m_pViewer)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanHelpVirClass::InitWindow() dialog %d: layout child 3 (KHelpTreeCtrl) or 4 "
                                            u"(KOrvanTextImageViewer) missing\n",
                                            int32_t(GetDialogKind()));
    BuildTree();
    K_GUARD_END(u"KOrvanHelpVirClass::InitWindow")
}

// Builds two levels, visible groups and their visible items. A hidden group takes its items with
// it, even those marked visible.
void KOrvanHelpVirClass::BuildTree() {
    K_GUARD_BEGIN
    if (!m_pTree || !CHelpInfoManager::Exists()) return;
    const KColor white{255, 255, 255, 255};
    for (const auto& group : CHelpInfoManager::Instance()->m_vecGroups) {
        if (!group->m_bVisible) continue;
        auto* groupNode = new CHelpTreeNode;
        // A group has no text of its own, so it carries -1; an item carries the index that
        // GetHelpText looks up.
        groupNode->m_nIndex = -1;
        if (!m_pTree->AddNode(groupNode, nullptr, group->m_strTitle, 14, &white, eTreeAdd_LastChild)) continue;
        for (const auto& item : group->m_vecItems) {
            if (!item->m_bVisible) continue;
            auto* itemNode = new CHelpTreeNode;
            itemNode->m_nIndex = item->m_nIndex;
            m_pTree->AddNode(itemNode, groupNode, item->m_strTitle, 14, &white, eTreeAdd_LastChild);
        }
    }
    m_pTree->UpdateTreeLayout();
    K_GUARD_END(u"KOrvanHelpVirClass::BuildTree")
}

void KOrvanHelpVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanHelpVirClass::RenderWindow")
}

int KOrvanHelpVirClass::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (m_pTree && m_pViewer) {
            // Each opening starts with a collapsed tree, no selection and an empty viewer,
            // whatever was read last time.
            m_pTree->SetAllExpand(0);
            m_pTree->m_pSelectNode = nullptr;
            m_pTree->UpdateScrollBar();
            m_pViewer->ClearSubWindow();
        }
    }
    return result;
    K_GUARD_END(u"KOrvanHelpVirClass::OnShowWindow")
}

void KOrvanHelpVirClass::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanHelpVirClass::OnCancel") }

void KOrvanHelpVirClass::ShowExposition(int32_t index) {
    K_GUARD_BEGIN
    KBasicString text;
    const bool found = CHelpInfoManager::Exists() && CHelpInfoManager::Instance()->GetHelpText(index, text) == 0;
    // Two fallbacks: an index that is not found shows kNoTextString, and one that is found with an
    // empty text shows kEmptyTextString. The viewer thus gets a message rather than a blank page.
    if ((!found || text.IsEmpty()) && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->GetStringInfoData(found ? kEmptyTextString : kNoTextString, text);
    if (!m_pViewer) return;
    m_pViewer->ClearSubWindow();
    m_pViewer->ParseHelpScript_AddWindow(text);
    K_GUARD_END(u"KOrvanHelpVirClass::ShowExposition")
}

int32_t KOrvanHelpVirClass::GotoHelpTag(const KBasicString& tag, char16_t separator) {
    K_GUARD_BEGIN
    if (!m_pTree) return -1;
    if (m_pTree->GotoTag(tag, separator) != 0) return -1;
    // The cast also gives null when nothing is selected, so that case returns -1 too.
    auto* node = dynamic_cast<CHelpTreeNode*>(m_pTree->m_pSelectNode);
    if (!node) return -1;
    ShowExposition(node->m_nIndex);
    return 0;
    K_GUARD_END(u"KOrvanHelpVirClass::GotoHelpTag")
}
