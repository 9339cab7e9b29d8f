/*
 * Runs an NPC's shop window: shows the goods of one page in up to ten lines, buys them, and sells
 * items dropped from the backpack. SetSeller or SetSeller1 must come before the window is shown,
 * since they set the NPC id that finds the page list and the trade mode that decides the layout,
 * the money and how a goods id is read. The lines hold just what they draw; they pass mouse events
 * to the dialog with their line number, which becomes a goods index by adding twice the top row.
 * DoTrading sends according to m_eTradingState, so callers set that state first. Silver purchases
 * instead wait in m_PendingReq for a confirmation box.
 */
#include "trade/KOrvanNPCTradeDlg.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/OrvansDialogKinds_Trade.h"
#include "base/PopupCallbackData.h"

#include "base/StringInfoManager.h"
#include "base/PopupMenuData.h"
#include "ui/DragKind.h"
#include "ui/KPopupMenu.h"
#include "bridge/GameClientBridge.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "deity/DeityKeyManager.h"
#include "deity/DeityKeyMessages.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "trade/NpcTradeManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KEdit.h"
#include "ui/EffectUIManager.h"
#include "ui/KItemPicture.h"
#include "ui/KSpellTileFun.h"
#include "ui/TipDialogKind.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubNPCTradeLine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCTradeDlg, KDialogBase, 0)

const uint16_t KOrvanNPCTradeDlg::kKind = eDialog_NPCTradeDlg;

namespace NpcShop {

constexpr int kLogCategory = 31;
constexpr uint16_t kPurchaseBoxCode = 42;
constexpr uint16_t kSaleBoxCode = 43;
constexpr uint32_t kNotEnoughMoney = 2100;
constexpr uint32_t kSilverBoxString = 6501;
constexpr uint32_t kSaleBoxString = 16219;
constexpr uint32_t kCalcPrompt = 16220;
// The most the calculator accepts for one purchase. UsingCalc_Count2Buy lowers it to the stock
// left for limited goods.
constexpr int32_t kCalcMaximum = 99;
// Source kind that AskDragData puts on dragged shop goods. It differs from the backpack's kind
// below, so OnDrop does not take the shop's own goods for something to sell.
constexpr uint16_t kGoodsDragType = 14;
constexpr uint16_t kBackpackDragType = 1;

template <class... A>
void Log(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// A broken invariant of the shop (a count of 0, a page or goods entry that
// is gone, a trading state out of range): its text goes to the log as one
// line and the call buys or sells nothing. A page answer can land between a
// click and the buy, so these are reachable and do not end the game.
void Fatal(const char16_t* text) { Log(LOG_ERROR, u"%s\n", text); }

void DebugChat(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Gives an empty string when the id or the string manager is missing. Callers that use the result
// as a sprintf format then get an empty text too.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Null covers both a missing item manager and an unknown id, so callers need one test. It fits
// item ids; in the key and key elf modes the goods ids name something else and are looked up in
// CDeityKeyManager.
const SITEMATTR* Item(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

// The cast makes the argument match %lld on platforms where int64_t is a plain long.
KBasicString Number(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}

void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

// The configuration sections of the shops, by function type.
struct SShopSection {
    int32_t functionType;
    const char16_t* section;
};
// These names are the section keys passed to GetVarValue for the NPC's title and ENABLE values.
// They must stay spelled as they are, because another spelling reads another section.
constexpr SShopSection kSections[] = {
    {KOrvanNPCTradeDlg::kFuncTrade, u"TRADE"},
    {KOrvanNPCTradeDlg::kFuncKeyTrade, u"KEYTRADE"},
    {KOrvanNPCTradeDlg::kFuncBonusTrade, u"BOUNSTRADE"},
    {KOrvanNPCTradeDlg::kFuncSilverTrade, u"SILVERTRADE"},
    {KOrvanNPCTradeDlg::kFuncDeityKeyMisc, u"DEITYKEYMISC"},
    {KOrvanNPCTradeDlg::kFuncFootholdCheckTrade, u"FOOTHOLDCHECKTRADE"},
};

// Returns null for a type without a section. SetSeller1 refuses such a type, while the fixed
// orders in SetSeller name types from this table and so need no test.
const char16_t* SectionOf(int32_t functionType) {
    for (const SShopSection& s : kSections)
        if (s.functionType == functionType) return s.section;
    return nullptr;
}

// Two function types share the bonus mode. A silver shop is one only while the option
// FO_SETGENERALNPCGOLDTYPE is at least 1; with the option at 0, or without the manager, the same
// shop trades in gold. An unknown type gives -1.
int32_t ModeOf(int32_t functionType) {
    switch (functionType) {
        case KOrvanNPCTradeDlg::kFuncTrade: return eNPCTradeMode_Gold;
        case KOrvanNPCTradeDlg::kFuncKeyTrade: return eNPCTradeMode_DeityKey;
        case KOrvanNPCTradeDlg::kFuncBonusTrade:
        case KOrvanNPCTradeDlg::kFuncFootholdCheckTrade: return eNPCTradeMode_Bonus;
        case KOrvanNPCTradeDlg::kFuncSilverTrade:
            return CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption &&
                           CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_SETGENERALNPCGOLDTYPE) >= 1
                       ? eNPCTradeMode_Silver
                       : eNPCTradeMode_Gold;
        case KOrvanNPCTradeDlg::kFuncDeityKeyMisc: return eNPCTradeMode_DeityKeyMisc;
        default: return -1;
    }
}

KPlayerFace Main() { return KPlayerFace::MainPlayer(); }

// A window's current picture drawn at a place and size of the caller's
// (the line's frames and the money icon beside a price), hidden or not.
void DrawPictureAt(KWindowBase* window, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t alpha) {
    if (!window || !window->m_pSpellTile || width <= 0 || height <= 0) return;
    const SCutPicData* current = window->m_pSpellTile->AccessCutPic();
    if (!current || current->m_strPicName.IsEmpty()) return;
    const KColor color{alpha, 255, 255, 255};
    window->m_pSpellTile->DrawSpellTile(float(x), float(y), float(width), float(height), 1.0f, 1.0f, 0, color, 0, -1,
                                        1);
}

// Gives a window's first picture a name (made when the window has none).
void SetPictureName(KWindowBase* window, const KBasicString& name) {
    if (!window || !window->m_pSpellTile) return;
    // A window whose layout gave it no picture has no entry 0 to name, so one is made first.
    if (window->m_pSpellTile->Count() == 0) window->m_pSpellTile->CreateCutPicDataSize(1);
    window->m_pSpellTile->CutPicSetName(0, name);
}

// The item tips read whether a shop is open (the sale line of a backpack
// item's tip).
void MarkShopOpen(int32_t open) {
    if (CTipManager::Exists()) CTipManager::Instance()->m_bNpcShopOpen = open;
}

// A deity-key shop for a player without its game function: the compose
// answer's result 9 (string 18880), handled as if the server had sent it.
void RefuseDeityKeyShop(const KPlayerFace& player) {
    SDeityKeyResultRecord refused;
    refused.byResult = 9;
    // The record is written and read back because S2CComposeDeityKey takes a message reader. The
    // player thus gets the same handling as for an answer from the server.
    CMessageWriter record;
    refused.Write(record);
    CMessageReader reader(record.Data(), size_t(record.Length()));
    player.S2CComposeDeityKey(reader);
}

}  // namespace NpcShop

// ============================================================ KSubNPCTradeLine

void KSubNPCTradeLine::class_PropertiesSetup() {}

// The sub id read here is a starting value: the shop's InitWindow later gives the lines it finds
// their position instead, and the commands rely on that position.
int KSubNPCTradeLine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t value = 0;
    if (LayoutReadInt(element, "SubID", value)) SetSubID(uint8_t(value));
    return 1;
    K_GUARD_END(u"KSubNPCTradeLine::XMLSetProperties")
}

// Children 0 to 3 are the icon, the hover frame, the selection frame and the mask, by position in
// the layout. The last three are hidden as windows because they serve as picture sources for
// RenderWindow. Without an icon of the right class the line still works and shows its texts.
void KSubNPCTradeLine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    KWindowBase* first = child(0);
    m_pIcon = dynamic_cast<KItemPicture*>(first);
    if (first && !m_pIcon)
        NpcShop::Log(LOG_ERROR, u"KSubNPCTradeLine::InitWindow() line %d: child 0 is no KItemPicture, no goods icon\n",
                     int32_t(m_bySubID));
    m_pHoverFrame = child(1);
    m_pSelectFrame = child(2);
    m_pDisableMask = child(3);
    // The frames and the mask are drawn by the line itself, at its height.
    for (KWindowBase* w : {m_pHoverFrame, m_pSelectFrame, m_pDisableMask}) NpcShop::Show(w, false);
    // The mask's picture comes from the effect table if that has one. Otherwise the picture of the
    // layout stays.
    KBasicString mask;
    if (m_pDisableMask && CEffectUIManager::Exists() &&
        CEffectUIManager::Instance()->GetEffectUIData(kDisableMaskEffectKind, 1, mask) == 0 && !mask.IsEmpty())
        NpcShop::SetPictureName(m_pDisableMask, mask);
    SwitchTradeMode(eNPCTradeMode_Gold, 0, nullptr);
    K_GUARD_END(u"KSubNPCTradeLine::InitWindow")
}

// Must run before UpdateData, which reads the goods id as a key, a key elf or an item according to
// this mode. The money icon is the shop's own window, not the line's: its hidden state is set here
// from the entry's kind and read back by PriceShown and RenderWindow. The overlay is 63 high in
// the three modes with a second text and 50 in the others, the same heights SwitchBonusMode gives
// the lines.
void KSubNPCTradeLine::SwitchTradeMode(int32_t mode, uint32_t kind, KWindowBase* moneyIcon) {
    K_GUARD_BEGIN
    m_nTradeMode = mode;
    m_pMoneyIcon = moneyIcon;
    if (moneyIcon) NpcShop::Show(moneyIcon, kind == 0);
    m_nOverlayHeight = mode == eNPCTradeMode_Bonus || mode == eNPCTradeMode_DeityKey || mode == eNPCTradeMode_KeyElf ? 63 : 50;
    K_GUARD_END(u"KSubNPCTradeLine::SwitchTradeMode")
}

