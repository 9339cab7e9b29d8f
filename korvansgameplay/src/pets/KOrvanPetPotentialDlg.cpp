// The pet potential window (pets/KOrvanPetPotentialDlg.h): the pet is
// kept by its id and looked up in the player's pet list at each use; the
// stars without tiers, the growth rows, OK, the 50/29 request and the
// level-change effect on the pet.
#include "pets/KOrvanPetPotentialDlg.h"

#include <algorithm>

#include "audio/KAudioManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemOperationCycle.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "actors/KSkeletalMeshActor.h"
#include "render/KRenderInterface.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

// Shows one pet's potential level as stars and growth rows, and lets the player spend a stone to
// raise it. SetPet names the pet before the window is shown; showing it records the current level,
// writes the title and refreshes the stone and OK. OK leads through a confirmation box, or
// straight on when the question is skipped, to Send, which writes the request. The outcome is not
// handled as a reply here: the drawing code compares the pet's level with the last one shown and
// announces a difference. The pet may leave the list at any moment, so the methods that look it up
// test for null.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetPotentialDlg, KOrvanPotentialDlgBase, 0)

void KOrvanPetPotentialDlg::class_PropertiesSetup() {}

namespace PetPotentialDlg {

constexpr KColor kWhite{255, 255, 255, 255};
constexpr int32_t kStarX[10] = {153, 176, 199, 222, 245, 153, 176, 199, 222, 245};
constexpr int32_t kStarY[10] = {84, 84, 84, 84, 84, 105, 105, 105, 105, 105};

void Debug(const char16_t* text) { CItemOperationCycle::DebugLine(KBasicString(text)); }

// Gives an empty string while there is no window manager, which DrawText then skips.
KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// With right set, x is the right edge and the start is found by subtracting the text width: x =
// 200 and a width of 30.5 start the text at 169. The width is measured with 14, so right alignment
// fits text drawn at size 14.
void DrawText(const KBasicString& text, int32_t x, int32_t y, int32_t size, const KColor& colour, bool right) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || text.IsEmpty()) return;
    const int32_t at = right ? int32_t(float(x) - renderer->CalcTextWidth(text.c_str(), 14, 0)) : x;
    renderer->DrawText(at, y, text.c_str(), &colour, 0, 1, size);
}

}  // namespace PetPotentialDlg

namespace PetPotentialDlg {

// Two decimals padded on the left to five characters. (The engine's
// formatter takes the precision off a %f width a second time, so "%5.2f"
// would not pad.)
KBasicString Fixed(double value) {
    KBasicString digits;
    digits.sprintf(u"%.2f", value);
    KBasicString out;
    // 7.5 becomes "7.50" and gets one space, while "123.45" already has six characters and passes
    // unpadded.
    for (int32_t k = digits.Length(); k < 5; ++k) out += u" ";
    out += digits;
    return out;
}

}  // namespace PetPotentialDlg

// Builds the two texts of one row from the growth values and the level. At level 3 the percentage
// is 6: row 0 with a growth of 12.5 gives "12.50" and a bonus of " 0.75", while row 2 has no
// growth value and gives " 0.00" and " 6.00%".
KOrvanPetPotentialDlg::SRow KOrvanPetPotentialDlg::RowText(int32_t row, const float growth[4], int32_t level) {
    K_GUARD_BEGIN
    SRow out;
    // Maps a row to its index in growth; -1 marks a row without a growth value, whose bonus is
    // shown as a bare percentage. Rows 0, 1, 4 and 5 read growth 0 to 3, so an entry here must
    // stay below 4.
    static constexpr int32_t kGrowth[8] = {0, 1, -1, -1, 2, 3, -1, -1};
    // A row outside the table yields empty texts instead of reading past kGrowth.
    if (row < 0 || row >= 8) return out;
    const float base = kGrowth[row] >= 0 ? growth[kGrowth[row]] : 0.0f;
    // Two percent for each level, the same step that RenderPotentialBaseConst prints as "2%";
    // change both together.
    const double percent = double(level) * 2.0;
    out.strBase = PetPotentialDlg::Fixed(double(base));
    if (kGrowth[row] < 0) {
        out.strBonus = PetPotentialDlg::Fixed(percent);
        out.strBonus += u"%";
    } else {
        out.strBonus = PetPotentialDlg::Fixed(percent * double(base) / 100.0);
    }
    return out;
    K_GUARD_END(u"KOrvanPetPotentialDlg::RowText")
}

