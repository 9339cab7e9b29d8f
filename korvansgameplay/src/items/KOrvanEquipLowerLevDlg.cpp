// The level lowering windows (items/KOrvanEquipLowerLevDlg.h): putting
// the equipment in, finding the pliers, the level and chance texts, agree,
// the 46/43 request and the reset after the 46/39 answer.
#include "items/KOrvanEquipLowerLevDlg.h"

#include "base/EquipLowerLevData.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/EquipLowerLevRules.h"
#include "items/ItemOperationCycle.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "character/ItemFunctionManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Runs the dialog that lowers the level of one piece of backpack equipment, keeping the id and
// slot of the equipment, the id and slot of the pliers and the count of levels already lowered.
// PutEquip and TakeOutEquip change the equipment, then the Update methods rebuild icons, texts and
// the agree button from that state. An id of 0 means that nothing is put in, and the slot beside
// it then has no meaning. FO_ENABLEAUTOPUTIBITEM decides where the pliers come from: the auto put
// box when on, a backpack search in UpdatePliersIcon when off. OnAgree locks the buttons once the
// request is sent, and UpdateBtnState, which ClearData4Response runs last, sets them again.
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipLowerLevVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipLowerLevDlg, KOrvanEquipLowerLevVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanEquipLowerLevExtendDlg, KOrvanEquipLowerLevVirClass, 0)

KOrvanEquipLowerLevVirClass::KOrvanEquipLowerLevVirClass() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here, where KOrvanTipReferenceData is a complete type, as the unique_ptr needs to delete
// it.
KOrvanEquipLowerLevVirClass::~KOrvanEquipLowerLevVirClass() = default;

void KOrvanEquipLowerLevVirClass::class_PropertiesSetup() {}
void KOrvanEquipLowerLevDlg::class_PropertiesSetup() {}
void KOrvanEquipLowerLevExtendDlg::class_PropertiesSetup() {}

namespace LowerLevDlg {

constexpr int32_t kLogCategory = 13;

// The switch is read anew at each use, but what InitWindow hides or moves by it is done just once.
bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Gives an empty text when there is no string manager, so callers can pass the result on without a
// check.
KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Null as long as there is no main player; callers test for it before they search the backpack.
CItemAreaMain* Area() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetItemAreaMain() : nullptr;
}

// A status of 0 from the manager means success. A result that is not null also proves that the
// item manager exists, which UpdateEquipIcon relies on when it calls Instance() without asking
// again.
const SEQUIPMENTATTR* EquipRow(uint32_t itemId) {
    const SEQUIPMENTATTR* equip = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(itemId, equip) != 0) return nullptr;
    return equip;
}

}  // namespace LowerLevDlg

void KOrvanEquipLowerLevVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are found by their position in the layout, so the order there must match the
    // numbers below. A position past the end gives null, and a child of another class gives null
    // through dynamic_cast; this is why the members are tested before use elsewhere.
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pFirstChild = child(0);
    m_pGuideTrigger = child(1);
    m_pButton2 = dynamic_cast<KButtonBase*>(child(2));
    m_pAgreeButton = dynamic_cast<KButtonBase*>(child(3));
    m_pButton4 = dynamic_cast<KButtonBase*>(child(4));
    m_pEquipIcon = dynamic_cast<KItemPicture*>(child(5));
    m_pPliersIcon = dynamic_cast<KItemPicture*>(child(6));
    // These two numbers come back as the index in QueryTipData: 0 asks for the equipment's tip, 1
    // for the pliers' tip.
    if (m_pEquipIcon) m_pEquipIcon->SetItemIndex(0);
    if (m_pPliersIcon) m_pPliersIcon->SetItemIndex(1);
    // The array is indexed by child number, so entries 0 to 6 are not filled here. Children 19, 20
    // and 23 are held twice, in the array and in a named member, and both point at the same
    // window.
    for (int32_t k = 7; k <= 23; ++k) m_apLabel[k] = child(k);
    m_pCostLabel = child(19);
    m_pChanceLabel = child(20);
    m_pLevelLabel = child(23);
    m_pBox = dynamic_cast<KOrvanAutoPutItem*>(child(24));
    // A short layout is logged but not refused. With 24 children, for example, child(24) is null
    // and the dialog goes on without an auto put box.
    if (n < kChildren)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, LowerLevDlg::kLogCategory,
                                            u"KOrvanEquipLowerLevVirClass::InitWindow() dialog %d: %d of %d children\n",
                                            int32_t(GetDialogKind()), n, kChildren);
    m_Cycle.Bind(this, IsExtend() ? u"KOrvanEquipLowerLevExtendDlg" : u"KOrvanEquipLowerLevDlg", nullptr, m_pAgreeButton,
                 nullptr, nullptr);
    if (m_pBox) {
        KOrvanAutoPutItem* boxes[] = {m_pBox};
        SItemOpSlot* slots[] = {&m_oBoxSlot};
        m_Cycle.AutoPutBoxes(boxes, slots, 1);
    }
    // With the chances shown, the first child is hidden and the chance label moves left by that
    // child's width to take its place: a width of 20 moves it by -20. The extend dialog keeps its
    // label where the layout put it.
    const bool rates = LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    if (m_pFirstChild && rates) m_pFirstChild->ShowWindow(eShow_Hide, 0);
    if (m_pChanceLabel && m_pFirstChild && rates && !IsExtend()) m_pChanceLabel->MoveToDelta(-m_pFirstChild->m_nWidth, 0);
    auto* guide = dynamic_cast<KOrvanTriggerTipWindow*>(m_pGuideTrigger);
    if (m_pGuideTrigger) m_pGuideTrigger->ShowWindow(eShow_Hide, 0);
    if (guide) {
        guide->m_bClickable = 1;
        guide->m_nCommandValue = kGuideType;
    }
    // The guide type goes to one place only. With auto put on, the box gets it and the trigger
    // stops being clickable; with auto put off, the trigger keeps it and the box is hidden with
    // kNoGuideType.
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        if (guide) guide->m_bClickable = 0;
        if (m_pBox) m_pBox->SetGuideType(kGuideType);
    } else if (m_pBox) {
        m_pBox->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
        m_pBox->ShowWindow(eShow_Hide, 0);
    }
    UpdateFixRenderString();
    ClearData();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::InitWindow")
}