// Collects the texts in locals and returns -1 when the id is unknown, so a failed lookup leaves
// the line's former content untouched instead of half replaced. Modes without a case of their own,
// such as the deity key misc mode, take the default branch and read the id as an item.
int32_t KSubNPCTradeLine::UpdateData(const SNPCTradeLineData& data, uint32_t kind) {
    K_GUARD_BEGIN
    KBasicString icon, name, unit, price = NpcShop::Number(data.nPrice), second;
    switch (m_nTradeMode) {
        case eNPCTradeMode_DeityKey: {
            SDeityKeyAttr* key = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(int32_t(data.unItemID), key) != 0 || !key)
                return -1;
            // A key's picture name is its text with an S added: a text of "K1" asks for the
            // picture "K1S".
            icon = key->strText + u"S";
            name = key->strName;
            unit = NpcShop::Text(18800);
            second.sprintf(NpcShop::Text(18809).c_str(), int32_t(key->byValueC));
            break;
        }
        case eNPCTradeMode_KeyElf: {
            SDeityKeyElfAttr* elf = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyElfAttr(int32_t(data.unItemID), elf) != 0 ||
                !elf)
                return -1;
            icon = elf->strText;
            name = elf->strName;
            unit = elf->strTradeName;
            second.sprintf(NpcShop::Text(18809).c_str(), int32_t(elf->byFlag));
            break;
        }
        default: {
            const SITEMATTR* attr = NpcShop::Item(data.unItemID);
            if (!attr) return -1;
            icon = attr->strIconName;
            name = attr->strItemName;
            if (kind != 3) unit = NpcShop::Text(16218);
            if (m_nTradeMode == eNPCTradeMode_Bonus) second.sprintf(NpcShop::Text(20308).c_str(), int32_t(data.nExtra));
            // The silver shop shows the item's silver price as the table
            // has it: the price rate is not applied to it.
            if (m_nTradeMode == eNPCTradeMode_Silver) price = NpcShop::Number(attr->nSilverPrice);
            break;
        }
    }
    // From here on nothing can fail, so the id and the texts change together. The tip and the
    // calculator's goods search both go by m_unItemID.
    m_unItemID = data.unItemID;
    m_strIconName = icon;
    m_strName = name;
    m_strUnit = unit;
    m_strPrice = price;
    m_strSecond = second;
    if (m_pIcon) {
        // The goods' picture and id; no count (a zero count is not drawn).
        m_pIcon->SetItemPic(icon, 0);
        m_pIcon->SetItemID(data.unItemID);
        m_pIcon->SetCountStyle(0);
        m_pIcon->SetCountColor(KColor{255, 255, 255, 255});
        m_pIcon->SetShowZeroCount(0);
        m_pIcon->SetItemCount(0);
    }
    OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KSubNPCTradeLine::UpdateData")
}

// The count settings come after UpdateData because that call turns the count off. A stock of 0 is
// drawn as a red 0, since SetShowZeroCount(1) overrides the rule that zero counts are not drawn.
int32_t KSubNPCTradeLine::UpdateDataForLimitTrade(const SNPCTradeLineData& data, uint32_t kind, uint16_t remain) {
    K_GUARD_BEGIN
    if (UpdateData(data, kind) != 0) return -1;
    if (m_pIcon) {
        // The stock left, as a plain number in red, also when none is left.
        m_pIcon->SetCountStyle(1);
        m_pIcon->SetCountColor(KColor{255, 255, 0, 0});
        m_pIcon->SetShowZeroCount(1);
        m_pIcon->SetItemCount(remain);
    }
    return 0;
    K_GUARD_END(u"KSubNPCTradeLine::UpdateDataForLimitTrade")
}

void KSubNPCTradeLine::SetSelected(int32_t selected) {
    K_GUARD_BEGIN
    m_bSelected = selected;
    OnDirtyNotify();
    K_GUARD_END(u"KSubNPCTradeLine::SetSelected")
}

// m_bDisabled selects the mask in RenderWindow. The line's mouse handlers do not read it.
void KSubNPCTradeLine::SetDisable(int32_t disabled) {
    K_GUARD_BEGIN
    m_bDisabled = disabled;
    OnDirtyNotify();
    K_GUARD_END(u"KSubNPCTradeLine::SetDisable")
}

// Names up to 125 pixels wide are returned whole. A longer one is cut in proportion: 30 units
// measuring 200 pixels allow 30 x 125 / 200 = 18 units, of which "..." takes 3, so 15 units of the
// name remain. The product is made in 64 bits so that a long name cannot overflow it.
KBasicString KSubNPCTradeLine::CutName(const KBasicString& name, int32_t pixelWidth) {
    K_GUARD_BEGIN
    // Width units as the font cache counts them (two for ideographs,
    // full-width forms and CJK punctuation, in region 2 also kana; one for
    // anything else, Hangul included), and the cut by the same weights.
    const int32_t units = CD3DCacheFont::CalcTextWidth(name.c_str());
    if (pixelWidth <= 125 || units <= 0) return name;
    const int32_t limit = int32_t(int64_t(units) * 125 / pixelWidth);
    if (units <= limit) return name;
    const KBasicString suffix(u"...");
    KBasicString cut = KEdit::GetFixLength(name, limit - CD3DCacheFont::CalcTextWidth(suffix.c_str()));
    cut += suffix;
    return cut;
    K_GUARD_END(u"KSubNPCTradeLine::CutName")
}

namespace {
// Null when the line's parent is not the shop window. The mouse handlers then send nothing, so a
// line can stand in another window without harm.
KOrvanNPCTradeDlg* NpcShopOf(KWindowBase* line) { return dynamic_cast<KOrvanNPCTradeDlg*>(line->m_pParent); }
}  // namespace

// Sends the line's number on the window, not a goods index. The shop adds its scroll position, so
// the line needs to know nothing about scrolling.
int KSubNPCTradeLine::OnLButtonDown(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    if (KOrvanNPCTradeDlg* shop = NpcShopOf(this)) shop->OnCommand(kCmdLButtonDown, m_bySubID);
    return 1;
    K_GUARD_END(u"KSubNPCTradeLine::OnLButtonDown")
}

// The line marks itself selected before it sends the command, because UsingCalc_Count2Buy, which
// the shop may call in answer, finds the goods by m_bSelected.
int KSubNPCTradeLine::OnLButtonUp(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    SetSelected(1);
    if (KOrvanNPCTradeDlg* shop = NpcShopOf(this)) shop->OnCommand(kCmdLButtonUp, m_bySubID);
    return 1;
    K_GUARD_END(u"KSubNPCTradeLine::OnLButtonUp")
}

int KSubNPCTradeLine::OnLButtonDBClick(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    SetSelected(1);
    // A double click with a modifier held buys nothing.
    if (CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x70)) return 1;
    if (KOrvanNPCTradeDlg* shop = NpcShopOf(this)) shop->OnCommand(kCmdDoubleClick, m_bySubID);
    return 1;
    K_GUARD_END(u"KSubNPCTradeLine::OnLButtonDBClick")
}

int KSubNPCTradeLine::OnRButtonClick(const KPoint&, const KPoint&) {
    K_GUARD_BEGIN
    SetSelected(1);
    if (KOrvanNPCTradeDlg* shop = NpcShopOf(this)) shop->OnCommand(kCmdRButtonClick, m_bySubID);
    return 1;
    K_GUARD_END(u"KSubNPCTradeLine::OnRButtonClick")
}

// Passes the line's own sub id and ignores the element it was asked for: the shop needs to know
// which line is dragged, not which child of it.
int KSubNPCTradeLine::AskDragData(int32_t, SDragData* data) {
    K_GUARD_BEGIN
    KOrvanNPCTradeDlg* shop = NpcShopOf(this);
    return shop ? shop->AskDragData(m_bySubID, data) : 0;
    K_GUARD_END(u"KSubNPCTradeLine::AskDragData")
}

// Returns 0 with a tip and 1 without. There are three cases: keys and key elves with tips of their
// own, the second tip with the equipment worn, and the plain tip of the goods. The key case comes
// first because a key id must not be looked up as an item.
int KSubNPCTradeLine::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t) {
    K_GUARD_BEGIN
    if (m_unItemID == 0 || !data) return 1;
    m_TipData.ClearTipData();
    // The goods' tips belong to the shop (0x503): the bind line of goods
    // that bind when bought from an NPC is chosen by it.
    NoteTipDialogKind(this);
    // Adds one grey line when debug output is on: the line number for the goods, or the equipment
    // position for the second tip. The text of the string id serves as the format for the value.
    auto debugLine = [this](uint32_t id, int32_t value) {
        if (!IsDebugOutputOn()) return;
        // A string id without text adds nothing, as every text by id.
        KBasicString format;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, format);
        if (format.IsEmpty()) return;
        KBasicString text;
        text.sprintf(format.c_str(), value);
        m_TipData.AddTipString(text, KColor{255, 130, 130, 140}, 1, 0);
    };
    if (m_nTradeMode == eNPCTradeMode_DeityKey || m_nTradeMode == eNPCTradeMode_KeyElf) {
        // Keys and key elves have tips of their own: the line's id names them.
        // Their id names no item, so there is no worn equipment to compare
        // with: the second tip gets nothing.
        if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) return 1;
        if (m_nTradeMode == eNPCTradeMode_DeityKey)
            m_TipData.GenerateDeityKeyTipData(int32_t(m_unItemID));
        else
            m_TipData.GenerateDeityKeyElfTipData(int32_t(m_unItemID));
        if (m_TipData.IsEmpty()) return 1;
        debugLine(14180, int32_t(m_bySubID));
        *data = &m_TipData;
        return 0;
    }
    if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) {
        // The second tip: what the player wears where these goods would go,
        // for equipment of the player's race.
        const SITEMATTR* attr = NpcShop::Item(m_unItemID);
        const KPlayerFace player = NpcShop::Main();
        // Classes above 116 get no second tip, and neither do goods of another race. The test
        // stands before TransEquipClassify2Index, so that only a class within this limit is turned
        // into an equipment position.
        if (!attr || !player || attr->wClassify > 116 || attr->byRace != player.GetRace()) return 1;
        const uint8_t position = CItemManager::TransEquipClassify2Index(attr->wClassify);
        CCompItemData* worn = nullptr;
        // GetDollEquip reports success with 100, not with 0 like GetItemData. An empty position
        // gives no second tip.
        if (player.GetDollEquip(position, worn) != 100 || !worn) return 1;
        // The argument carries the worn item itself with its owner and position, so the tip can
        // describe that very item. The goods' tip further down has just the table id to go by.
        SItemTipArgument arg;
        arg.nOwnerType = 1;
        arg.nAreaType = 1;
        arg.byAreaIndex = position;
        arg.unTargetItemID = worn->GetItemID();
        arg.unOwnerID = uint32_t(player.GetObjectID());
        arg.pItem = worn;
        arg.nDataSource = 0;
        if (m_TipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
        debugLine(14179, position);
        *data = &m_TipData;
        return 0;
    }
    if (m_TipData.GenerateItemTipData(m_unItemID) != 0) return 1;
    debugLine(14180, int32_t(m_bySubID));
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KSubNPCTradeLine::QueryTipData")
}

