// KGuildInfoPage, KGuildInfoPage_CN, KGuildLevUpPage_CN and the level
// panels: the guild setup window's information and level-up pages.
#include <algorithm>
#include <cstring>

#include "audio/KAudioManager.h"
#include "base/MapRecords.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "base/SocialChatHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/KGuildPage.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildMemberStateDlg.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "GuildSupport.h"
#include "guild/PlayerGuildState.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KSpellTileFun.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanCalculateDlg.h"
#include "guild/KOrvanGuildInputItemDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Copies the guild record and the player's own member record from CGuildManager into page fields,
// turns them into labels, icons and editor text, and draws the plain figures by hand in
// RenderWindow. InitWindow binds the child windows first; UpdateSetupData then refreshes the
// copies and whatever shows them. An offering runs in steps: a calculator or item window opens
// with its limits, its answer goes through ConfirmOffer to a yes/no box, and MessageDlgCallBack
// sends the message on yes. The level panels read the level table instead, through
// LoadGuildLevData.
IMPLEMENT_KRUNTIME_CLASS(KGuildLevInfo, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildLevInfo_CN, KGuildLevInfo, 0)

void KGuildLevInfo::class_PropertiesSetup() {}
void KGuildLevInfo_CN::class_PropertiesSetup() {}

namespace {

constexpr uint8_t kInfoMainType = 26;
constexpr uint8_t kOfferRoute = 3;
constexpr uint8_t kTravelRoute = 2;
constexpr uint8_t kTravelExt = 0x51;
constexpr int32_t kTravelCommand = 29;
// The box style is the sum of the two answer codes below, 8 + 16 = 24, and MessageDlgCallBack
// compares its answer with those same codes.
constexpr int32_t kBoxYesNo = 24;
constexpr int32_t kYes = 8, kNo = 16;
constexpr int32_t kFont = 14;

// Gives an empty string when the string manager does not exist, so callers can join or draw the
// result without a test of their own.
KBasicString InfoText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

KBasicString InfoUIText(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

// Takes 64 bits so that one formatter serves both signed figures and unsigned 32-bit counts: a
// count of 4000000000 widens to a positive value and prints as such.
KBasicString InfoDecimal(int64_t value) {
    KBasicString out;
    out.sprintf(u"%lld", static_cast<long long>(value));
    return out;
}

void InfoShow(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Both integers are handed on whatever the format uses, so a format may hold at most two integer
// conversions; a message with one simply leaves b at 0.
void InfoLog(int level, const char16_t* format, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, a, b);
}

// The system line for an offered or needed item the item table lacks, shown
// only while debug texts are on.
void InfoUnknownItemLine(const char16_t* text = u"Debug：UpdateAttachItemIcon() m_oAttachItem.unItemID") {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A function-local static, because the drawing calls take the colour by address and the default
// argument of InfoDraw binds a reference to it.
const KColor& InfoWhite() {
    static const KColor white{255, 255, 255, 255};
    return white;
}

// Draws nothing without a renderer or for an empty text, so callers may pass a string that failed
// to load.
void InfoDraw(int32_t x, int32_t y, const KBasicString& text, const KColor& color = InfoWhite()) {
    if (KRenderInterface* renderer = g_KRenderInterface; renderer && !text.IsEmpty())
        renderer->DrawText(x, y, text.c_str(), &color, int32_t(0), 1, kFont);
}

// Returns null for id 0, for a missing item manager and for a failed lookup alike. Callers that
// must tell an empty slot from an unknown item therefore test the id for 0 first, as
// FillOfferIcons does.
const SITEMATTR* InfoItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) < 0) return nullptr;
    return attr;
}

CGuildManager* InfoGuild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

// The guild's kind (CGuildManager::GetGuildKind); -1 without a manager.
int32_t InfoGuildKind() {
    const CGuildManager* guild = InfoGuild();
    return guild ? guild->GetGuildKind() : -1;
}

// The first call creates static text 0 and later calls overwrite it, so repeated refreshes do not
// stack lines on the label.
void InfoSetLabel(KWindowBase* label, const KBasicString& text) {
    if (!label) return;
    if (label->GetStaticTextCount() == 0) label->AddStaticText(text, 0, 0, InfoWhite(), InfoWhite());
    else label->SetStaticText(text, 0);
}

// Replaces the whole content: without the clear, each refresh would append another copy of the
// text.
void InfoFillEditor(KRichEditorBase* editor, const KBasicString& text) {
    if (!editor) return;
    editor->ClearData(1);
    editor->AddParagraph(text, InfoWhite(), 0, 1);
}

// The text of a pop-up answer, or false for a cancelled or short one.
bool PopupAnswer(const void* data, int32_t size, KBasicString& text) {
    // The size is checked before the cast, since the block arrives untyped. On a false return the
    // caller's text is left as it was.
    if (!data || size < int32_t(sizeof(SPopupCallbackData))) return false;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nResult != 1) return false;
    // The scan stops at the buffer's end as well as at a zero, so a text that fills the buffer
    // with no terminator yields kTextUnits characters and nothing past them is read.
    int32_t n = 0;
    while (n < SPopupCallbackData::kTextUnits && answer->szText[n] != 0) ++n;
    text = KBasicString(answer->szText, n);
    return true;
}

bool ForbiddenWords(const KBasicString& text) {
    return SSocialChatHooks::HasForbiddenChatWord(text);
}

}  // namespace

// ---- the level panels ----

KItemPicture* KGuildLevInfo::Icon(int32_t c, int32_t x) {
    K_GUARD_BEGIN
    while (m_vecIcon.Count() <= c) {
        auto* icon = dynamic_cast<KItemPicture*>(
            AddClientWindow(u"KItemPicture", x, 116 + 32 * m_vecIcon.Count(), 32, 32, 0, 1));
        if (!icon) return nullptr;
        // Static text 0 must exist from the start, because SetIconText only overwrites it.
        icon->AddStaticText(KBasicString(), 32, 12, InfoWhite(), InfoWhite());
        m_vecIcon.PushBack(icon);
    }
    return m_vecIcon[c];
    K_GUARD_END(u"KGuildLevInfo::Icon")
}

// The last item of a row puts its count on a second line under the name; the others keep both on
// one line, as in "Name X 5".
void KGuildLevInfo::SetIconText(KItemPicture* icon, const KBasicString& name, uint32_t count, bool last) {
    K_GUARD_BEGIN
    icon->SetStaticText(last ? name + u"\nX " + InfoDecimal(count) : name + u" X " + InfoDecimal(count), 32, 12, 0);
    K_GUARD_END(u"KGuildLevInfo::SetIconText")
}

// This panel shows only the count beside the picture, so the name and the last-item case play no
// part.
void KGuildLevInfo_CN::SetIconText(KItemPicture* icon, const KBasicString& name, uint32_t count, bool last) {
    K_GUARD_BEGIN
    (void)name;
    (void)last;
    icon->SetStaticText(u" X " + InfoDecimal(count), 32, 12, 0);
    K_GUARD_END(u"KGuildLevInfo_CN::SetIconText")
}

// Gives each registered editor the same content: the "none" text if none is set, otherwise one
// paragraph per line. A null list with none unset leaves the editors empty, since the clear comes
// first.
void KGuildLevInfo::FillEditors(const std::vector<KBasicString>* lines, bool none) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecEditor.Count(); ++i) {
        KRichEditorBase* editor = m_vecEditor[i];
        if (!editor) continue;
        editor->ClearData(1);
        if (none) editor->AddParagraph(m_strNone, InfoWhite(), 0, 1);
        else if (lines)
            for (const KBasicString& line : *lines) editor->AddParagraph(line, InfoWhite(), 0, 1);
        editor->OnDirtyNotify();
    }
    K_GUARD_END(u"KGuildLevInfo::FillEditors")
}

