// KOrvanPetSoulPactDlg: the soul-pact window around the contract game
// (layout, opening and closing, the item slots, the pact icons, the bonus
// summary, tips and scrolling). The game itself is in
// KOrvanPetSoulPactDlg_Game.cpp.
#include "pets/KOrvanPetSoulPactDlg.h"

#include <algorithm>
#include <array>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemMergeManager.h"
#include "items/ItemOperationCycle.h"
#include "base/ItemRecords.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/PetManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

// Runs the soul-pact window for the pet whose id is in m_qwPetID; the pet record is looked up
// again when needed rather than kept as a pointer. Showing the window resets the game state and
// calls RefreshUI, which updates the title, stone icons, item slots, info text and buttons. Hiding
// it goes through ClearData, which releases the slot items to the backpack. The two slots,
// m_oLuckyStone and m_oRequirement, are shared by drag and drop, the auto-put control and the icon
// updates. While m_bRunning is set, closing by button or cancel and changing the slots by drag are
// refused.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetSoulPactDlg, KDialogBase, 0)

void KOrvanPetSoulPactDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kPactWhite = TipColor(0xFFFFFFFF);
constexpr KColor kPactYellow = TipColor(0x00FFFFFF);
constexpr KColor kPactGreen = TipColor(0x00DC00FF);
constexpr KColor kPactMagenta = TipColor(0xFF00FFFF);
constexpr KColor kPactTipTitle = TipColor(0xFF9696FF);
constexpr int32_t kPactTipWidth = 290;
// Rows of the info text counted as visible; RefreshPetInfoString subtracts them from the line
// count to get the scroll range.
constexpr int32_t kInfoRows = 7;

// A window text: captions below the caption table's size, game strings
// above it.
KBasicString PactText(uint32_t id) {
    // An id equal to kUIStringCount already counts as a game string. When the manager concerned
    // does not exist, the result stays empty.
    KBasicString out;
    if (id >= uint32_t(KOrvansWindowManager::kUIStringCount)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    } else if (KWindowManager::Exists()) {
        KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    }
    return out;
}

// An attribute's name: a game string (empty for an id without one).
KBasicString LabelText(uint32_t id) {
    const SStringInfo* info = nullptr;
    // A missing manager, a failed lookup, a null record and a null text all end in an empty
    // string, which BonusLine takes as the sign to leave the line out.
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfo(id, info) != 0 || !info ||
        !info->m_pstrText)
        return KBasicString();
    return *info->m_pstrText;
}

// Shows the text as a game message only while debug output is on, so normal players do not see the
// slot errors reported by UpdateLuckyStoneIcon.
void PactDebugChat(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// The first entry's value of a talent's value list, or nothing.
bool ListValue(const std::vector<std::pair<int32_t, int32_t>>& list, int32_t& value) {
    // On an empty list the value is left untouched, so callers may read it only after a true
    // result.
    if (list.empty()) return false;
    value = list.front().second;
    return true;
}

// Moves the bar one step per event, whatever the size of the wheel value, and keeps it within 0
// and m_nRange. At range 3, scrolling down from 3 stays at 3, and scrolling up from 0 stays at 0.
void WheelMove(KScrollBarBase* bar, intptr_t wheel) {
    if (!bar || wheel == 0) return;
    const int32_t position = bar->GetPosition();
    bar->SetPosition(wheel < 0 ? std::min(position + 1, std::max(0, bar->m_nRange)) : std::max(position - 1, 0));
}

}  // namespace

// The icons were added as client windows by RefreashSoulPactIcon, so they are removed through
// DelClientWindow. An entry can be null, since the result of the cast is stored there unchecked.
// noexcept(false) lets an exception from the removal leave the destructor.
KOrvanPetSoulPactDlg::~KOrvanPetSoulPactDlg() noexcept(false) {
    for (KItemPicture* icon : m_vecPactIcon)
        if (icon) DelClientWindow(icon);
    m_vecPactIcon.Resize(0);
}

// Also finds a window that is hidden; use FindShown where the window must be on screen.
KOrvanPetSoulPactDlg* KOrvanPetSoulPactDlg::Find() {
    return KWindowManager::Find<KOrvanPetSoulPactDlg>(kKind);
}

// Treats a window that is hidden or already destroyed as if there were none, so callers have only
// null to test.
KOrvanPetSoulPactDlg* KOrvanPetSoulPactDlg::FindShown() {
    K_GUARD_BEGIN
    KOrvanPetSoulPactDlg* window = Find();
    return window && !window->IsHidden() && !window->IsDestroyed() ? window : nullptr;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::FindShown")
}

// Gives null when there is no main player, when no pet is set or when the player lacks that pet.
// Each call looks the record up again, so callers should test the result and not keep it for
// later.
SPetAttrInfo* KOrvanPetSoulPactDlg::Pet() const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player && m_qwPetID != 0 ? player.GetPetAttrInfo(m_qwPetID) : nullptr;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::Pet")
}

// Rounds the stone count up to whole rows and takes off the visible ones. With 5 columns and 4
// visible rows, 23 stones would make (23 + 4) / 5 = 5 rows and a range of 1, while 20 stones would
// give 0. A negative count is treated as 0.
int32_t KOrvanPetSoulPactDlg::PactScrollRange(int32_t stones) {
    K_GUARD_BEGIN
    const int32_t rows = (std::max(0, stones) + kIconColumns - 1) / kIconColumns;
    return std::max(0, rows - kIconRows);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::PactScrollRange")
}