// The base class runs first, because the lines after it override one of its star pictures and read
// the child list. The positions 6 to 23 used here are tied to the layout's child order.
void KOrvanPetPotentialDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanPotentialDlgBase::InitWindow();
    m_apStar[2] = nullptr;  // two star pictures only
    const int32_t n = m_vecChild.Count();
    // A layout with too few children gives null here, and the users of these pointers test for
    // that.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    for (int32_t k = 0; k < 8; ++k) {
        m_apValueRow[k] = child(6 + k);
        m_apLevelRow[k] = child(14 + k);
        if (m_apLevelRow[k] && KSystemConfig::IsEnglishRegionLoaded()) m_apLevelRow[k]->MoveToDelta(0, 8);
    }
    // The cast leaves null when the child is missing or is not a rich editor, so the paragraphs
    // below are added only to a real one.
    for (int32_t k = 0; k < 2; ++k) m_apEditor[k] = dynamic_cast<KRichEditorBase*>(child(22 + k));
    if (m_apEditor[0]) m_apEditor[0]->AddParagraph(PetPotentialDlg::UIText(6720), PetPotentialDlg::kWhite, 0, 1);
    if (m_apEditor[1]) m_apEditor[1]->AddParagraph(PetPotentialDlg::UIText(6721), PetPotentialDlg::kWhite, 0, 1);
    RefreshPetPotentialStonePic();
    K_GUARD_END(u"KOrvanPetPotentialDlg::InitWindow")
}

// Has to run before the window is shown, since OnShowWindow hides it again when no pet is found.
// The id serves the lookup and the index goes into the request, so both must describe the same
// pet.
void KOrvanPetPotentialDlg::SetPet(uint64_t petId, int32_t petIndex) {
    K_GUARD_BEGIN
    m_qwPetId = petId;
    m_bHasPet = 1;
    m_nPetIndex = petIndex;
    K_GUARD_END(u"KOrvanPetPotentialDlg::SetPet")
}

// Null covers two cases, no pet set and a pet no longer in the list. The flag decides whether a
// pet is set, not the value of the id. Take the pointer anew in each method rather than storing
// it.
const SPetAttrInfo* KOrvanPetPotentialDlg::Pet() const {
    K_GUARD_BEGIN
    return m_bHasPet ? SPetAttrLists::Find(m_qwPetId) : nullptr;
    K_GUARD_END(u"KOrvanPetPotentialDlg::Pet")
}

int KOrvanPetPotentialDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        const SPetAttrInfo* pet = Pet();
        if (!pet) {
            // Without a pet there is nothing to show, so the window is hidden and the base class
            // is not told of a showing.
            ShowWindow(eShow_Hide, 0);
            return 0;
        }
        // Taken before the first drawing, so that RenderPotentialStar sees no difference and
        // opening the window does not play the level-change effect.
        m_byShownLevel = pet->byPotentialLev;
        m_bSkipConfirm = 0;
        KBasicString title;
        title.sprintf(u"%s  %s", pet->Name().c_str(), PetPotentialDlg::UIText(25041).c_str());
        KBasicString cut;
        int32_t shortened = 0;
        StringTooLongProcess1(cut, 260, 14, shortened, KBasicString(u"..."), title);
        SetStaticText(cut, 0);
        OnUpdate();
    } else {
        // Forgets the pet on hiding, so SetPet is needed before the next showing. The skipped
        // question is dropped as well and does not carry over to another pet.
        m_bHasPet = 0;
        m_qwPetId = 0;
        m_nPetIndex = kNoPet;
        m_bSkipConfirm = 0;
    }
    return KDialogBase::OnShowWindow(shown);
    K_GUARD_END(u"KOrvanPetPotentialDlg::OnShowWindow")
}

int KOrvanPetPotentialDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanPetPotentialDlg::OnCommand")
}

int32_t KOrvanPetPotentialDlg::GetPetPotentialStoneNum() const {
    K_GUARD_BEGIN
    int32_t count = 0;
    PotentialRules::FirstHeldStone(kStoneList, count);
    return count;
    K_GUARD_END(u"KOrvanPetPotentialDlg::GetPetPotentialStoneNum")
}