// Loads the needs for the next level. The table row and the description are looked up by the
// current level, so a guild at level 3 reads row 3 and shows 4 as its next level. Without a guild
// manager the level counts as 0.
void KGuildLevInfo::LoadGuildLevData() {
    K_GUARD_BEGIN
    CGuildManager* guild = InfoGuild();
    const int32_t level = guild ? guild->GetGuildLev() : 0;
    // At or above the level limit there is no next level. The value -1 marks that for the drawing
    // code, which prints the "none" text for figures of 0 or below, and for the derived panel,
    // which tests m_nNextLevel.
    if (level >= CSysFunctionManager::SwitchValue(FO_MAXGUILDLEV)) {
        m_nNextLevel = -1;
        for (int32_t& value : m_anRequire) value = -1;
        for (int32_t i = 0; i < m_vecIcon.Count(); ++i)
            if (m_vecIcon[i]) m_vecIcon[i]->ShowWindow(eShow_Hide, 0);
        FillEditors(nullptr, true);
        return;
    }
    m_nNextLevel = level + 1;
    const SGuildLevData* row = guild ? guild->GetGuildLevData(level) : nullptr;
    if (row) {
        for (int32_t i = 0; i < 4; ++i) m_anRequire[i] = int32_t(row->anValue[i]);
        const int32_t n = int32_t(row->vecItems.size());
        // Icons are reused by position from one load to the next; Icon() creates only those the
        // list still lacks. If one cannot be created, the rest of the row is given up.
        for (int32_t c = 0; c < n; ++c) {
            KItemPicture* icon = Icon(c, IconX());
            if (!icon) break;
            // The slot number is set before the item lookup, so an icon keeps its place in the row
            // even if its item turns out to be unknown.
            icon->SetItemIndex(c);
            const SITEMATTR* attr = InfoItem(row->vecItems[size_t(c)].dwItemID);
            if (!attr) {
                // The rest of the row still shows.
                InfoLog(LOG_WARNING, u"KGuildLevInfo::LoadGuildLevData() needed item %d of level %d unknown\n",
                        int32_t(row->vecItems[size_t(c)].dwItemID), level);
                InfoUnknownItemLine(UnknownNeedLine());
                icon->ShowWindow(eShow_Hide, 0);
                continue;
            }
            icon->SetItemID(attr->unItemID);
            icon->SetItemPic(attr->strIconName, 1);
            icon->ShowWindow(eShow_Display | eShow_Focus, 0);
            SetIconText(icon, attr->strItemName, row->vecItems[size_t(c)].dwCount, c == n - 1);
        }
    }
    // Runs even if the level has no table row, because the description is looked up on its own.
    FillEditors(guild ? guild->GetGuildLevDes(level) : nullptr, false);
    K_GUARD_END(u"KGuildLevInfo::LoadGuildLevData")
}

// The base version has to run first: it sets m_nNextLevel, the length of m_vecIcon and
// m_anRequire[0], which the stock icon below is built from.
void KGuildLevInfo_CN::LoadGuildLevData() {
    K_GUARD_BEGIN
    KGuildLevInfo::LoadGuildLevData();
    if (m_nNextLevel < 0) {
        if (m_pStockIcon) m_pStockIcon->ShowWindow(eShow_Hide, 0);
        return;
    }
    // The stock icon is created once, on the first load that has a next level, in the place below
    // the need icons: with two of them it lies at 116 + 64 = 180.
    if (!m_pStockIcon) {
        m_pStockIcon = dynamic_cast<KItemPicture*>(
            AddClientWindow(u"KItemPicture", 0, 116 + 32 * m_vecIcon.Count(), 32, 32, 0, 1));
        if (!m_pStockIcon) return;
        m_pStockIcon->AddStaticText(KBasicString(), 32, 12, InfoWhite(), InfoWhite());
    }
    // The stock icon takes the index one past the need icons, which is the value QueryTipData
    // tests for it. It is set again on each load because the list may have grown.
    m_pStockIcon->SetItemIndex(m_vecIcon.Count());
    const SITEMATTR* attr = InfoItem(kStockItem);
    if (!attr) {
        InfoLog(LOG_WARNING, u"KGuildLevInfo_CN::LoadGuildLevData() stock item %d unknown\n", int32_t(kStockItem));
        InfoUnknownItemLine(u"Debug：KGuildLevInfo_CN::LoadGuildLevData() unItemID");
        m_pStockIcon->ShowWindow(eShow_Hide, 0);
        return;
    }
    m_pStockIcon->SetItemID(kStockItem);
    m_pStockIcon->SetItemPic(attr->strIconName, 1);
    m_pStockIcon->ShowWindow(eShow_Display | eShow_Focus, 0);
    // The first requirement appears here as the stock item's count, which is why RenderWindow of
    // this panel leaves m_anRequire[0] out of its lines.
    m_pStockIcon->SetStaticText(u" X " + InfoDecimal(m_anRequire[0]), 32, 12, 0);
    K_GUARD_END(u"KGuildLevInfo_CN::LoadGuildLevData")
}

// Call this before LoadGuildLevData: it loads the "none" text that FillEditors and RenderWindow
// use, and only editors registered here receive the description. Each call adds one editor to the
// list; a null editor still loads the text.
void KGuildLevInfo::SetOpenFunctionData(KRichEditorBase* editor) {
    K_GUARD_BEGIN
    m_strNone = InfoText(3056);
    if (editor) m_vecEditor.PushBack(editor);
    K_GUARD_END(u"KGuildLevInfo::SetOpenFunctionData")
}

// Here origin is the panel's own corner on screen, as ShowGuildLevInfo passes it, and not the
// parent's corner as in the derived panel.
void KGuildLevInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const int32_t x = origin.x, y = origin.y;
    CGuildManager* guild = InfoGuild();
    InfoDraw(x + 43, y + 30, InfoDecimal(guild ? guild->GetGuildLev() : 0));
    // Pairs each figure with its place. The money flag marks the one figure that is coloured by
    // its amount.
    struct Line {
        int32_t value, x, y;
        bool money;
    } const lines[] = {{m_nNextLevel, x, y + 76, false},
                       {m_anRequire[0], x + 40, y + 97, false},
                       {m_anRequire[1], x, y + 118, true},
                       {m_anRequire[2], x, y + 139, false},
                       {m_anRequire[3], x, y + 160, false}};
    for (const Line& l : lines) {
        // Figures of 0 and the -1 of a guild at the level limit both give way to the "none" text,
        // which has its own fixed column at x + 43.
        if (l.value > 0) InfoDraw(l.x, l.y, InfoDecimal(l.value), l.money ? GetMoneyAmountDifferColor(l.value) : InfoWhite());
        else InfoDraw(x + 43, l.y, m_strNone);
    }
    // The base class adds the window's position to the origin, so it is taken off first. With a
    // corner at 200 and m_nX at 10, the base gets 190 and the children land at 200 again; without
    // this they would be shifted by the panel's position twice.
    KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, mode);
    K_GUARD_END(u"KGuildLevInfo::RenderWindow")
}

// Takes the parent's origin, adds its own position for the figures and hands the origin on
// unchanged for the children.
void KGuildLevInfo_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    // The figures are left out in mode 1, while the base call below runs in either case.
    if (mode != 1) {
        // The rows are 30 pixels apart and do not follow the order of the array: requirement 3
        // stands above requirement 2.
        struct Line {
            int32_t value, dy;
            bool money;
        } const lines[] = {{m_nNextLevel, 0, false}, {m_anRequire[1], 30, true}, {m_anRequire[3], 60, false},
                           {m_anRequire[2], 90, false}};
        for (const Line& l : lines)
            InfoDraw(x, y + l.dy, l.value > 0 ? InfoDecimal(l.value) : m_strNone,
                     l.money && l.value > 0 ? GetMoneyAmountDifferColor(l.value) : InfoWhite());
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildLevInfo_CN::RenderWindow")
}

// Returns 0 with a tip and 1 without one. With two need icons, indexes 0 and 1 are the needs and 2
// is the stock icon; any other index, or an icon whose item id is 0, gives no tip.
int KGuildLevInfo_CN::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* flag,
                                   int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (flag) *flag = 0;
    // The tip object is a member reused by each query, so the previous item's content has to go
    // before the new one is built.
    m_TipData.Clear();
    uint32_t item = 0;
    if (index >= 0 && index < m_vecIcon.Count() && m_vecIcon[index]) item = m_vecIcon[index]->m_dwItemId;
    else if (index == m_vecIcon.Count() && m_pStockIcon) item = m_pStockIcon->m_dwItemId;
    if (item == 0) return 1;
    m_TipData.GenerateItemTipData(item);
    // The caller gets a pointer into this panel, whose content lasts only until the next query
    // clears it.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KGuildLevInfo_CN::QueryTipData")
}