KBasicString KOrvanPetSoulPactDlg::PactIconName(const SPetContractStone& stone) {
    K_GUARD_BEGIN
    const char16_t* colour = u"WHITE";
    switch (stone.byStoneID) {
    case 2: colour = u"GREEN"; break;
    case 3: colour = u"BLUE"; break;
    case 4: colour = u"PINK"; break;
    case 5: colour = u"RED"; break;
    case 6: colour = u"YELLOW"; break;
    default: break;
    }
    KBasicString name;
    name.sprintf(u"PETTRANS.%s%d", colour, int32_t(stone.byStoneID));
    if (!stone.vecData.empty()) name += KBasicString(u"L");
    return name;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::PactIconName")
}

// Goes from the attribute type to its token in the merge manager, and from the token's string id
// to the text. A failure at either step gives an empty name.
KBasicString KOrvanPetSoulPactDlg::AttributeName(int32_t type) {
    K_GUARD_BEGIN
    SAdditiveToken token;
    if (!CItemMergeManager::Exists() || CItemMergeManager::Instance()->GetAddiTokenDataByType(type, token) != 0)
        return KBasicString();
    return LabelText(uint32_t(token.nStringID));
    K_GUARD_END(u"KOrvanPetSoulPactDlg::AttributeName")
}

// Types 0 to 5 and type 44 print the value as it stands. For the other types the value is in
// tenths, so 125 is shown as 12.5.
KBasicString KOrvanPetSoulPactDlg::FormatBonusLine(const KBasicString& name, int32_t type, int32_t value) {
    K_GUARD_BEGIN
    KBasicString line;
    if (type >= 0 && type <= 5)
        line.sprintf(u"%s: + %d", name.c_str(), value);
    else if (type == 44)
        line.sprintf(u"%s: + %d%", name.c_str(), value);
    else
        line.sprintf(u"%s: + %2.1f%", name.c_str(), double(value) / 10.0);
    return line;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::FormatBonusLine")
}

// An attribute without a name gives an empty line, which the callers test for and skip.
KBasicString KOrvanPetSoulPactDlg::BonusLine(int32_t type, int32_t value) {
    K_GUARD_BEGIN
    const KBasicString name = AttributeName(type);
    return name.IsEmpty() ? name : FormatBonusLine(name, type, value);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::BonusLine")
}

// Unlike BonusLine, this keeps the line when the attribute has no name, so the value is still
// shown.
KBasicString KOrvanPetSoulPactDlg::BoardBonusLine(int32_t type, int32_t value) {
    K_GUARD_BEGIN
    return FormatBonusLine(AttributeName(type), type, value);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::BoardBonusLine")
}

// ---------------------------------------------------------------- layout

void KOrvanPetSoulPactDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // Gives null past the end of the layout, so a short layout leaves the later members null
    // instead of reading beyond the list. The order of the layout's children is therefore fixed:
    // moving one there means changing its index here.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pGuide = child(0);
    auto* guide = dynamic_cast<KOrvanTriggerTipWindow*>(m_pGuide);
    if (m_pGuide) m_pGuide->ShowWindow(eShow_Hide, 0);
    if (guide) {
        // The guide flag and the item-function type the element's click
        // sends (command 58 with 34).
        guide->m_bClickable = 1;
        guide->m_nCommandValue = kGuideFunction;
    }
    m_apUnused[0] = child(1);
    m_apUnused[1] = child(2);
    m_pThirdBtn = dynamic_cast<KButtonBase*>(child(3));
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(4));
    m_pStartBtn = dynamic_cast<KButtonBase*>(child(5));
    m_pHelpBtn = dynamic_cast<KButtonBase*>(child(6));
    m_pRoundText = dynamic_cast<KRichEditorBase*>(child(7));
    m_pLuckyIcon = dynamic_cast<KItemPicture*>(child(8));
    m_pRequirementIcon = dynamic_cast<KItemPicture*>(child(9));
    m_apUnused[2] = child(10);
    m_pIconScroll = dynamic_cast<KScrollBarBase*>(child(11));
    m_pInfoText = dynamic_cast<KRichEditorBase*>(child(12));
    m_apUnused[3] = child(13);
    m_pInfoScroll = dynamic_cast<KScrollBarBase*>(child(14));
    // The cells take consecutive children from 15 on. Their item index is the cell number,
    // matching the range 0 to kCells - 1 that QueryTipData uses to pick an entry of m_vecContrast.
    for (int32_t i = 0; i < kCells; ++i) {
        m_apCell[i] = dynamic_cast<KItemPicture*>(child(15 + i));
        if (m_apCell[i]) m_apCell[i]->SetItemIndex(i);
    }
    m_pAutoPut = dynamic_cast<KOrvanAutoPutItem*>(child(27));
    if (count < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSoulPactDlg::InitWindow() the layout gives %d of %d children\n",
                                            count, kChildren);
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnClose(); };
    if (m_pStartBtn) {
        // The button starts out disabled; RefreshUI and the slot changes call UpdateBtnState
        // afterwards.
        m_pStartBtn->SetButtonDefaultState(eButtonState_Disabled);
        m_pStartBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnStart(); };
    }
    if (m_pHelpBtn) m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenSystemDlg(); };
    // These two indexes tell the slots apart later: AskDragData and QueryTipData compare against
    // the same constants.
    if (m_pLuckyIcon) m_pLuckyIcon->SetItemIndex(kLuckyStoneTip);
    if (m_pRequirementIcon) m_pRequirementIcon->SetItemIndex(kRequirementTip);
    if (m_pAutoPut) {
        // Only one of the two controls offers the guide. With auto-put on, that control gets the
        // guide's function type and the guide element loses its click; with it off, the auto-put
        // control is hidden and the guide keeps the click set above.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
            if (m_pGuide) m_pGuide->ShowWindow(eShow_Hide, 0);
            if (guide) guide->m_bClickable = 0;
            m_pAutoPut->SetGuideType(kGuideFunction);
        } else {
            m_pAutoPut->SetGuideType(KOrvanAutoPutItem::kNoGuideType);
            m_pAutoPut->ShowWindow(eShow_Hide, 0);
        }
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::InitWindow")
}