void KSubNPCTradeLine::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    m_bHovered = 0;
    // The goods' tip goes with the cursor, also when it left from the line
    // and not from the goods' icon.
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    K_GUARD_END(u"KSubNPCTradeLine::OnLeaveWindow")
}

void KSubNPCTradeLine::OnIntoWindow() {
    K_GUARD_BEGIN
    m_bHovered = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KSubNPCTradeLine::OnIntoWindow")
}

// Measures at size 14, the size RenderWindow draws with, so that the cut fits what is seen.
// Without a renderer there is nothing to measure by and the full name is returned.
KBasicString KSubNPCTradeLine::ShownName() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return m_strName;
    return CutName(m_strName, int32_t(renderer->CalcTextWidth(m_strName.c_str(), 14, 0)));
    K_GUARD_END(u"KSubNPCTradeLine::ShownName")
}

// In English regions the unit and second texts are first cut to their
// widths with "...".
KBasicString KSubNPCTradeLine::ShownText(const KBasicString& text, int32_t width) {
    K_GUARD_BEGIN
    if (!KSystemConfig::IsEnglishRegionLoaded()) return text;
    int32_t cut = 0;
    KBasicString fitted;
    return StringTooLongProcess1(fitted, width, 14, cut, KBasicString(u"..."), text);
    K_GUARD_END(u"KSubNPCTradeLine::ShownText")
}

// In mode 1 without the money icon the second text stands in the price's
// place.
bool KSubNPCTradeLine::PriceShown() const {
    K_GUARD_BEGIN
    const bool icon = m_pMoneyIcon && !m_pMoneyIcon->IsHidden();
    return !(m_nTradeMode == eNPCTradeMode_Bonus && !icon);
    K_GUARD_END(u"KSubNPCTradeLine::PriceShown")
}

// The same three modes give the line its height of 63. The second text normally stands 42 pixels
// down, which needs that taller line.
bool KSubNPCTradeLine::HasSecondText() const {
    return m_nTradeMode == eNPCTradeMode_Bonus || m_nTradeMode == eNPCTradeMode_DeityKey ||
           m_nTradeMode == eNPCTradeMode_KeyElf;
}

// The texts as the line draws them: the name as cut, the unit, the price
// unless the second text stands in its place, the second text.
void KSubNPCTradeLine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    out.PushBack(ShownName());
    out.PushBack(ShownText(m_strUnit, 48));
    if (PriceShown()) out.PushBack(m_strPrice);
    if (HasSecondText()) out.PushBack(ShownText(m_strSecond, 110));
    K_GUARD_END(u"KSubNPCTradeLine::GetDrawnTexts")
}

// Draws from back to front: hover and selection frames, icon frame, icon, texts, then the mask.
// The texts are drawn in each pass, while the pictures follow the pictures flag below. A change of
// this order could hide the icon or let the texts show over the mask.
void KSubNPCTradeLine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    // The pictures go into the shop's cache with the goods' icon (which
    // draws its picture there only): drawn again over the cache, the frame
    // would cover the icon.
    const bool pictures = mode != 0 || !m_bCached;
    // The hover and selection frames over the whole line at its height,
    // under the goods (a highlight hides neither the icon nor the texts).
    if (pictures && m_bHovered) NpcShop::DrawPictureAt(m_pHoverFrame, abs.x, abs.y, 161, m_nOverlayHeight, alpha);
    if (pictures && m_bSelected) NpcShop::DrawPictureAt(m_pSelectFrame, abs.x, abs.y, 161, m_nOverlayHeight, alpha);
    // The icon frame is the line's own picture, at (4, 6) in 36 x 36; the
    // goods' icon (child 0) over it at its place.
    if (pictures) NpcShop::DrawPictureAt(this, abs.x + 4, abs.y + 6, 36, 36, alpha);
    if (m_pIcon && !m_pIcon->IsHidden()) {
        m_pIcon->RenderWindow(abs, mode);
        // In mode 1 the icon has just been drawn into the cache, so it is marked as cached here,
        // as the line draws it itself.
        if (mode == 1) m_pIcon->m_bCached = 1;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    if (renderer) {
        // The line's texts are white as they are, opaque like the price
        // beside them: only the pictures take the line's alpha.
        const KColor white{255, 255, 255, 255};
        const KBasicString name = ShownName();
        renderer->DrawText(abs.x + 42, abs.y + 8, name.c_str(), &white, int32_t(0), 1, 14);
        const KBasicString unit = ShownText(m_strUnit, 48);
        renderer->DrawText(abs.x + 42, abs.y + 25, unit.c_str(), &white, int32_t(0), 1, 14);
        // The first row below the name is laid out from left to right: unit, money icon, price.
        // With the line at x 100, a unit 30 wide and an icon 16 wide, the icon stands at 172 and
        // the price at 188.
        int32_t x = abs.x + 42 + int32_t(renderer->CalcTextWidth(unit.c_str(), 14, 0));
        const bool icon = m_pMoneyIcon && !m_pMoneyIcon->IsHidden();
        if (icon && pictures) {
            // The shop's money icon after the unit text, 2 pixels higher.
            NpcShop::DrawPictureAt(m_pMoneyIcon, x, abs.y + 23, m_pMoneyIcon->m_nWidth, m_pMoneyIcon->m_nHeight, alpha);
        }
        // The x position moves on even in a pass that does not draw the icon. Otherwise the price
        // would slide over the icon's cached picture.
        if (icon) x += m_pMoneyIcon->m_nWidth;
        const bool secondInPlace = !PriceShown();
        if (!secondInPlace) {
            const KColor& priceColour = GetMoneyAmountDifferColor(m_strPrice);
            renderer->DrawText(x, abs.y + 25, m_strPrice.c_str(), &priceColour, int32_t(0), 1, 14);
        }
        if (HasSecondText()) {
            const KBasicString second = ShownText(m_strSecond, 110);
            // The second text takes the price's row at 25 when no price is shown and has its own
            // row at 42 otherwise.
            renderer->DrawText(abs.x + 42, abs.y + (secondInPlace ? 25 : 42), second.c_str(), &white, int32_t(0), 1,
                               14);
        }
    }
    // The disabled mask over everything, 5 pixels in from the top and the
    // bottom of the line's height.
    if (pictures && m_bDisabled) NpcShop::DrawPictureAt(m_pDisableMask, abs.x, abs.y + 5, 161, m_nOverlayHeight - 10, alpha);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KSubNPCTradeLine::RenderWindow")
}

// ============================================================ KOrvanNPCTradeDlg

void KOrvanNPCTradeDlg::class_PropertiesSetup() {}

void KOrvanNPCTradeDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_apLines.fill(nullptr);
    K_GUARD_END(u"KOrvanNPCTradeDlg::Init")
}

// The menu data is made in InitWindow by CreateObject and belongs to this window, so it is
// destroyed here. Setting the pointer to null lets a later InitWindow make a new one, as that
// creates it only when the pointer is null.
void KOrvanNPCTradeDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData) {
        m_pMenuData->Destroy();
        m_pMenuData = nullptr;
    }
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanNPCTradeDlg::Destroy")
}

// The children are found by position: the buy button at 1, the ten lines from 3 to 12, the scroll
// bar at 13, the five tabs from 14 to 18 and the labels and icons after them. A child inserted in
// the layout moves the later ones. Places that do not exist give null.
void KOrvanNPCTradeDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pChild0 = child(0);
    m_pBuyButton = dynamic_cast<KButtonBase*>(child(1));
    if (m_pBuyButton) m_pBuyButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAgree(); };
    m_pChild2 = child(2);
    for (int32_t i = 0; i < kLineCount; ++i) {
        m_apLines[size_t(i)] = dynamic_cast<KSubNPCTradeLine*>(child(3 + i));
        // Numbers the lines from 0 in layout order. OnCommand and AskDragData use this number as
        // an index into m_apLines, so it has to match the array position.
        if (m_apLines[size_t(i)]) m_apLines[size_t(i)]->SetSubID(uint8_t(i));
    }
    if (!m_pMenuData) m_pMenuData = KObject::CreateObject(u"KMenuItemData");
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(13));
    using TabHandler = void (KOrvanNPCTradeDlg::*)();
    // The table pairs tab i with its page handler. The click handler keeps its own copy of the
    // member pointer, so it does not depend on the loop variable.
    static constexpr TabHandler kTabHandlers[kTabCount] = {
        &KOrvanNPCTradeDlg::OnSwitchPage1, &KOrvanNPCTradeDlg::OnSwitchPage2, &KOrvanNPCTradeDlg::OnSwitchPage3,
        &KOrvanNPCTradeDlg::OnSwitchPage4, &KOrvanNPCTradeDlg::OnSwitchPage5};
    for (int32_t i = 0; i < kTabCount; ++i) {
        m_apTabs[size_t(i)] = dynamic_cast<KButtonBase*>(child(14 + i));
        if (m_apTabs[size_t(i)])
            m_apTabs[size_t(i)]->m_pfnClickHandler = [this, handler = kTabHandlers[i]](const KPoint&, const KPoint&,
                                                                                      int32_t) { (this->*handler)(); };
    }
    m_pTitleLabel = child(19);
    m_pBonusChild = child(20);
    m_pPortrait = child(21);
    m_pGoldIcon = child(22);
    m_pSilverIcon = child(23);
    m_strMoneyLabel = NpcShop::Text(20315);
    m_strText20309 = NpcShop::Text(20309);
    m_strKeyChipLabel = NpcShop::Text(18803);
    // Stands last because it shows and hides the money icons and moves the lines, which have to be
    // looked up first. It gives the window a defined layout before a seller is set.
    SwitchBonusMode(eNPCTradeMode_Gold);
    K_GUARD_END(u"KOrvanNPCTradeDlg::InitWindow")
}