// ---- the information page ----

KOrvanGuildSetupDlg* KGuildInfoPage::Host(KWindowBase* page) {
    K_GUARD_BEGIN
    for (KWindowBase* w = page ? page->m_pParent : nullptr; w; w = w->m_pParent)
        if (auto* host = dynamic_cast<KOrvanGuildSetupDlg*>(w)) return host;
    return nullptr;
    K_GUARD_END(u"KGuildInfoPage::Host")
}

// Decides by guild level and map whether the travel button is open. Level 3 is the lowest that
// passes, and an unknown map does not forbid travel: level 3 with a null map gives true, level 3
// on a map of instance type 4 gives false.
bool KGuildInfoPage::CanTravel(int32_t guildLevel, const SMapData* map) {
    K_GUARD_BEGIN
    if (guildLevel <= 2) return false;
    if (!map) return true;
    switch (map->m_eInstanceType) {
    case 0:
    case 1:
    case 4:
    case 9:
    case 12: return false;
    default: break;
    }
    // The remaining instance types still depend on the map's own key value, where anything but 0
    // forbids travel.
    return map->GetKeyValue(3) == 0;
    K_GUARD_END(u"KGuildInfoPage::CanTravel")
}

// The cursor hands out the children one after another, so the order of these lines must match the
// order of the children in the layout. Adding, dropping or moving a line shifts each member after
// it to the wrong window.
void KGuildInfoPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SWindowChildCursor c{this};
    KOrvanGuildSetupDlg* host = Host(this);
    m_pStatementEditor = c.Take<KRichEditorBase>();
    m_pBoardEditor = c.Take<KOrvanPopupRichEditor>();
    m_pCommentEdit = c.Take<KOrvanPopupEdit>();
    m_pAdviceEdit = c.Take<KOrvanPopupEdit>();
    // Taken so that the cursor moves past this child; the travel button after it depends on that.
    m_pSpareChild = c.Next();
    m_pTravelBtn = c.Take<KButtonBase>();
    m_pMoneyOfferBtn = c.Take<KButtonBase>();
    m_pBonusOfferBtn = c.Take<KButtonBase>();
    m_pItemOfferBtn = c.Take<KButtonBase>();
    for (KItemPicture*& icon : m_apOfferIcon) icon = c.Take<KItemPicture>();
    for (KWindowBase*& label : m_apBaseLabel) label = c.Next();
    m_pLevInfo = c.Take<KGuildLevInfo>();
    // The window gets the three text fields under the numbers 2, 1 and 0. The new page's
    // InitWindow registers the same fields under the same numbers, so a change belongs in both.
    if (host) {
        host->SetWinObjectCallback(2, m_pBoardEditor);
        host->SetWinObjectCallback(1, m_pCommentEdit);
        host->SetWinObjectCallback(0, m_pAdviceEdit);
    }
    // The pop-ups take what the messages carry.
    if (m_pBoardEditor) m_pBoardEditor->m_nTotalLength = kBoardUnits;
    // The handlers capture this page by pointer, so they must not run after it is gone.
    BindClick(m_pTravelBtn, [this] { GoToGuildBase(); });
    BindClick(m_pMoneyOfferBtn, [this] { MoneyOffer(); });
    BindClick(m_pBonusOfferBtn, [this] { BonusOffer(); });
    BindClick(m_pItemOfferBtn, [this] { ItemOffer(); });
    K_GUARD_END(u"KGuildInfoPage::InitWindow")
}

void KGuildInfoPage::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    UpdateSetupData();
    // UpdateSetupData returns early when there is no guild or member record, and then it does not
    // reach the icons. This call refreshes them from the held offerings in that case too.
    UpdateOfferingsIcon();
    K_GUARD_END(u"KGuildInfoPage::BeginPage")
}

// Marks the page for redrawing on hiding as well as on showing, and passes the base result
// through.
int KGuildInfoPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int r = KPropertyPageBase::OnShowWindow(shown);
    OnDirtyNotify();
    return r;
    K_GUARD_END(u"KGuildInfoPage::OnShowWindow")
}

// The panel is kept whatever its type, but only a rich editor is registered for the description;
// for another type the cast gives null and the level panel just loads its "none" text.
void KGuildInfoPage::SetOpenFunctionData(KWindowBase* panel) {
    K_GUARD_BEGIN
    m_pOpenFunctionPanel = panel;
    if (m_pLevInfo) m_pLevInfo->SetOpenFunctionData(dynamic_cast<KRichEditorBase*>(panel));
    K_GUARD_END(u"KGuildInfoPage::SetOpenFunctionData")
}

void KGuildInfoPage::LoadGuildLevData() {
    K_GUARD_BEGIN
    m_Calls.Note(u"LoadGuildLevData", nullptr, 0);
    if (m_pLevInfo) m_pLevInfo->LoadGuildLevData();
    K_GUARD_END(u"KGuildInfoPage::LoadGuildLevData")
}

// Needs an existing guild manager, since InfoGuild() is used without a test; UpdateSetupData of
// both information pages checks this before the call.
void KGuildInfoPage::RefreshTexts(const CGuildInfo& record, const SGuildMemberInfo& member) {
    K_GUARD_BEGIN
    InfoFillEditor(m_pStatementEditor, InfoGuild()->GetGuildStatement());
    InfoFillEditor(m_pBoardEditor, InfoGuild()->GetGuildBulletinBoardMsg());
    if (m_pAdviceEdit) m_pAdviceEdit->SetWindowText(member.m_strAdvice, 0);
    if (m_pCommentEdit) m_pCommentEdit->SetWindowText(member.m_strComment, 0);
    // Bit 0 of the rank's rights decides whether the player may edit the notice board. Rights of 5
    // (binary 101) have it, so the pop-up is enabled with 0; rights of 4 (binary 100) lack it, so
    // it is disabled with 1.
    if (m_pBoardEditor)
        m_pBoardEditor->SetPopupDisable((record.GetRankRight(InfoGuild()->GetMainPlayerRank()) & 1) ? 0 : 1);
    K_GUARD_END(u"KGuildInfoPage::RefreshTexts")
}

// Button state 0 opens travel and 2 closes it. GoToGuildBase also sets 2 after a request, and the
// next refresh that passes CanTravel opens the button again.
void KGuildInfoPage::RefreshTravel() {
    K_GUARD_BEGIN
    if (!m_pTravelBtn) return;
    CGuildManager* guild = InfoGuild();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const bool open = CanTravel(guild ? guild->GetGuildLev() : 0, main ? main.GetNowMapData() : nullptr);
    m_pTravelBtn->SetButtonDefaultState(open ? 0 : 2);
    K_GUARD_END(u"KGuildInfoPage::RefreshTravel")
}

// Leaves the figures and texts as they were if the guild, its record or the player's member entry
// is missing. The record is copied into the page because RenderWindow and QueryTipData work from
// the fields.
void KGuildInfoPage::UpdateSetupData() {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateSetupData", nullptr, 0);
    CGuildManager* guild = InfoGuild();
    if (!guild || !guild->m_bHasGuild || !guild->m_pGuildInfo) return;
    const CGuildInfo& record = *guild->m_pGuildInfo;
    const SGuildMemberInfo* member = guild->GetGuildInfoSubRecord();
    if (!member) return;
    RefreshTexts(record, *member);
    // The cap is applied while the amount is still unsigned. Converting first would turn an amount
    // of 2 to the power of 63 or more into a negative number, which would then slip under the cap.
    m_nAssetA = std::min<int64_t>(int64_t(std::min<uint64_t>(record.m_qwThirdKindAmount, kMoneyCap)), kMoneyCap);
    m_nGuildMoney = int64_t(std::min<uint64_t>(record.m_qwGuildMoney, kMoneyCap));
    m_nGuildBonus = int64_t(std::min<uint64_t>(record.m_qwBonus, kBonusCap));
    for (int32_t i = 0; i < 3; ++i) m_aOffered[i] = {record.m_aDonate[i].dwItemID, record.m_aDonate[i].dwCount};
    // Has to follow the copy of the donated items above, since the icons it refreshes are filled
    // from m_aOffered.
    UpdateRenderString();
    RefreshTravel();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildInfoPage::UpdateSetupData")
}

