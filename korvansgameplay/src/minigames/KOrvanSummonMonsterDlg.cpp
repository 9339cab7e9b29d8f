/*
 * Lets the player turn into a collected monster or call one out, with or without a fight. A button
 * click sets m_nMenuMode and builds two menus from the collect book: a first menu, with the recent
 * turns in mode 1, and a zone menu with a branch per opened zone. A click on a row comes back
 * through OnCommand, which looks the monster up again and sends the request that fits the mode.
 * AddSummonMonsterData files the last requested turn among the recent ones. The popup comes from
 * the window manager, so the dialog detaches its menus from it before freeing them.
 */
#include "minigames/KOrvanSummonMonsterDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "minigames/PlayerMiniGameState.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSummonMonsterDlg, KDialogBase, 0)

namespace {
constexpr int32_t kSummonLogCategory = 13;
// OnCommand passes these to CheckIsLegalCommand before it sends; the messages themselves carry the
// subtypes 12 and 13.
constexpr int32_t kSummonTurnCommand = 22, kSummonCallCommand = 28;
constexpr uint32_t kZoneMenuText = 22003, kLevelTooLowText = 17456, kZoneCaption = 6559;
constexpr KColor kSummonWhite{255, 255, 255, 255}, kSummonRed{255, 255, 0, 0};

KBasicString SummonString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

const SNPCData* SummonNpc(int32_t npcId) {
    if (!CNPCManager::Exists()) return nullptr;
    SNPCData* npc = nullptr;
    // GetNPCData reports success with 0; on another result the pointer is dropped, so callers need
    // to test for null only.
    return CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 ? npc : nullptr;
}

// The book's node of a zone's monster, or null.
const KOrvanMCollectBookZonePage::SNode* SummonNode(int32_t zone, int32_t monster) {
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    KOrvanMCollectBookZonePage* page = book ? book->GetZonePage(zone) : nullptr;
    if (!page) return nullptr;
    for (const KOrvanMCollectBookZonePage::SNode& node : page->m_vecNodes)
        if (node.nMonster == monster) return &node;
    return nullptr;
}

// The keys the menus count: the book's and the key items in the backpack.
int32_t SummonKeys(const KOrvanMCollectBookZonePage::SNode& node) {
    // Registered and loose keys add up: 2 in the book and 4 in the backpack make 6. The max keeps
    // a negative item count from eating into the registered keys.
    int32_t keys = node.nRegistered;
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        if (CItemAreaMain* area = player.GetItemAreaMain())
            keys += std::max(0, area->GetTotalPushedByItemID(uint32_t(node.nItemID)));
    return keys;
}

// Both requests share this layout of four bytes after the header. Subtype 12 uses the last two for
// the monster id; subtype 13 uses b6 as the fight flag and leaves b7 at 0.
void SummonSend(uint8_t sub, uint8_t zone, uint8_t monster, uint8_t b6, uint8_t b7) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 33, sub);
    message.WriteU8(zone);
    message.WriteU8(monster);
    message.WriteU8(b6);
    message.WriteU8(b7);
    SendGameMessage(message, false);
}

void SendTurn(const KOrvanSummonMonsterDlg::SSummonMonster& m) {
    // The 16 bit id goes out low byte first: 0x1234 becomes 0x34, then 0x12. Zone and monster must
    // stay within 0 to 255, as each is cut to a byte.
    SummonSend(12, uint8_t(m.nZone), uint8_t(m.nMonster), uint8_t(m.wMonsterID & 0xFF), uint8_t(m.wMonsterID >> 8));
}

void PlaceButton(KButtonBase* button, int32_t x, int32_t y, bool shown, int32_t state) {
    if (!button) return;
    button->SetRelativePos(x, y);
    button->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    button->SetButtonDefaultState(state);
}

KPopupMenu* SharedPopupMenu() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KPopupMenu>(KPopupMenu::kKind);
}

KPoint MenuPoint() {
    const KPoint cursor = KWindowManager::Exists() ? KWindowManager::Instance()->m_ptCursor : KPoint{0, 0};
    return KPoint{cursor.x + 10, cursor.y - 40};
}
}  // namespace

KOrvanSummonMonsterDlg* KOrvanSummonMonsterDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSummonMonsterDlg>(kKind);
    K_GUARD_END(u"KOrvanSummonMonsterDlg::Find")
}

void KOrvanSummonMonsterDlg::class_PropertiesSetup() {}

void KOrvanSummonMonsterDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    // The Take calls differ in nothing but their order, which alone decides the child button each
    // pointer gets.
    m_pCloseBtn = children.Take<KButtonBase>();
    m_pTurnBtn = children.Take<KButtonBase>();
    m_pCallBtn = children.Take<KButtonBase>();
    m_pCallFightBtn = children.Take<KButtonBase>();
    BindClick(m_pCloseBtn, [this] { OnCancel(); });
    BindClick(m_pTurnBtn, [this] { OnTurnMob(); });
    BindClick(m_pCallBtn, [this] { OnCallMob(); });
    BindClick(m_pCallFightBtn, [this] { OnCallMobAndFight(); });
    K_GUARD_END(u"KOrvanSummonMonsterDlg::InitWindow")
}

void KOrvanSummonMonsterDlg::Destroy() {
    K_GUARD_BEGIN
    DestroyMonsterPopMenu();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanSummonMonsterDlg::Destroy")
}

void KOrvanSummonMonsterDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanSummonMonsterDlg::RenderWindow")
}

// Showing lays the buttons out for the current book level; hiding frees the menus, which the next
// click builds anew.
int KOrvanSummonMonsterDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown)
        RefreshButtonState();
    else
        DestroyMonsterPopMenu();
    return result;
    K_GUARD_END(u"KOrvanSummonMonsterDlg::OnShowWindow")
}

void KOrvanSummonMonsterDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanSummonMonsterDlg::OnCancel")
}

void KOrvanSummonMonsterDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t level = player ? player.MiniGameState()->m_byMonsterBookLevel : 0;
    // The option selects the row by the level; without it the level counts
    // from 1 and level 0 shows the turn button disabled.
    const int32_t row = CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT) ? level : level - 1;
    // Level 2 gives row 2 with the option on and row 1 with it off. With it on, level 3 gives row
    // 3 and ends in the default.
    switch (row) {
    case -1:
    case 0:
        m_strBackPic = u"BOOK2.KEY01CN";
        PlaceButton(m_pTurnBtn, 43, 37, true, row < 0 ? 2 : 0);
        // A hidden button keeps its coordinates. The null tests are needed here because the
        // arguments are read before PlaceButton can test the pointer.
        PlaceButton(m_pCallBtn, m_pCallBtn ? m_pCallBtn->m_nX : 0, m_pCallBtn ? m_pCallBtn->m_nY : 0, false, 2);
        PlaceButton(m_pCallFightBtn, m_pCallFightBtn ? m_pCallFightBtn->m_nX : 0,
                    m_pCallFightBtn ? m_pCallFightBtn->m_nY : 0, false, 2);
        if (m_pCloseBtn) m_pCloseBtn->SetRelativePos(45, 14);
        break;
    case 1:
        m_strBackPic = u"BOOK2.KEY02CN";
        PlaceButton(m_pTurnBtn, 20, 64, true, 0);
        PlaceButton(m_pCallBtn, 66, 64, true, 0);
        PlaceButton(m_pCallFightBtn, m_pCallFightBtn ? m_pCallFightBtn->m_nX : 0,
                    m_pCallFightBtn ? m_pCallFightBtn->m_nY : 0, false, 2);
        if (m_pCloseBtn) m_pCloseBtn->SetRelativePos(45, 37);
        break;
    case 2:
        m_strBackPic = u"BOOK2.KEY03CN";
        PlaceButton(m_pTurnBtn, 43, 37, true, 0);
        PlaceButton(m_pCallBtn, 20, 64, true, 0);
        PlaceButton(m_pCallFightBtn, 66, 64, true, 0);
        if (m_pCloseBtn) m_pCloseBtn->SetRelativePos(45, 14);
        break;
    default:
        return;  // other levels change nothing
    }
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, m_strBackPic);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanSummonMonsterDlg::RefreshButtonState")
}

// One button serves both ways: while m_Current holds an id, that id is sent again without a menu,
// otherwise the menu opens in mode 1.
void KOrvanSummonMonsterDlg::OnTurnMob() {
    K_GUARD_BEGIN
    if (m_Current.wMonsterID != 0) {
        SendTurn(m_Current);  // turn back
        return;
    }
    // The mode must be set before the menu is built: it decides the key minimum and the recent
    // rows there, and OnCommand reads it again to choose the request.
    m_nMenuMode = 1;
    CreateMonsterPopMenu();
    K_GUARD_END(u"KOrvanSummonMonsterDlg::OnTurnMob")
}

void KOrvanSummonMonsterDlg::OnCallMob() {
    K_GUARD_BEGIN
    m_nMenuMode = 2;
    CreateMonsterPopMenu();
    K_GUARD_END(u"KOrvanSummonMonsterDlg::OnCallMob")
}