// ---------------------------------------------------------------- opening

int32_t KOrvanNPCTradeDlg::OpenModeBySection(int32_t functionType, bool single) {
    K_GUARD_BEGIN
    (void)single;
    return NpcShop::ModeOf(functionType);
    K_GUARD_END(u"KOrvanNPCTradeDlg::OpenModeBySection")
}

// Takes over the NPC's ids, name and portrait and finds title and trade mode by searching its
// description. Returns 0 without an NPC or when the shop section is not enabled; the ids and the
// title have already changed in that second case. An NPC without a description gives 1 and keeps
// the present mode.
int32_t KOrvanNPCTradeDlg::SetSeller(KNPCBase* npc) {
    K_GUARD_BEGIN
    if (!npc) return 0;
    m_wNpcTradeID = uint16_t(npc->m_nNPCID);
    m_qwNpcObjectID = uint64_t(npc->m_nObjectID);
    if (npc->m_pNPCData) {
        m_strSellerName = npc->m_pNPCData->m_strName;
        if (GetStaticTextCount() > 0) SetStaticText(m_strSellerName, 0);
        SetPortrait(npc->m_pNPCData->m_strName69);
    }
    KConfigTokenBase* config = npc->m_pNPCDescribe;
    if (!config) {
        OnDirtyNotify();
        return 1;
    }
    KBasicString value;
    static const int32_t kTitleOrder[] = {kFuncTrade, kFuncBonusTrade, kFuncKeyTrade, kFuncSilverTrade, kFuncDeityKeyMisc,
                                          kFuncFootholdCheckTrade};
    // GetVarValue reports a found value with 100. The first section in this order that has a title
    // id supplies the title, whichever section decides the mode below.
    for (int32_t type : kTitleOrder)
        if (config->GetVarValue(KBasicString(NpcShop::SectionOf(type)), KBasicString(u"TITLETEXTID"), value) == 100) {
            m_strTitle = NpcShop::Text(uint32_t(value.ToInt()));
            if (m_pTitleLabel && m_pTitleLabel->GetStaticTextCount() > 0) m_pTitleLabel->SetStaticText(m_strTitle, 0);
            break;
        }
    static const int32_t kModeOrder[] = {kFuncTrade, kFuncBonusTrade, kFuncKeyTrade, kFuncSilverTrade,
                                         kFuncFootholdCheckTrade};
    // The first section with an ENABLE value decides alone. If the trade section says something
    // other than TRUE, the shop is refused, even when the bonus section behind it says TRUE. A
    // section without the value is passed over.
    for (int32_t type : kModeOrder) {
        if (config->GetVarValue(KBasicString(NpcShop::SectionOf(type)), KBasicString(u"ENABLE"), value) != 100) continue;
        if (value != u"TRUE") return 0;
        SwitchBonusMode(OpenModeBySection(type, false));
        OnDirtyNotify();
        return 1;
    }
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanNPCTradeDlg::SetSeller")
}

// Like SetSeller, but reads the one section that belongs to the function type. An unknown type is
// refused before anything is stored, so the former seller stays in place. A section without an
// ENABLE value leaves the mode as it is and still returns 1.
int32_t KOrvanNPCTradeDlg::SetSeller1(KNPCBase* npc, int32_t functionType) {
    K_GUARD_BEGIN
    if (!npc) return 0;
    const char16_t* section = NpcShop::SectionOf(functionType);
    if (!section) return 0;
    m_wNpcTradeID = uint16_t(npc->m_nNPCID);
    m_qwNpcObjectID = uint64_t(npc->m_nObjectID);
    if (npc->m_pNPCData) {
        m_strSellerName = npc->m_pNPCData->m_strName;
        if (GetStaticTextCount() > 0) SetStaticText(m_strSellerName, 0);
        SetPortrait(npc->m_pNPCData->m_strName69);
    }
    KConfigTokenBase* config = npc->m_pNPCDescribe;
    KBasicString value;
    if (config && config->GetVarValue(KBasicString(section), KBasicString(u"TITLETEXTID"), value) == 100) {
        m_strTitle = NpcShop::Text(uint32_t(value.ToInt()));
        if (m_pTitleLabel && m_pTitleLabel->GetStaticTextCount() > 0) m_pTitleLabel->SetStaticText(m_strTitle, 0);
    }
    if (config && config->GetVarValue(KBasicString(section), KBasicString(u"ENABLE"), value) == 100) {
        if (value != u"TRUE") return 0;
        SwitchBonusMode(OpenModeBySection(functionType, true));
    }
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanNPCTradeDlg::SetSeller1")
}

