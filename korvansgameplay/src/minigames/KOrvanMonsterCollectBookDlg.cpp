#include "minigames/KOrvanMonsterCollectBookDlg.h"

#include "minigames/KOrvanMCollectBookEntitlePage.h"

#include <algorithm>

#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/LogManager.h"
#include "base/StringInfoManager.h"
#include "files/FileIO.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

KOrvanMonsterCollectBookDlg* KOrvanMonsterCollectBookDlg::s_pBook = nullptr;

namespace {
constexpr int32_t kBookLogCategory = 13;
constexpr int32_t kBookTableColumns = 7;
constexpr int32_t kBookGroupTypes = 5;
constexpr uint8_t kBookRequestRoute = 3;
constexpr uint8_t kBookMainType = 33;

const SNPCData* BookNpc(int32_t npcId) {
    if (!CNPCManager::Exists()) return nullptr;
    SNPCData* npc = nullptr;
    return CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 ? npc : nullptr;
}

KBasicString BookString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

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
constexpr uint32_t kGroupCaptionFirst = 17406;
constexpr uint32_t kCollectedSuffix = 17451;
constexpr uint32_t kTitleString = 6559;
}  // namespace

// ---- the zone page ----------------------------------------------------------------------------

int32_t KOrvanMCollectBookZonePage::AddMonsterInfoFromTable(const std::vector<SMonsterCollectType>& groups) {
    m_vecGroupTypes.clear();
    m_vecGroupCaptions.clear();
    m_vecNodes.clear();
    m_pFound = nullptr;
    m_pCurrent = nullptr;
    for (const SMonsterCollectType& group : groups) {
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
            if (!npc) continue;
            SNode node;
            // The label and the NPC name joined by an em dash (U+2014).
            node.strCaption12 = row.strLabel;
            node.strCaption12 += char16_t(0x2014);
            node.strCaption12 += npc->m_strName;
            node.strCaption3 = node.strCaption12;
            node.strCaption3 += BookString(kCollectedSuffix);
            if (china) {
                node.strCaption0 = node.strCaption12;
            } else {
                node.strCaption0 = row.strLabel;
                node.strCaption0 += u"\u2014? ? ?";
            }
            node.strCaption = node.strCaption0;
            node.dwNormalColour = uint32_t(m_byAlpha) << 24;
            node.dwHoverColour = uint32_t(m_byAlpha) << 24 | kHoverRgb;
            node.nMonster = row.nSerial - 1;
            node.nNpcID = row.wNpcID;
            node.nType = group.nType;
            node.nItemID = row.nItemID;
            node.wTurnValue = row.wTurnValue;
            m_vecNodes.push_back(node);
        }
    }
    return int32_t(m_vecNodes.size());
}

KOrvanMCollectBookZonePage::SNode* KOrvanMCollectBookZonePage::Node(int32_t monster) {
    for (SNode& node : m_vecNodes)
        if (node.nMonster == monster) return &node;
    return nullptr;
}

bool KOrvanMCollectBookZonePage::FindTreeNode(int32_t monster) {
    m_pFound = Node(monster);
    return m_pFound != nullptr;
}

KOrvanMCollectBookZonePage::SNode* KOrvanMCollectBookZonePage::SetFirstNodeSelected() {
    m_pCurrent = m_vecNodes.empty() ? nullptr : &m_vecNodes.front();
    return m_pCurrent;
}

int32_t KOrvanMCollectBookZonePage::BitmapState(const uint8_t* bitmap, size_t size, int32_t monster) {
    if (monster < 0 || !bitmap) return -1;
    const size_t at = size_t(monster) / 4;
    if (at >= size) return -1;
    // The low bit L (bit 2a) and the high bit H (bit 2a + 1): L alone is state 1,
    // H alone state 2, both state 3, so the pair read as L + 2H is the state.
    return (bitmap[at] >> ((2 * monster) % 8)) & 3;
}