void KOrvanSummonMonsterDlg::OnCallMobAndFight() {
    K_GUARD_BEGIN
    m_nMenuMode = 3;
    CreateMonsterPopMenu();
    K_GUARD_END(u"KOrvanSummonMonsterDlg::OnCallMobAndFight")
}

// Pads the name with spaces so that the key counts start at about the same place. With a room of
// 100, a name 70 wide and spaces 4 wide, 30 / 4 gives 7 spaces. The 99 is fixed text, not a cap,
// so 120 keys read 120 / 99.
KBasicString KOrvanSummonMonsterDlg::MonsterItemText(const KBasicString& name, int32_t keys) {
    K_GUARD_BEGIN
    KBasicString text = name;
    const int32_t nameWidth =
        g_KRenderInterface && !name.IsEmpty() ? int32_t(g_KRenderInterface->CalcTextWidth(name.c_str(), kMenuFontSize, 0))
                                              : 0;
    const int32_t spaceWidth =
        g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(u" ", kMenuFontSize, 0)) : 0;
    // A name wider than the room gets no padding (never a negative count).
    const int32_t spaces = spaceWidth > 0 ? std::max(0, (kNameRoom - nameWidth) / spaceWidth) : 0;
    for (int32_t i = 0; i < spaces; ++i) text += u" ";
    KBasicString count;
    count.sprintf(u"%d", keys);
    text += count;
    text += u" / 99";
    return text;
    K_GUARD_END(u"KOrvanSummonMonsterDlg::MonsterItemText")
}

// Adds a row under parent, or at the top level when parent is null. The row carries the monster
// index and the id as its two parameters, which OnCommand reads back. False means the row did not
// fit, and the callers then stop adding.
bool KOrvanSummonMonsterDlg::AddMonsterItem(KMenuItemData* menu, SMenuItem* parent, int32_t zone, int32_t monster,
                                            uint16_t monsterId, const KBasicString& name, int32_t keys,
                                            const KColor& colour) {
    K_GUARD_BEGIN
    SMenuItem* item = parent ? menu->AddMenuItem(MonsterItemID(zone, monster), parent, MonsterItemText(name, keys),
                                                 monster, intptr_t(monsterId), 0, 0, 1, colour)
                             : menu->AddMenuItem(MonsterItemID(zone, monster), MonsterItemText(name, keys), monster,
                                                 intptr_t(monsterId), 0, 0, 1, colour);
    if (item && item != menu->GetRoot()) return true;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kSummonLogCategory,
                                        u"KOrvanSummonMonsterDlg::CreateMonsterPopMenu: the menu is full (%d items), "
                                        u"zone %d monster %d and the rest stay out\n",
                                        KMenuItemData::kMaxItems, zone, monster);
    return false;
    K_GUARD_END(u"KOrvanSummonMonsterDlg::AddMonsterItem")
}