// ---------------------------------------------------------------- showing and hiding

void KOrvanPetSoulPactDlg::ResetGameState() {
    // Clears only the progress of the game. The pet id, the item slots and the stop and round
    // lists stay, so OnShowWindow can call this without losing the pet it is about to show.
    m_bRunning = 0;
    m_fStepTimer = 0.0f;
    m_nRoundIndex = 0;
    m_nPosition = 0;
    m_bBomb = 0;
    m_bPause = 0;
}

int KOrvanPetSoulPactDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    if (shown) {
        ResetGameState();
        // Tested after the reset, so even a refused opening leaves no running game behind.
        // Returning here skips the base class and the backpack.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE)) return 0;
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) UpdateAutoPutItem();
        if (m_pRoundText) m_pRoundText->ClearData(1);
        ClearContrastTableTextInfo();
        for (int32_t i = 0; i < kCells; ++i) SetCellPressed(i, 0);
        // The cached picture contains the title, which may name another pet, so it is dropped
        // before RefreshUI writes the new one.
        ReleaseCache();
        RefreshUI();
        // RefreshUI sets the range but leaves the position alone, so a fresh opening moves the
        // list back to its first row here.
        if (const SPetAttrInfo* pet = Pet(); pet && pet->oFuse && pet->oFuse->wFuseValue != 0 && m_pIconScroll) {
            m_pIconScroll->SetRange(PactScrollRange(int32_t(pet->oFuse->vecStone.size())));
            m_pIconScroll->SetPosition(0);
        }
        if (backpack) {
            backpack->ShowWindow(eShow_Show, 0);
            backpack->SetAttachDialog(1);
        }
        if (CInputManager::Exists()) CInputManager::Instance()->m_bMouseEventHook = 0;
        return KDialogBase::OnShowWindow(shown);
    }
    // Releases the slots while the backpack is still attached, since their drag counts are given
    // back through it.
    ClearData();
    if (backpack) backpack->SetAttachDialog(0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The NPC function view is toggled only if the player is still in the talk state; a player who
    // has left the talk gets no such view.
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(2, 54, 0);
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnShowWindow")
}

// Ignored while a game runs. Unlike OnBtnClose, it does not reset the pet id or the stop and round
// lists itself.
void KOrvanPetSoulPactDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_bRunning) return;
    ShowWindow(eShow_Hide | eShow_Unlock, 0);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnCancel")
}

void KOrvanPetSoulPactDlg::OnBtnClose() {
    K_GUARD_BEGIN
    if (m_bRunning) return;
    ShowWindow(eShow_Hide, 0);
    m_fStepTimer = 0.0f;
    m_vecStop.clear();
    m_vecRound.clear();
    m_nRoundIndex = 0;
    m_nPosition = 0;
    m_bRunning = 0;
    m_bBomb = 0;
    m_bPause = 0;
    // With the id at 0, Pet() returns null and RefreshUI does nothing until another pet is set.
    m_qwPetID = 0;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnBtnClose")
}

void KOrvanPetSoulPactDlg::OnOpenSystemDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // The help window's kind depends on the loaded region. ToggleShow makes a second click close
    // the help again.
    const uint16_t kind = KSystemConfig::IsEnglishRegionLoaded() ? 2085 : 2055;
    if (KDialogBase* help = KWindowManager::Instance()->GetDialog(kind)) help->ToggleShow();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnOpenSystemDlg")
}

// Returns 1 for every click, whatever the base class answered.
int KOrvanPetSoulPactDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnLButtonDown")
}

// ---------------------------------------------------------------- refresh