// Places the success effect on the level label, wherever the layout has it, and falls back to the
// fixed point when the label is missing.
KPoint KOrvanEquipLowerLevExtendDlg::EffectOffset() const {
    K_GUARD_BEGIN
    if (!m_pLevelLabel) return KPoint{kEffectX, kEffectY};
    return KPoint{m_pLevelLabel->m_nX, m_pLevelLabel->m_nY};
    K_GUARD_END(u"KOrvanEquipLowerLevExtendDlg::EffectOffset")
}

// Sets the texts that do not depend on the equipment. Texts 21 and 22 are only stored here, since
// RenderWindow writes them into their labels on each draw.
void KOrvanEquipLowerLevVirClass::UpdateFixRenderString() {
    K_GUARD_BEGIN
    auto set = [&](int32_t child, uint32_t id) {
        if (m_apLabel[child]) m_apLabel[child]->SetStaticText(LowerLevDlg::Text(id), 0);
    };
    set(7, 16737);
    set(8, 16738);
    // Labels 9 to 18 take ten consecutive texts: k = 0 puts 16739 in label 9, k = 9 puts 16748 in
    // label 18.
    for (int32_t k = 0; k < 10; ++k) set(9 + k, 16739 + uint32_t(k));
    set(19, 16752);
    // Child 20 serves two purposes: it is the caption of the chance when the rates are shown, and
    // the caption of the player's gold when they are not.
    const bool rates = LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    m_strGoldCaption = LowerLevDlg::Text(rates ? EquipLowerLev::kChanceCaption : 17110);
    if (m_pChanceLabel) m_pChanceLabel->SetStaticText(m_strGoldCaption, 0);
    m_strText21 = LowerLevDlg::Text(16749);
    m_strText22 = LowerLevDlg::Text(16751);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateFixRenderString")
}

// Formats the gold and the fixed cost into strings for RenderWindow. The gold is a copy taken at
// this moment, so it has to be called again after the amount changes; without a main player it
// reads 0.
void KOrvanEquipLowerLevVirClass::UpdateRenderString() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    m_strGold.sprintf(u"%lld", static_cast<long long>(main ? main.GetGold() : 0));
    m_strCost.sprintf(u"%lld", static_cast<long long>(EquipLowerLev::kCost));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateRenderString")
}

int KOrvanEquipLowerLevVirClass::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        m_Cycle.Open(false);
        // Every opening starts fresh, also after an Escape while an answer
        // was awaited (there is no answer timer).
        ClearData();
        // The order matters: UpdateEquipIcon finds the id cleared and so empties the level text
        // and hides the old icon, and UpdatePliersIcon may set the pliers id. The button state
        // reads that id, so it is worked out once more at the end.
        UpdateRenderString();
        UpdateBtnState();
        UpdateEquipIcon();
        UpdateAutoPutItem();
        UpdatePliersIcon();
        UpdateBtnState();
    } else {
        m_Cycle.Close();
    }
    return result;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnShowWindow")
}

// Hides the window before the state is dropped, then ends the NPC function that belongs to this
// dialog.
void KOrvanEquipLowerLevVirClass::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    ClearData();
    CItemOperationCycle::EndNpcFunction(kNpcFunction);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnCancel")
}