// Builds both menus from scratch and shows the first one near the cursor. False means no book or
// no menu objects; without a book the old menus are left as they are. The zone menu is filled now
// but shown only when its row in the first menu is clicked.
bool KOrvanSummonMonsterDlg::CreateMonsterPopMenu() {
    K_GUARD_BEGIN
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book) return false;
    DestroyMonsterPopMenu();
    m_pFirstMenu = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    m_pZoneMenu = static_cast<KMenuItemData*>(KObject::CreateObject(u"KMenuItemData"));
    if (!m_pFirstMenu || !m_pZoneMenu) return false;
    m_pFirstMenu->Clear();
    bool room = true;
    if (m_nMenuMode == 1)
        for (const SSummonMonster& recent : m_dequeRecent) {
            // The recent list holds plain numbers, so node and NPC data are looked up each time;
            // an entry without them is skipped, not removed.
            const KOrvanMCollectBookZonePage::SNode* node = SummonNode(recent.nZone, recent.nMonster);
            const SNPCData* npc = node ? SummonNpc(node->nNpcID) : nullptr;
            if (!npc || recent.nMonster > kMaxMonsterIndex) continue;
            const int32_t keys = SummonKeys(*node);
            if (!(room = AddMonsterItem(m_pFirstMenu, nullptr, recent.nZone, recent.nMonster, recent.wMonsterID,
                                        npc->m_strName, keys, keys >= 3 ? kSummonWhite : kSummonRed)))
                break;
        }
    m_pFirstMenu->AddMenuItem(kZoneMenuEntry, SummonString(kZoneMenuText), 0, 0, 0, 0, 1, kSummonWhite);

    // Keys needed for a white row: 3 to turn, 6 to call, 9 to call and fight.
    const int32_t minimum = m_nMenuMode == 1 ? 3 : m_nMenuMode == 2 ? 6 : 9;
    // The switch may ask for more zones than the book has pages, so the page count caps it; 0 or
    // less gives no zones.
    const int32_t zones = std::min(CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE),
                                   int32_t(KOrvanMonsterCollectBookDlg::kZonePages));
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KBasicString caption;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kZoneCaption, &caption);
    // A full first menu must not keep the zone menu from being filled.
    room = true;
    for (int32_t zone = 0; zone < zones && room; ++zone) {
        KOrvanMCollectBookZonePage* page = book->GetZonePage(zone);
        if (!page || page->m_vecNodes.empty() || !player || !player.IsMonsterZoneOpened(zone)) continue;
        KBasicString title;
        // Zones count from 0 in the code and from 1 on screen: zone 0 reads 1, and its branch has
        // the id 100.
        title.sprintf(u"%d", zone + 1);
        SMenuItem* sub =
            m_pZoneMenu->AddMenuItem((zone + 1) * 100, caption + title, 0, 0, 2, 0, 1, kSummonWhite);
        if (!sub || sub == m_pZoneMenu->GetRoot()) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kSummonLogCategory,
                                                u"KOrvanSummonMonsterDlg::CreateMonsterPopMenu: the zone menu is "
                                                u"full (%d items) at zone %d\n",
                                                KMenuItemData::kMaxItems, zone);
            break;
        }
        // Monsters are walked by index, not by their place in the vector, which gives rows in
        // rising order and at most one per index. Nodes 4, 0 and 2 give a count of 5; the gaps 1
        // and 3 find no node and are skipped.
        int32_t count = 0;
        for (const KOrvanMCollectBookZonePage::SNode& node : page->m_vecNodes)
            count = std::max(count, node.nMonster + 1);
        for (int32_t m = 0; m < count && room; ++m) {
            // Only this zone is cut short, with one log line; room stays true, so the next zones
            // still get their rows.
            if (m > kMaxMonsterIndex) {
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kSummonLogCategory,
                                                    u"KOrvanSummonMonsterDlg::CreateMonsterPopMenu zone %d: monsters "
                                                    u"from index %d stay out of the menu\n",
                                                    zone, m);
                break;
            }
            const KOrvanMCollectBookZonePage::SNode* node = SummonNode(zone, m);
            const SNPCData* npc = node ? SummonNpc(node->nNpcID) : nullptr;
            if (!npc) continue;
            const int32_t keys = SummonKeys(*node);
            // The colour is just a mark: OnCommand tests the state again, but not the keys.
            const bool usable = node->nState == 3 && keys >= minimum;
            // The turn value travels as the monster id and ends up in m_Pending. A full menu
            // clears room, which ends both loops.
            room = AddMonsterItem(m_pZoneMenu, sub, zone, m, node->wTurnValue, npc->m_strName, keys,
                                  usable ? kSummonWhite : kSummonRed);
        }
    }
    OnDirtyNotify();
    if (KPopupMenu* popup = SharedPopupMenu()) {
        popup->SetDockingAlign(1, 1);
        // Set on each build, because OnCommand turns it off for the zone menu and the popup is
        // shared.
        popup->SetHideAfterClick(1);
        popup->SetHideOnLeave(1);
    }
    if (KWindowManager::Exists()) {
        const KPoint at = MenuPoint();
        KWindowManager::Instance()->ShowPopupMenu(0, this, &at, m_pFirstMenu, kMenuShowParam);
    }
    return true;
    K_GUARD_END(u"KOrvanSummonMonsterDlg::CreateMonsterPopMenu")
}

// Can run repeatedly, since the pointers are nulled at the end; Destroy, hiding and each new build
// rely on that. A popup that shows another owner's menu is left alone.
void KOrvanSummonMonsterDlg::DestroyMonsterPopMenu() {
    K_GUARD_BEGIN
    // The shared menu may still show one of these menus: it forgets them.
    if (KPopupMenu* popup = SharedPopupMenu())
        if (popup->m_pMenuData && (popup->m_pMenuData == m_pFirstMenu || popup->m_pMenuData == m_pZoneMenu)) {
            popup->ShowWindow(eShow_Hide, 0);
            popup->m_pMenuData = nullptr;
        }
    for (KMenuItemData** menu : {&m_pFirstMenu, &m_pZoneMenu}) {
        if (*menu && !(*menu)->IsDestroyed()) (*menu)->Destroy();
        *menu = nullptr;
    }
    K_GUARD_END(u"KOrvanSummonMonsterDlg::DestroyMonsterPopMenu")
}

