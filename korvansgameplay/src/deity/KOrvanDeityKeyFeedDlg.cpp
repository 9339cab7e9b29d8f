/*
 * Runs the window in which the player feeds experience items to the chosen deity key. An item
 * enters the slot by drag or through the drop hook, and the input-item callback leads to the
 * checks in OnFeedExpKey and then to the message in SendFeed. Results come back through the
 * success hook and the update methods, which refresh the card, write the log and report a level
 * gain against m_byKnownLevel. m_nChosenKey and the slot are shared by these steps, so both are
 * checked again before use. The eighteen key panels are painted by the window itself in the cache
 * pass, not as ordinary children.
 */
#include "deity/KOrvanDeityKeyFeedDlg.h"

#include <algorithm>

#include "base/DeityKeyWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "deity/DeityKeyWindowSupport.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyFeedDlg, KOrvanInputItemBaseDlg, 0)

namespace dkw = DeityKeyWindows;

namespace {

// Null covers an id of 0, a missing item manager and an id that GetItemData does not know, so
// callers need only one test.
const SITEMATTR* FeedItemAttr(uint32_t itemId) {
    if (itemId == 0 || !CItemManager::Exists()) return nullptr;
    const SITEMATTR* attr = nullptr;
    return CItemManager::Instance()->GetItemData(itemId, attr) == 0 ? attr : nullptr;
}

// Counts 0 when there is no player or item area, which callers treat the same as having used up
// the item.
int32_t BackpackCount(uint32_t itemId) {
    const KPlayerFace player = dkw::MainPlayer();
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    return area ? area->GetTotalPushedByItemID(itemId) : 0;
}

// The key of a panel index (function keys first).
int32_t PanelKey(int32_t index) { return index < dkw::kFunctionKeys ? dkw::kFirstFunctionKey + index : index - dkw::kFunctionKeys + 1; }

}  // namespace

KOrvanDeityKeyFeedDlg::~KOrvanDeityKeyFeedDlg() noexcept(false) = default;

void KOrvanDeityKeyFeedDlg::class_PropertiesSetup() {}

KOrvanDeityKeyFeedDlg* KOrvanDeityKeyFeedDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanDeityKeyFeedDlg>(kKind);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::Find")
}

void KOrvanDeityKeyFeedDlg::Init() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::Init();
    // Drops the lines and child pointers of an earlier layout, so nothing stale can be drawn
    // before InitWindow binds them again.
    m_Lines.Clear();
    std::fill(std::begin(m_apPanel), std::end(m_apPanel), nullptr);
    std::fill(std::begin(m_apDamaged), std::end(m_apDamaged), nullptr);
    std::fill(std::begin(m_apSmallBar), std::end(m_apSmallBar), nullptr);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::Init")
}

void KOrvanDeityKeyFeedDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    BindKeyCard(false);
    // The layout holds three runs of eighteen children in the same key order: panels at 29 to 46,
    // damaged overlays at 47 to 64 and small bars at 65 to 82. Index i means the same key in all
    // three, and PanelKey turns it into a key id.
    for (int32_t i = 0; i < 18; ++i) {
        m_apPanel[i] = Child(29 + i);
        m_apDamaged[i] = Child(47 + i);
        m_apSmallBar[i] = Child(65 + i);
    }
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (int32_t i = 0; i < 18; ++i) {
        const int32_t id = PanelKey(i);
        // Text ids for keys that are not held. The first function key reads 13109, or 13139 in the
        // English region; key 1 reads 13101 or 13131.
        m_adwUnheldName[i] = dkw::IsFunctionKey(id) ? uint32_t((english ? 13139 : 13109) + id - dkw::kFirstFunctionKey)
                                               : uint32_t((english ? 13131 : 13101) + id - 1);
    }
    // The item slot sits on the slot back picture (28), which plays the
    // base's slot anchor here; position 3 is the log's scroll bar.
    if (KWindowBase* back = Child(28)) m_pSlotAnchor = back;
    // Has to follow the anchor assignment, so that the base places the slot on the new anchor. The
    // slot list is read only after this call.
    KOrvanInputItemBaseDlg::InitWindow(1);
    // Points into m_vecSlots, so it is valid only while that list is not resized. It is null when
    // the base made no slot, and users of m_pSlot test for that.
    m_pSlot = m_vecSlots.empty() ? nullptr : &m_vecSlots[0];
    // Creates static text 0 of the slot, which UpdateButtonState later fills.
    if (KItemPicture* slot = GetSlotWindow(0))
        slot->AddStaticText(KBasicString(), 34, english ? 2 : 16, dkw::kWhite, dkw::kWhite);
    m_strLevelFormat = dkw::Text(kLevelFormat);
    // The owner is stored next to a static function, which receives it back as a plain pointer and
    // casts it to this class. The two have to be set together.
    m_pCallbackOwner = this;
    m_pfnCallback = &OnFeedExpKeyCallback;
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::InitWindow")
}