// An empty name or "NONE" takes the former NPC's picture away. Without this step the last portrait
// would stay beside the new seller's name.
void KOrvanNPCTradeDlg::SetPortrait(const KBasicString& picture) {
    K_GUARD_BEGIN
    if (!m_pPortrait || !m_pPortrait->m_pSpellTile) return;
    if (picture.IsEmpty() || picture == u"NONE") {
        if (m_pPortrait->m_pSpellTile->Count() > 0) m_pPortrait->m_pSpellTile->ClearCutPicSetName(0);
    } else {
        NpcShop::SetPictureName(m_pPortrait, picture);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTradeDlg::SetPortrait")
}

// Sets the mode and arranges the window for it. The lines are hidden until UpdateSaleList fills
// them, so goods of the former mode do not show in the new layout. The key and key elf modes have
// no money icon; in the others SetGoldType picks the gold or the silver one.
void KOrvanNPCTradeDlg::SwitchBonusMode(int32_t mode) {
    K_GUARD_BEGIN
    m_nTradeMode = mode;
    for (KSubNPCTradeLine* line : m_apLines) NpcShop::Show(line, false);
    NpcShop::Show(MoneyIcon(), true);
    if (mode == eNPCTradeMode_DeityKey || mode == eNPCTradeMode_KeyElf) {
        NpcShop::Show(m_pGoldIcon, false);
        NpcShop::Show(m_pSilverIcon, false);
    } else {
        SetGoldType(mode == eNPCTradeMode_Silver ? 1 : 0);
    }
    const bool tall = mode == eNPCTradeMode_Bonus || mode == eNPCTradeMode_DeityKey || mode == eNPCTradeMode_KeyElf;
    // Tall lines leave room for 8 instead of 10. The remaining two are still placed below but kept
    // hidden by UpdateSaleList, so loops over visible lines must stop at m_nLinesPerPage.
    m_nLinesPerPage = tall ? 8 : 10;
    for (int32_t i = 0; i < kLineCount; ++i) {
        KSubNPCTradeLine* line = m_apLines[size_t(i)];
        if (!line) continue;
        const int32_t column = i % 2, row = i / 2;
        line->MoveTo(33 + 164 * column, tall ? 108 + 64 * row : 108 + 51 * row, 0);
        line->m_nHeight = tall ? 63 : 50;
    }
    K_GUARD_END(u"KOrvanNPCTradeDlg::SwitchBonusMode")
}

// Hides both icons before showing one, so they cannot appear together. A type other than 0 or 1
// shows neither and keeps the former label.
void KOrvanNPCTradeDlg::SetGoldType(int32_t type) {
    K_GUARD_BEGIN
    m_nMoneyType = type;
    NpcShop::Show(m_pGoldIcon, false);
    NpcShop::Show(m_pSilverIcon, false);
    if (type == 0) NpcShop::Show(m_pGoldIcon, true);
    if (type == 1) NpcShop::Show(m_pSilverIcon, true);
    if (type == 0 || type == 1) m_strMoneyLabel = NpcShop::Text(type == 0 ? 20315 : 20316);
    K_GUARD_END(u"KOrvanNPCTradeDlg::SetGoldType")
}

// ---------------------------------------------------------------- the list

const SNPCTRADEPAGE* KOrvanNPCTradeDlg::GetCurrentPage() const {
    K_GUARD_BEGIN
    if (!CNpcTradeManager::Exists()) return nullptr;
    SNPCTRADEPAGELIST* list = CNpcTradeManager::Instance()->GetNpcTradePageList(m_wNpcTradeID);
    return list ? list->Page(m_byCurrentPage) : nullptr;
    K_GUARD_END(u"KOrvanNPCTradeDlg::GetCurrentPage")
}

// The index counts goods within the page, not lines on the window. The pointer goes into the
// page's vector, so it should be used at once and not stored: a page that is filled again can move
// its entries.
const SNPCTRADEITEM* KOrvanNPCTradeDlg::GetPageItem(int32_t index) const {
    K_GUARD_BEGIN
    const SNPCTRADEPAGE* page = GetCurrentPage();
    if (!page || index < 0 || index >= int32_t(page->vecItems.size())) return nullptr;
    return &page->vecItems[size_t(index)];
    K_GUARD_END(u"KOrvanNPCTradeDlg::GetPageItem")
}

// Fills the visible lines from the current page and the scroll position. It runs after a change of
// page, a scroll step or new stock, and also drops the selection. A missing list is logged; a page
// that does not exist returns early and leaves the lines as they were.
void KOrvanNPCTradeDlg::UpdateSaleList() {
    K_GUARD_BEGIN
    SNPCTRADEPAGELIST* list = CNpcTradeManager::Instance()->GetNpcTradePageList(m_wNpcTradeID);
    if (!list) {
        NpcShop::Log(LOG_ERROR,
                     u"KOrvanNPCTradeDlg::UpdateSaleList() Project Setting ERROR!!! The Selling list of this NPC not existing "
                     u"in File NPCTradeList.dat, please supply it ASAP. (For Project Require, Not Interrupt System "
                     u"Operation), NpcID=%5d\n",
                     int32_t(m_wNpcTradeID));
        return;
    }
    const SNPCTRADEPAGE* page = list->Page(m_byCurrentPage);
    if (!page) return;
    for (KSubNPCTradeLine* line : m_apLines)
        if (line) line->SetDisable(0);
    // The first entry decides for the whole page whether it sells keys or key elves: trade kind 2
    // means elves. Both modes use the same tall layout without money icons, so the lines need not
    // be arranged again.
    if ((m_nTradeMode == eNPCTradeMode_DeityKey || m_nTradeMode == eNPCTradeMode_KeyElf) && !page->vecItems.empty())
        m_nTradeMode = page->vecItems[0].nTradeKind == 2 ? eNPCTradeMode_KeyElf : eNPCTradeMode_DeityKey;
    const bool limitTrade = CSysFunctionManager::IsSwitchOn(FO_ENABLENPCLIMITTRADE);
    const KPlayerFace player = NpcShop::Main();
    const int32_t count = int32_t(page->vecItems.size());
    for (int32_t i = 0; i < kLineCount; ++i) {
        KSubNPCTradeLine* line = m_apLines[size_t(i)];
        if (!line) continue;
        const int32_t g = i + m_nTopRow * 2;
        if (i >= m_nLinesPerPage || g >= count) {
            NpcShop::Show(line, false);
            continue;
        }
        const SNPCTRADEITEM& entry = page->vecItems[size_t(g)];
        const SNPCTradeLineData data{entry.unTradeItemID, ShownPrice(entry.unPrice), int64_t(entry.unPrice2)};
        // The mode has to be set first, as UpdateData interprets the id by it. The price in data
        // is the shown one from ShownPrice; the purchases work with the table prices instead.
        line->SwitchTradeMode(m_nTradeMode, entry.nTradeKind, MoneyIcon());
        if (limitTrade && entry.bLimit) {
            line->UpdateDataForLimitTrade(data, entry.nTradeKind, entry.wRemainCount);
        } else {
            line->UpdateData(data, entry.nTradeKind);
        }
        NpcShop::Show(line, true);
        // Keys and key elves the player already has are drawn with the mask. The masks were
        // cleared above because a line gets different goods after scrolling.
        if (player && m_nTradeMode == eNPCTradeMode_DeityKey && player.GetDeityKeyByID(int32_t(entry.unTradeItemID)))
            line->SetDisable(1);
        if (player && m_nTradeMode == eNPCTradeMode_KeyElf && player.GetDeityKeyElementElf(int32_t(entry.unTradeItemID)))
            line->SetDisable(1);
    }
    // The line highlights belong to the goods shown before, so the selection is dropped. This also
    // sets the buy count to 0.
    SetItemSelect(-1);
    if (m_pScrollBar) {
        // The range is the number of goods rows beyond those visible. 23 goods make 12 rows, and
        // with 5 rows shown the range is 7; an odd last goods entry still counts as a row.
        const int32_t range = (count + 1) / 2 - RowsShown();
        m_pScrollBar->SetRange(range > 0 ? range : 0);
    }
    RefreshButton();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTradeDlg::UpdateSaleList")
}

// RenderWindow draws these stored strings, so a changed amount appears only after this has run. In
// the key elf mode the money text stays empty. Without a player the money text is emptied and the
// other two keep their last values.
void KOrvanNPCTradeDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const KPlayerFace player = NpcShop::Main();
    m_strMoney.Empty();
    if (player) {
        if (m_nTradeMode == eNPCTradeMode_Silver) m_strMoney = NpcShop::Number(player.GetSilver());
        else if (m_nTradeMode != eNPCTradeMode_KeyElf) m_strMoney = NpcShop::Number(player.GetGold());
        m_strBonus = NpcShop::Number(player.GetBonus());
        m_strKeyChip = NpcShop::Number(player.GetKeyChip());
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTradeDlg::UpdateRenderString")
}

void KOrvanNPCTradeDlg::ResetUIDisplay() {
    K_GUARD_BEGIN
    for (KButtonBase* tab : m_apTabs) NpcShop::Show(tab, false);
    for (KSubNPCTradeLine* line : m_apLines) NpcShop::Show(line, false);
    if (m_pScrollBar) m_pScrollBar->SetRange(0);
    // The selection goes before RefreshButton, which disables the buy button on a negative index.
    SetItemSelect(-1);
    RefreshButton();
    K_GUARD_END(u"KOrvanNPCTradeDlg::ResetUIDisplay")
}

void KOrvanNPCTradeDlg::SetItemSelect(int32_t index) {
    K_GUARD_BEGIN
    m_nSelectedIndex = index;
    for (int32_t i = 0; i < kLineCount && i < m_nLinesPerPage; ++i)
        if (m_apLines[size_t(i)]) m_apLines[size_t(i)]->SetSelected(0);
    const int32_t line = index - m_nTopRow * 2;
    if (index >= 0 && line >= 0 && line < m_nLinesPerPage && line < kLineCount) {
        if (m_apLines[size_t(line)]) m_apLines[size_t(line)]->SetSelected(1);
    } else {
        m_byBuyCount = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTradeDlg::SetItemSelect")
}

// State 2 disables the button and 0 enables it. A selection scrolled out of view or on a hidden
// line changes nothing, so the button keeps its former state.
void KOrvanNPCTradeDlg::RefreshButton() {
    K_GUARD_BEGIN
    if (!m_pBuyButton) return;
    if (m_nSelectedIndex < 0) {
        m_pBuyButton->SetButtonDefaultState(2);
        return;
    }
    const int32_t line = m_nSelectedIndex - m_nTopRow * 2;
    if (line >= 0 && line < m_nLinesPerPage && line < kLineCount && m_apLines[size_t(line)] &&
        !m_apLines[size_t(line)]->IsHidden())
        m_pBuyButton->SetButtonDefaultState(0);
    K_GUARD_END(u"KOrvanNPCTradeDlg::RefreshButton")
}

// Rebuilds the tabs for the current seller and opens the first page. The reset comes first, so
// without a page list the window shows no tabs and no goods and the buy button is disabled.
void KOrvanNPCTradeDlg::RefreshPageBtn() {
    K_GUARD_BEGIN
    ResetUIDisplay();
    SNPCTRADEPAGELIST* list = CNpcTradeManager::Instance()->GetNpcTradePageList(m_wNpcTradeID);
    if (!list) {
        for (int i = 0; i < 5; ++i)
            NpcShop::Log(LOG_ERROR,
                         u"KOrvanNPCTradeDlg::RefreshPageBtn() Project Setting ERROR!!! The Selling list of this NPC not "
                         u"existing in File NPCTradeList.dat, please supply it ASAP. (For Project Require, Not Interrupt "
                         u"System Operation), NpcID=%5d\n",
                         int32_t(m_wNpcTradeID));
        return;
    }
    // Tabs only for a shop of more than one page: the pages the table
    // names (a shop of page 2 alone has one page, not two).
    int32_t named = 0;
    for (int32_t k = 0; k < list->Count(); ++k)
        if (list->Page(k)) ++named;
    if (named > 1) {
        // The tabs are laid in a row from the first tab's place, each starting where
        // RefreshButtonPicture says the one before ended. A page without a tab takes no room.
        int32_t x = m_apTabs[0] ? m_apTabs[0]->m_nX : 0;
        for (int32_t k = 0; k < kTabCount && k < list->Count(); ++k) {
            KButtonBase* tab = m_apTabs[size_t(k)];
            const SNPCTRADEPAGE* page = list->Page(k);
            // A page the table never names gets no tab.
            if (!tab || !page) continue;
            // The page's title on the tab, the next tab after it.
            x = RefreshButtonPicture(tab, page->strTitle, x);
            NpcShop::Show(tab, true);
        }
    }
    // The misc mode opens at page 3, and the deity key mode hides the tab of that same page. The
    // two modes thus show different pages of one page list.
    const uint8_t first = m_nTradeMode == eNPCTradeMode_DeityKeyMisc ? 3 : 0;
    if (m_nTradeMode == eNPCTradeMode_DeityKey) NpcShop::Show(m_apTabs[3], false);
    RefreshSwitchPage(first);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTradeDlg::RefreshPageBtn")
}

// Makes a page current, presses its tab and returns to the first row. The list is filled here
// directly, or after the server's answer when the stock has to be asked for.
void KOrvanNPCTradeDlg::RefreshSwitchPage(uint8_t page) {
    K_GUARD_BEGIN
    // A page past the tabs is refused before the tabs change: the shown
    // page keeps its pressed tab.
    if (page > 4) {
        NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::RefreshSwitchPage() NPC ERROR!! byPageNow=%d OUT OF RANGE\n",
                     int32_t(page));
        return;
    }
    for (KButtonBase* tab : m_apTabs)
        if (tab) tab->SetButtonDefaultState(0);
    if (m_apTabs[page]) m_apTabs[page]->SetButtonDefaultState(1);
    if (m_nTradeMode == eNPCTradeMode_DeityKeyMisc)
        for (KButtonBase* tab : m_apTabs) NpcShop::Show(tab, false);
    bool asked = false;
    // With limited trade switched on, a newly opened page needs its remaining stock from the
    // server. The comparison must come before m_byCurrentPage is set below, or no page would count
    // as new. Opening the same page again asks nothing and shows the data at hand.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENPCLIMITTRADE) && page != m_byCurrentPage) {
        SendRecord(eDestServerType_Game, eMainFuncType_NPCTrade, 3, SNpcTradePageRequest{m_wNpcTradeID, page});
        asked = true;
    }
    m_byCurrentPage = page;
    m_nTopRow = 0;
    // The bar's notification must not fill the list before the answer.
    m_bHoldSaleList = 1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(0);
    m_bHoldSaleList = 0;
    if (!asked) UpdateSaleList();
    K_GUARD_END(u"KOrvanNPCTradeDlg::RefreshSwitchPage")
}

void KOrvanNPCTradeDlg::OnSwitchPage(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kTabCount) return;
    KButtonBase* tab = m_apTabs[size_t(page)];
    if (tab && tab->m_nButtonState == 2) return;
    RefreshSwitchPage(uint8_t(page));
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnSwitchPage")
}