void KOrvanPetPotentialDlg::RefreshPetPotentialStonePic() {
    K_GUARD_BEGIN
    int32_t count = 0;
    const uint32_t id = PotentialRules::FirstHeldStone(kStoneList, count, true);
    // An id of 0 means no stone was found; the icon then keeps its former picture.
    if (id) SetStoneIcon(id, count, true);
    K_GUARD_END(u"KOrvanPetPotentialDlg::RefreshPetPotentialStonePic")
}

// The icon takes a 16-bit count, so the number is capped first: 70000 shows as 65535, where a bare
// cast would give 4464.
void KOrvanPetPotentialDlg::UpdatePetPotentialStoneNum() {
    K_GUARD_BEGIN
    if (m_pStoneIcon) m_pStoneIcon->SetShowCount(uint16_t(std::min(GetPetPotentialStoneNum(), 0xFFFF)));
    K_GUARD_END(u"KOrvanPetPotentialDlg::UpdatePetPotentialStoneNum")
}

// The icon is set before its count, because SetStoneIcon is given a count too and the later call
// decides what is shown.
void KOrvanPetPotentialDlg::OnUpdate() {
    K_GUARD_BEGIN
    RefreshPetPotentialStonePic();
    UpdatePetPotentialStoneNum();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanPetPotentialDlg::OnUpdate")
}

void KOrvanPetPotentialDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = Pet();
    // Needs a stone, a pet that still exists and a level below 10. At level 10 the button stays
    // off, matching the test in OnOK.
    SetOK(GetPetPotentialStoneNum() > 0 && pet && pet->byPotentialLev < 10);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetPotentialDlg::UpdateButtonState")
}

// Checks the item being used and the stone before anything is written, so a refusal returns false
// with no message sent.
bool KOrvanPetPotentialDlg::Send(int32_t petIndex) {
    K_GUARD_BEGIN
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    const SITEMATTR* used = backpack ? CItemOperationCycle::ItemRow(backpack->GetUseItemInfo()->dwUseItemID) : nullptr;
    int32_t count = 0;
    const uint32_t stone = PotentialRules::FirstHeldStone(kStoneList, count, true);
    const SITEMATTR* stoneRow = CItemOperationCycle::ItemRow(stone);
    // Both the item the backpack has in use and the stone found must have a record of kind
    // kFunctionKind.
    if (!used || !stoneRow || used->byFunction != kFunctionKind || stoneRow->byFunction != kFunctionKind) return false;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 50, 29);
    // The write order is the layout of the body: four bytes of stone id, then one byte each for
    // 29, 0, the pet index and 0, eight bytes in all. The index travels as a single byte.
    message.WriteU32(stone);
    message.WriteU8(29);
    message.WriteU8(0);
    message.WriteU8(uint8_t(petIndex));
    message.WriteU8(0);
    return SendGameMessage(message, false) >= 0;
    K_GUARD_END(u"KOrvanPetPotentialDlg::Send")
}

void KOrvanPetPotentialDlg::OnOK() {
    K_GUARD_BEGIN
    SetOK(false);
    const SPetAttrInfo* pet = Pet();
    if (!pet) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KOrvanPetPotentialDlg::OnOK() no record of pet 0x%llx\n",
                                            static_cast<unsigned long long>(m_qwPetId));
        PetPotentialDlg::Debug(u"(Debug)No m_pTempPetAttr At PetPotentialDlg::OnOK");
        ShowWindow(eShow_Hide, 0);
        return;
    }
    // The level is tested again here, as it may have changed since the button was last updated.
    if (pet->byPotentialLev > 9) {
        CItemOperationCycle::ShowMessage(kMaxLevelText);
        return;
    }
    if (m_bSkipConfirm) {
        Send(m_nPetIndex);
        return;
    }
    KOrvansWindowManager::MessageBox(13764, pet->Name(), nullptr, 0, 24, this,
                                     &KOrvanPetPotentialDlg::OnConfirmUseItemFunction, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                     0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanPetPotentialDlg::OnOK")
}

// The answer arrives later, when the window may be gone, so it is looked up again by its kind.
// Answer 8 sends the request; 16 runs OnUpdate, which brings back the OK button that OnOK switched
// off.
void KOrvanPetPotentialDlg::OnConfirmUseItemFunction(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    auto* dlg = KWindowManager::Find<KOrvanPetPotentialDlg>(kKind);
    if (!dlg) return;
    if (answer == 8) dlg->Send(dlg->m_nPetIndex);
    else if (answer == 16) dlg->OnUpdate();
    K_GUARD_END(u"KOrvanPetPotentialDlg::OnConfirmUseItemFunction")
}

