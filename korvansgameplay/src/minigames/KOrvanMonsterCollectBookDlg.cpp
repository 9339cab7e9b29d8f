/*
 * Runs a monster collection book: a dialog with one page per zone, each showing a tree of monsters
 * in groups, beside a detail panel and an optional title page. On start the dialog takes its
 * children in layout order, reads one table per zone and gives the rows to the pages. A page keeps
 * nodes as the real state and copies them to tree rows for display, so it also works without a
 * tree. Clicks and page turns send short requests, and new state enters through the page's update
 * methods, which change the node first and its row after. Tree rows reach the panel through the
 * static book pointer.
 */
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "ui/DialogCacheDraw.h"
#include "base/OrvansDialogKinds_Activity.h"
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "minigames/KOrvanSummonMonsterDlg.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <tinyxml.h>

#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/StringInfoManager.h"
#include "files/FileIO.h"
#include "minigames/PlayerMiniGameState.h"
#include "particles/EmitterManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMobCollectTreeCtrl, KTreeCtrl, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanMCollectBookZonePage, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanMonsterCollectBookDlg, KDialogBase, 0)

const uint16_t KOrvanMonsterCollectBookDlg::kKind = eDialog_MonsterCollectBookDlg;

// Set near the end of InitWindow and cleared by Destroy, so each user must test it for null before
// use.
KOrvanMonsterCollectBookDlg* KOrvanMonsterCollectBookDlg::s_pBook = nullptr;

namespace {
constexpr int32_t kBookLogCategory = 13;
// Column 0 is the serial, 2 the group type, 3 the label, 4 the NPC id, 5 the item id and 6 the
// turn value. Column 1 is not read but still counts towards the seven a line must have.
constexpr int32_t kBookTableColumns = 7;
// Valid group types run from 1 to this number; a type outside that range ends a page's list of
// groups.
constexpr int32_t kBookGroupTypes = 5;
// Route and main type head each request sent here; the command byte after them tells the requests
// apart (1, 3 and 5 are in use).
constexpr uint8_t kBookRequestRoute = 3;
constexpr uint8_t kBookMainType = 33;

// Gives null both when there is no NPC manager and when the lookup returns anything but 0, so a
// caller needs one test only.
const SNPCData* BookNpc(int32_t npcId) {
    if (!CNPCManager::Exists()) return nullptr;
    SNPCData* npc = nullptr;
    return CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 ? npc : nullptr;
}

// Without a string manager the text stays empty, so captions come out blank instead of the caller
// failing.
KBasicString BookString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The payload is four bytes by position: zone, monster and two zeros. Both indices are single
// bytes, so callers must pass values from 0 to 255. Command 5 needs the third byte for a number
// and therefore builds its own message in OnCalcOKCallBack.
void SendBookRequest(uint8_t cmd, uint8_t zone, uint8_t monster) {
    CMessageWriter message;
    WriteProtoHeader(message, kBookRequestRoute, kBookMainType, cmd);
    message.WriteU8(zone);
    message.WriteU8(monster);
    message.WriteU8(0);
    message.WriteU8(0);
    SendGameMessage(message, false);
}

constexpr double kTabSwitchPace = 0.5;  // seconds between two monster-tab requests
// Captions of the group types are consecutive string ids from here: type 1 reads 17406 and type 5
// reads 17406 + 4 = 17410.
constexpr uint32_t kGroupCaptionFirst = 17406;
// This text is joined to the label and name to make the caption of state 3.
constexpr uint32_t kCollectedSuffix = 17451;
constexpr uint32_t kTitleString = 6559;
constexpr uint32_t kTurnedTipString = 6170;
constexpr int32_t kRowFontSize = 14;

// Splits a 0xAARRGGBB value into a colour whose first byte is alpha: 0xFF502800 becomes 255, 80,
// 40, 0.
KColor BookColour(uint32_t argb) {
    return KColor{uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}
}  // namespace

// ---- the tree's rows --------------------------------------------------------------------------

// The row's place is its rectangle on the screen; the tree's indent (the
// room of a group's open/close button) moves only the marks, not the caption.
void CMobCollectTreeNode::RenderRow(int32_t indent, const KColor& colour, bool hover) {
    // Later drawing lies over earlier drawing: the caption in the row's colour comes first, then
    // the mark, the panel's picture and, for the monster turned into, the caption again in red.
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const int32_t x = m_rcNode.left, y = m_rcNode.top;
    renderer->DrawText(x + 16, y + 2, m_strCaption.c_str(), &colour, 0, 0, m_nFontSize);
    // BuildTreeRows gives an index to monster rows only, so a negative one means there is no
    // monster, and mark, picture and tip do not apply.
    if (m_nMonsterIndex < 0) return;  // a group row
    if (m_bCollectedMark) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(KBasicString(u"BOOK.BOOK018"), 0.0f, 0.0f, float(x + indent), float(y + 2), 32.0f, 32.0f,
                           0.75f, 0.75f, 0, &white, 0, 0, 1);
    }
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    // The panel's turned picture beside the row of the monster turned into.
    if (KOrvanMCollectBookMonsterInfo* panel = book ? book->GetMonsterInfo() : nullptr)
        panel->RenderTurnedPic(KPoint{x + 210, y}, m_wTurnValue);
    const bool turned = book && book->IsTurnedInto(m_wTurnValue);
    // The red caption goes to exactly the same place as the first one and covers it. The row's
    // stored colour is left alone, so the row looks normal again as soon as the turn ends.
    if (turned) {
        const KColor red{255, 255, 0, 0};
        renderer->DrawText(x + 16, y + 2, m_strCaption.c_str(), &red, 0, 0, m_nFontSize);
    }
    // Only the hovered row may touch the tip. If rows drawn in their normal state went on from
    // here, they would hide the tip which the hovered row has just shown.
    if (!hover || !book || !KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    if (turned) {
        KBasicString tip;
        windows->GetUIStringbyID(kTurnedTipString, &tip);
        windows->ShowTip(KPoint{x + 210, y}, tip);
    } else {
        windows->HideTip();
    }
    K_GUARD_END(u"CMobCollectTreeNode::RenderRow")
}

void CMobCollectTreeNode::RenderNormal(int32_t indent) { K_GUARD_BEGIN RenderRow(indent, m_NormalColor, false);  K_GUARD_END(u"CMobCollectTreeNode::RenderNormal") }

void CMobCollectTreeNode::RenderHover(int32_t indent) { K_GUARD_BEGIN RenderRow(indent, m_HoverColor, true);  K_GUARD_END(u"CMobCollectTreeNode::RenderHover") }

// Does not go through RenderRow: it draws a half transparent bar and the panel's turned picture,
// but no caption, mark or tip.
void CMobCollectTreeNode::RenderSelected(int32_t indent) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    const KColor mark{128, 255, 255, 255};
    // A row without the collected mark gets a bar 8 wider: a row 200 wide has a bar of 208, or of
    // 200 once it is marked.
    const int32_t width = m_rcNode.right - m_rcNode.left + (m_bCollectedMark ? 0 : 8);
    g_KRenderInterface->DrawTile(KBasicString(u"BOOK.BOOK015"), 0.0f, 0.0f, float(m_rcNode.left + indent),
                                 float(m_rcNode.top + 2), float(width), float(m_rcNode.bottom - m_rcNode.top), 1.0f,
                                 1.0f, 0, &mark, 0, 0, 1);
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (KOrvanMCollectBookMonsterInfo* panel = book && m_nMonsterIndex >= 0 ? book->GetMonsterInfo() : nullptr)
        panel->RenderTurnedPic(KPoint{m_rcNode.left + 210, m_rcNode.top}, m_wTurnValue);
    K_GUARD_END(u"CMobCollectTreeNode::RenderSelected")
}