void KOrvanPetSoulPactDlg::RefreshUI() {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = Pet();
    // Without a pet that has fuse data nothing below runs, so the earlier title, icons and text
    // stay as they were.
    if (!pet || !pet->oFuse) return;
    KBasicString title;
    // Text 13812 serves as the format string and receives the pet's name as its argument.
    title.sprintf(PactText(13812).c_str(), pet->Name().c_str());
    m_strTitle = title;
    // The old static text has to go first, or each refresh would add another title over the
    // earlier ones.
    ClearStaticText();
    AddStaticText(title, 25, 16, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    if (m_pIconScroll) m_pIconScroll->SetRange(PactScrollRange(int32_t(pet->oFuse->vecStone.size())));
    RefreashSoulPactIcon(m_qwPetID);
    SetSkillIcon(m_qwPetID);
    UpdateLuckyStoneIcon();
    UpdateRequirementIcon();
    RefreshPetInfoString();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::RefreshUI")
}

// The argument is not used, because RefreashSoulPactIcon reads the position from the scroll bar
// itself.
void KOrvanPetSoulPactDlg::SetScollPos(int32_t) { K_GUARD_BEGIN RefreashSoulPactIcon(m_qwPetID);  K_GUARD_END(u"KOrvanPetSoulPactDlg::SetScollPos") }

void KOrvanPetSoulPactDlg::RefreashSoulPactIcon(uint64_t petId) {
    K_GUARD_BEGIN
    if (m_vecPactIcon.Count() == 0) {
        for (int32_t i = 0; i < kPactIcons; ++i) {
            auto* icon = dynamic_cast<KItemPicture*>(AddClientWindow(u"KItemPicture", 227 + 39 * (i % kIconColumns),
                                                                    84 + 39 * (i / kIconColumns), 32, 32, 0, 1));
            m_vecPactIcon.PushBack(icon);
        }
    }
    // Hiding all icons first clears the places behind the last stone, and also the whole grid when
    // the pet is gone and the method returns early.
    for (KItemPicture* icon : m_vecPactIcon)
        if (icon) icon->ShowWindow(eShow_Hide, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = player && petId ? player.GetPetAttrInfo(petId) : nullptr;
    if (!pet || !pet->oFuse) return;
    const std::vector<SPetContractStone>& stones = pet->oFuse->vecStone;
    // The bar counts rows, not stones: at position 2 with 5 columns the first icon shows stone 10.
    const int32_t first = (m_pIconScroll ? m_pIconScroll->GetPosition() : 0) * kIconColumns;
    for (int32_t i = 0; i < kPactIcons && first + i < int32_t(stones.size()); ++i) {
        KItemPicture* icon = m_vecPactIcon[i];
        if (!icon) continue;
        icon->SetItemPic(KBasicString(), 0);
        icon->SetItemID(0);
        // The index stands for the place in the grid, not for the stone. QueryTipData adds the
        // scrolled rows back to find the stone.
        icon->SetItemIndex(kIconIndexBase + i);
        icon->SetItemPic(PactIconName(stones[size_t(first + i)]), 0);
        icon->ShowWindow(eShow_Show, 0);
        icon->SetMouseDownState(0);
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::RefreashSoulPactIcon")
}

void KOrvanPetSoulPactDlg::RefreshPetInfoString() {
    K_GUARD_BEGIN
    if (!m_pInfoText) return;
    const SPetAttrInfo* pet = Pet();
    if (!pet || !pet->oFuse) return;
    // The text is rebuilt from nothing on each call: stone counts, then bonuses summed over the
    // stones, then fixed lines. The early returns above come before the clearing, so the old text
    // survives when there is no pet to show.
    m_pInfoText->ClearData(1);
    KBasicString line;
    line.sprintf(PactText(13853).c_str(), pet->Name().c_str(), int32_t(pet->oFuse->wFuseValue));
    m_pInfoText->AddParagraph(line, kPactWhite, 0, 1);
    int32_t filled = 0;
    // A stone counts as filled as soon as it holds one group id. With 10 stones of which 4 are
    // filled, the two lines report 4 and 10 - 4 = 6.
    for (const SPetContractStone& stone : pet->oFuse->vecStone)
        if (!stone.vecData.empty()) ++filled;
    line.sprintf(PactText(13854).c_str(), filled);
    m_pInfoText->AddParagraph(line, kPactWhite, 0, 1);
    line.sprintf(PactText(13855).c_str(), int32_t(pet->oFuse->vecStone.size()) - filled);
    m_pInfoText->AddParagraph(line, kPactWhite, 0, 1);
    m_pInfoText->AddParagraph(PactText(13856), kPactYellow, 0, 1);
    // Holds one sum per attribute type for each of the two bonus lists, indexed by the talent id.
    // The flags record that an entry was found and decide which headings appear.
    std::array<int64_t, kAttributeTypes> first{}, second{};
    bool anyFirst = false, anySecond = false;
    if (CPetManager::Exists()) {
        for (const SPetContractStone& stone : pet->oFuse->vecStone) {
            for (uint8_t groupId : stone.vecData) {
                const SPetGroupTalentData* group = nullptr;
                // A group id that the manager does not know is skipped, and the stone's other
                // groups still count.
                if (CPetManager::Instance()->GetPetGroupTalentInfo(groupId, group) != 0 || !group) continue;
                for (const SPetTalentData* talent : group->vecTalent) {
                    // The talent id becomes an array index below, so an id of kAttributeTypes or
                    // more must be dropped here.
                    if (!talent || talent->byTalentID >= kAttributeTypes) continue;
                    const size_t type = talent->byTalentID;
                    int32_t value = 0;
                    // Group kind 1 feeds the first list, kind 2 the second, and kind 3 both.
                    if ((group->nGroupKind == 1 || group->nGroupKind == 3) && ListValue(talent->vecBonus2, value)) {
                        first[type] += value;
                        anyFirst = true;
                    }
                    if ((group->nGroupKind == 2 || group->nGroupKind == 3) && ListValue(talent->vecBonus1, value)) {
                        second[type] += value;
                        anySecond = true;
                    }
                }
            }
        }
    }
    auto sums = [this](const std::array<int64_t, kAttributeTypes>& list) {
        for (int32_t type = 0; type < kAttributeTypes; ++type) {
            // Attributes that sum to zero get no line, for instance when one stone gives 5 and
            // another -5. The same goes for attributes without a name.
            if (list[size_t(type)] == 0) continue;
            const KBasicString text = BonusLine(type, int32_t(list[size_t(type)]));
            if (!text.IsEmpty()) m_pInfoText->AddParagraph(text, kPactWhite, 0, 1);
        }
    };
    if (!anyFirst && !anySecond) m_pInfoText->AddParagraph(PactText(82508), kPactYellow, 0, 1);
    if (anyFirst) {
        m_pInfoText->AddParagraph(PactText(82506), kPactGreen, 0, 1);
        sums(first);
    }
    if (anySecond) {
        m_pInfoText->AddParagraph(PactText(82507), kPactMagenta, 0, 1);
        sums(second);
    }
    m_pInfoText->AddParagraph(PactText(13857), kPactYellow, 0, 1);
    // Adds six fixed lines, 13858 to 13863 inclusive.
    for (uint32_t id = 13858; id <= 13863; ++id) m_pInfoText->AddParagraph(PactText(id), kPactWhite, 0, 1);
    if (m_pInfoScroll) {
        // Computed only after the last paragraph is in, because it depends on the final line
        // count: 20 lines less 7 visible rows give a range of 13.
        m_pInfoScroll->SetRange(std::max(0, m_pInfoText->GetLineCount() - kInfoRows));
        m_pInfoScroll->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::RefreshPetInfoString")
}

// ---------------------------------------------------------------- item slots

void KOrvanPetSoulPactDlg::ReleaseSlot(SPactSlot& slot) {
    K_GUARD_BEGIN
    if (slot.IsEmpty()) return;
    // Takes back the count of 1 that PutItem added for this item. Since the slot is emptied right
    // after and an empty slot returns early, a second call cannot take it back twice.
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack())
        backpack->SetDragCount(slot.unItemID, slot.nIndex, -1);
    slot = SPactSlot{};
    K_GUARD_END(u"KOrvanPetSoulPactDlg::ReleaseSlot")
}

// Returns true for an empty slot or an item still held, and otherwise clears the slot and returns
// false. The search goes by item id, so an item that moved to another backpack place still passes.
// A missing player or item area counts as not held. Unlike ReleaseSlot, this leaves the drag count
// alone.
bool KOrvanPetSoulPactDlg::CheckSlotInBackpack(SPactSlot& slot, const char16_t* where) {
    K_GUARD_BEGIN
    if (slot.IsEmpty()) return true;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    // The backpack still holds the item when a search from its last slot
    // back finds it anywhere.
    if (area && area->GetTotalSize() > 0 && area->GetPrevIndexByItemID(area->GetTotalSize() - 1, slot.unItemID) != -1)
        return true;
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s item %d is no longer in the backpack\n", where,
                                        int32_t(slot.unItemID));
    slot = SPactSlot{};
    return false;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::CheckSlotInBackpack")
}

void KOrvanPetSoulPactDlg::UpdateRequirementIcon() {
    K_GUARD_BEGIN
    if (!m_pRequirementIcon) return;
    // Must come first: it may empty the slot, and the test below then hides the icon. That is why
    // its result is not needed here.
    CheckSlotInBackpack(m_oRequirement, u"KOrvanPetSoulPactDlg::UpdateRequirementIcon()");
    if (m_oRequirement.IsEmpty()) {
        m_pRequirementIcon->SetItemID(0);
        m_pRequirementIcon->ShowWindow(eShow_Hide, 0);
    } else if (const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oRequirement.unItemID)) {
        m_pRequirementIcon->SetItemPic(attr->strIconName, 1);
        m_pRequirementIcon->SetItemID(m_oRequirement.unItemID);
        m_pRequirementIcon->ShowWindow(eShow_Show, 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::UpdateRequirementIcon")
}

// Shows the stone only if it has an item row, belongs to the lucky-stone class and is really held
// at the stored backpack place. If one of these fails, the icon keeps its earlier state, a debug
// line is sent and this method does not mark the window dirty itself.
void KOrvanPetSoulPactDlg::UpdateLuckyStoneIcon() {
    K_GUARD_BEGIN
    if (!m_pLuckyIcon) return;
    CheckSlotInBackpack(m_oLuckyStone, u"KOrvanPetSoulPactDlg::UpdateLuckyStoneIcon()");
    bool normal = true;
    if (m_oLuckyStone.IsEmpty()) {
        m_pLuckyIcon->SetItemID(0);
        m_pLuckyIcon->SetItemCount(0);
        m_pLuckyIcon->ShowWindow(eShow_Hide, 0);
    } else {
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oLuckyStone.unItemID);
        CCompItemData* item = CItemOperationCycle::BackpackItem(m_oLuckyStone.unItemID, m_oLuckyStone.nIndex);
        KBasicString line;
        if (!attr) {
            line.sprintf(u"Debug：UpdateLuckyStoneIcon() m_oLuckyStone.unItemID=%d", int32_t(m_oLuckyStone.unItemID));
        } else if (attr->wClassify != kLuckyStoneClass) {
            line.sprintf(u"Debug：UpdateLuckyStoneIcon() m_oLuckyStone.unItemID=%d, Classify%d",
                         int32_t(m_oLuckyStone.unItemID), int32_t(attr->wClassify));
        } else if (!item) {
            line.sprintf(u"Debug：UpdateEquipIcon() m_oLuckyStone.unItemID=%d, BackPackIndex=%d",
                         int32_t(m_oLuckyStone.unItemID), m_oLuckyStone.nIndex);
        } else {
            m_pLuckyIcon->SetItemPic(attr->strIconName, 1);
            m_pLuckyIcon->SetItemID(m_oLuckyStone.unItemID);
            m_pLuckyIcon->SetItemCount(item->GetCount());
            m_pLuckyIcon->ShowWindow(eShow_Show, 0);
        }
        if (!line.IsEmpty()) {
            normal = false;
            PactDebugChat(line);
        }
    }
    // Runs on every path, and may change the slot, because the auto-put control can report another
    // backpack index for the stone.
    UpdateAutoPutItem();
    if (normal) OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::UpdateLuckyStoneIcon")
}

void KOrvanPetSoulPactDlg::UpdateAutoPutItem() {
    K_GUARD_BEGIN
    if (!m_pAutoPut || !CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    m_pAutoPut->EnableCheckBox(1);
    m_pAutoPut->m_bActive = 1;
    // The auto-put choice depends on the requirement item, so without one the control is cleared
    // and no stone is looked for.
    if (m_oRequirement.IsEmpty()) {
        m_pAutoPut->ClearData();
        return;
    }
    m_pAutoPut->UpdateAutoFindItemList();
    // A stone already in the slot is selected again in the refreshed list. The slot then reads id
    // and index back from the control, so that both name the same item.
    if (!m_oLuckyStone.IsEmpty()) {
        const uint32_t id = m_oLuckyStone.unItemID;
        m_pAutoPut->AutoPutSelectItemByItemID(&id, 1);
        if (m_pAutoPut->m_pCheckBox) m_pAutoPut->m_pCheckBox->SetCheck(1);
        // The control writes the index as a uint8_t, while the slot stores an int32_t, so it goes
        // through this local.
        uint8_t index = 0;
        m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, index);
        m_oLuckyStone.nIndex = index;
    } else {
        m_pAutoPut->AutoPutFirstItem();
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::UpdateAutoPutItem")
}

void KOrvanPetSoulPactDlg::ClearData() {
    // Without the backpack window nothing is cleared, since ReleaseSlot needs it to give the drag
    // counts back.
    K_GUARD_BEGIN
    if (!CItemOperationCycle::Backpack()) return;
    ReleaseSlot(m_oLuckyStone);
    ReleaseSlot(m_oRequirement);
    UpdateLuckyStoneIcon();
    UpdateRequirementIcon();
    for (KItemPicture* icon : m_vecPactIcon)
        if (icon) icon->SetMouseDownState(0);
    ClearContrastTableTextInfo();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::ClearData")
}

// Fills the slot that matches the item's class and returns true only when one was filled. An item
// already in that slot is released and replaced.
bool KOrvanPetSoulPactDlg::PutItem(uint32_t itemId, int32_t index) {
    K_GUARD_BEGIN
    if (IsHidden() || m_bRunning) return false;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!attr || !CItemOperationCycle::Backpack()) return false;
    // The id and the backpack place must belong together. This is tested before any slot is
    // released, so a stale drop leaves the present items alone.
    if (!CItemOperationCycle::BackpackItem(itemId, index)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSoulPactDlg::PutItem() backpack slot %d does not hold item %d\n",
                                            index, int32_t(itemId));
        return false;
    }
    if (attr->wClassify == kLuckyStoneClass) {
        // With auto-put on, the stone is chosen through the auto-put control, so a dropped one is
        // refused.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) return false;
        // Release before overwriting: once the slot names the new item, the old one's drag count
        // could no longer be given back.
        ReleaseSlot(m_oLuckyStone);
        m_oLuckyStone = {index, itemId};
        if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->SetDragCount(itemId, index, 1);
        UpdateLuckyStoneIcon();
        UpdateBtnState();
        return true;
    }
    if (attr->wClassify != kRequirementClass) {
        // Said, so that a drop which fills nothing is never silent.
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13,
                                            u"KOrvanPetSoulPactDlg::PutItem() item %d of class %d fits neither slot\n",
                                            int32_t(itemId), int32_t(attr->wClassify));
        return false;
    }
    ReleaseSlot(m_oRequirement);
    m_oRequirement = {index, itemId};
    // This count is what ReleaseSlot later takes back with -1, so the two must stay in balance.
    if (KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack()) backpack->SetDragCount(itemId, index, 1);
    // Needs the requirement slot already filled, because UpdateAutoPutItem clears the control when
    // that slot is empty.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) UpdateAutoPutItem();
    UpdateRequirementIcon();
    UpdateBtnState();
    return true;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::PutItem")
}