void KOrvanEquipLowerLevVirClass::OnMoved(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    m_Cycle.FollowMove(x, y);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnMoved")
}

// Finds where an amount starts when it follows its caption. The colon goes where the caption's
// text ends and the amount 10 further right: a caption ending at x = 80 gives colon = 80 and a
// result of 90. With no caption, colon is 0 and the result is kAmountRight.
int32_t KOrvanEquipLowerLevVirClass::AmountAfter(const KWindowBase* caption, int32_t& colon) const {
    K_GUARD_BEGIN
    colon = 0;
    if (!caption) return kAmountRight;
    KBasicString text;
    // The cast only serves to read the static text; the label is not changed.
    auto* label = const_cast<KWindowBase*>(caption);
    if (label->GetStaticTextCount() > 0) text = label->GetStaticText(0);
    colon = KWindowManager::CalculationEndWord(text, caption->m_nX, 0, 0, 0, 14);
    return colon + 10;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::AmountAfter")
}

// Draws in two layers. Background, marks and amounts go into a cache texture that is rebuilt only
// while m_bCacheValid is not set, and the children are drawn over it on every call. Code that
// changes the marks or amounts therefore has to call OnDirtyNotify, as the Update methods do.
void KOrvanEquipLowerLevVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const bool rates = LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white{alpha, 255, 255, 255};
    if (m_pLevelLabel) {
        // The text is set before the colour, and the colour only when the label then holds a text
        // entry to colour.
        m_pLevelLabel->SetStaticText(m_strLevel, 0);
        if (m_pLevelLabel->GetStaticTextCount() > 0) m_pLevelLabel->SetStaticText(KColor{alpha, 255, 255, 0}, 0);
    }
    // Child 20 (with the chances shown), 21 and 22 are drawn white in the
    // window's alpha, whatever colour the layout gave them.
    auto whiteText = [&](KWindowBase* label, const KBasicString& text) {
        if (!label) return;
        label->SetStaticText(text, 0);
        if (label->GetStaticTextCount() > 0) label->SetStaticText(white, 0);
    };
    // With the rates off, m_strChance is not written, so child 20 keeps the gold caption set by
    // UpdateFixRenderString.
    if (rates) whiteText(m_pChanceLabel, m_strChance);
    whiteText(m_apLabel[21], m_strText21);
    whiteText(m_apLabel[22], m_strText22);
    // Inside a parent window the base class does the drawing; the marks, the amounts and the cache
    // below are for the free standing dialog.
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        StartCache();
        DrawOwnBackground(white);
        // The ten marks: filled for each level lowered.
        for (int32_t i = 0; i < EquipLowerLev::kMarks; ++i) {
            // With m_nLowered = 3, marks 0 to 2 take DECSE003 and marks 3 to 9 take DECSE002, each
            // kMarkStep below the one before.
            SCutPicData mark;
            mark.m_strPicName = KBasicString(i < m_nLowered ? u"DECREASE.DECSE003" : u"DECREASE.DECSE002");
            mark.m_fSrcWidth = float(kMarkSize);
            mark.m_fSrcHeight = float(kMarkSize);
            KSpellTileFun::DrawCutPic(mark, float(kMarkX), float(kMarkY + kMarkStep * i), float(kMarkSize), float(kMarkSize),
                                      1.0f, 1.0f, 0, white, 0, 0, 1);
        }
        // The cost and gold amounts lie under the children, as the marks.
        if (renderer) {
            // The normal dialog hands the amount to DrawMoneyRight at the fixed kAmountRight. The
            // extend dialog writes a colon and the amount straight after the caption, on the
            // caption's own line, and uses the given y only when there is no caption.
            auto amount = [&](const KBasicString& text, const KWindowBase* caption, int32_t y) {
                if (text.IsEmpty()) return;
                if (!IsExtend()) return CItemOperationCycle::DrawMoneyRight(text, kAmountRight, y);
                int32_t colon = 0;
                const int32_t x = AmountAfter(caption, colon);
                const int32_t atY = caption ? caption->m_nY : y;
                renderer->DrawText(colon, atY, u":", &white, 0, 1, 14);
                const KColor colour = CItemOperationCycle::MoneyColour(text);
                renderer->DrawText(x, atY, text.c_str(), &colour, 0, 1, 14);
            };
            amount(m_strCost, m_pCostLabel, kCostY);
            // The gold has no place of its own when the rates are shown, because child 20 then
            // holds the chance.
            if (!rates) amount(m_strGold, m_pChanceLabel, kGoldY);
        }
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    // Tested again rather than put in an else branch, so that a cache built just above is drawn in
    // the same call. If no texture came out of it, the children are not drawn either.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor full{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &full, 0, 0, kTileBlendPremultiplied);
        RenderChilds(abs, mode);
    }
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::RenderWindow")
}

