// KOrvanItemMergeDlg (items/KOrvanItemMergeDlg.h): the scroll list, the
// icons, the texts and the client's chance, the buttons, result messages
// and effects, tips and drawing.
#include "items/KOrvanItemMergeDlg.h"

#include <algorithm>

#include "ItemMergeWindowSteps.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemMergeManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "world/KNPCDescribe.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

namespace MergeDlgTexts {

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Looks up a text by id. Without the string manager the result is an empty string, so callers can
// pass it on unchecked.
KBasicString Text(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

using ItemMergeWindowSteps::ClearIcon;
using ItemMergeWindowSteps::ShowItemIcon;

// The base chance of a merge producing a level 1-12, in percent.
float BaseChance(int32_t level) {
    // The index is level - 1, so the level must be at least 1; ClientChance checks the range 1 to
    // 12 before it calls. Level 4 gives 55, and levels 7 to 12 share the flat 1 percent below the
    // table.
    static constexpr float kBase[6] = {100.0f, 85.0f, 70.0f, 55.0f, 20.0f, 7.0f};
    return level <= 6 ? kBase[level - 1] : 1.0f;
}

}  // namespace MergeDlgTexts

// ---- the result table ----

uint32_t KOrvanItemMergeDlg::ResponseMessageId(int32_t result, bool debug) {
    // Maps a merge result to the id of its text, with 0 meaning that nothing is to be shown. Both
    // ShowResponseMessage and the list line tips rely on that 0, so a new result without a text
    // must return it too.
    K_GUARD_BEGIN
    switch (result) {
    case 0: return 51801;
    case 1: return 51803;
    case 2: return 51804;
    case 3: return 51805;
    // Result 4 has a text only when debug output is on; otherwise it stays silent.
    case 4: return debug ? 51806 : 0;
    case 5: return 51807;
    case 6: return 51808;
    case 7: return 51809;
    case 8: return 15923;
    case 9: return 51810;
    case 10: return 51802;
    case 11: return 51813;
    case 12: return 51814;
    case 13: return 15911;
    case 14: return 15910;
    case 15: return 15916;
    case 16: return 51812;
    case 17: return 15924;
    case 18: return 20226;
    case 19: return 20227;
    default: return 0;
    }
    K_GUARD_END(u"KOrvanItemMergeDlg::ResponseMessageId")
}

void KOrvanItemMergeDlg::ShowResponseMessage(int32_t result) {
    K_GUARD_BEGIN
    const bool debug = IsDebugOutputOn();
    // An unknown result is logged but not stopped here: ResponseMessageId returns 0 for it, so no
    // message follows.
    if (result < 0 || result > 19)
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanItemMergeDlg::ShowResponseMessage() unknown result %d\n",
                                            result);
    if (const uint32_t id = ResponseMessageId(result, debug)) CItemOperationCycle::ShowMessage(id);
    // With debug on, result 10 shows two messages, first 51802 from the table and then 51811.
    if (result == 10 && debug) CItemOperationCycle::ShowMessage(51811);
    K_GUARD_END(u"KOrvanItemMergeDlg::ShowResponseMessage")
}

void KOrvanItemMergeDlg::ShowSuccessEffect() {
    K_GUARD_BEGIN
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.006"), kEffectX, kEffectY);
    K_GUARD_END(u"KOrvanItemMergeDlg::ShowSuccessEffect")
}
void KOrvanItemMergeDlg::ShowFailureEffect() {
    K_GUARD_BEGIN
    m_Cycle.ShowEffect(KBasicString(u"UIEM01.007"), kEffectX, kEffectY);
    K_GUARD_END(u"KOrvanItemMergeDlg::ShowFailureEffect")
}

// ---- the scroll list ----

