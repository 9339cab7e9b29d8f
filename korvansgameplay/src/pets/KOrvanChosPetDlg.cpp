// KOrvanChosPetDlg: the pet choice window.
#include "pets/KOrvanChosPetDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pets/KOrvanPetPotentialDlg.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/KOrvanPetSkillDlg.h"
#include "pets/PetList.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "pets/PetManager.h"
#include "pets/PetWindowRequests.h"
#include "pets/PlayerPetState.h"
#include "render/KRenderInterface.h"
#include "trade/TradeMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanChosPetDlg, KOrvanPetListDlgBase, 0)

void KOrvanChosPetDlg::class_PropertiesSetup() {}

namespace {

// Indexed by m_nFunctionType, so the twelve entries must stay in the order of the function types.
// The checks for 0 to 11 in SetFunctionType and UpdateRenderString rest on this length; a
// thirteenth type needs an entry here and both limits raised.
constexpr uint32_t kChoiceTitle[12] = {21007, 21008, 21009, 21010, 21011, 21012,
                                       21034, 13763, 13770, 13898, 13899, 82501};
constexpr uint16_t kChoiceSoulPactKind = 1056;
constexpr uint16_t kChoiceSkillKind = 1043;
// The constants from here down are compared with an item's byFunction. OnOK and ItemUseAnswer use
// them to make sure the item pending in the backpack is of the sort the chosen function expects.
constexpr uint8_t kChoiceLevelItem = 73;
constexpr uint8_t kChoiceStoneItem = 84;
constexpr uint8_t kChoiceFuseItem = 86;
constexpr uint8_t kChoicePotentialItem = 72;
constexpr uint8_t kChoiceItem66 = 66;
constexpr uint8_t kChoiceItem67 = 67;

// A window text: the caption table holds the ids below its size; the
// higher ones (the fusion texts) are game strings.
KBasicString ChoiceUIString(int32_t id) {
    // Stays empty if the table that should hold the id has no manager yet, so the window draws a
    // blank text instead of failing.
    KBasicString out;
    if (id >= KOrvansWindowManager::kUIStringCount) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), out);
    } else if (KWindowManager::Exists()) {
        KWindowManager::Instance()->GetUIStringbyID(id, &out);
    }
    return out;
}

void ChoiceMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// The skill window's learn state of a pet: its id, kind, name and skills
// (ten at most).
SPetLearnState LearnStateOf(const SPetAttrInfo& pet) {
    SPetLearnState state;
    state.qwPetID = pet.qwPetID;
    state.wKindID = pet.wKindID;
    // Copies up to the shorter of the two name lengths, so neither array is overrun if one of the
    // sizes changes.
    for (int32_t i = 0; i < SPetAttrInfo::kNameUnits && i < SPetLearnState::kNameUnits; ++i) state.szName[i] = pet.szName[i];
    for (const SPetSkillEntry& entry : pet.vecSkill) {
        // Skills past the limit are left out, in the order of the pet's own list; this check also
        // keeps byCount within aEntry.
        if (state.byCount >= SPetLearnState::kMaxEntries) break;
        state.aEntry[state.byCount++] = {entry.dwSkillID, entry.byLevel};
    }
    return state;
}

KOrvanBackpackMainDlg* ChoiceBackpack() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
               : nullptr;
}

// The state is asked of the player's controller, so a player without one counts as not talking.
bool ChoicePlayerTalking(KPlayerFace player) {
    return player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk;
}

void ChoiceFuncView(int32_t kind) {
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.ToggleNpcFuncView(2, kind, 0);
}

void ChoiceLogGone(const char16_t* where) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"%s the chosen pet is gone\n", where);
}

}  // namespace

KOrvanChosPetDlg* KOrvanChosPetDlg::Find() {
    return KWindowManager::Find<KOrvanChosPetDlg>(kKind);
}

void KOrvanChosPetDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The result may be null if the layout lacks the button, which is why each use of m_pOKBtn
    // tests it.
    m_pOKBtn = BindListChildren(kOKParam, kCancelParam);
    // A layout with too few children is only logged, and the window goes on without them.
    if (const int32_t count = m_vecChild.Count(); count < 10)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanChosPetDlg::InitWindow() the layout gives %d of 10 children\n",
                                            count);
    K_GUARD_END(u"KOrvanChosPetDlg::InitWindow")
}

// A type outside 0 to 11 is ignored and the previous one stays in force. This guards the title
// table; a valid type refreshes the window at once.
void KOrvanChosPetDlg::SetFunctionType(int32_t type) {
    K_GUARD_BEGIN
    if (type < 0 || type > 11) return;
    m_nFunctionType = type;
    RefreshUI();
    K_GUARD_END(u"KOrvanChosPetDlg::SetFunctionType")
}

void KOrvanChosPetDlg::UpdatePetListData() {
    K_GUARD_BEGIN
    SelectedPet();
    FillLines(true);
    K_GUARD_END(u"KOrvanChosPetDlg::UpdatePetListData")
}

// Puts the general text into m_strInfo1. UpdateAllBtnState overwrites that line for types 9 to 11,
// so running this after it would lose the stone or fuse figures.
void KOrvanChosPetDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (m_nFunctionType >= 0 && m_nFunctionType <= 11) m_strTitle = ChoiceUIString(int32_t(kChoiceTitle[m_nFunctionType]));
    m_strInfo1 = ChoiceUIString(21006);
    K_GUARD_END(u"KOrvanChosPetDlg::UpdateRenderString")
}

// The OK button starts disabled and the early returns leave it so, except for types 0 to 8, where
// having a selection is enough. Types 9 to 11 must pass every check on the pet's state and fuse
// record before the last line enables it. m_strInfo2 carries the reason for a refusal.
void KOrvanChosPetDlg::UpdateAllBtnState() {
    K_GUARD_BEGIN
    if (m_pOKBtn) m_pOKBtn->SetButtonDefaultState(eButtonState_Disabled);
    m_strInfo2 = KBasicString();
    if (m_qwSelectedPetID == 0) return;
    const int32_t type = m_nFunctionType;
    if (type >= 0 && type <= 8) {
        if (m_pOKBtn) m_pOKBtn->SetButtonDefaultState(eButtonState_Normal);
        return;
    }
    if (type < 9 || type > 11) return;
    const SPetAttrInfo* pet = SelectedPet();
    if (!pet) return;
    // State 2 is refused before the fuse record is looked at. Type 11 reports it as a game
    // message, while 9 and 10 write it in the window.
    if (pet->nState == 2) {
        if (type == 11)
            ChoiceMessage(13749);
        else
            m_strInfo2 = ChoiceUIString(13746);
        return;
    }
    // The lines below dereference oFuse, so a pet without a fuse record has to leave here.
    if (!pet->oFuse) {
        m_strInfo2 = ChoiceUIString(82502);
        return;
    }
    // Ends as the position of the last filled stone, not as a count: with the first and third
    // filled and the second empty, it goes 1, then 3. An empty list, or one with no data in it,
    // leaves 0.
    int32_t stones = 0;
    for (size_t i = 0; i < pet->oFuse->vecStone.size(); ++i)
        if (!pet->oFuse->vecStone[i].vecData.empty()) stones = int32_t(i) + 1;
    if (type == 9 || type == 11) {
        m_strInfo1.sprintf(ChoiceUIString(13854).c_str(), stones);
    } else {
        m_strInfo1.sprintf(ChoiceUIString(13876).c_str(), int32_t(pet->oFuse->wFuseValue));
        m_strInfo1 += KBasicString(u"\n");
    }
    // Only state 1 may go on. A pet in another state still shows the figures just written to
    // m_strInfo1, with the refusal on the line below.
    if (pet->nState != 1) {
        m_strInfo2 = ChoiceUIString(13746);
        return;
    }
    // Type 9 needs at least one filled stone. Type 11 shows the same figure but accepts 0.
    if (type == 9 && stones == 0) {
        m_strInfo2 = ChoiceUIString(82500);
        return;
    }
    if (m_pOKBtn) m_pOKBtn->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanChosPetDlg::UpdateAllBtnState")
}

int KOrvanChosPetDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // The selection is dropped before the refresh, so each showing starts without the pet
        // picked last time and, through UpdateAllBtnState, with OK disabled.
        SelectPet(-1);
        RefreshUI();
    } else {
        // Hiding gives back the window lock too, whichever way the window was closed.
        ShowWindow(eShow_Unlock, 0);
    }
    return result;
    K_GUARD_END(u"KOrvanChosPetDlg::OnShowWindow")
}

int KOrvanChosPetDlg::OnCommand(uint32_t command, intptr_t param) {
    // A negative answer means the list base did not take the command; 0 and above is a finished
    // result and must not reach KDialogBase a second time.
    K_GUARD_BEGIN
    if (const int taken = OnListCommand(command, param, kOKParam, kCancelParam); taken >= 0) return taken;
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanChosPetDlg::OnCommand")
}

void KOrvanChosPetDlg::OnCancel() {
    K_GUARD_BEGIN
    CloseToPetServices();
    K_GUARD_END(u"KOrvanChosPetDlg::OnCancel")
}

void KOrvanChosPetDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The cached picture, the texts (RenderOverCache), then the children.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanChosPetDlg::RenderWindow")
}

void KOrvanChosPetDlg::RenderOverCache(const KPoint& at, int32_t) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // The first component is the window's current alpha, so the texts fade along with it.
    const KColor colour{GetAlphaLevel(0), 213, 190, 179};
    renderer->DrawText(at.x + 65, at.y + 23, m_strTitle.c_str(), &colour, 0, 1, 14);
    renderer->DrawText(at.x + 38, at.y + 192, m_strInfo1.c_str(), &colour, 0, 1, 14);
    renderer->DrawText(at.x + 38, at.y + 208, m_strInfo2.c_str(), &colour, 0, 1, 14);
    if (IsDebugOutputOn() && KPlayerFace::MainPlayer()) {
        const KColor grey{255, 130, 130, 140};
        KBasicString line;
        line.sprintf(u"(Debug)FunctionType=%d", m_nFunctionType);
        // Set flush right by subtracting the text's width: in a window 300 wide, a text of 180
        // starts at 120.
        renderer->DrawText(at.x + m_nWidth - int32_t(renderer->CalcTextWidth(line.c_str(), 14, 0)), at.y, line.c_str(),
                           &grey, 0, 1, 14);
        line.sprintf(u"(Debug)SelectPetIndex=%d", m_nSelectedIndex);
        renderer->DrawText(at.x + m_nWidth - int32_t(renderer->CalcTextWidth(line.c_str(), 14, 0)), at.y + 16,
                           line.c_str(), &grey, 0, 1, 14);
    }
    K_GUARD_END(u"KOrvanChosPetDlg::RenderOverCache")
}

// Finds the item whose use was started in the backpack. Both outputs are optional. With nothing
// pending they stay untouched; with an id that has no item record they are filled although the
// result is null. Callers should therefore go by the returned pointer and not by the id.
const SITEMATTR* KOrvanChosPetDlg::PendingItem(uint32_t* itemId, uint8_t* slot) const {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = ChoiceBackpack();
    if (!backpack || !CItemManager::Exists()) return nullptr;
    const KOrvanBackpackMainDlg::SConfirmItemInfo* info = backpack->GetUseItemInfo();
    if (!info || info->dwUseItemID == 0) return nullptr;
    const SITEMATTR* attr = nullptr;
    // A failed lookup is forced to null, so a pointer left behind by GetItemData can't pass as a
    // valid record.
    if (CItemManager::Instance()->GetItemData(info->dwUseItemID, attr) != 0 || !attr) attr = nullptr;
    if (itemId) *itemId = info->dwUseItemID;
    if (slot) *slot = info->byUseSlot;
    return attr;
    K_GUARD_END(u"KOrvanChosPetDlg::PendingItem")
}