// The guide trigger shows only with auto put off and no pliers in the window. It reads whether the
// pliers icon is hidden, so it must run after that icon was shown or hidden, as UpdatePliersIcon
// does.
void KOrvanEquipLowerLevVirClass::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (!m_pGuideTrigger) return;
    const bool pliersShown = m_pPliersIcon && !m_pPliersIcon->IsHidden();
    m_pGuideTrigger->ShowWindow(pliersShown || LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) ? eShow_Hide : eShow_Show, 0);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateTriggerTip")
}

// Looks the item up again by id and slot, since the backpack can change while the window is open.
// Used before the button is enabled, before sending and after an answer.
bool KOrvanEquipLowerLevVirClass::EquipStillThere() const {
    K_GUARD_BEGIN
    return m_unEquipID != 0 && CItemOperationCycle::BackpackItem(m_unEquipID, m_byEquipIndex) != nullptr;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::EquipStillThere")
}

// Puts equipment in, either from a drag (dropped) or from a call by another window. All checks
// come before the first change, so a refusal leaves the earlier equipment and its mark as they
// were.
bool KOrvanEquipLowerLevVirClass::PutEquip(uint32_t itemId, int32_t index, bool dropped) {
    K_GUARD_BEGIN
    if (IsHidden()) return false;
    CItemAreaMain* area = LowerLevDlg::Area();
    // The upper bound is the backpack's capacity. A negative index is refused here, before the
    // slot is narrowed to a byte further down.
    if (!area || index < 0 || index >= area->GetCapacity()) return false;
    CCompItemData* item = CItemOperationCycle::BackpackItem(itemId, index);
    if (!item) return false;
    if (CItemManager::GetPlayerItem_DynamicFlag(item, 5)) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kFlag5Message);
        return false;
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const bool unbind = main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx);
    // A dragged item is refused for its unbind data before its class is looked at; for the other
    // way in, the same test comes last. The order decides which message the player sees when
    // several reasons apply.
    if (dropped && unbind) {
        CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
        return false;
    }
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!backpack || !attr) return false;
    const SEQUIPMENTATTR* equip = LowerLevDlg::EquipRow(itemId);
    (void)area;
    if (dropped) {
        if (attr->dwSystemFunctionFlag & kLockedFlag) {
            CItemOperationCycle::ShowMessage(kLockedMessage);
            return false;
        }
        if (attr->wClassify > 116) return false;
        // Rank 2 is the lowest that is accepted. A drag with rank 1 gets the kNotLowerable
        // message.
        if (!equip || equip->byEquipRank < 2) {
            CItemOperationCycle::ShowMessage(kNotLowerable);
            return false;
        }
    } else {
        // This way in refuses a wrong class, a missing equipment row or a low rank without a
        // message, and speaks only for the locked flag and the unbind data.
        if (attr->wClassify > 116 || !equip) return false;
        if (attr->dwSystemFunctionFlag & kLockedFlag) {
            CItemOperationCycle::ShowMessage(kLockedMessage);
            return false;
        }
        if (equip->byEquipRank < 2) return false;
        if (unbind) {
            CItemOperationCycle::ShowMessage(CItemOperationCycle::kUnbindMessage);
            return false;
        }
    }
    // The old item's mark must be taken back while its id and slot are still known; they are
    // overwritten just below. Otherwise the backpack would go on showing the replaced item as
    // taken.
    if (m_unEquipID != 0) backpack->SetDragCount(m_unEquipID, m_byEquipIndex, -1);
    // Drops the chosen pliers as well, so UpdateAutoPutItem starts again from the first item for
    // the new equipment. With auto put off, the pliers found at opening stay in.
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM)) ClearData();
    m_unEquipID = itemId;
    m_byEquipIndex = uint8_t(index);
    backpack->SetDragCount(itemId, index, 1);
    // UpdateEquipIcon reads the new item's lowered count, which UpdateBtnState needs, so it has to
    // run before it.
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateRenderString();
    UpdateBtnState();
    return true;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::PutEquip")
}

// The result of PutEquip is not passed on, so a caller learns of a refusal only through the
// message, if there is one.
void KOrvanEquipLowerLevVirClass::OnEquipLowerLevByItemDlg(uint32_t itemId, int32_t backpackIndex) {
    K_GUARD_BEGIN
    PutEquip(itemId, backpackIndex, false);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnEquipLowerLevByItemDlg")
}

// Gives the equipment back: the mark goes first, while id and slot are known, then the id. With
// auto put off only the equipment is cleared and the pliers remain; with it on, ClearData empties
// the box and the pliers id too.
void KOrvanEquipLowerLevVirClass::TakeOutEquip() {
    K_GUARD_BEGIN
    if (m_unEquipID == 0) return;
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(m_unEquipID, m_byEquipIndex, -1);
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM))
        ClearData();
    else
        m_unEquipID = 0;
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::TakeOutEquip")
}