// ---- the item ----------------------------------------------------------------

int32_t KOrvanDeityKeyFeedDlg::CheckCorrectItem(SDragData* data) {
    // Accepts only items of the experience class; an unknown item or a null record gives 0.
    K_GUARD_BEGIN
    const SITEMATTR* attr = data ? FeedItemAttr(data->m_dwItemId) : nullptr;
    return attr && attr->wClassify == kExpItemClass ? 1 : 0;
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::CheckCorrectItem")
}

int32_t KOrvanDeityKeyFeedDlg::OnDropped(uint32_t itemId, uint8_t backpackIndex) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = FeedItemAttr(itemId);
    // Another class is refused without a word: the backpack offers it on.
    if (IsHidden() || !attr || attr->wClassify != kExpItemClass) return 0;
    // Builds the drag record by hand, so an item offered from the backpack takes the same path as
    // a double click. The record is local and ends with this call.
    SDragData record;
    record.m_wDragType = 0;
    record.m_wSourceKind = 1;
    record.m_wSlotIndex = backpackIndex;
    record.m_dwItemId = itemId;
    OnItemDockByDBCLick(&record);
    return 1;
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnDropped")
}

void KOrvanDeityKeyFeedDlg::UpdateButtonState() {
    // The base sets the button first, and the tests below only ever disable it afterwards. In the
    // reverse order the base could enable it again.
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::UpdateButtonState();
    if (!dkw::HeldKey(m_nChosenKey)) {
        dkw::SetButton(m_pOKButton, 2);
        return;
    }
    // With an empty slot the base's button state stands and there is no count to refresh.
    if (!m_pSlot || m_pSlot->unItemID == 0) return;
    const int32_t count = BackpackCount(m_pSlot->unItemID);
    KItemPicture* slot = GetSlotWindow(0);
    if (count <= 0) {
        // The item is used up: the slot empties.
        dkw::Show(slot, false);
        // Clearing the id here makes the next press end with the empty-slot message in
        // OnFeedExpKey.
        m_pSlot->unItemID = 0;
        if (slot) slot->SetItemID(0);
        dkw::SetButton(m_pOKButton, 2);
        return;
    }
    if (!slot) return;
    // In the English region the text is set without a number, because RenderChilds draws the count
    // itself; elsewhere the count is formatted into the slot's text.
    if (KSystemConfig::IsEnglishRegionLoaded())
        slot->SetStaticText(dkw::Text(kSlotCountFormat), 0);
    else
        slot->SetStaticText(dkw::Formatted(kSlotCountFormat, count), 0);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::UpdateButtonState")
}

void KOrvanDeityKeyFeedDlg::OnFeedExpKeyCallback(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!owner || !data || size < int32_t(sizeof(SInputItemCallbackData))) return;
    if (static_cast<const SInputItemCallbackData*>(data)->nResult != 1) return;
    static_cast<KOrvanDeityKeyFeedDlg*>(owner)->OnFeedExpKey();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnFeedExpKeyCallback")
}

void KOrvanDeityKeyFeedDlg::LocalResult(uint8_t result) {
    // Result 3 is the empty slot; the other refusals share one message.
    K_GUARD_BEGIN
    dkw::ShowMessage(result == 3 ? 18829 : 18826);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::LocalResult")
}

// Checks everything that SendFeed relies on: a held key, a filled slot and at least one such item
// in the backpack. The count is read again here because items may have gone since the button was
// last updated.
void KOrvanDeityKeyFeedDlg::OnFeedExpKey() {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
    if (!key) return LocalResult(0);
    if (!m_pSlot || m_pSlot->unItemID == 0) return LocalResult(3);
    if (BackpackCount(m_pSlot->unItemID) <= 0) return LocalResult(0);
    SendFeed();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnFeedExpKey")
}