void KGuildInfoPage::UpdateRenderString() {
    K_GUARD_BEGIN
    UpdateBaseInfo();
    UpdateOfferingsIcon();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildInfoPage::UpdateRenderString")
}

// Takes most of its texts from the social window's guild page, so without that page the labels
// stay as they are.
void KGuildInfoPage::UpdateBaseInfo() {
    K_GUARD_BEGIN
    KGuildPage* page = GuildSupport::GuildPage();
    CGuildManager* guild = InfoGuild();
    if (!page || !guild || !guild->m_pGuildInfo) return;
    KBasicString online;
    page->GetMemberOnlineCount(online);
    const int32_t kind = InfoGuildKind();
    InfoSetLabel(m_apBaseLabel[0], page->m_strCaption);
    // The guild page's own level line (its caption and the level), as the
    // social window shows it.
    InfoSetLabel(m_apBaseLabel[1], page->m_pLevelText ? page->m_pLevelText->GetStaticText(0) : KBasicString());
    InfoSetLabel(m_apBaseLabel[2], page->GetGuildLeaderName());
    InfoSetLabel(m_apBaseLabel[3], online);
    // Kinds other than 0 and 1, including the -1 of a missing manager, clear the label instead of
    // leaving an old kind in it.
    InfoSetLabel(m_apBaseLabel[4], kind == 0 ? InfoText(3015) : kind == 1 ? InfoText(3014) : KBasicString());
    K_GUARD_END(u"KGuildInfoPage::UpdateBaseInfo")
}

// Fills three icons from three item records; the level-up page uses it too, so both arrays must
// have three entries. The result is false only if an item id other than 0 is unknown. An empty
// slot hides its icon and does not count as a failure, and a null icon is skipped.
bool KGuildInfoPage::FillOfferIcons(KItemPicture* const* icons, const SGuildOfferedItem* items, bool withCount) {
    K_GUARD_BEGIN
    bool all = true;
    for (int32_t i = 0; i < 3; ++i) {
        KItemPicture* icon = icons[i];
        if (!icon) continue;
        if (items[i].dwItemID == 0) {
            icon->ShowWindow(eShow_Hide, 0);
            continue;
        }
        const SITEMATTR* attr = InfoItem(items[i].dwItemID);
        if (!attr) {
            // Logged and skipped: the other icons still show.
            InfoLog(LOG_WARNING, u"UpdateAttachItemIcon() offered item %d unknown\n", int32_t(items[i].dwItemID));
            InfoUnknownItemLine();
            icon->ShowWindow(eShow_Hide, 0);
            all = false;
            continue;
        }
        icon->SetItemPic(attr->strIconName, 1);
        icon->SetItemID(attr->unItemID);
        if (withCount) {
            // An icon may come without a text, so static text 0 is added before the first count is
            // written into it.
            if (icon->GetStaticTextCount() == 0) icon->AddStaticText(KBasicString(), 0, 0, InfoWhite(), InfoWhite());
            icon->SetStaticText(u"X " + InfoDecimal(items[i].dwCount), 0);
        }
        icon->ShowWindow(eShow_Display | eShow_Focus, 0);
    }
    return all;
    K_GUARD_END(u"KGuildInfoPage::FillOfferIcons")
}

void KGuildInfoPage::UpdateOfferingsIcon() {
    K_GUARD_BEGIN
    FillOfferIcons(m_apOfferIcon, m_aOffered, true);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildInfoPage::UpdateOfferingsIcon")
}

namespace {

// The guild's badge as a 24 x 24 picture scaled by 2 at (x, y), by the icon
// version the player shows (as the president page draws it): version 0 (no
// badge yet) takes the common picture, even while an older texture is still
// held; another version its texture once it is loaded, and nothing until then.
void InfoDrawBadge(int32_t x, int32_t y) {
    // The player handle and the renderer are both tested before use, so the badge is simply left
    // out while either is absent.
    const KPlayerFace main = KPlayerFace::MainPlayer();
    KRenderInterface* renderer = g_KRenderInterface;
    if (!main || !renderer) return;
    if (main.GuildState()->GetGuildCapeID() != 0) {
        if (KTexture* badge = main.GetGuildCapeIcon())
            renderer->DrawTile(badge, 0.0f, 0.0f, float(x), float(y), 24.0f, 24.0f, 2.0f, 2.0f, 0, &InfoWhite(), 1, 256,
                               1);
    } else {
        renderer->DrawTile(KBasicString(u"NSOCIAL.SOC050"), 0.0f, 0.0f, float(x), float(y), 24.0f, 24.0f, 2.0f, 2.0f, 0,
                           &InfoWhite(), 1, 256, 1);
    }
}

// The player handle is tested first, because the guild state is read through it.
bool InfoMainPlayerInGuild() { return KPlayerFace::MainPlayer() && KPlayerFace::MainPlayer().GuildState()->m_bInGuild; }

}  // namespace

// Draws the level panel at a place of the caller's choosing even if it is hidden. The hidden flag
// is cleared for the one call and then given its old value, so drawing does not change whether the
// panel counts as shown.
void KGuildInfoPage::ShowGuildLevInfo(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (!m_pLevInfo) return;
    const int32_t hidden = m_pLevInfo->m_bHidden;
    m_pLevInfo->m_bHidden = 0;
    m_pLevInfo->RenderWindow(KPoint{x, y}, 1);
    m_pLevInfo->m_bHidden = hidden;
    K_GUARD_END(u"KGuildInfoPage::ShowGuildLevInfo")
}

// The back goes first, then the badge and figures, then the children through the base call, so
// that each layer lies over the one before it.
void KGuildInfoPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    DialogCache::DrawPageBackShort(*this, origin, mode);
    const int32_t px = origin.x + m_nX, py = origin.y + m_nY;
    // This page leaves the badge out until guild level 2; the new page has no such limit.
    if (CGuildManager* guild = InfoGuild(); guild && InfoMainPlayerInGuild() && guild->GetGuildLev() > 1)
        InfoDrawBadge(px + 378, py + 40);
    // The player's part of the page is drawn by the member window, which is only looked up here.
    // If it is not there, that area stays empty.
    if (KWindowManager::Exists())
        if (auto* member = KWindowManager::Instance()->FindDialog<KOrvanGuildMemberStateDlg>(KOrvanGuildMemberStateDlg::kKind))
            member->RenderPlayerData(px + 598, py + 9);
    const int32_t x = px + 658, y = py + 300;
    InfoDraw(x, y + 15, InfoDecimal(m_nAssetA));
    // The colour function takes 32 bits, so this narrowing relies on the cap that UpdateSetupData
    // put on the amount.
    InfoDraw(x, y + 43, InfoDecimal(m_nGuildMoney), GetMoneyAmountDifferColor(int32_t(m_nGuildMoney)));
    InfoDraw(x, y + 71, InfoDecimal(m_nGuildBonus));
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildInfoPage::RenderWindow")
}

// Indexes 0 to 2 are the offered items in the order of the icons. An index outside that range or
// an empty slot returns 1 and leaves the caller's data pointer alone.
int KGuildInfoPage::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* flag,
                                 int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (flag) *flag = 0;
    m_TipData.Clear();
    if (index < 0 || index > 2 || m_aOffered[index].dwItemID == 0) return 1;
    m_TipData.GenerateItemTipData(m_aOffered[index].dwItemID);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KGuildInfoPage::QueryTipData")
}

// ---- the member texts and the notice board ----