// Finds the page to open first: the first with goods whose first item suits the player's race.
// Returns -1 when there is none, and OnShowWindow then leaves the page alone. The first item
// stands for its page; the others are not looked at.
int32_t KOrvanNPCTradeDlg::AutoGenerateSwitchPage() {
    K_GUARD_BEGIN
    SNPCTRADEPAGELIST* list = CNpcTradeManager::Instance()->GetNpcTradePageList(m_wNpcTradeID);
    if (!list) {
        NpcShop::DebugChat(u"DEBUG.KOrvanNPCTradeDlg::AutoGenerateRacePage() GetNpcTradePageList");
        return -1;
    }
    const KPlayerFace player = NpcShop::Main();
    // Two neighbouring character types belong to one race, so types 4 and 5 both give race 2.
    // Without a player race 0 is used.
    const uint8_t race = player ? uint8_t(player.GetCharacterType() >> 1) : 0;
    // Only the pages with a tab can be opened.
    for (int32_t k = 0; k < list->Count() && k < kTabCount; ++k) {
        const SNPCTRADEPAGE* page = list->Page(k);
        if (!page || page->vecItems.empty()) continue;
        // The goods ids of a deity key shop are key ids, which must not be looked up as items, so
        // its first page with goods is taken.
        if (m_nTradeMode == eNPCTradeMode_DeityKey) return k;
        const SITEMATTR* attr = NpcShop::Item(page->vecItems[0].unTradeItemID);
        if (!attr) return -1;
        // The race is compared only for an item with use flag 0x20. An item without it suits each
        // player.
        if (!SITEMATTR::HasItemUseFlag(attr, 0x20) || attr->byRace == race) return k;
    }
    NpcShop::DebugChat(u"DEBUG:KOrvanNPCTradeDlg::AutoGenerateRacePage() NotFound.");
    return -1;
    K_GUARD_END(u"KOrvanNPCTradeDlg::AutoGenerateSwitchPage")
}

// Returns 0 when the page or the entry is gone, so callers must treat 0 as no item. Both cases are
// logged.
uint32_t KOrvanNPCTradeDlg::GetItemByIdx(int32_t index) {
    K_GUARD_BEGIN
    if (!GetCurrentPage()) {
        NpcShop::Fatal(u"ERROR");
        return 0;
    }
    const SNPCTRADEITEM* entry = GetPageItem(index);
    if (!entry) {
        NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::BuyItemOnReal() byRealIndex (=%d) OUT OF RANGE\n", index);
        NpcShop::Fatal(u"ERROR");
        return 0;
    }
    return entry->unTradeItemID;
    K_GUARD_END(u"KOrvanNPCTradeDlg::GetItemByIdx")
}

// Fills m_pMenuData for the given goods, so it has to run before ShowLineMenu, which shows that
// same object. The goods index travels as the item slot.
void KOrvanNPCTradeDlg::UpdateMenuData(int32_t index) {
    K_GUARD_BEGIN
    if (!KOrvansWindowManager::Exists() || !m_pMenuData) return;
    SPopupMenuData request;
    request.m_nMenuClass = 1;
    request.m_dwItemMenuType = 3;
    request.m_pMenuData = static_cast<KMenuItemData*>(m_pMenuData);
    request.m_pOwner = this;
    request.m_nItemSlot = uint8_t(index);
    KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
    K_GUARD_END(u"KOrvanNPCTradeDlg::UpdateMenuData")
}

// Sets the popup's docking and hiding behaviour, then opens it at the cursor with the data from
// UpdateMenuData. If the popup window is not found, those settings are skipped and the menu is
// still asked for.
void KOrvanNPCTradeDlg::ShowLineMenu() {
    K_GUARD_BEGIN
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (!windows || !m_pMenuData) return;
    if (auto* menu = windows->FindDialog<KPopupMenu>(3)) {
        menu->SetDockingAlign(1, 1);
        menu->SetHideAfterClick(1);
        menu->SetHideOnLeave(1);
    }
    const KPoint cursor = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{};
    windows->ShowPopupMenu(0, this, &cursor, static_cast<KMenuItemData*>(m_pMenuData), 0.66f);
    K_GUARD_END(u"KOrvanNPCTradeDlg::ShowLineMenu")
}

// ---------------------------------------------------------------- events

int KOrvanNPCTradeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int32_t index = int32_t(param);
    // For these commands the parameter is a line number from 0. It is checked against the lines of
    // the present layout, so in a tall layout the numbers 8 and 9 are refused. The menu command
    // carries a pointer instead and must not be measured this way.
    if (command == KSubNPCTradeLine::kCmdLButtonDown || command == KSubNPCTradeLine::kCmdLButtonUp ||
        command == KSubNPCTradeLine::kCmdDoubleClick) {
        if (index < 0 || index >= m_nLinesPerPage) {
            NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::OnCommand() byIndex (=%d) OUT OF RANGE\n", index);
            return 0;
        }
    }
    const int32_t g = index + m_nTopRow * 2;
    switch (command) {
        case KSubNPCTradeLine::kCmdLButtonDown:
            SetItemSelect(g);
            RefreshButton();
            return 1;
        case KSubNPCTradeLine::kCmdLButtonUp:
            // The release counts when it falls on the goods chosen by the press; releasing on
            // another line leaves the buy count alone. With the 0x10 modifier held the calculator
            // then asks for a count in place of 1.
            if (g == m_nSelectedIndex) {
                m_byBuyCount = 1;
                if (CInputManager::Exists() && (CInputManager::Instance()->m_byInputState & 0x10)) UsingCalc_Count2Buy();
            }
            return 1;
        case KSubNPCTradeLine::kCmdDoubleClick:
            m_byBuyCount = 1;
            SetItemSelect(g);
            // SetItemSelect sets the count to 0 when the goods are out of view, and BuyItemOnReal
            // refuses a count of 0. The count is therefore set again after the selection.
            m_byBuyCount = 1;
            BuyItemOnReal(g);
            return 1;
        case KSubNPCTradeLine::kCmdRButtonClick: {
            if (index < 0 || index >= m_nLinesPerPage || index >= kLineCount) {
                NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::OnCommand() byIndex (=%d) OUT OF RANGE\n", index);
                return 0;
            }
            // Selecting first gives the menu its goods index and moves the highlight off the
            // former line. The menu opens only if the line really ended up selected.
            SetItemSelect(g);
            KSubNPCTradeLine* line = m_apLines[size_t(index)];
            if (line && line->m_bSelected) {
                UpdateMenuData(m_nSelectedIndex);
                ShowLineMenu();
            }
            RefreshButton();
            return 1;
        }
        case kCmdMenuPicked: {
            // The chosen entry travels as a pointer in the second word.
            auto* entry = reinterpret_cast<SMenuItem*>(param);
            if (!entry || m_nSelectedIndex < 0 || !KOrvansWindowManager::Exists()) return 1;
            // The menu entry is told which goods it is for before the common callback gets it,
            // since the entry itself describes just the action.
            entry->m_nItemParam = m_nSelectedIndex;
            SPopupMenuChoice choice;
            choice.m_nMenuClass = 1;
            choice.m_dwSource = 3;
            choice.m_pMenuItem = entry;
            choice.m_pMenuData = static_cast<KMenuItemData*>(m_pMenuData);
            KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
            return 1;
        }
        default: return 0;  // the shop acts on its lines' commands only
    }
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnCommand")
}

// Only the selected line can be dragged, which ties the drag to the press that selected it. Hidden
// lines, empty places and the deity key mode give no drag. The record carries both the item id and
// the goods index, so the buyer can check one against the other.
int KOrvanNPCTradeDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (!data || m_nTradeMode == eNPCTradeMode_DeityKey) return 0;
    if (element < 0 || element >= m_nLinesPerPage || element >= kLineCount) return 0;
    KSubNPCTradeLine* line = m_apLines[size_t(element)];
    if (!line || line->IsHidden()) return 0;
    const int32_t g = element + m_nTopRow * 2;
    if (g != m_nSelectedIndex) return 0;
    const SNPCTRADEITEM* entry = GetPageItem(g);
    const SITEMATTR* attr = entry ? NpcShop::Item(entry->unTradeItemID) : nullptr;
    if (!attr) return 0;
    // Where the drag comes from is its source kind (the backpack takes
    // shop goods by it); the thing dragged is an item.
    data->m_wDragType = 0;
    data->m_wSourceKind = NpcShop::kGoodsDragType;
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    data->m_dwItemId = entry->unTradeItemID;
    data->m_wSlotIndex = uint16_t(g);
    return 1;
    K_GUARD_END(u"KOrvanNPCTradeDlg::AskDragData")
}

// Moves one row a notch whatever the size of delta, down for a negative value, and stays between 0
// and m_nRange.
int KOrvanNPCTradeDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar || delta == 0) return 1;
    int32_t position = m_pScrollBar->GetPosition() + (delta < 0 ? 1 : -1);
    position = std::max(0, position);
    m_pScrollBar->SetPosition(std::min(position, m_pScrollBar->m_nRange));
    return 1;
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnMouseWheel")
}

void KOrvanNPCTradeDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    // The position as it is, held to 0 and to a row whose goods index
    // (row x 2 + line) still fits an int.
    constexpr int32_t kLastTopRow = (INT32_MAX - kLineCount) / 2;
    m_nTopRow = std::clamp(position, 0, kLastTopRow);
    // RefreshSwitchPage raises the hold while it sets the bar back to 0. The top row is still
    // updated then; just the refill is left out.
    if (!m_bHoldSaleList) UpdateSaleList();
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnScrollBarNotify")
}

void KOrvanNPCTradeDlg::SetBuyCaption(uint32_t stringId) {
    K_GUARD_BEGIN
    // The caption of the mode, placed to fit the button (centred).
    if (!m_pBuyButton || m_pBuyButton->GetStaticTextCount() == 0) return;
    m_pBuyButton->SetStaticText(NpcShop::Text(stringId), 0);
    m_pBuyButton->SetCommonButtonSize(1);
    K_GUARD_END(u"KOrvanNPCTradeDlg::SetBuyCaption")
}