// Call only after OnFeedExpKey's checks, as the key and slot pointers are used without a test.
// Nothing is taken from the backpack or added to the key here.
void KOrvanDeityKeyFeedDlg::SendFeed() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DeityKey, 1);
    message.WriteU8(dkw::HeldKey(m_nChosenKey)->byKeyID);
    // Fills the gap after the one-byte key id, so the four-byte item id starts at offset 4 and the
    // body is 1 + 3 + 4 = 8 bytes.
    message.WriteZeros(3);
    message.WriteU32(m_pSlot->unItemID);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::SendFeed")
}

// ---- choosing and the lines --------------------------------------------------------

void KOrvanDeityKeyFeedDlg::OnSelectMainDeityKey(int32_t id) {
    K_GUARD_BEGIN
    m_nChosenKey = id;
    const SDeityKeyData* key = dkw::HeldKey(id);
    if (!key) return;
    m_Lines.Choose(id);
    // Must come before the update below, which ends in OnLevUp. Otherwise, moving from a level 3
    // key to a level 7 key would be logged as a level gain.
    m_byKnownLevel = key->byKeyLev;
    UpdateDeityKeyDescribeUI(id);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnSelectMainDeityKey")
}

void KOrvanDeityKeyFeedDlg::UpdateElementDeityKeyInfo() {
    K_GUARD_BEGIN
    m_Lines.Refresh(true);
    UpdateItemIcons();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::UpdateElementDeityKeyInfo")
}

void KOrvanDeityKeyFeedDlg::UpdateDeityKeyDescribeUI(int32_t id) {
    K_GUARD_BEGIN
    dkw::ShowKeyCard(m_pKeyPicture, m_pLevelLabel, m_pNameWindow, id);
    UpdateButtonState();
    UpdateDeityKeyLev();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::UpdateDeityKeyDescribeUI")
}

void KOrvanDeityKeyFeedDlg::UpdateDeityKeyLev() {
    K_GUARD_BEGIN
    dkw::ShowKeyLevel(m_pLevelLabel, m_pNameWindow, m_nChosenKey);
    OnLevUp();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::UpdateDeityKeyLev")
}

void KOrvanDeityKeyFeedDlg::OnLevUp() {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
    // Only a rise above the last known level counts, so repeated updates at the same level write
    // nothing. A jump from 3 to 5 gives one line, not two.
    if (!key || key->byKeyLev <= m_byKnownLevel) return;
    m_byKnownLevel = key->byKeyLev;
    // The effect is placed at the centre of the key picture.
    const KPoint at = dkw::CentreOf(m_pKeyPicture);
    if (CDeityKeyManager::Exists()) dkw::SpawnAt(CDeityKeyManager::Instance()->GetUIEmitterName(2), at.x, at.y);
    SDeityKeyAttr* attr = dkw::KeyAttr(m_nChosenKey);
    KBasicString line = dkw::Text(dkw::ComposeInfo(m_nChosenKey) ? 18863 : 18864);
    if (attr) line += attr->strName;
    line += dkw::Text(18866);
    line += dkw::StaticText0(m_pLevelLabel);
    AddLogLine(line);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnLevUp")
}

void KOrvanDeityKeyFeedDlg::ShowFeedSuccess() {
    K_GUARD_BEGIN
    SDeityKeyAttr* attr = dkw::KeyAttr(m_nChosenKey);
    const SITEMATTR* item = m_pSlot ? FeedItemAttr(m_pSlot->unItemID) : nullptr;
    // The item is read from the slot, so this must run while the slot still holds the id that was
    // fed. If the key, its record or the item is not found, nothing is logged.
    if (!dkw::HeldKey(m_nChosenKey) || !attr || !item) return;
    // The line is built from names and then used as a format with one
    // integer: the names' "%" are doubled so that they print as themselves.
    KBasicString format = dkw::Text(18862);
    format += dkw::EscapePercent(item->strItemName);
    format += KSystemConfig::IsEnglishRegionLoaded() ? KBasicString(u" , ") : KBasicString(u"\uFF0C");
    format += dkw::Text(dkw::ComposeInfo(m_nChosenKey) ? 18863 : 18864);
    format += dkw::EscapePercent(attr->strName);
    format += dkw::Text(18865);
    char16_t out[1024] = {};
    // Item argument 0 is the single integer the built format takes. The buffer has room for 1023
    // characters and the terminator.
    FormatWideString(out, format.c_str(), int32_t(item->GetArgument(0)));
    AddLogLine(KBasicString(out));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::ShowFeedSuccess")
}