void KGuildInfoPage::UpdateGuildEditBoard(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateGuildEditBoard", data, size);
    KBasicString text;
    if (!PopupAnswer(data, size, text)) return;
    if (text.Length() > kBoardUnits) {
        // Never shown as saved: the message carries at most 512 characters.
        InfoLog(LOG_WARNING, u"KGuildInfoPage::UpdateGuildEditBoard() %d characters, at most %d\n", text.Length(),
                kBoardUnits);
        InfoShow(3098);
        return;
    }
    if (ForbiddenWords(text)) {
        InfoShow(5026);
        return;
    }
    // The board shows the new text at once, without waiting for an answer to the request sent
    // below.
    InfoFillEditor(m_pBoardEditor, text);
    // The new page's board scrolls: its range follows the new text.
    if (auto* renewed = dynamic_cast<KGuildInfoPage_CN*>(this)) renewed->UpdateBoardScroll();
    OnDirtyNotify();
    // Without a guild manager the text is shown but no request goes out.
    if (CGuildManager* guild = InfoGuild()) guild->C2SSetGuildBulletinBoardMsg(text);
    K_GUARD_END(u"KGuildInfoPage::UpdateGuildEditBoard")
}

namespace {

// Shared by the comment and the advice. Unlike the board text, one that is too long is cut to
// kMemberTextUnits instead of being refused. The kind goes into the request and testEmpty says
// whether an empty text goes through the word test as well.
void InfoMemberText(KOrvanPopupEdit* edit, const void* data, int32_t size, int32_t kind, bool testEmpty) {
    KBasicString text;
    if (!PopupAnswer(data, size, text)) return;
    if (text.Length() > KGuildInfoPage::kMemberTextUnits) text = KBasicString(text.c_str(), KGuildInfoPage::kMemberTextUnits);
    // The test follows the cut, so words in the dropped tail do not count against the text.
    if ((testEmpty || !text.IsEmpty()) && ForbiddenWords(text)) {
        InfoShow(5026);
        return;
    }
    if (edit) {
        edit->SetWindowText(text, 0);
        edit->OnDirtyNotify();
    }
    CGuildManager* guild = InfoGuild();
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The text is read back from the edit field when there is one, so the request carries what the
    // field holds after taking it.
    if (guild && main) guild->C2SModifyMemberMsg(kind, main.GetObjectID(), edit ? edit->GetWindowText() : text);
}

}  // namespace

void KGuildInfoPage::UpdateEditMemberComment(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateEditMemberComment", data, size);
    // Kind 0, and an empty comment goes through the word test too.
    InfoMemberText(m_pCommentEdit, data, size, 0, true);
    K_GUARD_END(u"KGuildInfoPage::UpdateEditMemberComment")
}

void KGuildInfoPage::UpdateEditAdviseMsg(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateEditAdviseMsg", data, size);
    // Kind 1, and an empty advice skips the word test, so clearing it does not depend on that
    // test.
    InfoMemberText(m_pAdviceEdit, data, size, 1, false);
    K_GUARD_END(u"KGuildInfoPage::UpdateEditAdviseMsg")
}

// Sends the travel request, then closes the button and the setup window without waiting for a
// reply. If the player may not give the command, none of this happens.
void KGuildInfoPage::GoToGuildBase() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.CheckIsLegalCommand(kTravelCommand)) return;
    CMessageWriter m;
    WriteProtoHeader(m, kTravelRoute, kInfoMainType, 62);
    // The body is 12 bytes long: this byte and 11 zeros. The zeros belong to the message's length
    // and must stay even though they carry nothing.
    m.WriteU8(kTravelExt);
    m.WriteZeros(11);
    SendGameMessage(m, false);
    // Keeps a second click from sending the request again until RefreshTravel opens the button.
    if (m_pTravelBtn) m_pTravelBtn->SetButtonDefaultState(2);
    if (KWindowManager::Exists()) {
        // The page's own class tells which of the two setup windows it belongs to, so this
        // inherited method hides the right one.
        const bool renewed = dynamic_cast<KGuildInfoPage_CN*>(this) != nullptr;
        KWindowManager::Instance()->ShowDialog(eShow_Hide, renewed ? KOrvanGuildSetupDlg_CN::kKind : KOrvanGuildSetupDlg::kKind,
                                               0);
    }
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSYS"), KBasicString(u"004"), 1, nullptr, nullptr,
                                               0.0, 0);
    K_GUARD_END(u"KGuildInfoPage::GoToGuildBase")
}

// ---- the offerings ----

int KGuildInfoPage::OfferAmountFor(KWindowBase* page, int32_t purpose) {
    K_GUARD_BEGIN
    CGuildManager* guild = InfoGuild();
    if (!guild || !guild->m_pGuildInfo) return -1;
    const bool money = purpose == 0;
    // The guild's room is tested before the member's, so when both are used up the player sees
    // only the guild's message.
    const int64_t room = money ? guild->GetRemainOfferMoney() : guild->GetRemainOfferBonus();
    if (room <= 0) {
        InfoShow(money ? 3088 : 3089);
        return -1;
    }
    KOrvanCalculateDlg* calculator =
        KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCalculateDlg>(KOrvanCalculateDlg::kKind)
                                 : nullptr;
    const SGuildMemberInfo* member = guild->GetGuildInfoSubRecord();
    if (!calculator || !member) return -1;
    // Signed and clamped at 0: an offering past the cap leaves no room.
    const int64_t memberRoom = money ? MemberRoom(kMoneyCap, member->m_dwMoneyDonated)
                                     : MemberRoom(kMemberBonusCap, member->m_dwBonusDonated);
    if (memberRoom <= 0) {
        InfoShow(money ? 3091 : 3092);
        return -1;
    }
    // The window must know the purpose before the calculator opens, since the answer comes back
    // later and carries only the number.
    if (KOrvanGuildSetupDlg* host = Host(page)) host->SetCalculateCallback(purpose);
    calculator->SetPromptString(InfoText(money ? 3061 : 3062));
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int64_t held = main ? (money ? main.GetGold() : int64_t(main.GetBonus())) : 0;
    // The smallest of the three limits wins: with room for 5000 in the guild, 800 left for the
    // member and 1200 held, the calculator allows 800. The lower bound of 0 covers a negative
    // amount held. A player who holds nothing still gets the calculator, with a maximum of 0.
    const int64_t maximum = std::max<int64_t>(0, std::min({room, memberRoom, held}));
    // The cap comes before the narrowing to 32 bits, so the order of the two must stay.
    calculator->SetMaximumValue(int32_t(std::min<int64_t>(maximum, kMoneyCap)));
    calculator->SetMoneyMode(1);
    KWindowManager::Instance()->LockDialog(KOrvanCalculateDlg::kKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    return 0;
    K_GUARD_END(u"KGuildInfoPage::OfferAmountFor")
}

// Opens the item input window in place of the setup window, which is hidden first. The answer
// comes back through the callback set here and ends in ConfirmOffer with tag 2.
void KGuildInfoPage::OfferItemsFor(KWindowBase* page) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    // The backpack takes its detached pages back in, so that every item the
    // player may offer lies in the backpack the input window draws from.
    if (auto* backpack = windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind))
        backpack->ReceiveAllAlonePage();
    KOrvanGuildSetupDlg* host = Host(page);
    if (host) host->ShowWindow(eShow_Hide, 0);
    auto* input = windows->FindDialog<KOrvanGuildInputItemDlg>(KOrvanGuildInputItemDlg::kKind);
    if (!input) return;
    if (host) host->SetCalculateCallback(1);
    // The count field of the offering is 8 bits wide.
    input->m_nMaxCount = kItemCountMax;
    input->SetPromptString(InfoText(3063));
    input->ShowWindow(eShow_Display | eShow_Focus, 0);
    K_GUARD_END(u"KGuildInfoPage::OfferItemsFor")
}