// ---- the tree ---------------------------------------------------------------------------------

void KMobCollectTreeCtrl::class_PropertiesSetup() {}

// Replaces only the alpha byte of the frame, group and monster colours, so the red, green and blue
// chosen by a monster's state survive the fade. Two nested loops are enough because BuildTreeRows
// makes just two levels below the root.
void KMobCollectTreeCtrl::ApplyRowAlpha(uint8_t alpha) {
    K_GUARD_BEGIN
    m_FrameColor.a = alpha;
    // The frame's alpha is set before this test, so the frame of a tree without a root fades as
    // well.
    if (!m_pRootNode) return;
    for (CTreeNode* group = m_pRootNode->m_pFirstChild; group; group = group->m_pNextSibling) {
        group->m_NormalColor.a = group->m_HoverColor.a = alpha;
        for (CTreeNode* n = group->m_pFirstChild; n; n = n->m_pNextSibling) n->m_NormalColor.a = n->m_HoverColor.a = alpha;
    }
    K_GUARD_END(u"KMobCollectTreeCtrl::ApplyRowAlpha")
}

void KMobCollectTreeCtrl::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    // The rows fade with the tree: their colours carry its alpha level as
    // it is now, not as it was when their state arrived.
    if (mode != 1 && !m_bHidden) ApplyRowAlpha(GetAlphaLevel(1));
    KTreeCtrl::RenderWindow(origin, mode);
    // Live over the dialog's cache like the rows, so the flag shows at once.
    if (mode == 1 || m_bHidden || !m_bShowFrame || !g_KRenderInterface || GetAlphaLevel(0) == 0) return;
    m_bNeedCalculateAlpha = 1;
    const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
    const float right = x + float(m_nWidth), bottom = y + float(m_nHeight);
    // The point list is a member used again for each drawing; unless it is emptied first, the old
    // corners would be drawn along with the new ones.
    m_vecFramePoints.Resize(0);
    // Four sides need five points, as the first corner is repeated to close the outline. A tree at
    // 10, 20 with size 100 by 50 gives (10,20), (110,20), (110,70), (10,70) and (10,20).
    for (const auto& [px, py] : {std::pair{x, y}, std::pair{right, y}, std::pair{right, bottom}, std::pair{x, bottom},
                                 std::pair{x, y}})
        m_vecFramePoints.PushBack(KVector3{px, py, 0.0f});
    g_KRenderInterface->Draw2DLine(&m_FrameColor, m_vecFramePoints, 3);
    K_GUARD_END(u"KMobCollectTreeCtrl::RenderWindow")
}

// Two key codes are meant for the dialog around the tree and are passed up to it together with the
// focus; other keys stay with the base tree.
int KMobCollectTreeCtrl::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1 && key != 20) return KTreeCtrl::OnKey(key);
    KWindowBase* top = GetRootParentDialog();
    // If the tree were its own root, passing the key on would call this method again without end.
    if (!top || top == this) return 0;
    // The tree gives up the focus before the dialog takes it, so the keys that follow go to the
    // dialog too.
    ReleaseFocus();
    top->ObtainFocus();
    return top->OnKey(key);
    K_GUARD_END(u"KMobCollectTreeCtrl::OnKey")
}

// The base tree handles the click first and its result is what the caller gets, whether or not the
// page then acts on the row.
int KMobCollectTreeCtrl::OnClickNode(CTreeNode* node, const KPoint& point) {
    K_GUARD_BEGIN
    const int result = KTreeCtrl::OnClickNode(node, point);
    auto* row = dynamic_cast<CMobCollectTreeNode*>(node);
    auto* page = dynamic_cast<KOrvanMCollectBookZonePage*>(m_pParent);
    // Only a childless row with a monster index is reported, so clicks on groups send no request.
    // The page is found by casting the direct parent, so the tree must sit immediately below its
    // zone page.
    if (row && !row->m_pFirstChild && row->m_nMonsterIndex >= 0 && page) page->OnClickNode(row->m_nMonsterIndex);
    return result;
    K_GUARD_END(u"KMobCollectTreeCtrl::OnClickNode")
}

// The first monster is two levels below the root: the first child of the first group. With an
// empty first group the cast receives null and returns null.
CMobCollectTreeNode* KMobCollectTreeCtrl::GetFirstNode() const {
    if (!m_pRootNode || !m_pRootNode->m_pFirstChild) return nullptr;
    return dynamic_cast<CMobCollectTreeNode*>(m_pRootNode->m_pFirstChild->m_pFirstChild);
}

// Searches the monsters of each group in turn. Serials strictly increase within a zone's table, so
// an index occurs once at most and the first match is the right one.
CMobCollectTreeNode* KMobCollectTreeCtrl::FindRow(int32_t monster) const {
    K_GUARD_BEGIN
    if (!m_pRootNode || monster < 0) return nullptr;
    for (CTreeNode* group = m_pRootNode->m_pFirstChild; group; group = group->m_pNextSibling)
        for (CTreeNode* n = group->m_pFirstChild; n; n = n->m_pNextSibling)
            if (auto* row = dynamic_cast<CMobCollectTreeNode*>(n); row && row->m_nMonsterIndex == monster) return row;
    return nullptr;
    K_GUARD_END(u"KMobCollectTreeCtrl::FindRow")
}

// ---- the zone page ----------------------------------------------------------------------------

void KOrvanMCollectBookZonePage::class_PropertiesSetup() {}

// Returns 0 without an element and 1 otherwise. A zone index that is still negative afterwards is
// replaced by the page's place when the book starts.
int KOrvanMCollectBookZonePage::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    LayoutReadInt(element, "ZoneIndex", m_nZoneIndex);
    return 1;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::XMLSetProperties")
}

// The tree has to be the page's first child. With no child, or one of another type, m_pTree is
// null and the page goes on keeping nodes without showing them.
void KOrvanMCollectBookZonePage::InitWindow() {
    K_GUARD_BEGIN
    m_pTree = m_vecChild.Count() > 0 ? dynamic_cast<KMobCollectTreeCtrl*>(m_vecChild[0]) : nullptr;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::InitWindow")
}

void KOrvanMCollectBookZonePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::RenderWindow")
}

void KOrvanMCollectBookZonePage::OnGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    if (!m_pTree) return;
    if (event == 2) m_pTree->SetFrame(0);
    if (event == 3) m_pTree->SetFrame(1);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::OnGameUIEvent")
}

CMobCollectTreeNode* KOrvanMCollectBookZonePage::Row(int32_t monster) const {
    K_GUARD_BEGIN
    return m_pTree ? m_pTree->FindRow(monster) : nullptr;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::Row")
}

// Copies in one direction only, from node to row. A node may have no row, because the page has no
// tree or the row could not be added, and then nothing happens.
void KOrvanMCollectBookZonePage::SyncRow(const SNode& node) const {
    K_GUARD_BEGIN
    CMobCollectTreeNode* row = Row(node.nMonster);
    if (!row) return;
    row->m_nState = node.nState;
    row->m_nKeys = node.nRegistered;
    row->m_strCaption = node.strCaption;
    row->m_NormalColor = BookColour(node.dwNormalColour);
    row->m_HoverColor = BookColour(node.dwHoverColour);
    row->m_bCollectedMark = node.bCollectedMark;
    // The caption changes with the state, for instance from label and question marks to label and
    // name, so its size has to be measured again.
    if (g_KRenderInterface) {
        row->m_nTextWidth = int32_t(g_KRenderInterface->CalcTextWidth(row->m_strCaption.c_str(), kRowFontSize, 0));
        row->m_nTextHeight = int32_t(g_KRenderInterface->GetFontHeight(kRowFontSize, 0));
    }
    K_GUARD_END(u"KOrvanMCollectBookZonePage::SyncRow")
}