void KOrvanDeityKeyFeedDlg::AddLogLine(const KBasicString& line) {
    K_GUARD_BEGIN
    m_vecLogLines.PushBack(line);
    if (!m_pTextView) return;
    m_pTextView->AddParagraph(line, dkw::kWhite, 0, 1);
    const int32_t lines = m_pTextView->GetLineCount();
    if (m_pTextScroll) {
        // Follows the newest line. With 12 lines and a page of 5 the range is 7 and position 11 is
        // asked for; the position is then read back, so the view starts where the bar really
        // stands. With fewer lines than a page the range is held at 0.
        m_pTextScroll->SetRange(std::max(0, lines - m_pTextScroll->m_nPage));
        m_pTextScroll->SetPosition(std::max(0, lines - 1));
        m_nTextFirstLine = m_pTextScroll->GetPosition();
    }
    m_pTextView->SetCurrentPos(m_nTextFirstLine);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::AddLogLine")
}

// ---- showing, closing ------------------------------------------------------------------

void KOrvanDeityKeyFeedDlg::OnKeyWindowShown() {
    K_GUARD_BEGIN
    m_Lines.UnchooseFunctions();
    // The key the deity-key page has chosen, none (-1) included; without
    // the state window and its page the window keeps its own choice.
    int32_t chosen = m_nChosenKey;
    if (KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find())
        if (const KDeityKeyPage* page = state->GetDeityKeyPage()) chosen = page->GetSelectedKeyID();
    OnSelectMainDeityKey(chosen);
    // OnSelectMainDeityKey returns early for a key that is not held, so the card is refreshed here
    // once more to cover that case too.
    UpdateDeityKeyDescribeUI(m_nChosenKey);
    UpdateElementDeityKeyInfo();
    UpdateFunctionDeityKeyInfo();
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnKeyWindowShown")
}

void KOrvanDeityKeyFeedDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pFirstChild) {
        auto* close = dynamic_cast<KButtonBase*>(m_pFirstChild);
        // A disabled close button blocks closing by this path as well.
        if (close && close->m_nButtonState == 2) return;
        m_pFirstChild->OnLeaveWindow();
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::OnCancel")
}

// ---- drawing ---------------------------------------------------------------------------

// The window's own drawing replaces the input-item base's: the back picture
// (white, the window's alpha), then in the cache pass the key panels, the
// main bar, the slot count, the slot back pictures and the children.
void KOrvanDeityKeyFeedDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    DialogCache::RenderCached(*this, origin, mode, [](KRenderInterface*, const KColor&) {});
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::RenderWindow")
}

void KOrvanDeityKeyFeedDlg::RenderKeyPanels(const KPoint& origin) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (int32_t i = 0; i < 18; ++i) {
        // -1 marks a bar that was not drawn in this pass; a drawn bar records its width, which may
        // be 0.
        m_anDrawnSmallBar[i] = -1;
        KWindowBase* panel = m_apPanel[i];
        if (!panel) continue;
        const int32_t id = PanelKey(i);
        const bool function = dkw::IsFunctionKey(id);
        const KPoint p{origin.x + panel->m_nX, origin.y + panel->m_nY};
        const SDeityKeyData* key = dkw::HeldKey(id);
        // Three looks follow: a held key in state 0 gets panel, name, level and bar; a damaged key
        // gets only its overlay; a key that is not held gets only its caption.
        if (key && key->byState == 0) {
            panel->m_bHidden = 0;
            dkw::DrawPicture(panel, origin, panel->m_nWidth, dkw::kWhite);
            // For key 1 this gives 13101, or 13131 in the English region, the same ids that
            // InitWindow stores for that key when it is not held.
            const uint32_t name = english ? uint32_t((function ? 13107 : 13130) + id)
                                          : uint32_t((function ? 13077 : 13100) + id);
            const KBasicString level = dkw::Formatted(kLevelFormat, int32_t(key->byKeyLev));
            if (renderer) {
                renderer->DrawText(p.x + (function ? 61 : 58), p.y + (function ? 12 : 11), dkw::UIText(name).c_str(),
                                   &dkw::kWhite, int32_t(0), 1, 14);
                renderer->DrawText(p.x + (function ? 60 : 58), p.y + 30, level.c_str(), &dkw::kWhite, int32_t(0), 1,
                                   14);
            }
            // The full width is divided by the small bar's scale, so a complete bar comes to
            // kFullBarWidth / kSmallBarScale.
            const int32_t width = dkw::BarWidth(key->dwValue, dkw::NeededExp(key->byKeyLev),
                                               double(dkw::kFullBarWidth) / double(kSmallBarScale));
            m_anDrawnSmallBar[i] = width;
            if (KWindowBase* bar = m_apSmallBar[i]) {
                bar->m_nWidth = width;
                dkw::DrawPicture(bar, origin, width, dkw::kBarColour);
            }
        } else if (key && key->byState == 1) {
            // Only the damaged overlay: no panel, no texts, no bar.
            if (m_apSmallBar[i]) m_apSmallBar[i]->m_nWidth = 0;
            if (KWindowBase* damaged = m_apDamaged[i])
                dkw::DrawPicture(damaged, origin, damaged->m_nWidth, dkw::kDamagedColour);
        } else if (!key && renderer) {
            if (m_apSmallBar[i]) m_apSmallBar[i]->m_nWidth = 0;
            renderer->SetTextColorOutline(&dkw::kOutlineBlack);
            renderer->DrawText(p.x + (function ? 61 : 58), p.y + (function ? 28 : 27),
                               dkw::UIText(m_adwUnheldName[i]).c_str(), &dkw::kCaptionColour, int32_t(2), 1, 14);
            renderer->SetTextColorOutline(&dkw::kOutlineBlack);
        }
        // The overlay's flag is brought into line with the key's state on each pass, whichever
        // branch ran above.
        if (m_apDamaged[i]) m_apDamaged[i]->m_bHidden = key && key->byState == 1 ? 0 : 1;
    }
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::RenderKeyPanels")
}