uint32_t KOrvanMCollectBookZonePage::StateColour(int32_t state, uint8_t alpha) {
    const uint32_t a = uint32_t(alpha) << 24;
    const uint32_t pale = 0xB9924Eu, dark = 0x502800u;
    switch (state) {
    case 1: return a | (CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) ? dark : pale);
    case 2: return a | dark;
    case 3: return a;
    default: return a | pale;
    }
}

// Any value is stored; one outside 1-3 is shown as state 0.
void KOrvanMCollectBookZonePage::SetState(SNode& node, int32_t state) const {
    node.nState = state;
    const int32_t shown = state >= 1 && state <= 3 ? state : 0;
    node.strCaption = shown == 0 ? node.strCaption0 : shown == 3 ? node.strCaption3 : node.strCaption12;
    node.dwNormalColour = StateColour(shown, m_byAlpha);
    node.dwHoverColour = uint32_t(m_byAlpha) << 24 | kHoverRgb;
    node.bCollectedMark = shown == 3 ? 1 : 0;
}

int32_t KOrvanMCollectBookZonePage::UpdateTreeAll(const uint8_t* bitmap, size_t size) {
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
}

bool KOrvanMCollectBookZonePage::UpdateTree(int32_t, int32_t monster, int32_t state, int32_t keys) {
    SNode* node = Node(monster);
    if (!node) return false;
    SetState(*node, state);
    node->nRegistered = keys;
    m_pCurrent = node;
    return true;
}

void KOrvanMCollectBookZonePage::UpdateTreeFlagAndKey(const std::array<uint8_t, kFlagEntries>& flags,
                                                      const std::array<uint8_t, kFlagEntries>& keys) {
    for (SNode& node : m_vecNodes) {
        if (node.nMonster < 0 || node.nMonster >= kFlagEntries) continue;
        node.nState = flags[size_t(node.nMonster)] != 0 ? 3 : 0;
        node.nRegistered = keys[size_t(node.nMonster)];
    }
}

int32_t KOrvanMCollectBookZonePage::CheckTreeNodeByZone() const {
    for (const SNode& node : m_vecNodes)
        if (node.nState != 3) return 0;
    return 1;
}

int32_t KOrvanMCollectBookZonePage::CheckTreeNodeByType(int32_t type) const {
    for (const SNode& node : m_vecNodes)
        if (node.nType == type && node.nState != 3) return 0;
    return 1;
}

void KOrvanMCollectBookZonePage::C2SViewMonsterInfo(int32_t monster) const {
    SendBookRequest(3, uint8_t(m_nZoneIndex), uint8_t(monster));
}

bool KOrvanMCollectBookZonePage::OnClickNode(int32_t monster) {
    SNode* node = Node(monster);
    if (!node) return false;
    m_pCurrent = node;
    C2SViewMonsterInfo(node->nMonster);
    return true;
}

// ---- the book ---------------------------------------------------------------------------------

KOrvanMonsterCollectBookDlg::KOrvanMonsterCollectBookDlg() {
    for (int32_t i = 0; i < kZonePages; ++i) m_aPages[size_t(i)].m_nZoneIndex = i;
}

KOrvanMCollectBookZonePage* KOrvanMonsterCollectBookDlg::GetZonePage(int32_t page) {
    return page >= 0 && page < kZonePages ? &m_aPages[size_t(page)] : nullptr;
}

// The mission side names a group by its 0-based type (group type - 1) and
// a monster by its index. A page answers from its nodes; the completion
// members set by hand answer too.
int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByZone(int32_t page) const {
    if (page < 0 || page >= kZonePages) return 0;
    const KOrvanMCollectBookZonePage& p = m_aPages[size_t(page)];
    return p.m_bZoneCollected || (!p.m_vecNodes.empty() && p.CheckTreeNodeByZone()) ? 1 : 0;
}