// Hides the popup but keeps both menus alive, as OnCommand shows the zone menu right after this.
void KOrvanSummonMonsterDlg::ClosePopupMenu() {
    K_GUARD_BEGIN
    if (KPopupMenu* popup = SharedPopupMenu()) popup->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSummonMonsterDlg::ClosePopupMenu")
}

// Returns 1 for a click on a menu row and 0 for other commands. The low word 6 marks the click,
// with param pointing at the clicked SMenuItem, so the menus must not be freed before the last use
// of item.
int KOrvanSummonMonsterDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 6 || !param) return 0;
    const auto* item = reinterpret_cast<const SMenuItem*>(param);
    if (item->m_nCmdID == kZoneMenuEntry) {
        ClosePopupMenu();
        // With this off a click no longer hides the popup by itself; the ClosePopupMenu at the end
        // does so once a monster is picked.
        if (KPopupMenu* popup = SharedPopupMenu()) popup->SetHideAfterClick(0);
        if (KWindowManager::Exists() && m_pZoneMenu) {
            const KPoint cursor = KWindowManager::Instance()->m_ptCursor;
            KWindowManager::Instance()->ShowPopupMenu(0, this, &cursor, m_pZoneMenu, kMenuShowParam);
        }
        return 1;
    }
    const int32_t zone = ZoneOfItemID(item->m_nCmdID), monster = item->m_nParam1;
    const uint16_t monsterId = uint16_t(item->m_nParam2);
    // Looked up again, as the book may have changed while the menu was open. Without a node in
    // state 3 nothing is sent and the popup just closes.
    const KOrvanMCollectBookZonePage::SNode* node = SummonNode(zone, monster);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (node && node->nState == 3) {
        if (m_nMenuMode == 1) {
            if (player.CheckIsLegalCommand(kSummonTurnCommand)) {
                // Kept for AddSummonMonsterData, which takes no argument and files this value.
                m_Pending = SSummonMonster{zone, monster, monsterId};
                SendTurn(m_Pending);
            }
        } else if (m_nMenuMode == 2 || m_nMenuMode == 3) {
            if (player.CheckIsLegalCommand(kSummonCallCommand)) {
                const SNPCData* npc = SummonNpc(node->nNpcID);
                // A monster of the player's own level is allowed: at level 50 a monster of 50
                // passes and one of 51 gets the message.
                if (npc && player && int32_t(npc->m_wLevel) > int32_t(player.GetLev())) {
                    if (CStringInfoManager::Exists())
                        CStringInfoManager::Instance()->ShowGameMessage(kLevelTooLowText);
                } else if (npc) {
                    SummonSend(13, uint8_t(zone), uint8_t(monster), m_nMenuMode == 3 ? 1 : 0, 0);
                }
            }
        }
    }
    ClosePopupMenu();
    return 1;
    K_GUARD_END(u"KOrvanSummonMonsterDlg::OnCommand")
}

// Files m_Pending as the newest of at most kRecentTurns entries, dropping the oldest at the front
// when full. A monster already in the list keeps its old place, so it can still be the next to
// drop out.
void KOrvanSummonMonsterDlg::AddSummonMonsterData() {
    K_GUARD_BEGIN
    if (std::find(m_dequeRecent.begin(), m_dequeRecent.end(), m_Pending) != m_dequeRecent.end()) return;
    if (int32_t(m_dequeRecent.size()) > kRecentTurns - 1) m_dequeRecent.pop_front();
    m_dequeRecent.push_back(m_Pending);
    K_GUARD_END(u"KOrvanSummonMonsterDlg::AddSummonMonsterData")
}

// Returns 0 when a tip was set and 1 when there is none. The text lives in the member m_TipData
// because the caller gets a pointer to it that must stay valid after the return; each query clears
// the last one.
int KOrvanSummonMonsterDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                         int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    uint32_t text = 0;
    // Testing hovered first keeps a null from matching a button pointer that is null too.
    if (hovered && hovered == m_pTurnBtn)
        text = m_Current.wMonsterID != 0 ? 22005 : 22004;
    else if (hovered && hovered == m_pCallBtn)
        text = 22006;
    else if (hovered && hovered == m_pCallFightBtn)
        text = 22007;
    if (text == 0 || !data) return 1;
    m_TipData.AddNewLineTipString(SummonString(text), KOrvanTipReferenceData::kTipWidth,
                                  KOrvanTipReferenceData::kTipWidth, kSummonWhite, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanSummonMonsterDlg::QueryTipData")
}