// Returns 1 for each drop on the visible window, even one that is refused; 0 is returned only
// while hidden.
int KOrvanEquipLowerLevVirClass::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    if (!data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 1;
    // Only the low byte of the slot index is used, so 0x0105 becomes slot 5.
    PutEquip(data->m_dwItemId, data->m_wSlotIndex & 0xFF, true);
    return 1;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnDrop")
}

// Only element 0 can start a drag, and the data is filled from the equipment's id.
int KOrvanEquipLowerLevVirClass::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || element != 0) return 0;
    SItemOpSlot slot{m_byEquipIndex, m_unEquipID};
    slot.byIndex = 0;
    return m_Cycle.FillDragData(0, slot, data);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::AskDragData")
}

// Offers the equipment icon as the place to dock while a backpack item is dragged over the window.
// Only the item class is tested here; rank, flags and unbind data are judged in PutEquip when the
// item is dropped.
int KOrvanEquipLowerLevVirClass::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || !data || data->m_wDragType != 0 || data->m_wSourceKind != eItemOpSource_Backpack) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr || attr->wClassify > 116) return 0;
    return CItemOperationCycle::DockOnIcon(m_pEquipIcon, dock);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::AskDragDock")
}

// Dragging the equipment out of the window takes it out, just as a double click on its icon does.
void KOrvanEquipLowerLevVirClass::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || !m_Cycle.DraggedOutOfOwner(data, point)) return;
    TakeOutEquip();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnDropped")
}

int KOrvanEquipLowerLevVirClass::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return KDialogBase::OnCommand(command, param);
    // The low 16 bits hold the event and the high 16 bits the sub code: 0x00070003 is event 3 with
    // sub code 7.
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    switch (event) {
    case 3:
        // Only the equipment icon (sub id 0) gives its item back: the pliers
        // picture (sub id 1) sends the same double click.
        if (sub != 7 || param != 0) break;
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) {
            backpack->EnableSeparateIBGuideTime();
            TakeOutEquip();
        }
        return 1;
    case 7:
        // The auto put box reports a change. Its selection is copied only while its check box is
        // set; otherwise the pliers id becomes 0, which disables the agree button in
        // UpdateBtnState.
        if (!LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) || !m_pBox) break;
        if (m_pBox->m_pCheckBox && m_pBox->m_pCheckBox->GetCheck())
            m_pBox->GetTheSelectItemIDAndIndex(m_unPliersID, m_byPliersIndex);
        else
            m_unPliersID = 0;
        UpdateBtnState();
        return 1;
    case KOrvanTriggerTipWindow::kClickCommand:
        // The guide opens only while no pliers are in and auto put is off, but the click counts as
        // handled in either case.
        if (!LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && m_unPliersID == 0 && CItemFunctionManager::Exists())
            CItemFunctionManager::Instance()->TriggerIBItemGuide(int32_t(param));
        return 1;
    default: break;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnCommand")
}

// Returns 0 when a tip was filled in and 1 when there is none. The data handed out belongs to
// m_pTip and is used again by the next call, so the caller must not delete it.
int KOrvanEquipLowerLevVirClass::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                              int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    const bool autoPut = LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    auto itemTip = [&](uint32_t id, uint8_t at) {
        // An empty id or an item that has left its slot gives no tip.
        const CCompItemData* item = id ? CItemOperationCycle::BackpackItem(id, at) : nullptr;
        if (!item) return 1;
        SItemTipArgument arg;
        arg.byAreaIndex = at;
        arg.unTargetItemID = id;
        arg.pItem = item;
        if (main) arg.unOwnerID = uint32_t(main.GetObjectId());
        if (m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
        if (data) *data = m_pTip.get();
        return 0;
    };
    if (index == 0) return itemTip(m_unEquipID, m_byEquipIndex);
    if (index == 1) return autoPut ? 1 : itemTip(m_unPliersID, m_byPliersIndex);
    // The guide tip needs auto put off and its own switch on, and its text comes from the guide
    // row of kGuideType.
    if (hovered && hovered == m_pGuideTrigger && !autoPut && LowerLevDlg::SwitchOn(FO_ENABLEIBITEMGUIDEINFO)) {
        SIBITEMGUIDEINFO* guide = nullptr;
        if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetIBItemGuideInfo(kGuideType, guide) != 0 ||
            !guide)
            return 1;
        m_pTip->AddNewLineTipString(LowerLevDlg::Text(uint32_t(guide->nTextID)), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = m_pTip.get();
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::QueryTipData")
}

// Takes the pliers from the box just before sending. It returns -1 only when the check box is set
// but nothing is selected; a box that is not checked gives 0 with the pliers id cleared, and the
// decision is then left to AgreeCheck.
int32_t KOrvanEquipLowerLevVirClass::CheckAutoPutItem() {
    K_GUARD_BEGIN
    if (!LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) || !m_pBox) return 0;
    if (!m_pBox->m_pCheckBox || !m_pBox->m_pCheckBox->GetCheck()) {
        m_unPliersID = 0;
        return 0;
    }
    m_pBox->GetTheSelectItemIDAndIndex(m_unPliersID, m_byPliersIndex);
    if (m_unPliersID == 0) {
        CItemOperationCycle::ShowMessage(EquipLowerLev::kNoPliers);
        return -1;
    }
    return 0;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::CheckAutoPutItem")
}