int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlagByType(int32_t page, int32_t type) const {
    if (page < 0 || page >= kZonePages) return 0;
    const KOrvanMCollectBookZonePage& p = m_aPages[size_t(page)];
    const auto& types = p.m_vecCollectedTypes;
    if (std::find(types.begin(), types.end(), type) != types.end()) return 1;
    const bool any = std::any_of(p.m_vecNodes.begin(), p.m_vecNodes.end(),
                                 [type](const KOrvanMCollectBookZonePage::SNode& n) { return n.nType == type + 1; });
    return any && p.CheckTreeNodeByType(type + 1) ? 1 : 0;
}

int32_t KOrvanMonsterCollectBookDlg::CheckMonsterCollectFlag(int32_t page, int32_t type, int32_t index) const {
    if (page < 0 || page >= kZonePages) return 0;
    const KOrvanMCollectBookZonePage& p = m_aPages[size_t(page)];
    const auto& collected = p.m_vecCollected;
    if (std::find(collected.begin(), collected.end(), std::make_pair(type, index)) != collected.end()) return 1;
    for (const KOrvanMCollectBookZonePage::SNode& n : p.m_vecNodes)
        if (n.nMonster == index) return n.nState == 3 ? 1 : 0;
    return 0;
}

int32_t KOrvanMonsterCollectBookDlg::ReadZoneTable(CU16TableReader& table, int32_t zone,
                                                   std::vector<SMonsterCollectType>& groups) {
    groups.clear();
    int32_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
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
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [type](const SMonsterCollectType& g) { return g.nType == type; });
        if (group == groups.end()) {
            groups.push_back(SMonsterCollectType{type, {}});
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
    return rc < 0 ? -1 : 0;
}

int32_t KOrvanMonsterCollectBookDlg::LoadMonsterTable() {
    const int32_t region = CSysFunctionManager::SwitchValue(FO_BASETABLEREGION);
    for (int32_t zone = 0; zone < kZonePages; ++zone) {
        KBasicString plain, regional;
        plain.sprintf(u"..\\RiriData\\Common1\\MonsterCollectData\\ZONE%d.KDat", zone + 1);
        CU16TableReader table;
        if (region != 0) {
            regional.sprintf(u"..\\RiriData\\Common1\\MonsterCollectData_R%d\\ZONE%d_R%d.KDat", region, zone + 1,
                             region);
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
        if (ReadZoneTable(table, zone, groups) != 0) {
            groups.clear();
            return -1;
        }
        m_aPages[size_t(zone)].AddMonsterInfoFromTable(groups);
    }
    return 0;
}

void KOrvanMonsterCollectBookDlg::ButtonRequest(uint8_t& zone, uint8_t& monster) {
    zone = monster = 0;
    KOrvanMonsterCollectBookDlg* open = s_pBook;
    if (!open) return;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMCBZONERECORD)) {
        open->m_aPages[0].SetFirstNodeSelected();
        return;
    }
    if (open->m_nZone < 0 || open->m_nZone >= kZonePages ||
        open->m_nZone >= CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE))
        return;
    zone = uint8_t(open->m_nZone);
    const KOrvanMCollectBookZonePage::SNode* current = open->m_aPages[size_t(zone)].GetCurrentNode();
    if (current && current->nMonster >= 0) monster = uint8_t(current->nMonster);
}

void KOrvanMonsterCollectBookDlg::RefreshShowPage(int32_t mode, int32_t zone) {
    for (KOrvanMCollectBookZonePage& page : m_aPages) page.m_bShown = false;
    if (mode != 0 || zone < 0 || zone >= kZonePages) return;
    m_nZone = zone;
    RebuildTitle();
    if (m_pPanel) m_pPanel->ClearData();
    m_aPages[size_t(zone)].m_bShown = true;
}

void KOrvanMonsterCollectBookDlg::RefreshButtonState() {
    const int32_t maxZone = CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE);
    m_nPrevState = m_nZone > 0 ? 0 : 2;
    m_nNextState = m_nZone < maxZone - 1 ? 0 : 2;
}