// Expects the seller and the mode to be set already. Opening has two paths: the deity key shop,
// which needs a game function and opens no backpack, and the other shops, which open the backpack,
// allow the second tip and pick a first page. Closing undoes what the second path set up.
int KOrvanNPCTradeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* backpack = windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr;
    if (shown) {
        if (m_nTradeMode > eNPCTradeMode_DeityKeyMisc) return rc;
        if (m_nTradeMode == eNPCTradeMode_DeityKey) {
            const KPlayerFace player = NpcShop::Main();
            if (!player || !player.GetGameFunctionFlag(6, 0)) {
                // The window is closed before the refusal is handled, and the return skips the
                // steps of an opened shop, so the tips are not told that a shop is open.
                OnCancel();
                // The refusal is the compose answer's own (its result 9).
                if (player) NpcShop::RefuseDeityKeyShop(player);
                return rc;
            }
            NpcShop::MarkShopOpen(1);
            SetBuyCaption(18810);
            if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
            return rc;
        }
        SetBuyCaption(18811);
        if (backpack) {
            windows->ShowDialog(eShow_Show, KOrvanBackpackMainDlg::kKind, 0);
            backpack->SetAttachDialog(1);
        }
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, kKind);
        NpcShop::MarkShopOpen(1);
        // The page is picked at opening because it depends on the player's race. -1 keeps the page
        // and the lines that are already set.
        const int32_t page = AutoGenerateSwitchPage();
        if (page != -1) RefreshSwitchPage(uint8_t(page));
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        // The rate belongs to the shop just closed. Without the reset the next shop would show its
        // prices with it.
        m_nPriceRate = 100;
        if (backpack) {
            windows->ShowDialog(eShow_Hide, KOrvanBackpackMainDlg::kKind, 0);
            backpack->SetAttachDialog(0);
        }
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(0, kKind);
        NpcShop::MarkShopOpen(0);
    }
    return rc;
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnShowWindow")
}

void KOrvanNPCTradeDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    NpcShop::Main().ToggleNpcFuncView(2, 1, 0);
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnCancel")
}

// A disabled button buys nothing. A count chosen before by a click or the calculator is kept, and
// 0 becomes 1 because BuyItemOnReal refuses a count of 0.
void KOrvanNPCTradeDlg::OnAgree() {
    K_GUARD_BEGIN
    if (m_pBuyButton && m_pBuyButton->m_nButtonState == 2) return;
    m_bBoughtByButton = 1;
    if (m_byBuyCount == 0) m_byBuyCount = 1;
    BuyItemOnReal(m_nSelectedIndex);
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnAgree")
}

// Returns 0 for a drag that is not from the backpack, so it counts as not taken. A shortcut drag
// from the backpack is taken but sells nothing.
int KOrvanNPCTradeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    // Only backpack items are sold (the record's kind read with DragKindOf).
    const bool fromBackpack = data && DragKindOf(*data) == NpcShop::kBackpackDragType;
    if (!fromBackpack) return 0;
    if (data->m_byShortcut) return 1;
    SellItem2NpcOnReal(data->m_dwItemId, uint8_t(data->m_wSlotIndex));
    return 1;
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnDrop")
}

// ---------------------------------------------------------------- trading

namespace NpcShop {

// Checks count x the item's table price against the shop's money: 1 to go
// on (gold), 2 for silver (which asks first), 0 refused (string 2100), -1
// without item data. The price rate changes the shown prices only.
int32_t CheckMoney(const KOrvanNPCTradeDlg& shop, uint32_t itemId, int32_t count, int64_t& total) {
    const KPlayerFace player = Main();
    const SITEMATTR* attr = Item(itemId);
    if (!attr) return -1;
    if (shop.m_nTradeMode == eNPCTradeMode_Silver) {
        // The product is made in 64 bits: 255 pieces at 20,000,000 cost 5,100,000,000, which does
        // not fit in 32 bits.
        total = int64_t(count) * int64_t(attr->nSilverPrice);
        if (!player || !player.CheckSufficientSilver(total)) return 0;
        return 2;
    }
    total = int64_t(count) * int64_t(attr->nPrice);
    if (!player || !player.CheckSufficientGold(total)) return 0;
    return 1;
}

}  // namespace NpcShop