// A null node, or one without a row, leaves the tree's present selection as it is.
void KOrvanMCollectBookZonePage::SelectRow(const SNode* node) const {
    K_GUARD_BEGIN
    if (!m_pTree) return;
    if (CMobCollectTreeNode* row = node ? Row(node->nMonster) : nullptr) m_pTree->m_pSelectNode = row;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::SelectRow")
}

// The rows of the tree from the nodes: a group row per group type, its
// monsters' rows under it; then the tree's pictures and layout.
void KOrvanMCollectBookZonePage::BuildTreeRows() {
    K_GUARD_BEGIN
    if (!m_pTree) return;
    if (m_pTree->m_pRootNode) m_pTree->DeleteNodeList(m_pTree->m_pRootNode->m_pFirstChild);
    // The selected row may be one of those just deleted, so the pointer is dropped before new rows
    // are added.
    m_pTree->m_pSelectNode = nullptr;
    const KColor black{255, 0, 0, 0};
    const uint32_t alpha = uint32_t(TreeAlpha()) << 24;
    for (size_t g = 0; g < m_vecGroupTypes.size(); ++g) {
        auto* group = new CMobCollectTreeNode();
        // The tree takes over a node only if AddNode succeeds; otherwise it still belongs to this
        // method and is freed here. A failed group also stops the build, since its monsters would
        // have no parent.
        if (!m_pTree->AddNode(group, nullptr, m_vecGroupCaptions[g], kRowFontSize, &black, eTreeAdd_LastChild)) {
            delete group;
            break;
        }
        group->m_NormalColor = BookColour(alpha);
        group->m_HoverColor = BookColour(alpha | kHoverRgb);
        // All nodes are scanned for each group and those of other types are passed over, so the
        // monsters under a group keep the order of the table.
        for (const SNode& node : m_vecNodes) {
            if (node.nType != m_vecGroupTypes[g]) continue;
            auto* row = new CMobCollectTreeNode();
            // A monster whose row cannot be added is left out of the display only; its node stays
            // and still counts for completion.
            if (!m_pTree->AddNode(row, group, node.strCaption0, kRowFontSize, &black, eTreeAdd_LastChild)) {
                delete row;
                continue;
            }
            row->m_nGroupType = node.nType;
            row->m_nMonsterIndex = node.nMonster;
            row->m_wNpcID = uint16_t(node.nNpcID);
            row->m_strCaption0 = node.strCaption0;
            row->m_strCaption12 = node.strCaption12;
            row->m_strCaption3 = node.strCaption3;
            row->m_nItemID = node.nItemID;
            row->m_wTurnValue = node.wTurnValue;
            // A new row starts with the same black as a newly made node. Colours and captions for
            // a known state arrive later through SyncRow.
            row->m_NormalColor = BookColour(alpha);
            row->m_HoverColor = BookColour(alpha | kHoverRgb);
        }
    }
    m_pTree->m_strGroupOpenPic = u"BOOK.BOOK014";
    m_pTree->m_strGroupClosedPic = u"BOOK.BOOK013";
    // The names are kept in the tree, and a picture object that already exists is given its name
    // directly as well.
    if (m_pTree->m_pExpandedPic && m_pTree->m_pExpandedPic->m_pSpellTile)
        m_pTree->m_pExpandedPic->m_pSpellTile->CutPicSetName(m_pTree->m_strGroupOpenPic.c_str());
    if (m_pTree->m_pCollapsedPic && m_pTree->m_pCollapsedPic->m_pSpellTile)
        m_pTree->m_pCollapsedPic->m_pSpellTile->CutPicSetName(m_pTree->m_strGroupClosedPic.c_str());
    m_pTree->m_nNodeButtonWidth = m_pTree->m_nNodeButtonHeight = 14;
    m_pTree->m_FrameColor = BookColour(alpha | kHoverRgb);
    m_pTree->SetScrollBarUpPic(u"BOOK.BOOK005", u"BOOK.BOOK005P", u"BOOK.BOOK005D", u"BOOK.BOOK005L");
    m_pTree->SetScrollBarDownPic(u"BOOK.BOOK006", u"BOOK.BOOK006P", u"BOOK.BOOK006D", u"BOOK.BOOK006L");
    m_pTree->SetScrollBarBarPic(u"BOOK.BOOK007");
    // The layout is worked out last, when the rows, button size and scroll bar pictures are all in
    // place.
    m_pTree->UpdateTreeLayout();
    K_GUARD_END(u"KOrvanMCollectBookZonePage::BuildTreeRows")
}

// Replaces the whole content of the page: all nodes go back to state 0 and the rows are built
// anew. Returns the number of monsters kept, whether or not there is a tree to show them.
int32_t KOrvanMCollectBookZonePage::AddMonsterInfoFromTable(const std::vector<SMonsterCollectType>& groups) {
    K_GUARD_BEGIN
    m_vecGroupTypes.clear();
    m_vecGroupCaptions.clear();
    m_vecNodes.clear();
    // Both pointers point into m_vecNodes, so clearing or growing that vector leaves them
    // dangling. They are reset here, and nodes must not be added elsewhere while either is in use.
    m_pFound = nullptr;
    m_pCurrent = nullptr;
    for (const SMonsterCollectType& group : groups) {
        // Groups before the bad one are kept; the bad one and those after it are dropped.
        if (group.nType < 1 || group.nType > kBookGroupTypes) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kBookLogCategory,
                                                u"KOrvanMCollectBookZonePage zone %d: group type %d ends the tree\n",
                                                m_nZoneIndex, group.nType);
            break;
        }
        m_vecGroupTypes.push_back(group.nType);
        m_vecGroupCaptions.push_back(BookString(kGroupCaptionFirst + uint32_t(group.nType - 1)));
        const bool china = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT);
        for (const SMonsterCollectData& row : group.vecRows) {
            const SNPCData* npc = BookNpc(row.wNpcID);
            // An unknown NPC only leaves a gap. Indices come from serials and not from positions,
            // so the other monsters still match their places in the state bitmap.
            if (!npc) continue;
            SNode node;
            // The label and the NPC name joined by an em dash (U+2014).
            node.strCaption12 = row.strLabel;
            node.strCaption12 += char16_t(0x2014);
            node.strCaption12 += npc->m_strName;
            node.strCaption3 = node.strCaption12;
            node.strCaption3 += BookString(kCollectedSuffix);
            // With the switch on, the name can be read from the start. Otherwise state 0 shows the
            // label and question marks, and the name appears from state 1 on.
            if (china) {
                node.strCaption0 = node.strCaption12;
            } else {
                node.strCaption0 = row.strLabel;
                node.strCaption0 += u"\u2014? ? ?";
            }
            node.strCaption = node.strCaption0;
            node.dwNormalColour = uint32_t(TreeAlpha()) << 24;
            node.dwHoverColour = uint32_t(TreeAlpha()) << 24 | kHoverRgb;
            // Serials start at 1 and indices at 0, so serial 7 is monster 6.
            node.nMonster = row.nSerial - 1;
            node.nNpcID = row.wNpcID;
            node.nType = group.nType;
            node.nItemID = row.nItemID;
            node.wTurnValue = row.wTurnValue;
            m_vecNodes.push_back(node);
        }
    }
    // The nodes are the book's state: kept without a tree, only not shown.
    if (!m_pTree)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kBookLogCategory,
                                            u"KOrvanMCollectBookZonePage zone %d: no tree in the layout, %d monsters "
                                            u"kept but not shown\n",
                                            m_nZoneIndex, int32_t(m_vecNodes.size()));
    BuildTreeRows();
    return int32_t(m_vecNodes.size());
    K_GUARD_END(u"KOrvanMCollectBookZonePage::AddMonsterInfoFromTable")
}