void KOrvanDeityKeyFeedDlg::RenderChilds(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode == 1) {
        RenderKeyPanels(origin);
        m_nDrawnMainBar = dkw::DrawMainBar(m_pMainBar, m_nChosenKey, origin);
        KItemPicture* slot = GetSlotWindow(0);
        if (KRenderInterface* renderer = g_KRenderInterface;
            KSystemConfig::IsEnglishRegionLoaded() && slot && !slot->IsHidden() && m_pSlot && renderer) {
            // Sixteen characters are enough: the longest 32-bit integer takes 11 with its sign,
            // plus the terminator.
            char16_t count[16] = {};
            FormatWideString(count, u"%d", BackpackCount(m_pSlot->unItemID));
            renderer->DrawText(origin.x + slot->m_nX + 16, origin.y + slot->m_nY + 34, count, &dkw::kWhite, int32_t(2), 1,
                               14);
        }
        RenderItemBackPic(origin);
    }
    // The panels, overlays and bars are the window's own drawing above.
    dkw::SSelfDrawnChildren own(m_apPanel, 18);
    for (KWindowBase* child : m_apDamaged) own.Add(child);
    for (KWindowBase* child : m_apSmallBar) own.Add(child);
    own.Add(m_pMainBar);
    KOrvanInputItemBaseDlg::RenderChilds(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::RenderChilds")
}

// Adds the log lines to the end of out and does not clear what it already holds.
void KOrvanDeityKeyFeedDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& line : m_vecLogLines) out.PushBack(line);
    K_GUARD_END(u"KOrvanDeityKeyFeedDlg::GetDrawnTexts")
}

namespace {
// The variable exists only so that its initialiser runs: the comma expression installs both hooks
// during static initialisation and then yields true. The lambdas capture nothing, so they convert
// to plain function pointers, and each looks the window up when called because it may not exist or
// may be hidden.
const bool g_bDeityKeyFeedHooksSet =
    (SDeityKeyWindowHooks::s_pfnFeedOnDropped =
         [](uint32_t itemId, uint8_t backpackIndex) -> int32_t {
             KOrvanDeityKeyFeedDlg* window = KOrvanDeityKeyFeedDlg::Find();
             return window && !window->IsHidden() ? window->OnDropped(itemId, backpackIndex) : 0;
         },
     SDeityKeyWindowHooks::s_pfnFeedSucceeded =
         [] {
             KOrvanDeityKeyFeedDlg* window = KOrvanDeityKeyFeedDlg::Find();
             if (!window || window->IsHidden()) return;
             // Comes before the update because it needs the item id in the slot, which
             // UpdateButtonState clears once the last item is used.
             window->ShowFeedSuccess();
             window->OnUpdate(7);
         },
     true);
}  // namespace