void KOrvanItemMergeDlg::UpdateScrollList() {
    // Sets the visible rows in three passes, where a later pass overrides an earlier one: state 2
    // for the whole list, state 0 for rows that suit the equipment, state 1 for the chosen scroll.
    // Changing the order would lose the selection or the enabled rows.
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (int32_t k = 0; k < kLines; ++k) {
        KTextButton* line = m_apLine[k];
        if (!line) continue;
        // A row shows the scroll type at its offset from the first visible line: with m_nFirstLine
        // 5, row 2 stands for type 7. Near the end of the list this can reach kScrollTypes or
        // more, which is why the limit goes along to the caption helper.
        const int32_t type = m_nFirstLine + k;
        const SStaticText record = ItemMergeWindowSteps::ScrollRowCaption(type, kScrollTypes);
        line->SetTxt(record, 0, 4);
        line->SetTextOffsetSize(english ? 0 : 4, 4);
        line->SetButtonDefaultState(2);
    }
    // With an empty slot, no table row or a class above 116, the second pass is skipped and the
    // rows keep state 2.
    const SITEMATTR* attr = m_oOriginEquip.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    if (attr && attr->wClassify <= 116) {
        const int32_t equipType = CItemMergeManager::TransEquipClassify2MergeEquipType(attr->wClassify);
        // Merge equipment type 6 enables no row.
        if (equipType != 6)
            ItemMergeWindowSteps::ForEachScrollRow(equipType, m_nFirstLine, kLines, [&](int32_t row) {
                if (m_apLine[row]) m_apLine[row]->SetButtonDefaultState(0);
            });
    }
    const int32_t chosen = eNewScrollType - m_nFirstLine;
    if (eNewScrollType != kNoScroll && chosen >= 0 && chosen < kLines && m_apLine[chosen])
        m_apLine[chosen]->SetButtonDefaultState(1);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateScrollList")
}

// ---- icons ----

void KOrvanItemMergeDlg::UpdateEquipIcon() {
    // Shows the equipment with its current merge id and, in auto-put mode, refills the stone boxes
    // to go with it. An emptied icon, a missing table row or a failed instance lookup returns
    // early, so the boxes are not refilled then.
    K_GUARD_BEGIN
    if (!m_pEquipIcon || ItemMergeWindowSteps::EquipIconEmptied(*this, m_pEquipIcon)) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oOriginEquip.unItemID);
    const CCompItemData* item = EquipInstance();
    if (!attr) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanItemMergeDlg::UpdateEquipIcon() item %d has no table row\n",
                                            int32_t(m_oOriginEquip.unItemID));
        return;
    }
    if (attr->wClassify > 116 || !item) return;  // a failed lookup leaves the icon
    MergeDlgTexts::ShowItemIcon(m_pEquipIcon, attr, item->GetMergeID());
    if (AutoPutOn()) {
        for (int32_t k = 0; k < m_Cycle.BoxCount(); ++k) {
            KOrvanAutoPutItem* box = m_Cycle.Box(k);
            box->m_bActive = 1;
            // The item list is rebuilt before the first item is put in, so that the choice is made
            // from the current list and not from the one for the previous equipment.
            box->UpdateAutoFindItemList();
            box->AutoPutFirstItem();
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateEquipIcon")
}

namespace MergeDlgTexts {

// Shared by the three stone slots. A negative stoneClass accepts any item class, and testArg
// additionally demands that the item's argument 1 be 0, but is looked at only when a class is
// given.
void UpdateStoneIcon(KOrvanItemMergeDlg& dlg, KItemPicture* icon, SItemOpSlot& slot, int32_t stoneClass, bool testArg) {
    if (!icon) return;
    const SITEMATTR* attr = slot.IsEmpty() ? nullptr : CItemOperationCycle::ItemRow(slot.unItemID);
    const CCompItemData* stone = attr ? CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex) : nullptr;
    // A stone that was found implies a table row, because the backpack is searched only when attr
    // is set; that makes reading attr here valid.
    const bool fits =
        stone && (stoneClass < 0 || (attr->wClassify == stoneClass && (!testArg || attr->GetArgument(1) == 0)));
    // The icon's 16-bit value is the stone's own merge id, as the equipment
    // icon's is: an item link or a try-on from the icon reads it.
    if (dlg.AutoPutOn() || !fits)
        ClearIcon(icon);
    else
        ShowItemIcon(icon, attr, stone->GetMergeID());
    // The guide buttons depend on whether the stone icons are hidden, so this has to follow the
    // icon change above.
    dlg.UpdateTriggerTip();
    dlg.OnDirtyNotify();
}

}  // namespace MergeDlgTexts