// Takes only drags of type 0 from source kind 1, the same pair OnDrop asks for, and docks the item
// on the icon of its class. Other classes, and drags during a running game, get 0.
int KOrvanPetSoulPactDlg::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (IsHidden() || m_bRunning || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return 0;
    if (attr->wClassify == kLuckyStoneClass) return CItemOperationCycle::DockOnIcon(m_pLuckyIcon, dock);
    if (attr->wClassify == kRequirementClass) return CItemOperationCycle::DockOnIcon(m_pRequirementIcon, dock);
    return 0;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::AskDragDock")
}

int KOrvanPetSoulPactDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || m_bRunning || !data) return 0;
    // A drag from elsewhere changes nothing but still returns 1. PutItem's result is not passed on
    // either, so a refused item also ends in 1.
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    PutItem(data->m_dwItemId, int32_t(data->m_wSlotIndex));
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnDrop")
}

// Describes the item in a slot so that it can be dragged out. The slot itself is not changed here;
// OnDropped empties it if the item lands outside the window.
int KOrvanPetSoulPactDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || m_bRunning || !data) return 0;
    const SPactSlot* slot = element == kLuckyStoneTip     ? &m_oLuckyStone
                            : element == kRequirementTip ? &m_oRequirement
                                                         : nullptr;
    if (!slot || slot->IsEmpty()) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(slot->unItemID);
    if (!attr) return 0;
    // Type 1 marks a drag out of this window. AskDragDock and OnDrop accept only type 0, so an
    // item dragged from one slot cannot be put back in as a new one.
    data->m_wDragType = 1;
    data->m_wSourceKind = kOwnDragSource;
    data->m_dwItemId = slot->unItemID;
    // Carries the slot's element number, not the item's place in the backpack.
    data->m_wSlotIndex = uint16_t(element);
    data->m_pSourceWindow = this;
    data->m_strPicName = attr->strIconName;
    return 1;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::AskDragData")
}

void KOrvanPetSoulPactDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || m_bRunning || !data || data->m_pSourceWindow != this) return;
    // Letting go inside the window keeps the item in its slot; only a drop outside takes it out.
    if (MouseCursorInWindow(point.x, point.y)) return;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr) return;
    const bool autoPut = CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM);
    // While auto-put is on, a stone dragged out stays in its slot.
    if (attr->wClassify == kLuckyStoneClass && !autoPut) {
        ReleaseSlot(m_oLuckyStone);
        UpdateLuckyStoneIcon();
    } else if (attr->wClassify == kRequirementClass) {
        ReleaseSlot(m_oRequirement);
        UpdateRequirementIcon();
        // The auto-put choice depends on the requirement item that has just left, so the control
        // is emptied and its check box disabled. UpdateAutoPutItem enables the box again.
        if (autoPut && m_pAutoPut) {
            m_pAutoPut->ClearData();
            m_pAutoPut->EnableCheckBox(0);
        }
    }
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnDropped")
}

// ---------------------------------------------------------------- tips, commands, scrolling

int KOrvanPetSoulPactDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                       int32_t* direction, int32_t index) {
    // Returns 0 when a tip is handed out and 1 when there is none. The tip lives in the member
    // m_TipData, which each call clears first, so the pointer given out holds its text only until
    // the next call.
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (index == -1) return 1;
    auto handOut = [&]() {
        if (data) *data = &m_TipData;
        return 0;
    };
    // Adds a heading only when its list has lines, so two empty lists leave the tip empty.
    auto lists = [&](const std::vector<KBasicString>& firstList, const std::vector<KBasicString>& secondList) {
        if (!firstList.empty()) {
            m_TipData.AddNewLineTipString(PactText(82506), kPactTipWidth, 0, kPactGreen, 1, 0);
            for (const KBasicString& line : firstList) m_TipData.AddNewLineTipString(line, kPactTipWidth, 0, kPactWhite, 1, 0);
        }
        if (!secondList.empty()) {
            m_TipData.AddNewLineTipString(PactText(82507), kPactTipWidth, 0, kPactMagenta, 1, 0);
            for (const KBasicString& line : secondList) m_TipData.AddNewLineTipString(line, kPactTipWidth, 0, kPactWhite, 1, 0);
        }
    };
    if (index >= 0 && index < kCells) {
        // A cell without a contrast entry yet still hands out a tip, but an empty one.
        if (size_t(index) >= m_vecContrast.size()) return handOut();
        const SContrastEntry& entry = m_vecContrast[size_t(index)];
        // A bomb cell shows its first line alone, without a heading.
        if (entry.nKind == kBombKind) {
            if (!entry.vecLine.empty()) m_TipData.AddNewLineTipString(entry.vecLine.front(), kPactTipWidth, 0, kPactWhite, 1, 0);
            return handOut();
        }
        std::vector<KBasicString> firstList, secondList;
        // Kind 3 belongs to both lists, so its lines appear under both headings.
        if (entry.nKind == 1 || entry.nKind == 3) firstList = entry.vecLine;
        if (entry.nKind == 2 || entry.nKind == 3) secondList = entry.vecLine;
        lists(firstList, secondList);
        return handOut();
    }
    if (index >= kCells && index <= 25) return handOut();
    if (index == kRequirementTip) {
        m_TipData.AddNewLineTipString(PactText(13803), kPactTipWidth, 0, kPactTipTitle, 1, 0);
        m_TipData.AddNewLineTipString(PactText(13804), kPactTipWidth, 0, kPactWhite, 1, 0);
        return handOut();
    }
    if (index == kLuckyStoneTip) {
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) return 1;
        m_TipData.AddNewLineTipString(PactText(13870), kPactTipWidth, 0, kPactTipTitle, 1, 0);
        m_TipData.AddNewLineTipString(PactText(13871), kPactTipWidth, 0, kPactWhite, 1, 0);
        return handOut();
    }
    // The indexes left over belong to the stone icons. Taking off the base gives the place in the
    // grid, and a place that is out of range or hidden has no tip.
    const int32_t icon = index - kIconIndexBase;
    if (icon < 0 || icon >= m_vecPactIcon.Count() || !m_vecPactIcon[icon] || m_vecPactIcon[icon]->IsHidden()) return 1;
    const SPetAttrInfo* pet = Pet();
    if (!pet || !pet->oFuse) return 1;
    // Adds the scrolled rows back: place 3 at scroll row 2 with 5 columns is stone 13.
    const int32_t stoneIndex = (m_pIconScroll ? m_pIconScroll->GetPosition() : 0) * kIconColumns + icon;
    if (stoneIndex < 0 || stoneIndex >= int32_t(pet->oFuse->vecStone.size())) return 1;
    const SPetContractStone& stone = pet->oFuse->vecStone[size_t(stoneIndex)];
    if (stone.vecData.empty()) {
        m_TipData.AddNewLineTipString(PactText(13846), kPactTipWidth, 0, kPactWhite, 1, 0);
        return handOut();
    }
    std::vector<KBasicString> firstList, secondList;
    // Each talent gets its own line here, whereas RefreshPetInfoString adds up equal attributes
    // over all stones.
    for (uint8_t groupId : stone.vecData) {
        const SPetGroupTalentData* group = nullptr;
        if (!CPetManager::Exists() || CPetManager::Instance()->GetPetGroupTalentInfo(groupId, group) != 0 || !group)
            continue;
        for (const SPetTalentData* talent : group->vecTalent) {
            if (!talent) continue;
            int32_t value = 0;
            if (group->nGroupKind == 1 && ListValue(talent->vecBonus2, value)) {
                if (KBasicString line = BonusLine(talent->byTalentID, value); !line.IsEmpty()) firstList.push_back(line);
            }
            if ((group->nGroupKind == 2 || group->nGroupKind == 3) && ListValue(talent->vecBonus1, value)) {
                if (KBasicString line = BonusLine(talent->byTalentID, value); !line.IsEmpty()) {
                    secondList.push_back(line);
                    if (group->nGroupKind == 3) firstList.push_back(line);
                }
            }
        }
    }
    lists(firstList, secondList);
    return handOut();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::QueryTipData")
}

int KOrvanPetSoulPactDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // The low 16 bits carry the event and the high 16 bits a sub-number: 0x0001000D is event 13
    // with sub-number 1, which scrolls the info text.
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    // Copies the state of the auto-put control into the stone slot. A ticked box takes over the
    // selected id and index, and an unticked one sets the id to 0.
    if (event == 7 && CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM) && !m_bRunning && m_pAutoPut) {
        if (m_pAutoPut->m_pCheckBox && m_pAutoPut->m_pCheckBox->GetCheck()) {
            uint8_t index = 0;
            m_pAutoPut->GetTheSelectItemIDAndIndex(m_oLuckyStone.unItemID, index);
            m_oLuckyStone.nIndex = index;
        } else {
            m_oLuckyStone.unItemID = 0;
        }
        return 1;
    }
    if (event == 13) {
        if (sub == 0) {
            WheelMove(m_pIconScroll, param);
            // Fills the icons again from the bar's new position, which WheelMove has just set.
            RefreashSoulPactIcon(m_qwPetID);
        } else if (sub == 1) {
            WheelMove(m_pInfoScroll, param);
            if (m_pInfoText && m_pInfoScroll) m_pInfoText->SetCurrentPos(m_pInfoScroll->GetPosition());
        }
        return 1;
    }
    // The guide opens only between games and while the stone slot is empty; otherwise the command
    // goes on to the base class.
    if (event == 58 && param == kGuideFunction && !m_bRunning && m_oLuckyStone.IsEmpty()) {
        if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(kGuideFunction);
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnCommand")
}

void KOrvanPetSoulPactDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pInfoScroll) {
        if (m_pInfoText) m_pInfoText->SetCurrentPos(position);
    } else if (sender && sender == m_pIconScroll) {
        SetScollPos(position);
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnScrollBarNotify")
}

// ---------------------------------------------------------------- drawing

void KOrvanPetSoulPactDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        // The cache holds the back picture at the window's alpha and the
        // window's own drawing in pass 1 (its title among its static texts,
        // its children's static parts), at the cache's origin.
        StartCache();
        KColor colour{GetAlphaLevel(0), 255, 255, 255};
        DrawCacheBackPic(0, 0.0f, 0.0f, 1.0f, 1.0f, 0, &colour, 1, -1, 1);
        // The negative origin cancels the window's own offset, so a window at x = 300 draws at
        // -300 + 300 = 0, the left edge of the cache.
        KWindowBase::RenderWindow(KPoint{-m_nX, -m_nY}, 1);
        EndCache();
    }
    // The window's alpha is already in the cached picture, so the tile is drawn in opaque white
    // and the alpha is not applied twice.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(at.x), float(at.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    // The normal pass follows the tile, so that what it draws lies over the cached picture.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::RenderWindow")
}

// A cell number out of range or a cell missing from the layout is ignored, so OnShowWindow can
// loop over all cells without checks.
void KOrvanPetSoulPactDlg::SetCellPressed(int32_t cell, int32_t pressed) {
    K_GUARD_BEGIN
    if (cell >= 0 && cell < kCells && m_apCell[cell]) m_apCell[cell]->SetMouseDownState(pressed);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::SetCellPressed")
}