// The result points into m_vecNodes and is valid only until AddMonsterInfoFromTable runs again. An
// index that is not on the page gives null.
KOrvanMCollectBookZonePage::SNode* KOrvanMCollectBookZonePage::Node(int32_t monster) {
    K_GUARD_BEGIN
    for (SNode& node : m_vecNodes)
        if (node.nMonster == monster) return &node;
    return nullptr;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::Node")
}

// Remembers the match in m_pFound, which becomes null on a miss. The current node and the tree's
// selection do not change.
bool KOrvanMCollectBookZonePage::FindTreeNode(int32_t monster) {
    K_GUARD_BEGIN
    m_pFound = Node(monster);
    return m_pFound != nullptr;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::FindTreeNode")
}

// The tree's first node (the first monster of the first group): none when
// the first group holds no monster, even though a later group does.
KOrvanMCollectBookZonePage::SNode* KOrvanMCollectBookZonePage::SetFirstNodeSelected() {
    // Makes that node current without sending a request, which is left to the callers. If there is
    // none, the current node becomes null while the tree keeps its old selection.
    K_GUARD_BEGIN
    CMobCollectTreeNode* first = m_pTree ? m_pTree->GetFirstNode() : nullptr;
    m_pCurrent = first ? Node(first->m_nMonsterIndex) : nullptr;
    if (first) m_pTree->m_pSelectNode = first;
    return m_pCurrent;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::SetFirstNodeSelected")
}

// Each monster takes two bits, four monsters to a byte, lowest bits first. Monster 5 is in byte 5
// / 4 = 1, shifted by 10 % 8 = 2, so its state is in bits 2 and 3. The result -1 means the bitmap
// has nothing to say about this monster, which differs from state 0.
int32_t KOrvanMCollectBookZonePage::BitmapState(const uint8_t* bitmap, size_t size, int32_t monster) {
    K_GUARD_BEGIN
    if (monster < 0 || !bitmap) return -1;
    const size_t at = size_t(monster) / 4;
    if (at >= size) return -1;
    // The low bit L (bit 2a) and the high bit H (bit 2a + 1): L alone is state 1,
    // H alone state 2, both state 3, so the pair read as L + 2H is the state.
    return (bitmap[at] >> ((2 * monster) % 8)) & 3;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::BitmapState")
}

// A page without a tree counts as fully opaque, so its node colours still get a usable alpha.
uint8_t KOrvanMCollectBookZonePage::TreeAlpha() const {
    K_GUARD_BEGIN
    return m_pTree ? m_pTree->GetAlphaLevel(1) : uint8_t(255);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::TreeAlpha")
}

// Only state 1 depends on the switch: dark with it, pale without. State 3 is black, and state 0
// and unknown values are pale. State 2 at alpha 128 gives 0x80502800.
uint32_t KOrvanMCollectBookZonePage::StateColour(int32_t state, uint8_t alpha) {
    K_GUARD_BEGIN
    const uint32_t a = uint32_t(alpha) << 24;
    const uint32_t pale = 0xB9924Eu, dark = 0x502800u;
    switch (state) {
    case 1: return a | (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) ? dark : pale);
    case 2: return a | dark;
    case 3: return a;
    default: return a | pale;
    }
    K_GUARD_END(u"KOrvanMCollectBookZonePage::StateColour")
}

// Any value is stored; one outside 1-3 is shown as state 0.
void KOrvanMCollectBookZonePage::SetState(SNode& node, int32_t state) const {
    K_GUARD_BEGIN
    node.nState = state;
    // The raw value stays in the node, while this one picks caption, colour and mark. A state of 7
    // is stored as 7 but looks like 0, and it does not count as collected because completion
    // compares the raw value with 3.
    const int32_t shown = state >= 1 && state <= 3 ? state : 0;
    node.strCaption = shown == 0 ? node.strCaption0 : shown == 3 ? node.strCaption3 : node.strCaption12;
    const uint8_t alpha = TreeAlpha();
    node.dwNormalColour = StateColour(shown, alpha);
    node.dwHoverColour = uint32_t(alpha) << 24 | kHoverRgb;
    node.bCollectedMark = shown == 3 ? 1 : 0;
    // Comes last because it copies the caption, colours and mark set above to the row.
    SyncRow(node);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::SetState")
}

int32_t KOrvanMCollectBookZonePage::UpdateTreeAll(const uint8_t* bitmap, size_t size) {
    K_GUARD_BEGIN
    return UpdateTreeRecursive(bitmap, size);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::UpdateTreeAll")
}

// A flat loop over the nodes. Returns how many monsters the bitmap did not cover; these keep their
// state. With monsters 0 to 9 and a bitmap of 2 bytes, which holds 8 monsters, 8 and 9 are
// untouched and the result is 2.
int32_t KOrvanMCollectBookZonePage::UpdateTreeRecursive(const uint8_t* bitmap, size_t size) {
    K_GUARD_BEGIN
    int32_t kept = 0;
    for (SNode& node : m_vecNodes) {
        const int32_t state = BitmapState(bitmap, size, node.nMonster);
        if (state < 0) {
            ++kept;
            continue;
        }
        SetState(node, state);
    }
    return kept;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::UpdateTreeRecursive")
}

// The first argument is ignored and only this page's nodes are searched, so the caller has to
// choose the right page beforehand.
bool KOrvanMCollectBookZonePage::UpdateTree(int32_t, int32_t monster, int32_t state, int32_t keys) {
    K_GUARD_BEGIN
    return UpdateTreeNode(monster, state, keys);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::UpdateTree")
}

bool KOrvanMCollectBookZonePage::UpdateTreeNode(int32_t monster, int32_t state, int32_t keys) {
    K_GUARD_BEGIN
    SNode* node = Node(monster);
    if (!node) return false;
    // Stored before SetState, because SetState ends by copying the node, this count included, to
    // the row.
    node->nRegistered = keys;
    SetState(*node, state);
    // The updated monster also becomes the current one, so ButtonRequest will name it if this zone
    // is the one shown.
    m_pCurrent = node;
    SelectRow(node);
    return true;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::UpdateTreeNode")
}

void KOrvanMCollectBookZonePage::UpdateTreeFlagAndKey(const std::array<uint8_t, kFlagEntries>& flags,
                                                      const std::array<uint8_t, kFlagEntries>& keys) {
    K_GUARD_BEGIN
    UpdateTreeNodeFlagAndKey(flags, keys);
    K_GUARD_END(u"KOrvanMCollectBookZonePage::UpdateTreeFlagAndKey")
}

// Both arrays are indexed by monster. Any flag other than 0 means state 3, and 0 means state 0.
// Only the state and the key count are written, to the node and its row; choosing captions and
// colours is the work of SetState.
void KOrvanMCollectBookZonePage::UpdateTreeNodeFlagAndKey(const std::array<uint8_t, kFlagEntries>& flags,
                                                          const std::array<uint8_t, kFlagEntries>& keys) {
    K_GUARD_BEGIN
    for (SNode& node : m_vecNodes) {
        // Monsters outside the arrays keep what they have, and the test also keeps the lookups
        // below within bounds.
        if (node.nMonster < 0 || node.nMonster >= kFlagEntries) continue;
        node.nState = flags[size_t(node.nMonster)] != 0 ? 3 : 0;
        node.nRegistered = keys[size_t(node.nMonster)];
        if (CMobCollectTreeNode* row = Row(node.nMonster)) row->m_nState = node.nState, row->m_nKeys = node.nRegistered;
    }
    K_GUARD_END(u"KOrvanMCollectBookZonePage::UpdateTreeNodeFlagAndKey")
}