// Turns the answer of the calculator or the item window into a yes/no box. Tag 0 is money, 1 is
// bonus and 2 is items; the tag travels with the box and tells MessageDlgCallBack how to read the
// data. A cancelled answer or a block smaller than its type ends here without a box.
void KGuildInfoPage::ConfirmOffer(KWindowBase* page, int32_t tag, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (tag == 2) {
        if (size < int32_t(sizeof(SInputItemCallbackData))) return;
        const auto* answer = static_cast<const SInputItemCallbackData*>(data);
        if (answer->nResult != 1) return;
        // A copy of the chosen items: the window's list is its own.
        SGuildOfferItems copy;
        copy.nResult = 1;
        const std::vector<SInputItemSlot>* slots = answer->pSlots;
        // The count keeps the full length of the list although the array below takes only 8 slots.
        // With 10 slots chosen, nCount is 10 and 8 are copied; MessageDlgCallBack then refuses the
        // offering, because it accepts no more than 3.
        copy.nCount = slots ? int32_t(slots->size()) : 0;
        for (int32_t i = 0; slots && i < copy.nCount && i < 8; ++i) copy.aSlot[i] = (*slots)[size_t(i)];
        KBasicString list;
        bool first = true;
        // Builds the text of the box: name and count for each filled slot, with the separator
        // before each but the first. Empty slots are passed over without a separator.
        for (int32_t i = 0; i < std::min(copy.nCount, 8); ++i) {
            if (copy.aSlot[i].unItemID == 0) continue;
            if (!first) list += InfoText(3028);
            first = false;
            if (const SITEMATTR* attr = InfoItem(copy.aSlot[i].unItemID))
                list += attr->strItemName + InfoDecimal(copy.aSlot[i].byCount);
        }
        // Marks a box as open on the player; MessageDlgCallBack takes the mark off whatever the
        // answer is.
        if (main) main.SetMessageBoxPending(1);
        KOrvansWindowManager::MessageBox(3027, list, nullptr, 0, kBoxYesNo, page, &KGuildInfoPage::MessageDlgCallBack,
                                         4, 4, 1, 0, 2, 0, &copy, int32_t(sizeof(copy)), 0.0f, 0, 1, 1);
        return;
    }
    if (size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nResult != 1) return;
    if (main) main.SetMessageBoxPending(1);
    if (tag == 0 && KWindowManager::Exists()) KWindowManager::Instance()->SetMsgBoxRowDrawMode(1);
    // The calculator's whole answer goes along as the box's data, because the callback reads the
    // amount from it and not from the text shown.
    KOrvansWindowManager::MessageBox(tag == 0 ? 3025 : 3026, InfoDecimal(answer->nNumber), nullptr, 0, kBoxYesNo, page,
                                     &KGuildInfoPage::MessageDlgCallBack, 4, 4, 1, 0, uint32_t(tag), 0, answer, size,
                                     0.0f, 0, 1, 1);
    K_GUARD_END(u"KGuildInfoPage::ConfirmOffer")
}

// Checks the box's answer and the data again before it sends anything, since both arrive untyped.
// The owner is not used, so the information page and the level-up page can share this callback.
void KGuildInfoPage::MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size) {
    K_GUARD_BEGIN
    (void)owner;
    // Comes before the tests so that none of the returns below leaves the player marked as having
    // a box open.
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer == kNo) return;
    // A plain "no" has already returned, so anything left that is not "yes", or that has a tag
    // above 2, is unexpected and is logged.
    if (answer != kYes || tag > 2) {
        InfoLog(LOG_ERROR, u"KGuildInfoPage::MessageDlgCallBack() answer (=%d) tag (=%d) Fatal error!!\n", answer, tag);
        return;
    }
    CMessageWriter m;
    if (tag == 0 || tag == 1) {
        if (!data || size < int32_t(sizeof(SPopupCallbackData))) return;
        const uint32_t amount = uint32_t(static_cast<const SPopupCallbackData*>(data)->nNumber);
        // The calculator accepts 0, so an empty offering is dropped here and no message goes out.
        if (amount == 0) return;
        // Money and bonus share one layout and differ only in the message number, 40 or 41. The
        // body is 4 zero bytes and the 4-byte amount.
        WriteProtoHeader(m, kOfferRoute, kInfoMainType, tag == 0 ? 40 : 41);
        m.WriteZeros(4);
        m.WriteU32(amount);
    } else {
        if (!data || size < int32_t(sizeof(SGuildOfferItems))) return;
        const auto* copy = static_cast<const SGuildOfferItems*>(data);
        // At most 3 items fit one offering. The test also keeps the index below within the 8 slots
        // of the array.
        if (copy->nCount <= 0 || copy->nCount > 3) return;
        std::vector<SInputItemSlot> sent;
        // Empty slots are left out before the count is written, so the number in the message
        // matches the entries that follow. If all slots were empty, nothing is sent.
        for (int32_t i = 0; i < copy->nCount; ++i)
            if (copy->aSlot[i].unItemID != 0) sent.push_back(copy->aSlot[i]);
        if (sent.empty()) return;
        WriteProtoHeader(m, kOfferRoute, kInfoMainType, 42);
        // The count and 7 zero bytes form an 8-byte head, and each item adds 8 more bytes: 2 items
        // give 8 + 2 * 8 = 24 bytes.
        m.WriteU8(uint8_t(sent.size()));
        m.WriteZeros(7);
        for (const SInputItemSlot& slot : sent) {
            m.WriteU32(slot.unItemID);
            // The slot's count is widened, so the entry takes a full 4 bytes here.
            m.WriteU32(slot.byCount);
        }
    }
    SendGameMessage(m, false);
    K_GUARD_END(u"KGuildInfoPage::MessageDlgCallBack")
}

void KGuildInfoPage::OnMoneyOffer(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"OnMoneyOffer", data, size);
    // The tag chosen here returns in MessageDlgCallBack and selects the message, so it must stay
    // in step with the tags tested there. The other offer handlers follow the same rule.
    ConfirmOffer(this, 0, data, size);
    K_GUARD_END(u"KGuildInfoPage::OnMoneyOffer")
}

void KGuildInfoPage::OnBonusOffer(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"OnBonusOffer", data, size);
    ConfirmOffer(this, 1, data, size);
    K_GUARD_END(u"KGuildInfoPage::OnBonusOffer")
}

void KGuildInfoPage::OnItemOffer(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"OnItemOffer", data, size);
    ConfirmOffer(this, 2, data, size);
    K_GUARD_END(u"KGuildInfoPage::OnItemOffer")
}

// ---- the new information page ----

void KGuildInfoPage_CN::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SWindowChildCursor c{this};
    KOrvanGuildSetupDlg* host = Host(this);
    m_pStatementEditor = c.Take<KRichEditorBase>();
    m_pBoardEditor = c.Take<KOrvanPopupRichEditor>();
    m_pBoardScroll = c.Take<KScrollBarBase>();
    m_pCommentEdit = c.Take<KOrvanPopupEdit>();
    m_pAdviceEdit = c.Take<KOrvanPopupEdit>();
    m_pSpareChild = c.Next();
    m_pTravelBtn = c.Take<KButtonBase>();
    for (KWindowBase*& label : m_apInfoLabel) label = c.Next();
    // Three children without a member are stepped over so that the member labels start at the
    // right one.
    for (int i = 0; i < 3; ++i) c.Next();
    for (KWindowBase*& label : m_apMemberLabel) label = c.Next();
    // The captions use consecutive ids, 6786 to 6792. The first is replaced by the guild page's
    // caption in UpdateBaseInfo.
    for (int32_t i = 0; i < 7; ++i) m_astrInfoCaption[i] = InfoUIText(6786 + i);
    for (int32_t i = 0; i < 5; ++i) m_astrMemberCaption[i] = InfoUIText(6179 + i);
    if (host) {
        host->SetWinObjectCallback(2, m_pBoardEditor);
        host->SetWinObjectCallback(1, m_pCommentEdit);
        host->SetWinObjectCallback(0, m_pAdviceEdit);
    }
    if (m_pBoardEditor) m_pBoardEditor->m_nTotalLength = kBoardUnits;
    BindClick(m_pTravelBtn, [this] { GoToGuildBase(); });
    K_GUARD_END(u"KGuildInfoPage_CN::InitWindow")
}

void KGuildInfoPage_CN::UpdateBoardScroll() {
    K_GUARD_BEGIN
    if (!m_pBoardScroll) return;
    // The board's lines less the rows the scroll bar shows.
    const int32_t lines = m_pBoardEditor ? int32_t(uint16_t(m_pBoardEditor->GetLineCount())) : 0;
    // With 30 lines and 12 rows in view the range is 18, so the last position still fills the
    // view; a text shorter than the view gives 0 instead of a negative range.
    m_pBoardScroll->SetRange(std::max(0, lines - m_pBoardScroll->m_nViewRange));
    // A new text starts at its first line, so the position left from the old text is dropped.
    m_pBoardScroll->SetPosition(0);
    K_GUARD_END(u"KGuildInfoPage_CN::UpdateBoardScroll")
}