// OnOK hides the window before it checks the pet, so a refusal that should let the player choose
// again has to call this.
void KOrvanChosPetDlg::ShowAgain() { K_GUARD_BEGIN ShowWindow(eShow_Show, 0);  K_GUARD_END(u"KOrvanChosPetDlg::ShowAgain") }

// Hides the window, then acts on the selected pet by function type. The selection outlives the
// hiding, because OnShowWindow resets it on showing only; SelectedPet below depends on that.
void KOrvanChosPetDlg::OnOK() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    SPetAttrInfo* pet = SelectedPet();
    // A selected id whose pet is no longer found is only logged here. The cases that use pet test
    // it for null themselves.
    if (!pet && m_qwSelectedPetID != 0) ChoiceLogGone(u"KOrvanChosPetDlg::OnOK()");
    uint32_t itemId = 0;
    uint8_t slot = 0;
    switch (m_nFunctionType) {
    case EPFT_PetTrade_SkillLearn:
        if (!pet) return;
        if (pet->nState == 2) {
            ChoiceMessage(13749);
            ShowAgain();
            return;
        }
        pet_window_requests::SendSkillFunction(pet->qwPetID, 4);
        return;
    case EPFT_PetTrade_Evolution:
        // No part of the game opens this type: a plain box names it.
        KOrvansWindowManager::MessageBox(0, KBasicString(u"KOrvanChosPetDlg::OnOK EPFT_PetTrade_Evolution"), nullptr,
                                         0, 1, nullptr, nullptr, 1, 1, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 1, 1);
        return;
    case EPFT_PetTrade_Release:
        // Stored before the question is asked and even if the pet is missing. ReleaseAnswer writes
        // the index again when the player agrees.
        player.PetState()->m_nReleasePetIndex = m_nSelectedIndex;
        // No second question is opened while the player already has a message box engaged.
        if (!pet || player.IsMessageBoxEngaged()) return;
        KOrvansWindowManager::MessageBox(13762, pet->Name(), nullptr, 0, 24, player.Get(),
                                         &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, 62, 0, nullptr, 0, 0.0f, 0,
                                         1, 1);
        return;
    case EPFT_ItemFunc66:
    case EPFT_ItemFunc67: {
        const SITEMATTR* item = PendingItem(&itemId, &slot);
        if (!item || !pet || player.IsMessageBoxEngaged()) return;
        // Marked before the box opens. The box carries 57 for the first function and 58 for the
        // second, the codes by which ItemUseAnswer tells them apart.
        player.SetMessageBoxPending(1);
        const bool first = m_nFunctionType == EPFT_ItemFunc66;
        KOrvansWindowManager::MessageBox(first ? 13761 : 18952, item->strItemName, nullptr, 0, 24, player.Get(),
                                         &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, first ? 57 : 58, 0, nullptr, 0,
                                         0.0f, 0, 1, 1);
        return;
    }
    case EPFT_SkillBook: {
        // The id and slot aren't used in this case; the call only makes sure that a known item is
        // pending.
        if (!PendingItem(&itemId, &slot) || !pet) return;
        KDialogBase* skill = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kChoiceSkillKind) : nullptr;
        // If the skill window is already open it keeps the pet it has, and this choice is dropped
        // without a message.
        if (!skill || !skill->IsHidden()) return;
        if (pet->nState == 2) {
            ChoiceMessage(13749);
            ShowAgain();
            return;
        }
        if (auto* learn = dynamic_cast<KOrvanPetSkillDlg*>(skill)) {
            // The pet's state is handed over first, then the overload without arguments runs, and
            // only then is the window shown, so it opens with this pet's skills.
            learn->UpdatePetLearnState(LearnStateOf(*pet));
            learn->UpdatePetLearnState();
        }
        KWindowManager::Instance()->ShowDialog(eShow_Show, kChoiceSkillKind, 0);
        return;
    }
    case EPFT_P2PTrade:
        if (!pet) return;
        // While the fuse feature is on, a pet in pact state 1 can't be put into a trade. With the
        // feature off, the pact state is not looked at.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && pet->oFuse && pet->oFuse->byPactState == 1) {
            ChoiceMessage(13892);
            return;
        }
        if (const KPlayerFace player = KPlayerFace::MainPlayer()) {
            SPCTOPCTRADESELECT record;
            record.byUpdateType = EPTU_PetAdd;
            record.qwPetID = pet->qwPetID;
            player.execC2SPCTOPCTradeSelectItem(record);
        }
        return;
    case EPFT_Potential: {
        const SITEMATTR* item = PendingItem(&itemId, &slot);
        // The item is looked up again at this point, as it belongs to the backpack and may have
        // changed since this window was opened.
        if (!item || item->byFunction != kChoicePotentialItem || !pet) return;
        auto* potential = KWindowManager::Exists()
                              ? KWindowManager::Instance()->FindDialog<KOrvanPetPotentialDlg>(KOrvanPetPotentialDlg::kKind)
                              : nullptr;
        if (!potential) return;
        // The pet is set before the window is shown, so it does not open on an earlier one.
        potential->SetPet(pet->qwPetID, m_nSelectedIndex);
        potential->ShowWindow(eShow_ShowLock, 0);
        return;
    }
    case EPFT_LevelItem: {
        const SITEMATTR* item = PendingItem(&itemId, &slot);
        if (!item || item->byFunction != kChoiceLevelItem || !pet || !CPetManager::Exists()) return;
        const int32_t a = item->GetArgument(0), b = item->GetArgument(1);
        const int32_t top = CPetManager::Instance()->GetMaxRankLevByPetID(pet->wKindID);
        const int32_t start = CPetManager::Instance()->GetMinRankLevByPetID(pet->wKindID);
        // The first test that fits decides. Take arguments 10 and 30 and a pet kind ranging from 1
        // to 50: level 9 gets 13801, level 12 sends the request, and level 30 gets 13769 because
        // the item would not raise it. With a second argument of 60 the answer is 13772, as that
        // lies above the top.
        if (pet->byLevel < a)
            ChoiceMessage(13801);
        else if (b > top || b < start)
            ChoiceMessage(13772);
        else if (b == start || b <= pet->byLevel)
            ChoiceMessage(13769);
        else
            pet_window_requests::SendItemOnPet(24, pet->qwPetID, itemId, 0);
        return;
    }
    case EPFT_ContractStone: {
        const SITEMATTR* item = PendingItem(&itemId, &slot);
        if (!item || item->byFunction != kChoiceStoneItem || !pet) return;
        // The message appears if there is no fuse record or if the first stone position exists but
        // is empty. A record without any positions passes this test and ends silently on the next
        // check, so front() is not called on an empty list.
        if (!pet->oFuse || (!pet->oFuse->vecStone.empty() && pet->oFuse->vecStone.front().vecData.empty())) {
            ChoiceMessage(13896);
            return;
        }
        if (pet->oFuse->vecStone.empty()) return;
        // The item's first argument is cut to eight bits for the request, so 256 would arrive as
        // 0.
        pet_window_requests::SendItemOnPet(34, pet->qwPetID, itemId, uint8_t(item->GetArgument(0)));
        return;
    }
    case EPFT_SoulPact: {
        // Each refusal in this case also calls ChoiceFuncView(0), since this window is already
        // hidden at that point.
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) || !pet || !pet->oFuse) {
            ChoiceFuncView(0);
            return;
        }
        if (pet->oFuse->byPactState == 1) {
            ChoiceFuncView(0);
            ChoiceMessage(13892);
            return;
        }
        KDialogBase* pact = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kChoiceSoulPactKind) : nullptr;
        if (!pact) return;
        auto* soulPact = dynamic_cast<KOrvanPetSoulPactDlg*>(pact);
        // Choosing while the pact window is open closes it: its pet is reset to 0 first, then it
        // is hidden and the NPC view toggled. Otherwise a fuse value above 0 is needed to open it.
        if (!pact->IsHidden()) {
            if (soulPact) soulPact->SetPetID(0);
            KWindowManager::Instance()->ShowDialog(eShow_Hide, kChoiceSoulPactKind, 0);
            ChoiceFuncView(0);
        } else if (pet->oFuse->wFuseValue > 0) {
            // As with the potential window, the pet goes in before the window is shown.
            if (soulPact) soulPact->SetPetID(pet->qwPetID);
            pact->ShowWindow(eShow_Show, 0);
        } else {
            ChoiceFuncView(0);
        }
        return;
    }
    case EPFT_FuseItem: {
        const SITEMATTR* item = PendingItem(&itemId, &slot);
        if (!item || item->byFunction != kChoiceFuseItem || !pet) return;
        if (!pet->oFuse) {
            ChoiceMessage(82502);
            return;
        }
        pet_window_requests::SendItemOnPet(35, pet->qwPetID, itemId, 0);
        return;
    }
    default: return;
    }
    K_GUARD_END(u"KOrvanChosPetDlg::OnOK")
}