// The answer is 1 unless some node is in a state other than 3, so a page without nodes also gives
// 1; callers must test for that themselves. The result is stored in the tree as well, although the
// method is const.
int32_t KOrvanMCollectBookZonePage::CheckTreeNodeByZone() const {
    K_GUARD_BEGIN
    int32_t complete = 1;
    for (const SNode& node : m_vecNodes)
        if (node.nState != 3) complete = 0;
    if (m_pTree) m_pTree->m_bZoneComplete = complete;
    return complete;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::CheckTreeNodeByZone")
}

// Takes the group type as the nodes hold it, starting at 1. A type with no monsters on the page
// gives 1, so the caller has to check that there is at least one.
int32_t KOrvanMCollectBookZonePage::CheckTreeNodeByType(int32_t type) const {
    K_GUARD_BEGIN
    int32_t complete = 1;
    for (const SNode& node : m_vecNodes)
        if (node.nType == type && node.nState != 3) complete = 0;
    if (m_pTree) m_pTree->m_bTypeComplete = complete;
    return complete;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::CheckTreeNodeByType")
}

// Asks for one monster's details. The zone sent is the page's own index, not the zone the book is
// showing.
void KOrvanMCollectBookZonePage::C2SViewMonsterInfo(int32_t monster) const {
    K_GUARD_BEGIN
    SendBookRequest(3, uint8_t(m_nZoneIndex), uint8_t(monster));
    K_GUARD_END(u"KOrvanMCollectBookZonePage::C2SViewMonsterInfo")
}

// Makes the monster current and selected before asking for its details. An unknown index changes
// nothing, sends nothing and returns false.
bool KOrvanMCollectBookZonePage::OnClickNode(int32_t monster) {
    K_GUARD_BEGIN
    SNode* node = Node(monster);
    if (!node) return false;
    m_pCurrent = node;
    SelectRow(node);
    C2SViewMonsterInfo(node->nMonster);
    return true;
    K_GUARD_END(u"KOrvanMCollectBookZonePage::OnClickNode")
}

// ---- the book ---------------------------------------------------------------------------------

void KOrvanMonsterCollectBookDlg::class_PropertiesSetup() {}

void KOrvanMonsterCollectBookDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_aPages.fill(nullptr);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::Init")
}

// The switch works in reverse: turning it on removes the title tab. InitWindow takes children by
// position, so the layout must contain the title page, its panel and its tab exactly when this
// returns true.
bool KOrvanMonsterCollectBookDlg::TitleTabEnabled() {
    K_GUARD_BEGIN
    return !CSysFunctionManager::IsSwitchOn(FO_ENABLEDELMCBENTITLETAB);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::TitleTabEnabled")
}

void KOrvanMonsterCollectBookDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are claimed strictly in order: back, zone pages, panel, title page and its panel,
    // tabs, previous, next, labels. Moving or adding one in the layout needs the same change here,
    // or later members receive the wrong window.
    SWindowChildCursor children{this};
    children.Next();  // the back
    for (int32_t i = 0; i < kZonePages; ++i) {
        KOrvanMCollectBookZonePage* page = children.Take<KOrvanMCollectBookZonePage>();
        m_aPages[size_t(i)] = page;
        // A page whose layout names no zone takes its place's.
        if (page && page->m_nZoneIndex < 0) page->m_nZoneIndex = i;
    }
    m_pPanel = children.Take<KOrvanMCollectBookMonsterInfo>();
    if (TitleTabEnabled()) {
        m_pEntitlePage = children.Take<KOrvanMCollectBookEntitlePage>();
        m_pEntitleInfo = children.Take<KOrvanMCollectBookEntitleInfo>();
        // The page shows its selection in the panel beside it.
        if (m_pEntitlePage && m_pEntitleInfo) m_pEntitlePage->m_pInfo = m_pEntitleInfo;
    }
    m_pMonsterTab = children.Take<KButtonBase>();
    BindClick(m_pMonsterTab, [this] { OnSwitchMonsterPage(); });
    if (TitleTabEnabled()) {
        m_pTitleTab = children.Take<KButtonBase>();
        BindClick(m_pTitleTab, [this] { OnSwitchEnTitlePage(); });
    }
    m_pPrevButton = children.Take<KButtonBase>();
    BindClick(m_pPrevButton, [this] { OnPrevPage(); });
    m_pNextButton = children.Take<KButtonBase>();
    BindClick(m_pNextButton, [this] { OnNextPage(); });
    for (KLabel*& label : m_apLabel) {
        label = children.Take<KLabel>();
        if (label) label->SetFontType(0);
    }
    // Set before the tables are read, so the book can be found through this pointer even if the
    // load below fails.
    s_pBook = this;
    m_bFirstShow = 1;
    UpdateFunFlagUI();
    // On failure the method ends before the dialog is registered for ticks and before a first
    // monster is selected.
    if (LoadMonsterTable() != 0) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, kBookLogCategory, u"LoadMonsterTable() Error!!\n");
        return;
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    if (m_aPages[0]) m_aPages[0]->SetFirstNodeSelected();
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::InitWindow")
}

void KOrvanMonsterCollectBookDlg::Destroy() {
    K_GUARD_BEGIN
    if (s_pBook == this) s_pBook = nullptr;
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
    for (std::vector<SMonsterCollectType>& groups : m_aGroups) groups.clear();
    // The page, panel, button and label pointers are borrowed from the child windows, so they are
    // dropped and not deleted, before the base class takes the dialog down.
    m_aPages.fill(nullptr);
    m_pPanel = nullptr;
    m_pEntitlePage = nullptr;
    m_pEntitleInfo = nullptr;
    m_pMonsterTab = m_pTitleTab = m_pPrevButton = m_pNextButton = nullptr;
    m_apLabel[0] = m_apLabel[1] = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::Destroy")
}

void KOrvanMonsterCollectBookDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white{255, 255, 255, 255};
    // The background is drawn into a cache picture once and used again until the cache becomes
    // invalid. Drawing into it uses the dialog's own coordinates, which is why the tile below
    // starts at 0, 0 and not at the screen position.
    if (!m_bCacheValid) {
        StartCache();
        DrawOwnBackground(white);
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // The extra tile needs a player whose book level is above 0. As part of the cached
        // picture, it follows a change of level only when the cache is built again.
        if (player && player.MiniGameState()->m_byMonsterBookLevel > 0 && renderer)
            renderer->DrawTile(KBasicString(u"BOOK.BOOK020"), 0.0f, 0.0f, 0.0f, 0.0f, float(m_nWidth), float(m_nHeight),
                               1.0f, 1.0f, 0, &white, 0, 0, 1);
        EndCache();
    }
    // With a cache, the picture is drawn and the children are drawn live over it. If the cache,
    // its texture or the renderer is missing, the base class draws instead.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
    } else {
        KDialogBase::RenderWindow(origin, mode);
    }
    // The title is drawn last, outside the cache and at screen coordinates, so turning a page
    // shows the new zone number without rebuilding the background.
    if (renderer && !m_strTitle.IsEmpty()) {
        const KColor title{alpha, 255, 255, 255};
        renderer->DrawText(abs.x + 70, abs.y + 465, m_strTitle.c_str(), &title, 0, 0, 16);
    }
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::RenderWindow")
}

void KOrvanMonsterCollectBookDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    TickPacing(elapsed);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::TickWindow")
}

// The base class changes the visibility first and the book reacts after it; the result is the
// base's in either case.
int KOrvanMonsterCollectBookDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    OnShowBook(shown != 0);
    return result;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnShowWindow")
}

void KOrvanMonsterCollectBookDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnCancel")
}

int KOrvanMonsterCollectBookDlg::OnDirtyNotify() {
    K_GUARD_BEGIN
    ++m_nRedraws;
    return KDialogBase::OnDirtyNotify();
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnDirtyNotify")
}

// Passes the event to the page of the current zone alone; the other pages keep their frames as
// they are.
void KOrvanMonsterCollectBookDlg::OnGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    if (KOrvanMCollectBookZonePage* page = GetZonePage(m_nZone)) page->OnGameUIEvent(event);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnGameUIEvent")
}

// Kinds other than 0 and 1 are ignored. The kind is recorded even when there is no emitter manager
// to show it, and m_pEffect holds only the effect spawned last.
void KOrvanMonsterCollectBookDlg::SpawnEffect(int32_t kind) {
    K_GUARD_BEGIN
    if (kind != 0 && kind != 1) return;
    m_vecEffects.push_back(kind);
    if (!CEmitterManager::Exists()) return;
    const KPoint pos = GetWindowPos();
    // Places the effect relative to the dialog: with the window at 100, 50, kind 0 appears at 650,
    // 292 and kind 1 at 650, 410.
    const float x = float(pos.x + 550), y = float(pos.y + (kind == 0 ? 242 : 360));
    m_pEffect = CEmitterManager::Instance()->SpawnPostUIEmitterAt(KBasicString(kind == 0 ? u"UIEM02.D004" : u"UIEM02.D006"),
                                                                  x, y);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::SpawnEffect")
}

// Fits the tabs to the switches and the player's function flag. It can take the click handler off
// the monster tab, so InitWindow must bind the handlers before calling it. It runs again each time
// the book is shown, to pick up a flag gained since.
void KOrvanMonsterCollectBookDlg::UpdateFunFlagUI() {
    K_GUARD_BEGIN
    const bool titles = CSysFunctionManager::IsSwitchOn(FO_ENABLEENTITLE);
    if (!titles && m_pMonsterTab) m_pMonsterTab->m_pfnClickHandler = nullptr;
    if (!TitleTabEnabled() || !m_pTitleTab) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The title tab appears only with the title switch on, a main player present and that player's
    // function flag set.
    const bool shown = titles && player && player.GetGameFunctionFlag(5, 5);
    m_pTitleTab->ShowWindow(shown ? eShow_Display : eShow_Hide, 0);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::UpdateFunFlagUI")
}

void KOrvanMonsterCollectBookDlg::OnSwitchEnTitlePage() {
    K_GUARD_BEGIN
    if (TitleTabEnabled()) RefreshShowPage(1, -1);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnSwitchEnTitlePage")
}

// The value 0 stands for no turn. Without the first test, a row with no turn value would match a
// panel whose own value is 0.
bool KOrvanMonsterCollectBookDlg::IsTurnedInto(uint16_t turnValue) const {
    return turnValue != 0 && m_pPanel && m_pPanel->m_bTurned && m_pPanel->m_wTurned == turnValue;
}

// Receives the number entered in a popup and sends it for the monster in the panel. The owner
// comes as an untyped pointer and the cast is not checked, so the callback must be registered with
// a book dialog.
void KOrvanMonsterCollectBookDlg::OnCalcOKCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* book = static_cast<KOrvanMonsterCollectBookDlg*>(owner);
    // The size is tested before the data is read as a structure, so a shorter block is never read
    // past its end.
    if (!book || !data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nNumber == 0) return;
    // Zone and monster are taken from the panel when the answer arrives, not from when the popup
    // was opened. Both go out as single bytes, hence the range tests; an index of 300 would
    // otherwise be sent as 44.
    const KOrvanMCollectBookMonsterInfo* panel = book->GetMonsterInfo();
    if (!panel || panel->m_nZone < 0 || panel->m_nZone >= kZonePages || panel->m_nMonster < 0 ||
        panel->m_nMonster > 255)
        return;
    // Same layout as SendBookRequest, except that the third byte carries the number.
    CMessageWriter message;
    WriteProtoHeader(message, kBookRequestRoute, kBookMainType, 5);
    message.WriteU8(uint8_t(panel->m_nZone));
    message.WriteU8(uint8_t(panel->m_nMonster));
    message.WriteU8(uint8_t(answer->nNumber & 0xFF));
    message.WriteU8(0);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnCalcOKCallBack")
}

// An index out of range and a page missing from the layout both give null, so callers need a
// single test.
KOrvanMCollectBookZonePage* KOrvanMonsterCollectBookDlg::GetZonePage(int32_t page) {
    K_GUARD_BEGIN
    return page >= 0 && page < kZonePages ? m_aPages[size_t(page)] : nullptr;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::GetZonePage")
}

// The mission side names a group by its 0-based type (group type - 1) and
// a monster by its index. A page answers from its nodes; the completion
// members set by hand answer too.
int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByZone(int32_t page) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kZonePages || !m_aPages[size_t(page)]) return 0;
    const KOrvanMCollectBookZonePage& p = *m_aPages[size_t(page)];
    // The test for nodes is needed because CheckTreeNodeByZone calls an empty page complete. A
    // zone marked by hand counts without looking at its nodes.
    return p.m_bZoneCollected || (!p.m_vecNodes.empty() && p.CheckTreeNodeByZone()) ? 1 : 0;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByZone")
}

int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByType(int32_t page, int32_t type) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kZonePages || !m_aPages[size_t(page)]) return 0;
    const KOrvanMCollectBookZonePage& p = *m_aPages[size_t(page)];
    const auto& types = p.m_vecCollectedTypes;
    // The list set by hand holds types starting at 0, as the caller gives them, while nodes hold
    // them starting at 1; type 0 here is group type 1 below.
    if (std::find(types.begin(), types.end(), type) != types.end()) return 1;
    // CheckTreeNodeByType gives 1 for a type with no monsters, so at least one has to be found
    // first.
    const bool any = std::any_of(p.m_vecNodes.begin(), p.m_vecNodes.end(),
                                 [type](const KOrvanMCollectBookZonePage::SNode& n) { return n.nType == type + 1; });
    return any && p.CheckTreeNodeByType(type + 1) ? 1 : 0;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByType")
}

// The type matters only for the list set by hand. Among the nodes the index alone identifies a
// monster, because it is unique within a zone.
int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlag(int32_t page, int32_t type, int32_t index) const {
    K_GUARD_BEGIN
    if (page < 0 || page >= kZonePages || !m_aPages[size_t(page)]) return 0;
    const KOrvanMCollectBookZonePage& p = *m_aPages[size_t(page)];
    const auto& collected = p.m_vecCollected;
    if (std::find(collected.begin(), collected.end(), std::make_pair(type, index)) != collected.end()) return 1;
    for (const KOrvanMCollectBookZonePage::SNode& n : p.m_vecNodes)
        if (n.nMonster == index) return n.nState == 3 ? 1 : 0;
    return 0;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlag")
}