// Unlike the base version it copies no amounts or offered items, since this page draws none. The
// same missing records make it return early.
void KGuildInfoPage_CN::UpdateSetupData() {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateSetupData", nullptr, 0);
    CGuildManager* guild = InfoGuild();
    if (!guild || !guild->m_bHasGuild || !guild->m_pGuildInfo) return;
    const SGuildMemberInfo* member = guild->GetGuildInfoSubRecord();
    if (!member) return;
    RefreshTexts(*guild->m_pGuildInfo, *member);
    // Has to follow RefreshTexts, because the range is counted from the lines of the board's new
    // text.
    UpdateBoardScroll();
    UpdateBaseInfo();
    UpdateMemberInfo();
    RefreshTravel();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildInfoPage_CN::UpdateSetupData")
}

// Joins each caption with its figure in one label. The counts come from the guild record here,
// where the base version asks the guild page for the online text.
void KGuildInfoPage_CN::UpdateBaseInfo() {
    K_GUARD_BEGIN
    KGuildPage* page = GuildSupport::GuildPage();
    CGuildManager* guild = InfoGuild();
    if (!page || !guild || !guild->m_pGuildInfo) return;
    const CGuildInfo& record = *guild->m_pGuildInfo;
    m_astrInfoCaption[0] = page->m_strCaption;
    const KBasicString level = InfoUIText(6553);
    InfoSetLabel(m_apInfoLabel[0], m_astrInfoCaption[0]);
    InfoSetLabel(m_apInfoLabel[1], m_astrInfoCaption[1] + level + InfoDecimal(record.m_byLevel));
    InfoSetLabel(m_apInfoLabel[2], m_astrInfoCaption[2] + page->GetGuildLeaderName());
    // Shows members and limit together, as in 12/50 after the caption.
    InfoSetLabel(m_apInfoLabel[3], m_astrInfoCaption[3] + InfoDecimal(record.m_wMemberCount) + u"/" +
                                       InfoDecimal(record.m_wMemberLimit));
    InfoSetLabel(m_apInfoLabel[4], m_astrInfoCaption[4] + InfoDecimal(record.m_wOnlineCount));
    const int32_t kind = InfoGuildKind();
    InfoSetLabel(m_apInfoLabel[5], m_astrInfoCaption[5] + (kind == 0   ? InfoText(3015)
                                                         : kind == 1 ? InfoText(3014)
                                                                     : KBasicString()));
    if (KWindowBase* seventh = m_apInfoLabel[6]) {
        // The extra count is a signed figure: a negative one is below 1.
        const int32_t extra = int32_t(record.m_dwKeptValue);
        // The last label needs both a guild level of 3 or more and an extra count of at least 1.
        // Level 3 with an extra count of 2 shows it; level 2 hides it whatever the count.
        if (record.m_byLevel < 3 || extra < 1) {
            seventh->ShowWindow(eShow_Hide, 0);
        } else {
            InfoSetLabel(seventh, m_astrInfoCaption[6] + level + InfoDecimal(extra));
            // The label is shown again explicitly, because an earlier refresh may have hidden it.
            seventh->ShowWindow(eShow_Display | eShow_Focus, 0);
        }
    }
    K_GUARD_END(u"KGuildInfoPage_CN::UpdateBaseInfo")
}

void KGuildInfoPage_CN::UpdateMemberInfo() {
    K_GUARD_BEGIN
    CGuildManager* guild = InfoGuild();
    const SGuildMemberInfo* member = guild ? guild->GetGuildInfoSubRecord() : nullptr;
    if (!member) return;
    KBasicString career;
    if (CCareerManager::Exists()) career = CCareerManager::Instance()->GetCareerName(member->m_byCareer);
    KBasicString rank;
    // Names are asked for ranks 0 to 5 only; another rank leaves the name empty. The guild pointer
    // needs no test here, as a member entry can only have come from it.
    if (member->m_nRank >= 0 && member->m_nRank <= 5) guild->GetStrGuildRank(rank, member->m_nRank);
    InfoSetLabel(m_apMemberLabel[0], m_astrMemberCaption[0] + member->m_strName);
    InfoSetLabel(m_apMemberLabel[1], m_astrMemberCaption[1] + u"[" + InfoUIText(6553) + InfoDecimal(member->m_byLevel) +
                                         u"][" + career + u"]");
    InfoSetLabel(m_apMemberLabel[2], m_astrMemberCaption[2] + rank);
    // Ranks count from 0 in the record and from 1 on the page, so rank 0 is shown as 1.
    InfoSetLabel(m_apMemberLabel[3], m_astrMemberCaption[3] + InfoDecimal(member->m_nRank + 1));
    K_GUARD_END(u"KGuildInfoPage_CN::UpdateMemberInfo")
}

// Only the board's own scroll bar moves the board; a notice from another sender just marks the
// page for redrawing.
void KGuildInfoPage_CN::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pBoardScroll && m_pBoardEditor) m_pBoardEditor->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildInfoPage_CN::OnScrollBarNotify")
}

void KGuildInfoPage_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    DialogCache::DrawPageBackShort(*this, origin, mode);
    // The new page shows the badge at any guild level.
    if (InfoMainPlayerInGuild()) InfoDrawBadge(origin.x + m_nX + 35, origin.y + m_nY + 34);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildInfoPage_CN::RenderWindow")
}

// ---- the level-up page ----

void KGuildLevUpPage_CN::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SWindowChildCursor c{this};
    m_pCloseBtn = c.Take<KButtonBase>();
    m_pMoneyOfferBtn = c.Take<KButtonBase>();
    m_pBonusOfferBtn = c.Take<KButtonBase>();
    m_pItemOfferBtn = c.Take<KButtonBase>();
    for (KItemPicture*& icon : m_apGuildIcon) icon = c.Take<KItemPicture>();
    for (KItemPicture*& icon : m_apOwnIcon) icon = c.Take<KItemPicture>();
    m_pLevInfo = c.Take<KGuildLevInfo_CN>();
    m_pDescription = c.Take<KRichEditorBase>();
    m_pScrollBar = c.Take<KScrollBarBase>();
    BindClick(m_pCloseBtn, [this] { OnClose(); });
    BindClick(m_pMoneyOfferBtn, [this] { MoneyOffer(); });
    BindClick(m_pBonusOfferBtn, [this] { BonusOffer(); });
    BindClick(m_pItemOfferBtn, [this] { ItemOffer(); });
    // Registers the description with the level panel, so it must come before the first
    // LoadGuildLevData; otherwise the panel would have no editor to fill.
    if (m_pLevInfo) m_pLevInfo->SetOpenFunctionData(m_pDescription);
    K_GUARD_END(u"KGuildLevUpPage_CN::InitWindow")
}

// Refreshes the amounts and offerings only. The next level's needs have their own entry,
// LoadGuildLevData.
void KGuildLevUpPage_CN::BeginPage() {
    K_GUARD_BEGIN
    KPropertyPageBase::BeginPage();
    UpdateSetupData();
    K_GUARD_END(u"KGuildLevUpPage_CN::BeginPage")
}