// Brings the box in line with the equipment: without equipment it is emptied, with equipment its
// list is built anew.
void KOrvanEquipLowerLevVirClass::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    if (!LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) || !m_pBox) return;
    if (m_unEquipID == 0) {
        m_pBox->ClearData();
        return;
    }
    m_pBox->m_bActive = 1;
    m_pBox->UpdateAutoFindItemList();
    if (m_unPliersID != 0) {
        // Pliers chosen earlier are selected again in the new list, then id and slot are read
        // back, so that the two members match what the box really holds.
        m_pBox->AutoPutSelectItemByItemID(&m_unPliersID, 1);
        if (m_pBox->m_pCheckBox) m_pBox->m_pCheckBox->SetCheck(1);
        m_pBox->GetTheSelectItemIDAndIndex(m_unPliersID, m_byPliersIndex);
    } else {
        m_pBox->AutoPutFirstItem();
    }
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateAutoPutItem")
}

// Looks for the pliers in the backpack and shows them, for the mode without auto put. With auto
// put and a box, the separate pliers icon is emptied and the pliers id cleared; the box supplies
// them instead.
void KOrvanEquipLowerLevVirClass::UpdatePliersIcon() {
    K_GUARD_BEGIN
    auto none = [&] {
        m_unPliersID = 0;
        m_byPliersAmount = 0;
        if (m_pPliersIcon) {
            m_pPliersIcon->SetItemID(0);
            m_pPliersIcon->ShowWindow(eShow_Hide, 0);
        }
    };
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && m_pBox) {
        none();
        return;
    }
    // The search and the taken mark both go through the backpack window:
    // without it the pliers are not looked for, and no "no pliers" message
    // is shown for a backpack the player cannot see.
    if (!CItemOperationCycle::Backpack()) return;
    CItemAreaMain* area = LowerLevDlg::Area();
    const int32_t last = area ? area->GetLastUnemptyIndex() : -1;
    int32_t found = -1;
    uint32_t id = EquipLowerLev::kPliers;
    // Searches back from the last filled slot, first for kPliers and only when there are none for
    // kPliersOther. With kPliers in slot 4 and kPliersOther in slot 28, slot 4 is taken. The id is
    // changed inside the second call so that it names the kind that was looked for last.
    if (last >= 0) {
        found = area->GetPrevIndexByItemID(last, id);
        if (found < 0) found = area->GetPrevIndexByItemID(last, id = EquipLowerLev::kPliersOther);
    }
    CCompItemData* item = found >= 0 ? CItemOperationCycle::BackpackItem(id, found) : nullptr;
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(id) : nullptr;
    if (!item || !attr) {
        // The icon must be hidden before UpdateTriggerTip, which then shows the guide trigger
        // because no pliers are visible.
        none();
        CItemOperationCycle::ShowMessage(EquipLowerLev::kNoPliers);
        UpdateTriggerTip();
        return;
    }
    m_unPliersID = id;
    m_byPliersIndex = uint8_t(found);
    m_byPliersAmount = uint8_t(item->GetCount());
    // The whole stack is marked as taken, whereas the equipment is marked with a count of 1.
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(id, found, m_byPliersAmount);
    if (m_pPliersIcon) {
        m_pPliersIcon->SetItemPic(attr->strIconName, m_byPliersAmount);
        m_pPliersIcon->SetItemID(id);
        m_pPliersIcon->ShowWindow(eShow_Show, 0);
    }
    UpdateTriggerTip();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdatePliersIcon")
}