// Reads one zone's lines into groups by type. It returns -1 at the first bad line with the rows
// read so far still in the list, which the caller then clears.
int32_t KOrvanMonsterCollectBookDlg::ReadZoneTable(CU16TableReader& table, int32_t zone,
                                                   std::vector<SMonsterCollectType>& groups) {
    K_GUARD_BEGIN
    groups.clear();
    // Starting from 0 means the first serial must be at least 1, so the index serial - 1 is never
    // negative.
    int32_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        // There is room for one column more than needed, so a line that is too long can be told
        // from a correct one.
        KBasicString c[kBookTableColumns + 1];
        const int count = table.Split(c, kBookTableColumns + 1);
        if (count != kBookTableColumns) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kBookLogCategory,
                                                u"KOrvanMonsterCollectBookDlg::LoadMonsterTable zone %d line %d: %d "
                                                u"columns, %d needed\n",
                                                zone + 1, table.LineNumber(), count, kBookTableColumns);
            return -1;
        }
        const int32_t serial = c[0].ToInt();
        if (serial <= previous) {
            // A serial that does not increase fails this zone only.
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kBookLogCategory,
                                                u"KOrvanMonsterCollectBookDlg::LoadMonsterTable error nSerialID=%d\n",
                                                serial);
            return -1;
        }
        previous = serial;
        const int32_t type = c[2].ToInt();
        // Groups are kept in order of first appearance, and lines of one type need not be
        // adjacent: types 2, 1, 2 give group 2 with two rows, then group 1 with one.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [type](const SMonsterCollectType& g) { return g.nType == type; });
        if (group == groups.end()) {
            groups.push_back(SMonsterCollectType{type, {}});
            // Adding a group may move the vector's storage and make the iterator invalid, so it is
            // taken again.
            group = groups.end() - 1;
        }
        SMonsterCollectData row;
        row.nSerial = serial;
        row.nType = type;
        row.strLabel = c[3];
        row.wNpcID = uint16_t(c[4].ToInt());
        row.nItemID = c[5].ToInt();
        row.wTurnValue = uint16_t(c[6].ToInt());
        group->vecRows.push_back(std::move(row));
    }
    // The loop ends on any result but 0: a negative one is a read error, any other is the normal
    // end of the table.
    return rc < 0 ? -1 : 0;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::ReadZoneTable")
}

// Reads the zones in order and fills each page as soon as its table is complete. File names count
// from 1, so zone 0 comes from ZONE1.
int32_t KOrvanMonsterCollectBookDlg::LoadMonsterTable() {
    K_GUARD_BEGIN
    const int32_t region = CSysFunctionManager::SwitchValue(FO_BASETABLEREGION);
    for (int32_t zone = 0; zone < kZonePages; ++zone) {
        KBasicString plain, regional;
        plain.sprintf(u"..\\RiriData\\Common1\\MonsterCollectData\\ZONE%d.KDat", zone + 1);
        CU16TableReader table;
        if (region != 0) {
            regional.sprintf(u"..\\RiriData\\Common1\\MonsterCollectData_R%d\\ZONE%d_R%d.KDat", region, zone + 1,
                             region);
            // For a region, its own table is listed first and the common one second, so the common
            // table serves zones without a regional one.
            if (table.OpenFirst({regional.c_str(), plain.c_str()}) < 0) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, kBookLogCategory,
                                                    u"KOrvanMonsterCollectBookDlg::LoadMonsterTable zone %d "
                                                    u"Region=%d: no table\n",
                                                    zone + 1, region);
                return -1;
            }
        } else if (table.Open(plain.c_str()) != 0) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kBookLogCategory,
                                                u"KOrvanMonsterCollectBookDlg::LoadMonsterTable error strFileName[%s]\n",
                                                plain.c_str());
            return -1;
        }
        std::vector<SMonsterCollectType>& groups = m_aGroups[size_t(zone)];
        // A bad zone ends the whole load. Zones before it keep their groups and pages, and those
        // after it are not read.
        if (ReadZoneTable(table, zone, groups) != 0) {
            groups.clear();
            return -1;
        }
        if (KOrvanMCollectBookZonePage* page = m_aPages[size_t(zone)]) page->AddMonsterInfoFromTable(groups);
    }
    return 0;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::LoadMonsterTable")
}

// Works out which zone and monster to ask for when the book is opened by a button. Both start at
// 0, so each early return below gives zone 0, monster 0.
void KOrvanMonsterCollectBookDlg::ButtonRequest(uint8_t& zone, uint8_t& monster) {
    K_GUARD_BEGIN
    zone = monster = 0;
    KOrvanMonsterCollectBookDlg* open = s_pBook;
    if (!open) return;
    // With no remembered zone the answer stays 0, 0, and the first page's selection is moved to
    // its first monster.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMCBZONERECORD)) {
        if (KOrvanMCollectBookZonePage* first = open->GetZonePage(0)) first->SetFirstNodeSelected();
        return;
    }
    // The zone must lie within the pages and below the configured number of zones.
    if (open->m_nZone < 0 || open->m_nZone >= kZonePages ||
        open->m_nZone >= CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE))
        return;
    zone = uint8_t(open->m_nZone);
    const KOrvanMCollectBookZonePage* page = open->GetZonePage(zone);
    const KOrvanMCollectBookZonePage::SNode* current = page ? page->GetCurrentNode() : nullptr;
    // An index that does not fit into one byte is not cut down; the monster stays 0.
    if (current && current->nMonster >= 0 && current->nMonster < 256) monster = uint8_t(current->nMonster);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::ButtonRequest")
}

// Mode 0 shows the monster page of a zone, mode 1 the title page. Zone pages and panel are hidden
// first, so exactly one zone page can be visible afterwards.
void KOrvanMonsterCollectBookDlg::RefreshShowPage(int32_t mode, int32_t zone) {
    K_GUARD_BEGIN
    for (KOrvanMCollectBookZonePage* page : m_aPages)
        if (page) page->ShowWindow(eShow_Hide, 0);
    if (m_pPanel) m_pPanel->ShowWindow(eShow_Hide, 0);
    const bool titles = TitleTabEnabled();
    if (mode == 0) {
        // An invalid zone leaves the pages and the panel hidden; OnSwitchMonsterPage passes -1 for
        // just this when no zone is open.
        if (zone < 0 || zone >= kZonePages) return;
        m_astrLabel[0] = BookString(17402);
        m_astrLabel[1] = BookString(17403);
        // Must come before RebuildTitle, which takes the number from this member.
        m_nZone = zone;
        RebuildTitle();
        if (m_pMonsterTab) m_pMonsterTab->SetButtonDefaultState(eButtonState_Pressed);
        if (m_pPrevButton) m_pPrevButton->ShowWindow(eShow_Display, 0);
        if (m_pNextButton) m_pNextButton->ShowWindow(eShow_Display, 0);
        // Empties the panel, so the details of a monster from the previous zone do not stand
        // beside the new one.
        if (m_pPanel) m_pPanel->ClearData();
        if (titles) {
            if (m_pTitleTab) m_pTitleTab->SetButtonDefaultState(eButtonState_Normal);
            if (m_pEntitlePage) m_pEntitlePage->ShowWindow(eShow_Hide, 0);
            if (m_pEntitleInfo) m_pEntitleInfo->ShowWindow(eShow_Hide, 0);
            m_bEntitlePageShown = false;
        }
        if (m_pPanel) m_pPanel->ShowWindow(eShow_Display, 0);
        if (m_aPages[size_t(zone)]) m_aPages[size_t(zone)]->ShowWindow(eShow_Display, 0);
    } else if (mode == 1 && titles) {
        m_astrLabel[0] = BookString(17443);
        m_astrLabel[1] = BookString(17444);
        // With an empty title RenderWindow draws none, as the title page has no zone number.
        m_strTitle.Empty();
        if (m_pMonsterTab) m_pMonsterTab->SetButtonDefaultState(eButtonState_Normal);
        if (m_pTitleTab) m_pTitleTab->SetButtonDefaultState(eButtonState_Pressed);
        if (m_pPrevButton) m_pPrevButton->ShowWindow(eShow_Hide, 0);
        if (m_pNextButton) m_pNextButton->ShowWindow(eShow_Hide, 0);
        if (m_pEntitlePage) {
            m_pEntitlePage->Update(18);
            m_pEntitlePage->ShowWindow(eShow_Display, 0);
        }
        if (m_pEntitleInfo) m_pEntitleInfo->ShowWindow(eShow_Display, 0);
        m_bEntitlePageShown = true;
    } else {
        return;
    }
    for (int32_t i = 0; i < 2; ++i)
        if (m_apLabel[i]) m_apLabel[i]->SetText(m_astrLabel[i]);
    // Reports the change once, after all parts are set. The early returns above do not get here.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::RefreshShowPage")
}