// Buys m_byBuyCount of the goods at this index on the current page. The page and the entry are
// looked up again here because a page answer may have changed them since the click. Gold purchases
// are sent at once, silver ones after a question, and keys and key elves without a money check on
// this side.
void KOrvanNPCTradeDlg::BuyItemOnReal(int32_t index) {
    K_GUARD_BEGIN
    if (m_byBuyCount == 0) {
        NpcShop::Fatal(u"KOrvanNPCTradeDlg::BuyItemOnReal() m_byBuyCount = 0");
        return;
    }
    if (!GetCurrentPage()) {
        NpcShop::Fatal(u"ERROR");
        return;
    }
    const SNPCTRADEITEM* entry = GetPageItem(index);
    if (!entry) {
        NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::BuyItemOnReal() byRealIndex (=%d) OUT OF RANGE\n", index);
        NpcShop::Fatal(u"ERROR");
        return;
    }
    const int32_t count = m_byBuyCount;
    if (m_nTradeMode == eNPCTradeMode_DeityKey || m_nTradeMode == eNPCTradeMode_KeyElf) {
        // DoTrading chooses its branch by this state, so it has to be set before the call.
        m_eTradingState = kStateBuying;
        DoTrading(entry->unTradeItemID, index, count);
        return;
    }
    int64_t total = 0;
    const int32_t money = NpcShop::CheckMoney(*this, entry->unTradeItemID, count, total);
    if (money < 0) return;
    if (money == 0) {
        NpcShop::ShowMessage(NpcShop::kNotEnoughMoney);
        return;
    }
    if (money == 1) {
        m_eTradingState = kStateBuying;
        DoTrading(entry->unTradeItemID, index, count);
        return;
    }
    const KPlayerFace player = NpcShop::Main();
    // One box at a time: while another is open the purchase is dropped. The pending flag is set
    // before the box appears, so that a second click finds it.
    if (!player || player.IsMessageBoxEngaged()) return;
    // The box's OK sends the held purchase itself: the trading state, which
    // routes the calculator's answer, stays as it was.
    player.SetMessageBoxPending(1);
    // Fixes the page, the index, the count and the item as they are now. The answer may come after
    // the player has turned the page or selected other goods, and the purchase must still be the
    // one the box asked about. The leading 1 marks a purchase; a sale uses 2.
    m_PendingReq = SNPCTRADEREQ{1, m_byCurrentPage, uint8_t(index), uint8_t(count), entry->unTradeItemID, m_qwNpcObjectID};
    KOrvansWindowManager::MessageBox(NpcShop::kSilverBoxString, total, nullptr, 0, 3, player.Get(),
                                     &KPlayerFace::MessageDlgCallBack, 0, 0, 1, 0, NpcShop::kPurchaseBoxCode, 0,
                                     nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanNPCTradeDlg::BuyItemOnReal")
}

// The drag into the backpack and the line menu buy here: count x the
// entry's price (no rate) against the gold, sent at once when it suffices;
// no silver check and no box in any mode.
void KOrvanNPCTradeDlg::BuyItem4NpcOnReal(uint32_t itemId, int32_t index, int32_t count) {
    K_GUARD_BEGIN
    if (count <= 0 || count > 255) {
        NpcShop::Fatal(u"KOrvanNPCTradeDlg::BuyItem4NpcOnReal() byCount = 0");
        return;
    }
    if (!GetCurrentPage()) {
        NpcShop::Fatal(u"ERROR");
        return;
    }
    const SNPCTRADEITEM* entry = GetPageItem(index);
    if (!entry) {
        NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::BuyItem4NpcOnReal() byRealIndex (=%d) OUT OF RANGE\n", index);
        return;
    }
    // The index may point to other goods by now, as the page can change between the start of a
    // drag or menu and its end. The purchase goes on only if the entry still has the item the
    // player chose.
    if (entry->unTradeItemID != itemId) {
        NpcShop::Log(LOG_ERROR,
                     u"KOrvanNPCTradeDlg::BuyItem4NpcOnReal() unItemID (=%d) Not the same, NpcID=%d, PageID=%d, "
                     u"ItemIdx=%d, ItemID=%dd\n",
                     int32_t(itemId), int32_t(m_wNpcTradeID), int32_t(m_byCurrentPage), index,
                     int32_t(entry->unTradeItemID));
        return;
    }
    const KPlayerFace player = NpcShop::Main();
    const int64_t total = int64_t(count) * int64_t(entry->unPrice);
    if (!player || !player.CheckSufficientGold(total)) {
        NpcShop::ShowMessage(NpcShop::kNotEnoughMoney);
        return;
    }
    m_eTradingState = kStateBuying;
    DoTrading(itemId, index, count);
    K_GUARD_END(u"KOrvanNPCTradeDlg::BuyItem4NpcOnReal")
}

// Sells the whole stack of the given backpack slot. The stack is looked up again by id and slot,
// so a slot that has changed since the drag began gives an error message and no sale. The sale is
// also stored in the members that OnCalcOK_Count reads for its selling branch.
void KOrvanNPCTradeDlg::SellItem2NpcOnReal(uint32_t itemId, uint8_t slot) {
    K_GUARD_BEGIN
    const KPlayerFace player = NpcShop::Main();
    if (!player) return;
    SPLAYERITEM held;
    CItemAreaMain* backpack = player.GetItemAreaMain();
    if (!backpack || backpack->GetItemByIDIndex_ITEM(itemId, slot, held) != 0) {
        player.ShowItemResponseError(26, 11, itemId, slot);
        return;
    }
    m_unSaleItemID = itemId;
    m_bySaleSlot = slot;
    m_bySaleCount = held.GetCount();
    m_eTradingState = kStateSelling;
    DoTrading(itemId, slot, m_bySaleCount);
    K_GUARD_END(u"KOrvanNPCTradeDlg::SellItem2NpcOnReal")
}

// Opens the calculator for the selected goods. The selected line gives an item id and the page is
// searched for it, because the limit and the stock stand in the entry and not in the line.
void KOrvanNPCTradeDlg::UsingCalc_Count2Buy() {
    K_GUARD_BEGIN
    const SNPCTRADEITEM* entry = nullptr;
    for (int32_t i = 0; i < kLineCount && i < m_nLinesPerPage; ++i) {
        KSubNPCTradeLine* line = m_apLines[size_t(i)];
        if (!line || !line->m_bSelected) continue;
        if (const SNPCTRADEPAGE* page = GetCurrentPage())
            for (const SNPCTRADEITEM& e : page->vecItems)
                if (e.unTradeItemID == line->m_unItemID) {
                    entry = &e;
                    break;
                }
        break;
    }
    // OnCalcOK_Count sees just a number and decides by this state whether to buy or to sell.
    m_eTradingState = kStateBuying;
    int32_t maximum = NpcShop::kCalcMaximum;
    // Limited goods cannot be asked for beyond their stock: 12 left gives a maximum of 12, and 300
    // left gives 99. Without an entry or with the switch off the maximum stays at 99.
    if (entry && entry->bLimit && CSysFunctionManager::IsSwitchOn(FO_ENABLENPCLIMITTRADE))
        maximum = std::min<int32_t>(entry->wRemainCount, NpcShop::kCalcMaximum);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(KOrvanCalculateDlg::kKind) : nullptr;
    if (!calculator) return;
    // Owner and callback are set before LockDialog opens the calculator, so an answer finds its
    // way back to this shop.
    calculator->m_pCallbackOwner = this;
    calculator->m_pfnCallback = &KOrvanNPCTradeDlg::OnCalcOK_Count;
    calculator->SetPromptString(NpcShop::Text(NpcShop::kCalcPrompt));
    calculator->SetMaximumValue(maximum);
    calculator->SetMoneyMode(0);
    windows->LockDialog(KOrvanCalculateDlg::kKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    K_GUARD_END(u"KOrvanNPCTradeDlg::UsingCalc_Count2Buy")
}

// Being static, it gets the shop through owner. The size test makes sure the answer holds at least
// two 32-bit values before the number is read. A count of 0 or less ends it without a purchase.
void KOrvanNPCTradeDlg::OnCalcOK_Count(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* shop = static_cast<KOrvanNPCTradeDlg*>(owner);
    if (!shop || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    const int32_t count = answer->nNumber;
    if (count <= 0) return;
    if (shop->m_eTradingState == kStateBuying) {
        // The request carries the count in one byte. Holding it to 255 matters: a plain cast would
        // turn 256 into 0.
        shop->m_byBuyCount = uint8_t(std::min(count, 255));
        shop->BuyItemOnReal(shop->m_nSelectedIndex);
        shop->RefreshButton();
    } else if (shop->m_eTradingState == kStateSelling) {
        shop->DoTrading(shop->m_unSaleItemID, shop->m_bySaleSlot, std::min(count, 255));
    } else {
        NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::OnCalcOK_Count() m_eTradingState (=%d) OUT OF RANGE\n",
                     shop->m_eTradingState);
        NpcShop::Fatal(u"FATAL ERROR!");
    }
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnCalcOK_Count")
}

// Sends one sale or purchase, chosen by m_eTradingState. For a sale the index is the backpack
// slot, for a purchase the goods index on the current page. Money is not checked here; the buying
// methods do that for gold and silver before they call.
void KOrvanNPCTradeDlg::DoTrading(uint32_t itemId, int32_t index, int32_t count) {
    K_GUARD_BEGIN
    const KPlayerFace player = NpcShop::Main();
    if (!player) return;
    if (m_eTradingState == kStateSelling) {
        if (m_nTradeMode == eNPCTradeMode_DeityKey) return;
        const SITEMATTR* attr = NpcShop::Item(itemId);
        if (!attr) return;
        // A sale has no shop page, so the page field carries 0xFF. The leading 2 marks it as a
        // sale.
        const SNPCTRADEREQ request{2, 0xFF, uint8_t(index), uint8_t(count), itemId, m_qwNpcObjectID};
        // Items with a rare level above 1, except level 7, need a confirmation: levels 0, 1 and 7
        // are sold at once, levels 2 to 6 and from 8 up ask first. An item with function flag 0x10
        // at such a level is refused with a message.
        if (attr->byRareLevel > 1 && attr->byRareLevel != 7) {
            if (CItemManager::Instance()->CheckUserFunctionFlag(itemId, 0x10)) {
                player.ShowItemResponseError(26, 17, itemId, index);
                return;
            }
            if (player.IsMessageBoxEngaged()) return;
            player.SetMessageBoxPending(1);
            // The request goes along with the box as its data, and OnConfirm sends it from there.
            // The sale thus does not depend on members that could change while the box is open.
            KOrvansWindowManager::MessageBox(NpcShop::kSaleBoxString, nullptr, nullptr, 0, 3, player.Get(),
                                             &KOrvanNPCTradeDlg::OnConfirm, 0, 0, 1, 0, NpcShop::kSaleBoxCode, 0,
                                             &request, int32_t(sizeof(request)), 0.0f, 0, 0, 0);
            return;
        }
        player.C2SNPCTradeReq(request);
        return;
    }
    if (m_eTradingState == kStateBuying) {
        if (m_nTradeMode == eNPCTradeMode_DeityKey) {
            SendRecord(eDestServerType_Game, eMainFuncType_DeityKey, 0,
                       SNpcKeyTradeRequest{m_byCurrentPage, uint8_t(index), itemId, m_qwNpcObjectID});
        } else if (m_nTradeMode == eNPCTradeMode_KeyElf) {
            // The key elf request has one byte for the id. A cast would turn 256 into 0 and ask
            // for another elf, so larger ids are logged and nothing is sent.
            if (itemId > 255) {
                NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::DoTrading() key elf id (=%d) above 255, nothing sent\n",
                             int32_t(itemId));
                return;
            }
            SendRecord(eDestServerType_Game, eMainFuncType_DeityKey, 14,
                       SNpcKeyElfTradeRequest{m_byCurrentPage, uint8_t(index), uint8_t(itemId), m_qwNpcObjectID});
        } else {
            player.C2SNPCTradeReq(
                SNPCTRADEREQ{1, m_byCurrentPage, uint8_t(index), uint8_t(count), itemId, m_qwNpcObjectID});
        }
        return;
    }
    NpcShop::Log(LOG_ERROR, u"KOrvanNPCTradeDlg::DoTrading() m_eTradingState (=%d) OUT OF RANGE\n", m_eTradingState);
    NpcShop::Fatal(u"FATAL ERROR!");
    K_GUARD_END(u"KOrvanNPCTradeDlg::DoTrading")
}

// Answers the sale box. The pending flag is cleared before the answer is looked at, because a
// refusal must also allow the next box. Only answer 8 with data of at least the size of a request
// sends the sale.
void KOrvanNPCTradeDlg::OnConfirm(void* owner, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace player(static_cast<KPlayerBase*>(owner));
    if (!player) player = NpcShop::Main();
    if (!player) return;
    player.SetMessageBoxPending(0);
    if (answer != 8 || !data || size < int32_t(sizeof(SNPCTRADEREQ))) return;
    SNPCTRADEREQ request;
    // Copies the bytes into a request of its own, since the box hands over an untyped pointer
    // whose alignment is not known.
    std::memcpy(&request, data, sizeof(request));
    player.C2SNPCTradeReq(request);
    K_GUARD_END(u"KOrvanNPCTradeDlg::OnConfirm")
}

// ---------------------------------------------------------------- drawing

void KOrvanNPCTradeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // Set before the base class draws the children, so the bonus child appears or goes in this
    // same pass.
    NpcShop::Show(m_pBonusChild, m_nTradeMode == eNPCTradeMode_Bonus);
    // The NPC's portrait at (10, 10) in 42 x 42, whatever place the layout
    // gives its child.
    if (m_pPortrait) {
        m_pPortrait->SetRelativePos(10, 10);
        m_pPortrait->m_nWidth = 42;
        m_pPortrait->m_nHeight = 42;
    }
    // The base class draws the window and its children first, and the money texts below go on top
    // of them.
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    const int32_t y = abs.y + 371;
    // Measures the text and starts it that far left of the given edge, so amounts of different
    // length end at the same place. A text 40 wide with its edge at 372 starts at 332.
    auto rightAligned = [&](const KBasicString& text, int32_t right, const KColor& colour) {
        const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
        renderer->DrawText(right - w, y, text.c_str(), &colour, int32_t(0), 1, 14);
    };
    switch (m_nTradeMode) {
        case eNPCTradeMode_KeyElf: break;
        case eNPCTradeMode_DeityKey:
            renderer->DrawText(abs.x + 204, y, m_strKeyChipLabel.c_str(), &white, int32_t(0), 1, 14);
            rightAligned(m_strKeyChip, abs.x + 372, white);
            break;
        default: {
            KWindowBase* icon = MoneyIcon();
            // The money label ends where the money icon begins, or at 240 when the shop has no
            // icon. The amount itself ends at 372, and the bonus at 191 in the bonus mode.
            const int32_t iconLeft = icon ? abs.x + icon->m_nX : abs.x + 240;
            rightAligned(m_strMoneyLabel, iconLeft, white);
            rightAligned(m_strMoney, abs.x + 372, GetMoneyAmountDifferColor(m_strMoney));
            if (m_nTradeMode == eNPCTradeMode_Bonus) rightAligned(m_strBonus, abs.x + 191, white);
            break;
        }
    }
    if (IsDebugOutputOn()) RenderGoodsDebugList(abs);
    K_GUARD_END(u"KOrvanNPCTradeDlg::RenderWindow")
}

// With debug output on: one white line per shown goods line, "(line)[goods
// index/goods count]item id, price" (the entry's own price, before the
// rate), in two columns 200 pixels apart right of the window, 16 pixels a row.
void KOrvanNPCTradeDlg::RenderGoodsDebugList(const KPoint& abs) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const SNPCTRADEPAGE* page = GetCurrentPage();
    if (!renderer || !page) return;
    const KColor white{255, 255, 255, 255};
    const int32_t count = int32_t(page->vecItems.size());
    for (int32_t i = 0; i < kLineCount && i < m_nLinesPerPage; ++i) {
        const KSubNPCTradeLine* line = m_apLines[size_t(i)];
        if (!line || line->IsHidden()) continue;
        const int32_t g = i + m_nTopRow * 2;
        if (g >= count) continue;
        const SNPCTRADEITEM& entry = page->vecItems[size_t(g)];
        KBasicString text;
        text.sprintf(u"(%d)[%d/%d]%u, %u", i, g, count, entry.unTradeItemID, entry.unPrice);
        renderer->DrawText(abs.x + m_nWidth + 200 * (i % 2), abs.y + 16 * (i / 2), text.c_str(), &white, int32_t(0), 1,
                           14);
    }
    K_GUARD_END(u"KOrvanNPCTradeDlg::RenderGoodsDebugList")
}