// Handles the reply to the question OnOK asked for the two item functions. The window, pet and
// item are all looked up anew, because any of them may have gone while the box was open. Code 57
// sends request 14 with the item's first argument; any other code is taken as 58 and sends 15 with
// the backpack slot.
void KOrvanChosPetDlg::ItemUseAnswer(uint16_t code, bool yes) {
    K_GUARD_BEGIN
    KOrvanChosPetDlg* window = Find();
    if (yes && window) {
        uint32_t itemId = 0;
        uint8_t slot = 0;
        const SITEMATTR* item = window->PendingItem(&itemId, &slot);
        const SPetAttrInfo* pet = window->SelectedPet();
        const uint8_t wanted = code == 57 ? kChoiceItem66 : kChoiceItem67;
        if (!pet)
            ChoiceLogGone(u"KOrvanChosPetDlg::ItemUseAnswer()");
        else if (!item || item->byFunction != wanted)
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanChosPetDlg::ItemUseAnswer() no pending item of kind %d\n",
                                                int32_t(wanted));
        else
            pet_window_requests::SendItemOnPet(code == 57 ? 14 : 15, pet->qwPetID, itemId,
                                               code == 57 ? uint8_t(item->GetArgument(0)) : slot);
    }
    // Only code 57 hides the window, and it does so for a yes and a no alike.
    if (code == 57 && window) window->ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanChosPetDlg::ItemUseAnswer")
}