void KOrvanMonsterCollectBookDlg::ApplyButtonStates() {
    K_GUARD_BEGIN
    if (m_pPrevButton) m_pPrevButton->SetButtonDefaultState(m_nPrevState);
    if (m_pNextButton) m_pNextButton->SetButtonDefaultState(m_nNextState);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::ApplyButtonStates")
}

// A button gets 0 while there is a zone in its direction and 2 at the end. With 5 zones, zone 0
// gives previous 2 and next 0, and zone 4 gives previous 0 and next 2. The limit is the configured
// number, not the zones opened by the player.
void KOrvanMonsterCollectBookDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    const int32_t maxZone = CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE);
    m_nPrevState = m_nZone > 0 ? 0 : 2;
    m_nNextState = m_nZone < maxZone - 1 ? 0 : 2;
    ApplyButtonStates();
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::RefreshButtonState")
}

// Zones are shown counting from 1, so zone 0 adds " 1" to the text. Call it after m_nZone has
// changed.
void KOrvanMonsterCollectBookDlg::RebuildTitle() {
    K_GUARD_BEGIN
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kTitleString, &text);
    KBasicString number;
    number.sprintf(u" %d", m_nZone + 1);
    m_strTitle = text + number;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::RebuildTitle")
}

// Moves the book to the zone before and asks for its data, but does not swap the visible pages;
// that is done by RefreshShowPage.
void KOrvanMonsterCollectBookDlg::OnPrevPage() {
    K_GUARD_BEGIN
    if (m_nZone <= 0 || m_nZone >= kZonePages) return;
    m_nPrevState = 2;
    ApplyButtonStates();
    // The zone changes first, because the title and both requests below are made from the new
    // value.
    --m_nZone;
    RebuildTitle();
    SendBookRequest(1, uint8_t(m_nZone), 0);
    if (KOrvanMCollectBookZonePage* page = GetZonePage(m_nZone)) page->SetFirstNodeSelected();
    SendBookRequest(3, uint8_t(m_nZone), 0);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnPrevPage")
}

// The forward counterpart of OnPrevPage, with one more limit: the zones the player has opened.
void KOrvanMonsterCollectBookDlg::OnNextPage() {
    K_GUARD_BEGIN
    const int32_t next = m_nZone + 1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t opened = player ? player.MiniGameState()->m_byMonsterBookOpenZones : 0;
    // Three limits apply: the number of pages, the configured maximum and the player's open zones.
    // With 3 open zones, zone 2 is the last, as next = 3 is refused. Without a player the count is
    // 0 and no page turns.
    if (m_nZone < 0 || next >= kZonePages || next >= CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE) ||
        next >= opened)
        return;
    m_nNextState = 2;
    ApplyButtonStates();
    m_nZone = next;
    RebuildTitle();
    SendBookRequest(1, uint8_t(m_nZone), 0);
    if (KOrvanMCollectBookZonePage* page = GetZonePage(m_nZone)) page->SetFirstNodeSelected();
    SendBookRequest(3, uint8_t(m_nZone), 0);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnNextPage")
}

void KOrvanMonsterCollectBookDlg::OnSwitchMonsterPage() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without a player or an open zone no request is sent; the pages and the panel are just
    // hidden.
    if (!player || player.MiniGameState()->m_byMonsterBookOpenZones == 0) {
        RefreshShowPage(0, -1);
        return;
    }
    // Clicks that come before TickPacing has given permission again are dropped, not queued.
    if (!m_bSwitchAllowed) return;
    m_nZone = 0;
    // The panel's monster, or zone 0 monster 0 while the panel is empty.
    const int32_t panelZone = m_pPanel ? m_pPanel->m_nZone : -1, panelMonster = m_pPanel ? m_pPanel->m_nMonster : -1;
    const uint8_t zone = panelZone >= 0 && panelZone < kZonePages ? uint8_t(panelZone) : 0;
    const uint8_t monster = panelMonster >= 0 && panelMonster < 256 ? uint8_t(panelMonster) : 0;
    // The zone is requested before the monster in it. With the panel at zone 3, monster 12, the
    // requests are command 1 for zone 3 and then command 3 for zone 3, monster 12.
    SendBookRequest(1, zone, 0);
    SendBookRequest(3, zone, monster);
    m_bSwitchAllowed = false;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnSwitchMonsterPage")
}

// The timer runs on its own and a click does not restart it: a request made at 0.4 seconds is
// allowed again 0.1 seconds later. Time beyond the half second is dropped, and elapsed times of 0
// or less are ignored.
void KOrvanMonsterCollectBookDlg::TickPacing(double elapsed) {
    if (elapsed > 0.0) m_dSwitchTime += elapsed;
    if (m_dSwitchTime >= kTabSwitchPace) {
        m_bSwitchAllowed = true;
        m_dSwitchTime = 0.0;
    }
}

void KOrvanMonsterCollectBookDlg::OnShowBook(bool shown) {
    K_GUARD_BEGIN
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        UpdateFunFlagUI();
        if (m_pPanel) m_pPanel->RefreshTurnMobBtn();
        // The summon dialog is opened beside the book only with this switch on, and only until it
        // has been shown once.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) || !m_bFirstShow) return;
        KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find();
        if (!summon) return;
        // Centres the summon dialog on the book's height: a book at y 100 with height 600 and a
        // summon dialog 400 high give 100 + 200 / 2 = 200. The sum uses 64 bits and is clamped
        // before narrowing, so extreme positions cannot overflow.
        const int64_t y = int64_t(m_nY) + (int64_t(m_nHeight) - summon->m_nHeight) / 2;
        summon->MoveTo(int32_t(std::clamp<int64_t>(int64_t(m_nX) + m_nWidth, INT32_MIN, INT32_MAX)),
                       int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), 0);
        summon->ShowWindow(eShow_Show, 0);
        // Cleared only after the dialog was really shown; if it was not found above, the next
        // opening tries again.
        m_bFirstShow = 0;
        return;
    }
    // On hiding, the book goes back to zone 0 unless it is set to remember the zone for the next
    // opening.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMCBZONERECORD)) m_nZone = 0;
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::OnShowBook")
}

// Can be called without a dialog at hand and does nothing unless the title page is on screen. A
// hidden page needs no refresh, since RefreshShowPage updates it when it is shown.
void KOrvanMonsterCollectBookDlg::RefreshEntitlePage() {
    K_GUARD_BEGIN
    KOrvanMonsterCollectBookDlg* book = s_pBook;
    if (!book || book->IsHidden() || !book->m_bEntitlePageShown || !book->m_pEntitlePage) return;
    book->m_pEntitlePage->Update(18);
    K_GUARD_END(u"KOrvanMonsterCollectBookDlg::RefreshEntitlePage")
}