void KOrvanItemMergeDlg::UpdateLuckyStoneIcon() {
    K_GUARD_BEGIN
    MergeDlgTexts::UpdateStoneIcon(*this, m_pLuckyIcon, m_oLuckyStone, kLuckyClass, true);
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateLuckyStoneIcon")
}
void KOrvanItemMergeDlg::UpdateAntiDestroyIcon() {
    K_GUARD_BEGIN
    MergeDlgTexts::UpdateStoneIcon(*this, m_pAntiDestroyIcon, m_oAntiDestroyStone, kAntiDestroyClass, true);
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateAntiDestroyIcon")
}
// Passes -1, so whatever item sits in the assurance slot is shown without a class or argument
// test, unlike the lucky and anti-destroy stones.
void KOrvanItemMergeDlg::UpdateAssuranceStoneIcon() {
    K_GUARD_BEGIN
    MergeDlgTexts::UpdateStoneIcon(*this, m_pAssuranceIcon, m_oAssuranceStone, -1, false);
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateAssuranceStoneIcon")
}

// The materials follow from the target merge id, m_wNewMergeID, and not from the equipment's
// present one. A redraw is requested only when the helper returns true.
void KOrvanItemMergeDlg::UpdateMaterialIcon() {
    K_GUARD_BEGIN
    if (ItemMergeWindowSteps::ShowMaterials(m_apMaterialIcon, kMaterials, m_wNewMergeID)) OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateMaterialIcon")
}

// ---- buttons and guide buttons ----

void KOrvanItemMergeDlg::UpdateBtnState() {
    // The agree button starts in state 2 and gets state 0 only when a scroll is chosen and the
    // payment check returns 0. Any other code, or a missing merge manager, leaves it in state 2.
    K_GUARD_BEGIN
    if (m_pAgreeButton) {
        m_pAgreeButton->SetButtonDefaultState(2);
        if (eNewScrollType != kNoScroll && CItemMergeManager::Exists() &&
            CItemMergeManager::Instance()->CheckMergePay_Material(KPlayerFace::MainPlayer().Get(), eNewScrollType,
                                                                  m_oOriginEquip.unItemID, m_wNewMergeID) == 0)
            m_pAgreeButton->SetButtonDefaultState(0);
    }
    m_Cycle.UpdateBusyButtons();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateBtnState")
}

void KOrvanItemMergeDlg::UpdateTriggerTip() {
    K_GUARD_BEGIN
    if (AutoPutOn()) {
        // In auto-put mode the guide buttons are hidden whatever the icons show, and the loop
        // below is not reached.
        for (KButtonBase* guide : m_apGuideButton)
            if (guide) guide->ShowWindow(eShow_Hide, 0);
        return;
    }
    // Guide types 2 (lucky), 3 (assurance), 4 (anti-destroy).
    KItemPicture* icons[3] = {m_pLuckyIcon, m_pAssuranceIcon, m_pAntiDestroyIcon};
    // The order of icons must match m_apGuideButton, since QueryTipData derives the guide type
    // from the same index as 2 + k. Swapping two entries would tie a button to the wrong slot.
    for (int32_t k = 0; k < 3; ++k) {
        if (!m_apGuideButton[k]) continue;
        // A missing icon counts as an empty slot, so its guide button is shown.
        const bool empty = !icons[k] || icons[k]->IsHidden();
        m_apGuideButton[k]->ShowWindow(empty ? eShow_Show : eShow_Hide, 0);
    }
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateTriggerTip")
}