// Works out everything that follows from the equipment: icon, shown level, marks and chance. It is
// also where m_nLowered gets its value, which the agree button and OnAgree rely on.
void KOrvanEquipLowerLevVirClass::UpdateEquipIcon() {
    K_GUARD_BEGIN
    const bool rates = LowerLevDlg::SwitchOn(FO_ENABLESHOWSUCCESSRATE);
    CCompItemData* item = m_unEquipID ? CItemOperationCycle::BackpackItem(m_unEquipID, m_byEquipIndex) : nullptr;
    const SITEMATTR* attr = item ? CItemOperationCycle::ItemRow(m_unEquipID) : nullptr;
    // An equipment that lost its row, its class or its place keeps what the
    // window shows; the agree button already refuses it (UpdateBtnState).
    if (m_unEquipID != 0 && (!item || !attr || attr->wClassify > 116)) return;
    if (m_unEquipID == 0) {
        if (m_pEquipIcon) {
            m_pEquipIcon->SetItemID(0);
            m_pEquipIcon->ShowWindow(eShow_Hide, 0);
        }
        m_strLevel = KBasicString();
        // The caption stays visible without a number while the rates are on and no equipment is
        // in.
        m_strChance = rates ? LowerLevDlg::Text(EquipLowerLev::kChanceCaption) : KBasicString();
        m_nLowered = 0;
        OnDirtyNotify();
        return;
    }
    if (m_pEquipIcon) {
        m_pEquipIcon->SetItemPic(attr->strIconName, 1);
        m_pEquipIcon->SetItemID(m_unEquipID);
        m_pEquipIcon->ShowWindow(eShow_Show, 0);
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // A negative index means the item has no lowering record; its count is then 0, as for
    // equipment never lowered.
    const SEquipLowerLevData* record =
        main && item->nLowerLevIdx >= 0 ? main.GetEquipLowerLevData(0, uint32_t(item->nLowerLevIdx)) : nullptr;
    // A count above 10 from the server is read as 10.
    m_nLowered = record ? EquipLowerLev::ClampLowered(record->m_byLowerLevel) : 0;
    const int32_t required = attr->byMinLev;
    m_strLevel.sprintf(u"%d", EquipLowerLev::ShownLevel(required, m_nLowered));
    if (rates) {
        // Stays at -1 when a step of the table lookup fails, and ChanceText then decides whether a
        // number is shown at all.
        int32_t chance = -1;
        if (LowerLevDlg::SwitchOn(FO_ENABLENEWLOWERLEVPROB)) {
            const SEQUIPMENTATTR* equip = LowerLevDlg::EquipRow(m_unEquipID);
            const SEQUIPLOWERLEVKEY* key = nullptr;
            const SEQUIPLOWERLEVATTR* row = nullptr;
            const int32_t band = EquipLowerLev::Band(required);
            // The order of these tests matters: the key row must be there and the band must be
            // below kBands before the band is used as an index into the key's serial numbers.
            if (equip && CItemManager::Instance()->GetEquipLowerLevIndexData(equip->byLowerLevKey, key) == 0 && key &&
                band < EquipLowerLev::kBands &&
                CItemManager::Instance()->GetEquipLowerLevData(uint32_t(key->arrnLowerLevSerial[size_t(band)]), row) == 0 && row)
                chance = EquipLowerLev::TableChance(row->arryEquipLowerLevProb.data(), band, m_nLowered);
        } else {
            chance = EquipLowerLev::BuiltInChance(m_nLowered);
        }
        const EquipLowerLev::SChanceText text = EquipLowerLev::ChanceText(chance);
        m_strChance = LowerLevDlg::Text(EquipLowerLev::kChanceCaption);
        // With nPercent = 35, the text "35%" is added to the caption.
        if (text.bPercent) {
            KBasicString percent;
            percent.sprintf(u"%d%%", text.nPercent);
            m_strChance += percent;
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateEquipIcon")
}

// Sets the agree button from the current state, so it has to run after the equipment, pliers and
// lowered count are up to date. State 0 frees a button and state 2 locks it; the other two buttons
// are freed each time, which undoes the lock from OnAgree.
void KOrvanEquipLowerLevVirClass::UpdateBtnState() {
    K_GUARD_BEGIN
    if (m_pButton2) m_pButton2->ForceButtonState(0);
    if (m_pButton4) m_pButton4->ForceButtonState(0);
    if (!m_pAgreeButton) return;
    // The count must still be below kMaxLowered: equipment already lowered that often keeps the
    // button locked, even with pliers in.
    const bool ready = m_nLowered < EquipLowerLev::kMaxLowered && m_unPliersID != 0 && EquipStillThere();
    m_pAgreeButton->ForceButtonState(ready ? 0 : 2);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::UpdateBtnState")
}

void KOrvanEquipLowerLevVirClass::OnAgree() {
    K_GUARD_BEGIN
    if (IsHidden() || (m_pAgreeButton && m_pAgreeButton->m_nButtonState == 2)) return;
    // Must come before AgreeCheck, because it refreshes the pliers id that AgreeCheck is given.
    if (CheckAutoPutItem() == -1) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const EquipLowerLev::EAgree check =
        EquipLowerLev::AgreeCheck(EquipStillThere(), m_unPliersID, m_nLowered, main ? main.GetGold() : 0);
    if (check == EquipLowerLev::EAgree::eGoldShort) {
        CItemOperationCycle::ShowMessage(EquipLowerLev::kGoldShort);
        return;
    }
    if (check != EquipLowerLev::EAgree::eSend) return;
    // Rank and flag are looked up afresh from the item's rows, as the last tests before sending.
    const SEQUIPMENTATTR* equip = LowerLevDlg::EquipRow(m_unEquipID);
    if (!equip || equip->byEquipRank < 2) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_unEquipID);
    if (attr && (attr->dwSystemFunctionFlag & 0x2000000u)) {
        CItemOperationCycle::ShowMessage(13908);
        return;
    }
    // When nothing could be sent, no answer will come to free the buttons, so they are set from
    // the state again and not locked.
    if (SendEquipLowerLevBDL() < 0) {
        UpdateBtnState();
        return;
    }
    // Locks all three buttons while the answer is awaited. The box is switched off too, so that
    // the pliers cannot be changed meanwhile.
    for (KButtonBase* button : {m_pAgreeButton, m_pButton2, m_pButton4})
        if (button) button->ForceButtonState(2);
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && m_pBox) {
        m_pBox->EnableCheckBox(0);
        m_pBox->m_bActive = 0;
    }
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::OnAgree")
}

// Builds the request from the slots and ids of both items and returns what the bridge returned, or
// -1 without a bridge. A negative value means failure to OnAgree.
int32_t KOrvanEquipLowerLevVirClass::SendEquipLowerLevBDL() {
    K_GUARD_BEGIN
    uint8_t bytes[EquipLowerLev::kRequestSize];
    EquipLowerLev::BuildRequest(m_byEquipIndex, m_byPliersIndex, m_unEquipID, m_unPliersID, bytes);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    const int32_t sent = bridge ? bridge->Send(bytes, EquipLowerLev::kRequestSize, true) : -1;
    if (sent < 0)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, LowerLevDlg::kLogCategory,
                                            u"KOrvanEquipLowerLevVirClass::SendEquipLowerLevBDL() nothing sent\n");
    return sent;
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::SendEquipLowerLevBDL")
}