void KGuildLevUpPage_CN::LoadGuildLevData() {
    K_GUARD_BEGIN
    m_Calls.Note(u"LoadGuildLevData", nullptr, 0);
    // The panel fills the description, so this has to come before its lines are counted for the
    // scroll bar.
    if (m_pLevInfo) m_pLevInfo->LoadGuildLevData();
    // The description's scroll bar spans its lines past the rows it shows
    // and starts at the first line; without a range the bar (and the wheel
    // that moves it) could never leave the first line.
    if (m_pScrollBar) {
        const int32_t lines = m_pDescription ? int32_t(uint16_t(m_pDescription->GetLineCount())) : 0;
        const int32_t shown = m_pDescription ? m_pDescription->m_byShowRows : 0;
        m_pScrollBar->SetRange(std::max(0, lines - shown));
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KGuildLevUpPage_CN::LoadGuildLevData")
}

// The guild's part is refreshed even if the player's member entry is missing; in that case the
// player's own figures keep their last values. The information pages return without changes
// instead.
void KGuildLevUpPage_CN::UpdateSetupData() {
    K_GUARD_BEGIN
    m_Calls.Note(u"UpdateSetupData", nullptr, 0);
    CGuildManager* guild = InfoGuild();
    if (!guild || !guild->m_bHasGuild || !guild->m_pGuildInfo) return;
    const CGuildInfo& record = *guild->m_pGuildInfo;
    m_nGuildLevel = record.m_byLevel;
    m_nAssetA = int64_t(std::min<uint64_t>(record.m_qwThirdKindAmount, KGuildInfoPage::kMoneyCap));
    m_nGuildMoney = int64_t(std::min<uint64_t>(record.m_qwGuildMoney, KGuildInfoPage::kMoneyCap));
    m_nGuildBonus = int64_t(std::min<uint64_t>(record.m_qwBonus, KGuildInfoPage::kBonusCap));
    for (int32_t i = 0; i < 3; ++i) m_aGuildItem[i] = {record.m_aDonate[i].dwItemID, record.m_aDonate[i].dwCount};
    if (const SGuildMemberInfo* member = guild->GetGuildInfoSubRecord()) {
        // The member's amounts are 32-bit and widen to 64 before the cap, so they need no unsigned
        // comparison like the guild's amounts above.
        m_nOwnAssetA = std::min<int64_t>(member->m_dwThirdKindTotal, KGuildInfoPage::kMoneyCap);
        m_nOwnMoney = std::min<int64_t>(member->m_dwMoneyDonated, KGuildInfoPage::kMoneyCap);
        m_nOwnBonus = std::min<int64_t>(member->m_dwBonusDonated, KGuildInfoPage::kBonusCap);
        for (int32_t i = 0; i < 3; ++i) m_aOwnItem[i] = {member->m_aDonate[i].dwItemID, member->m_aDonate[i].dwCount};
    }
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildLevUpPage_CN::UpdateSetupData")
}

void KGuildLevUpPage_CN::UpdateRenderString() {
    K_GUARD_BEGIN
    UpdateOfferData();
    OnDirtyNotify();
    K_GUARD_END(u"KGuildLevUpPage_CN::UpdateRenderString")
}

void KGuildLevUpPage_CN::UpdateOfferData() {
    K_GUARD_BEGIN
    UpdateOfferingsIcon();
    UpdatePersonOfferingsIcon();
    K_GUARD_END(u"KGuildLevUpPage_CN::UpdateOfferData")
}

void KGuildLevUpPage_CN::UpdateOfferingsIcon() {
    K_GUARD_BEGIN
    KGuildInfoPage::FillOfferIcons(m_apGuildIcon, m_aGuildItem, true);
    K_GUARD_END(u"KGuildLevUpPage_CN::UpdateOfferingsIcon")
}

// The player's own icons carry no count; QueryTipData puts it in the tip instead.
void KGuildLevUpPage_CN::UpdatePersonOfferingsIcon() {
    K_GUARD_BEGIN
    KGuildInfoPage::FillOfferIcons(m_apOwnIcon, m_aOwnItem, false);
    K_GUARD_END(u"KGuildLevUpPage_CN::UpdatePersonOfferingsIcon")
}

// The order is a contract with ShowGuildCapitalAssets, which places and colours the lines by
// position: four figures of the guild, beginning with its level, then three of the player's own,
// money first.
void KGuildLevUpPage_CN::CapitalLines(KVector<KBasicString>& out) const {
    K_GUARD_BEGIN
    for (int64_t value : {int64_t(m_nGuildLevel), m_nGuildMoney, m_nAssetA, m_nGuildBonus, m_nOwnMoney, m_nOwnAssetA,
                          m_nOwnBonus})
        out.PushBack(InfoDecimal(value));
    K_GUARD_END(u"KGuildLevUpPage_CN::CapitalLines")
}

void KGuildLevUpPage_CN::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The back picture (in the cache pass, without the key focus) over the
    // page less 30 pixels of height, then the capital, then the children.
    DialogCache::DrawPageBackShort(*this, origin, mode);
    ShowGuildCapitalAssets(origin.x + m_nX + 226, origin.y + m_nY + 61);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildLevUpPage_CN::RenderWindow")
}

void KGuildLevUpPage_CN::ShowGuildCapitalAssets(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    KVector<KBasicString> lines;
    CapitalLines(lines);
    // One offset for each line from CapitalLines. The guild's four lines are 30 pixels apart and
    // the player's three start at 297. A new figure there needs an offset here, or the loop would
    // read past the array.
    static constexpr int32_t kOffsets[7] = {0, 30, 60, 90, 297, 327, 357};
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const bool money = i == 1 || i == 4;
        const int64_t value = i == 1 ? m_nGuildMoney : m_nOwnMoney;
        InfoDraw(x, y + kOffsets[i], lines[i], money ? GetMoneyAmountDifferColor(int32_t(value)) : InfoWhite());
    }
    K_GUARD_END(u"KGuildLevUpPage_CN::ShowGuildCapitalAssets")
}

// Moves one line for each call, whatever the size of delta. At position 5 a negative delta gives 6
// and a positive one 4, held between 0 and the bar's range. Returns 1 in each case, even if
// nothing moved.
int KGuildLevUpPage_CN::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0 || !m_pScrollBar) return 1;
    const int32_t now = m_pScrollBar->GetPosition();
    m_pScrollBar->SetPosition(delta < 0 ? std::min(now + 1, m_pScrollBar->m_nRange) : std::max(now - 1, 0));
    return 1;
    K_GUARD_END(u"KGuildLevUpPage_CN::OnMouseWheel")
}

// Takes a notice without asking for its sender, as this page has only the description to move.
void KGuildLevUpPage_CN::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pDescription) m_pDescription->SetCurrentPos(position);
    OnDirtyNotify();
    K_GUARD_END(u"KGuildLevUpPage_CN::OnScrollBarNotify")
}

// Indexes 0 to 2 are the guild's items and 3 to 5 the player's own, so index 4 reads
// m_aOwnItem[1]. An empty slot in either group falls through to the last branch and gives no tip.
int KGuildLevUpPage_CN::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* flag,
                                     int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (flag) *flag = 0;
    m_TipData.Clear();
    if (index >= 0 && index <= 2 && m_aGuildItem[index].dwItemID != 0) {
        m_TipData.GenerateItemTipData(m_aGuildItem[index].dwItemID);
    } else if (index >= 3 && index <= 5 && m_aOwnItem[index - 3].dwItemID != 0) {
        // The player's own offerings: the guild-stock tip with the count.
        m_TipData.GenerateGuildStockTipData(m_aOwnItem[index - 3].dwItemID, int32_t(m_aOwnItem[index - 3].dwCount));
    } else {
        return 1;
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KGuildLevUpPage_CN::QueryTipData")
}

// Picks the window by the switch for the new setup window, while GoToGuildBase goes by the class
// of the page. Nothing is saved or sent on closing.
void KGuildLevUpPage_CN::OnClose() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager::Instance()->ShowDialog(eShow_Hide,
                                           CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI)
                                               ? KOrvanGuildSetupDlg_CN::kKind
                                               : KOrvanGuildSetupDlg::kKind,
                                           0);
    K_GUARD_END(u"KGuildLevUpPage_CN::OnClose")
}

// This page is passed as the box's owner, but the checks and the message are those of the
// information page, so a change to ConfirmOffer affects both.
void KGuildLevUpPage_CN::OnMoneyOffer(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"OnMoneyOffer", data, size);
    KGuildInfoPage::ConfirmOffer(this, 0, data, size);
    K_GUARD_END(u"KGuildLevUpPage_CN::OnMoneyOffer")
}

void KGuildLevUpPage_CN::OnBonusOffer(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"OnBonusOffer", data, size);
    KGuildInfoPage::ConfirmOffer(this, 1, data, size);
    K_GUARD_END(u"KGuildLevUpPage_CN::OnBonusOffer")
}

void KGuildLevUpPage_CN::OnItemOffer(const void* data, int32_t size) {
    K_GUARD_BEGIN
    m_Calls.Note(u"OnItemOffer", data, size);
    KGuildInfoPage::ConfirmOffer(this, 2, data, size);
    K_GUARD_END(u"KGuildLevUpPage_CN::OnItemOffer")
}