// ---- texts ----

void KOrvanItemMergeDlg::UpdateFixRenderString() {
    // Sets the captions that do not depend on the chosen scroll. UpdateRenderString fills in the
    // changing values.
    K_GUARD_BEGIN
    SetStaticText(MergeDlgTexts::Text(15906), 1);
    if (m_pFixedLabel) m_pFixedLabel->SetStaticText(MergeDlgTexts::Text(15902), 0);
    if (m_pGoldLabel) m_pGoldLabel->SetStaticText(MergeDlgTexts::Text(15908), 0);
    const KBasicString material = MergeDlgTexts::Text(15903);
    for (int32_t k = 0; k < kMaterials; ++k) {
        if (!m_apMaterialLabel[k]) continue;
        KBasicString label = material;
        // Appends a one-character number to the shared caption: k = 0 gives 1 and k = 4 gives 5.
        // This works for single digits only, so kMaterials must not exceed 9.
        label += KBasicString(std::u16string(1, char16_t(u'1' + k)).c_str());
        m_apMaterialLabel[k]->SetStaticText(label, 0);
    }
    SetStaticText(AutoPutOn() ? KBasicString() : MergeDlgTexts::Text(15914), 2);
    // The rate starts as the bare caption; UpdateRenderString adds the percentage once a chance is
    // known.
    m_strRate = MergeDlgTexts::Text(51817);
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateFixRenderString")
}

// Estimates the success chance in percent for display, or returns -1 when there is no merge id,
// its level cannot be read or the level is outside 1 to 12. Callers must test for a negative value
// before showing it.
float KOrvanItemMergeDlg::ClientChance() const {
    K_GUARD_BEGIN
    int32_t level = 0;
    if (m_wNewMergeID == 0 || CItemMergeManager::GetMargeLevByMergeID(m_wNewMergeID, level) != 0) return -1.0f;
    if (level < 1 || level > 12) return -1.0f;
    float chance = MergeDlgTexts::BaseChance(level);
    if (!m_oLuckyStone.IsEmpty()) {
        const SITEMATTR* stone = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
        // The stone's argument 0 and the switch value below are in tenths of a percent. At level
        // 4, a stone with 150 and a switch value of 20 give 55 + 15 + 2 = 72.
        if (stone && stone->GetArgument(1) == 0) chance += float(stone->GetArgument(0)) / 10.0f;
    }
    chance += float(CSysFunctionManager::SwitchValue(FO_MERGERPROB)) / 10.0f;
    // Bonuses can exceed the full chance: level 2 with a stone of 200 would be 85 + 20 = 105 and
    // is shown as 100.
    return std::min(chance, 100.0f);
    K_GUARD_END(u"KOrvanItemMergeDlg::ClientChance")
}