// Resets the window after an answer. Flag 0 empties it; another flag keeps the equipment in, so
// that the player can go on lowering the same piece.
void KOrvanEquipLowerLevVirClass::ClearData4Response(int32_t flag, const uint8_t* answer, int32_t size) {
    K_GUARD_BEGIN
    if (flag == 0) {
        ClearData();
    } else {
        uint8_t index = 0;
        uint32_t itemId = 0;
        // With auto put on, the id and slot are taken from the answer before ClearStepData looks
        // the equipment up. If the answer cannot be read, the old id and slot stay.
        if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && EquipLowerLev::ReadAnswer(answer, size, index, itemId)) {
            m_unEquipID = itemId;
            m_byEquipIndex = index;
        }
        ClearStepData();
    }
    // Reads the equipment's record again, so marks, level and chance show the new count, and only
    // then is the button state worked out.
    UpdateEquipIcon();
    UpdateAutoPutItem();
    UpdateRenderString();
    UpdateBtnState();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::ClearData4Response")
}

// Prepares the next try with the same equipment. Without the backpack window nothing is changed.
void KOrvanEquipLowerLevVirClass::ClearStepData() {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (!backpack) return;
    // Removes the marks of both items at once, so they have to be set again afterwards: the
    // equipment's just below, the pliers' in UpdatePliersIcon. Equipment no longer in its slot is
    // dropped from the window instead.
    backpack->ClearDragCount();
    if (EquipStillThere())
        backpack->SetDragCount(m_unEquipID, m_byEquipIndex, 1);
    else
        m_unEquipID = 0;
    UpdatePliersIcon();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::ClearStepData")
}

// Plays the effect at the point from EffectOffset and counts how often it was shown.
void KOrvanEquipLowerLevVirClass::ShowSuccessEffect() {
    K_GUARD_BEGIN
    ++m_nEffects;
    const KPoint at = EffectOffset();
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.006"), at.x, at.y);
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::ShowSuccessEffect")
}

// Clears only the state, not the icons, the texts or the marks in the backpack. Callers that keep
// the window open must run the Update methods afterwards, and PutEquip and TakeOutEquip take the
// mark back beforehand, since the id is lost here.
void KOrvanEquipLowerLevVirClass::ClearData() {
    K_GUARD_BEGIN
    if (LowerLevDlg::SwitchOn(FO_ENABLEAUTOPUTIBITEM) && m_pBox) m_pBox->ClearData();
    m_unEquipID = 0;
    m_unPliersID = 0;
    m_nLowered = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEquipLowerLevVirClass::ClearData")
}