void KOrvanChosPetDlg::ReleaseAnswer(bool yes) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    KOrvanChosPetDlg* window = Find();
    const SPetAttrInfo* pet = window ? window->SelectedPet() : nullptr;
    // Tells whether the player is led back to the NPC's view at the end: on a no, and on a yes
    // refused because of the pact. A pet that has vanished is logged without going back.
    bool back = !yes;
    if (yes && !pet) {
        ChoiceLogGone(u"KOrvanChosPetDlg::ReleaseAnswer()");
    } else if (yes && CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && pet->oFuse && pet->oFuse->byPactState == 1) {
        ChoiceMessage(13892);
        back = true;
    } else if (yes) {
        // window can be used without a test here, since a non-null pet came from it. The index is
        // stored before the request goes out and is the same one the request carries.
        player.PetState()->m_nReleasePetIndex = window->m_nSelectedIndex;
        player.C2SReleasePet(window->m_nSelectedIndex, pet->wKindID);
    }
    // The view is toggled only while the player is still in the talk state, so an answer given
    // after the talk has ended does not bring it up.
    if (back && ChoicePlayerTalking(player)) player.ToggleNpcFuncView(2, 54, 0);
    K_GUARD_END(u"KOrvanChosPetDlg::ReleaseAnswer")
}