// Rebuilds the texts that change with the NPC, the player's money and the chosen merge. It reads
// m_wNewMergeID and eNewScrollType, so both must be set before the call.
void KOrvanItemMergeDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    KOrvanNpcMenuDlg* menu =
        KWindowManager::Find<KOrvanNpcMenuDlg>(KOrvanNpcMenuDlg::kKind);
    if (menu) {
        KBasicString name;
        // A name is also accepted when the call reports failure but still filled it in; otherwise
        // the present text stays.
        if (menu->GetTalkNpcName(name) == 0 || !name.IsEmpty()) SetStaticText(name, 0);
        auto* npc = dynamic_cast<KNPCBase*>(menu->GetTalkNpcPawn());
        KBasicString value;
        // An NPC can replace the dialog title through its own ITEMMERGE entry, whose value is a
        // text id. The title changes only when the lookup returns 100.
        if (npc && npc->m_pNPCDescribe && m_pTitleLabel &&
            npc->m_pNPCDescribe->GetVarValue(KBasicString(u"ITEMMERGE"), KBasicString(u"TITLETEXTID"), value) == 100)
            m_pTitleLabel->SetStaticText(MergeDlgTexts::Text(uint32_t(value.ToInt())), 0);
    }
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!MergeDlgTexts::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) {
        // Money starts at 0, so without a main player the text reads 0. The gold type comes from a
        // switch value.
        int64_t money = 0;
        if (main) main.GetGoldByGoldType(money, CSysFunctionManager::SwitchValue(FO_SETMERGENPCGOLDTYPE));
        m_strMoney.sprintf(u"%lld", static_cast<long long>(money));
    }
    const KBasicString prefix = MergeDlgTexts::Text(51817);
    if (m_wNewMergeID != 0) {
        const SItemMergeData* row = nullptr;
        // If the merge row cannot be read, the cost and detail texts keep their previous contents.
        if (CItemMergeManager::Exists() && CItemMergeManager::Instance()->GetMergeData(m_wNewMergeID, row) == 0 && row) {
            m_strCost.sprintf(u"%d", row->nPayGold);
            m_strDetailA = KBasicString();
            m_strDetailB = KBasicString();
            if (english)
                CItemMergeManager::Instance()->ComposeItemMergeDetailEnglish(eNewScrollType, m_wNewMergeID,
                                                                            m_oOriginEquip.unItemID, m_strDetailA, m_strDetailB);
            else
                CItemMergeManager::Instance()->ComposeItemMergeDetail(eNewScrollType, m_wNewMergeID, m_oOriginEquip.unItemID,
                                                                     m_strDetailA, m_strDetailB);
            const char16_t* form = english ? u"  %s" : u"　%s";
            m_strLine[0].sprintf(form, m_strDetailA.c_str());
            m_strLine[1].sprintf(form, m_strDetailB.c_str());
            if (MergeDlgTexts::SwitchOn(FO_ENABLEITEMMERGESHOWCLIENTPROB)) {
                const float chance = ClientChance();
                // A negative chance means unknown, and no percentage is written then.
                if (chance >= 0.0f) {
                    KBasicString percent;
                    percent.sprintf(u"%d%%", RoundChance(chance));
                    // The percentage goes to one of two places: into m_strRate, which the gold
                    // label shows below when this switch is on, or into the third text line that
                    // RenderWindow draws.
                    if (MergeDlgTexts::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) {
                        m_strRate = prefix;
                        m_strRate += percent;
                    } else {
                        m_strLine[2] = KBasicString(u"　");
                        m_strLine[2] += prefix;
                        m_strLine[2] += percent;
                    }
                }
            }
        }
    } else {
        // Without a target merge the rate falls back to its bare caption and the cost and detail
        // lines are emptied, so nothing from an earlier choice remains on screen.
        m_strRate = prefix;
        m_strCost = KBasicString();
        m_strDetailA = m_strDetailB = KBasicString();
        for (KBasicString& line : m_strLine) line = KBasicString();
    }
    if (eNewScrollType != kNoScroll && CItemMergeManager::Exists()) {
        const int32_t pay = CItemMergeManager::Instance()->CheckMergePay_Material(main.Get(), eNewScrollType, m_oOriginEquip.unItemID,
                                                                                 m_wNewMergeID);
        // Codes 7 and 9 use the same texts as those results in ResponseMessageId. The check runs
        // on each call with a scroll chosen, so refreshing again while the cause persists repeats
        // the message.
        if (pay == 7) CItemOperationCycle::ShowMessage(51809);
        if (pay == 9) CItemOperationCycle::ShowMessage(51810);
    }
    // Has to come after m_strRate is finished above, or the label would show the previous rate.
    if (m_pGoldLabel && MergeDlgTexts::SwitchOn(FO_ENABLESHOWSUCCESSRATE)) m_pGoldLabel->SetStaticText(m_strRate, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanItemMergeDlg::UpdateRenderString")
}

// ---- tips ----

int KOrvanItemMergeDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                     int32_t* direction, int32_t index) {
    // Finds the tip for what is hovered, trying guide buttons, material icons, item slots and then
    // list lines. It returns 0 when m_pTip has been filled and handed out through data, and 1 when
    // there is no tip; data may be null.
    K_GUARD_BEGIN
    CItemOperationCycle::BeginTip(m_pTip.get(), startMode, direction);
    const bool guideInfo = MergeDlgTexts::SwitchOn(FO_ENABLEIBITEMGUIDEINFO);
    // The guide buttons' tips (with ENABLEIBITEMGUIDEINFO).
    for (int32_t k = 0; k < 3 && guideInfo; ++k) {
        if (!hovered || hovered != m_apGuideButton[k]) continue;
        SIBITEMGUIDEINFO* guide = nullptr;
        // Button k belongs to guide type 2 + k, so the third button, k = 2, asks for type 4.
        if (!CItemFunctionManager::Exists() || CItemFunctionManager::Instance()->GetIBItemGuideInfo(2 + k, guide) != 0 || !guide)
            return 1;
        m_pTip->AddNewLineTipString(MergeDlgTexts::Text(uint32_t(guide->nTextID)), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = m_pTip.get();
        return 0;
    }
    if (index >= 0 && index <= 4) {
        const SItemMergeData* row = nullptr;
        // The index alone is not enough: the hovered window must be that very icon, and the merge
        // row must have a material at this position. With nOptionCount 3, icons 3 and 4 give no
        // tip.
        if (!hovered || hovered != m_apMaterialIcon[index] || m_wNewMergeID == 0 || !CItemMergeManager::Exists() ||
            CItemMergeManager::Instance()->GetMergeData(m_wNewMergeID, row) != 0 || !row || index >= row->nOptionCount)
            return 1;
        if (m_pTip->GenerateItemTipData(row->unzMaterialItemID[index]) != 0) return 1;
        if (data) *data = m_pTip.get();
        return 0;
    }
    if (index >= kEquipSubId && index <= kAssuranceSubId) {
        // The range test relies on the four slot ids lying between kEquipSubId and
        // kAssuranceSubId; an id in that range that matches none of the first three is taken as
        // the assurance slot.
        const SItemOpSlot& slot = index == kEquipSubId ? m_oOriginEquip
                                  : index == kLuckySubId ? m_oLuckyStone
                                  : index == kAntiDestroySubId ? m_oAntiDestroyStone
                                                               : m_oAssuranceStone;
        if (slot.IsEmpty()) return 1;
        // Only the equipment can be worn; the stones are looked up in the backpack. The area type
        // passed to the tip tells the two cases apart.
        const bool worn = index == kEquipSubId && m_oOriginEquip.bySource == eItemOpSource_Worn;
        const CCompItemData* item =
            index == kEquipSubId ? EquipInstance() : CItemOperationCycle::BackpackItem(slot.unItemID, slot.byIndex);
        if (!item) return 1;
        SItemTipArgument arg;
        arg.nAreaType = worn ? 1 : 0;
        arg.byAreaIndex = slot.byIndex;
        arg.unTargetItemID = slot.unItemID;
        arg.pItem = item;
        // Without a main player the owner id keeps the argument's default.
        if (KPlayerFace::MainPlayer()) arg.unOwnerID = uint32_t(KPlayerFace::MainPlayer().GetObjectId());
        if (m_pTip->GenerateItemTipData(item->Head(), &arg, nullptr) != 0) return 1;
        if (data) *data = m_pTip.get();
        return 0;
    }
    // A list line: the scroll's detail, or why it cannot be chosen.
    for (int32_t k = 0; k < kLines; ++k) {
        if (!hovered || hovered != m_apLine[k]) continue;
        const int32_t type = m_nFirstLine + k;
        // A row past the last scroll type has no tip.
        if (type >= kScrollTypes) return 1;
        uint16_t mergeId = 0;
        // Runs the selection check for the hovered type, which may differ from the chosen one. On
        // code 0 the resulting merge id feeds the detail text; other codes explain the refusal.
        const int32_t code = CheckSelectScroll(mergeId, type);
        KBasicString line;
        if (code == 0) {
            KBasicString a, b;
            if (CItemMergeManager::Exists())
                CItemMergeManager::Instance()->ComposeItemMergeDetail(type, mergeId, m_oOriginEquip.unItemID, a, b);
            line = a;
            line += KBasicString(u"  ");
            line += b;
        } else if (!(code == 10 || code == 12 || (guideInfo && (code == 18 || code == 19)))) {
            // Codes 10 and 12 do not get here, nor do 18 and 19 while guide info is on. Their line
            // stays empty, as it does for a code whose message id is 0, yet the method still
            // returns 0 with the tip data.
            if (const uint32_t id = ResponseMessageId(code, IsDebugOutputOn())) line = MergeDlgTexts::Text(id);
        }
        m_pTip->AddTipString(line, KColor{255, 255, 255, 255}, 1, 0);
        if (data) *data = m_pTip.get();
        return 0;
    }
    return 1;
    K_GUARD_END(u"KOrvanItemMergeDlg::QueryTipData")
}

// ---- drawing ----

void KOrvanItemMergeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    // Hands two callbacks to RenderCached, one for the slot frames and one for the texts, and both
    // take the alpha to draw with. m_nRenderRebuilds is passed along with them.
    K_GUARD_BEGIN
    auto frames = [&](uint8_t alpha) {
        // The slot frames under the icons.
        if (m_pSlotFrame && m_pSlotFrame->m_pSpellTile) {
            // Draws the single m_pSlotFrame tile at another window's position, shifted by dx and
            // dy, so one tile serves the different slots. The size comes from the frame and not
            // from the target; a missing target is skipped.
            auto frameAt = [&](const KWindowBase* at, int32_t dx, int32_t dy) {
                if (!at) return;
                m_pSlotFrame->m_pSpellTile->DrawSpellTile(float(at->m_nX + dx), float(at->m_nY + dy),
                                                          float(m_pSlotFrame->m_nWidth), float(m_pSlotFrame->m_nHeight), 1.0f,
                                                          1.0f, 0, KColor{alpha, 255, 255, 255}, 1, -1, 1);
            };
            frameAt(m_pEquipIcon, 0, 0);
            // Material frames start 2 pixels further left and up than their icons, while the
            // equipment frame sits exactly on its icon.
            for (KItemPicture* icon : m_apMaterialIcon) frameAt(icon, -2, -2);
            // In auto-put mode the stone icons are kept clear, so their frames are left out as
            // well.
            if (!AutoPutOn()) {
                frameAt(m_pLuckyFrame, 0, 0);
                frameAt(m_pAntiDestroyFrame, 0, 0);
                frameAt(m_pAssuranceFrame, 0, 0);
            }
        }
    };
    auto texts = [&](KRenderInterface* renderer, uint8_t alpha) {
        const KColor white{alpha, 255, 255, 255};
        // The baselines are 17 pixels apart and belong to m_strLine by index: the two detail
        // lines, then the chance line. An empty line is skipped without moving the others up.
        static constexpr int32_t kLineY[3] = {382, 399, 416};
        for (int32_t k = 0; k < 3; ++k)
            if (!m_strLine[k].IsEmpty()) renderer->DrawText(35, kLineY[k], m_strLine[k].c_str(), &white, 0, 1, 14);
        // Cost and money share one height and differ only in the right edge they are aligned to.
        CItemOperationCycle::DrawMoneyRight(m_strCost, kCostRight, kMoneyY);
        CItemOperationCycle::DrawMoneyRight(m_strMoney, kMoneyRight, kMoneyY);
    };
    ItemMergeWindowSteps::RenderCached(*this, origin, mode, m_nRenderRebuilds, frames, texts);
    K_GUARD_END(u"KOrvanItemMergeDlg::RenderWindow")
}