void KOrvanMonsterCollectBookDlg::RebuildTitle() {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kTitleString, &text);
    KBasicString number;
    number.sprintf(u" %d", m_nZone + 1);
    m_strTitle = text + number;
}

void KOrvanMonsterCollectBookDlg::OnPrevPage() {
    if (m_nZone <= 0 || m_nZone >= kZonePages) return;
    m_nPrevState = 2;
    --m_nZone;
    RebuildTitle();
    SendBookRequest(1, uint8_t(m_nZone), 0);
    m_aPages[size_t(m_nZone)].SetFirstNodeSelected();
    SendBookRequest(3, uint8_t(m_nZone), 0);
}

void KOrvanMonsterCollectBookDlg::OnNextPage() {
    const int32_t next = m_nZone + 1;
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const int32_t opened = player ? player->m_byMonsterBookOpenZones : 0;
    if (m_nZone < 0 || next >= kZonePages || next >= CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE) ||
        next >= opened)
        return;
    m_nNextState = 2;
    m_nZone = next;
    RebuildTitle();
    SendBookRequest(1, uint8_t(m_nZone), 0);
    m_aPages[size_t(m_nZone)].SetFirstNodeSelected();
    SendBookRequest(3, uint8_t(m_nZone), 0);
}

void KOrvanMonsterCollectBookDlg::OnSwitchMonsterPage() {
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || player->m_byMonsterBookOpenZones == 0) {
        RefreshShowPage(0, -1);
        return;
    }
    if (!m_bSwitchAllowed) return;
    m_nZone = 0;
    // The panel's monster, or zone 0 monster 0 while the panel is empty.
    const int32_t panelZone = m_pPanel ? m_pPanel->m_nZone : -1, panelMonster = m_pPanel ? m_pPanel->m_nMonster : -1;
    const uint8_t zone = panelZone >= 0 && panelZone < kZonePages ? uint8_t(panelZone) : 0;
    const uint8_t monster = panelMonster >= 0 && panelMonster < 256 ? uint8_t(panelMonster) : 0;
    SendBookRequest(1, zone, 0);
    SendBookRequest(3, zone, monster);
    m_bSwitchAllowed = false;
}

void KOrvanMonsterCollectBookDlg::TickWindow(double elapsed) {
    if (elapsed > 0.0) m_dSwitchTime += elapsed;
    if (m_dSwitchTime >= kTabSwitchPace) {
        m_bSwitchAllowed = true;
        m_dSwitchTime = 0.0;
    }
}

void KOrvanMonsterCollectBookDlg::OnShowWindow(bool shown) {
    if (shown) {
        if (m_pPanel) m_pPanel->RefreshTurnMobBtn();
        return;
    }
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMCBZONERECORD)) m_nZone = 0;
}

void KOrvanMonsterCollectBookDlg::OnCalcOKCallBack(void* owner, const void* data, int32_t size) {
    auto* book = static_cast<KOrvanMonsterCollectBookDlg*>(owner);
    if (!book || !data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    const KOrvanMCollectBookMonsterInfo* panel = book->GetMonsterInfo();
    if (answer->nNumber == 0 || !panel) return;
    CMessageWriter message;
    WriteProtoHeader(message, kBookRequestRoute, kBookMainType, 5);
    message.WriteU8(uint8_t(panel->m_nZone));
    message.WriteU8(uint8_t(panel->m_nMonster));
    message.WriteU8(uint8_t(answer->nNumber));
    message.WriteU8(0);
    SendGameMessage(message, false);
}

void KOrvanMonsterCollectBookDlg::RefreshEntitlePage() {
    KOrvanMonsterCollectBookDlg* book = s_pBook;
    if (!book || book->IsHidden() || !book->m_bEntitlePageShown || !book->m_pEntitlePage) return;
    book->m_pEntitlePage->Update(18);
}