// Draws the stars and also notices level changes, so a request's result is announced at the next
// drawing after the pet's record changes.
void KOrvanPetPotentialDlg::RenderPotentialStar(const KPoint& origin) {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = Pet();
    if (!pet) {
        PetPotentialDlg::Debug(u"(Debug)No m_pTempPetAttr At PetPotentialDlg::RenderPotentialStar");
        ShowWindow(eShow_Hide, 0);
        DrawStars(origin, PotentialRules::PetStars(0), PetPotentialDlg::kStarX, PetPotentialDlg::kStarY);
        return;
    }
    const int32_t level = pet->byPotentialLev;
    DrawStars(origin, PotentialRules::PetStars(level), PetPotentialDlg::kStarX, PetPotentialDlg::kStarY);
    // The usual case: the level is as last shown and nothing is announced.
    if (level == m_byShownLevel) return;
    const bool rose = level > m_byShownLevel;
    // Stored before the effects, so one change is announced once and not at each drawing. A jump
    // from 3 to 5 between two drawings counts as one rise.
    m_byShownLevel = uint8_t(level);
    if (rose) {
        // The pet on duty, found by its id among the pawns.
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The pawn is null when the pet is not found on duty; the attachment is then left out, but
        // the message and the sound still follow.
        KPawnBase* pawn = main ? main.GetOnDutyPetActor(pet->qwPetID) : nullptr;
        if (pawn)
            pawn->SpawnEffectAttachment(KBasicString(u"APOST01.000"), KBasicString(u"NONE"), KVector3{0.0f, 0.0f, 0.0f}, 1);
    }
    CItemOperationCycle::ShowMessage(rose ? 50080 : 50081);
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MAGHIT"), KBasicString(rose ? u"014" : u"FAILURE"),
                                               1, nullptr, nullptr, 0.0, 0);
    K_GUARD_END(u"KOrvanPetPotentialDlg::RenderPotentialStar")
}

void KOrvanPetPotentialDlg::RenderPotentialBaseConst(const KPoint& origin) {
    K_GUARD_BEGIN
    const SPetAttrInfo* pet = Pet();
    if (!pet) {
        PetPotentialDlg::Debug(u"(Debug)No m_pTempPetAttr At PetPotentialDlg::RenderPotentialBaseConst");
        return;
    }
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (int32_t i = 0; i < 8; ++i) {
        // Kept in m_aDrawnRow even when the row's picture is missing from the layout.
        m_aDrawnRow[i] = RowText(i, pet->afGrowth, pet->byPotentialLev);
        if (KWindowBase* row = m_apValueRow[i]) {
            const int32_t x = origin.x + row->m_nX, y = origin.y + row->m_nY;
            PetPotentialDlg::DrawText(KBasicString(u"+"), x + 55, y + 16, 16, KColor{255, 255, 0, 255}, false);
            // The base value ends at x + 50, the plus stands at x + 55 and the bonus starts at x +
            // 64, so the numbers line up around the plus whatever their width.
            PetPotentialDlg::DrawText(m_aDrawnRow[i].strBase, x + 50, y + 18, 14, PetPotentialDlg::kWhite, true);
            PetPotentialDlg::DrawText(m_aDrawnRow[i].strBonus, x + 64, y + 18, 14, KColor{255, 255, 0, 255}, false);
        }
        if (KWindowBase* row = m_apLevelRow[i]) {
            const int32_t x = origin.x + row->m_nX, y = origin.y + row->m_nY;
            const KColor green{255, 0, 255, 0};
            // The English layout puts this pair 10 further to the right.
            PetPotentialDlg::DrawText(KBasicString(u"+"), x + (english ? 77 : 67), y - 2, 16, green, false);
            PetPotentialDlg::DrawText(KBasicString(u"2%"), x + (english ? 87 : 77), y, 14, green, false);
        }
    }
    K_GUARD_END(u"KOrvanPetPotentialDlg::RenderPotentialBaseConst")
}

// The rows come first; if the pet is gone they only return, and the star part after them hides the
// window.
void KOrvanPetPotentialDlg::RenderCached(const KPoint& origin) {
    K_GUARD_BEGIN
    RenderPotentialBaseConst(origin);
    RenderPotentialStar(origin);
    K_GUARD_END(u"KOrvanPetPotentialDlg::RenderCached")
}
