// KOrvanPetSoulPactDlg: the contract game (the board, the 82/27 requests
// and the server's start, the pointer's steps, bombs and the end).
#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemOperationCycle.h"
#include "items/KOrvanAutoPutItem.h"
#include "pets/KOrvanPetSoulPactConfirmDlg.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "pets/PetManager.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

namespace {

constexpr KColor kGameWhite = TipColor(0xFFFFFFFF);
constexpr KColor kGameGreen = TipColor(0x00DC00FF);
constexpr KColor kGameMagenta = TipColor(0xFF00FFFF);
// Both are timer values in the unit of the elapsed time TickWindow receives. kFirstDraw runs from
// an accepted start to the first lit cell, kPause from a cell lit during a pause to the next move.
constexpr float kFirstDraw = 0.2f;
constexpr float kPause = 0.3f;

// Ids below kUIStringCount are looked up among the UI strings, all others in the string info
// table. If the manager in question does not exist the text stays empty, so callers need no check
// of their own.
KBasicString GameText(uint32_t id) {
    KBasicString out;
    if (id >= uint32_t(KOrvansWindowManager::kUIStringCount)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    } else if (KWindowManager::Exists()) {
        KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    }
    return out;
}

// The payload is little endian and has no alignment guarantee, so these readers assemble values
// byte by byte. ReadU16 turns the bytes 0x29 0x01 into 0x0129, which is 297.
uint64_t ReadU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more does not shift
// into the sign bit of an int. The cast at the end gives the sign back.
int32_t ReadI32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

void DropStart(const char16_t* why, int32_t a, int32_t b) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KOrvanPetSoulPactDlg::S2CUpdateMoveCountAndStart() %s (%d, %d)\n",
                                        why, a, b);
}

// The index of the first contract stone without stone data, or -1.
int32_t FirstOpenStone(const SPetAttrInfo* pet) {
    // A null pet counts as having no open stone, which lets UpdateBtnState pass Pet() without
    // testing it.
    if (!pet || !pet->oFuse) return -1;
    const std::vector<SPetContractStone>& stones = pet->oFuse->vecStone;
    for (size_t i = 0; i < stones.size(); ++i)
        if (stones[i].vecData.empty()) return int32_t(i);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- the board

KBasicString KOrvanPetSoulPactDlg::GetGroupTalentIconName(uint32_t groupId) {
    K_GUARD_BEGIN
    const SPetGroupTalentData* group = nullptr;
    if (CPetManager::Exists() && CPetManager::Instance()->GetPetGroupTalentInfo(groupId, group) == 0 && group &&
        !group->strText.IsEmpty())
        return group->strText;
    // A failed lookup, a null group and an empty text all end in this fixed icon name, so every
    // cell gets a name to draw.
    return KBasicString(u"PETTRANS.PETSK30");
    K_GUARD_END(u"KOrvanPetSoulPactDlg::GetGroupTalentIconName")
}

void KOrvanPetSoulPactDlg::ClearContrastTableTextInfo() { K_GUARD_BEGIN m_vecContrast.clear();  K_GUARD_END(u"KOrvanPetSoulPactDlg::ClearContrastTableTextInfo") }

// Rebuilds the board from the pet's record. m_abBombCell and m_vecContrast are filled in the same
// pass, one entry per cell in cell order, so a stop position indexes both directly: CheckIsBomb
// reads the first, OnAgreeGetSoulPact the second.
void KOrvanPetSoulPactDlg::SetSkillIcon(uint64_t petId) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = player && petId ? player.GetPetAttrInfo(petId) : nullptr;
    // This return comes before anything is cleared, so a call for an absent pet or one with a fuse
    // value of 0 leaves the previous board as it was.
    if (!pet || !pet->oFuse || pet->oFuse->wFuseValue == 0) return;
    for (int32_t& bomb : m_abBombCell) bomb = 0;
    ClearContrastTableTextInfo();
    const std::vector<uint8_t>& bytes = pet->oFuse->vecTwelve;
    for (int32_t i = 0; i < kCells; ++i) {
        // A record without its twelve bytes yet shows bombs everywhere.
        const uint8_t byte = size_t(i) < bytes.size() ? bytes[size_t(i)] : kBombByte;
        SContrastEntry entry;
        entry.nIndex = i;
        const SPetGroupTalentData* group = nullptr;
        // A byte whose group cannot be found is treated as a bomb too. The tests short-circuit, so
        // the bomb byte itself is never looked up here and group is non-null in the other branch.
        if (byte == kBombByte || !CPetManager::Exists() ||
            CPetManager::Instance()->GetPetGroupTalentInfo(byte, group) != 0 || !group) {
            entry.vecLine.push_back(GameText(13843));
            entry.nKind = kBombKind;
            m_abBombCell[i] = 1;
        } else {
            // The kinds and the bonus lists are numbered crosswise: kind 1 reads vecBonus2 and
            // kind 2 reads vecBonus1. Any other kind keeps its entry but gets no lines.
            entry.nKind = group->nGroupKind;
            for (const SPetTalentData* talent : group->vecTalent) {
                if (!talent) continue;
                const std::vector<std::pair<int32_t, int32_t>>* list =
                    entry.nKind == 1 ? &talent->vecBonus2 : entry.nKind == 2 ? &talent->vecBonus1 : nullptr;
                if (!list) continue;
                for (const auto& [type, value] : *list) entry.vecLine.push_back(BoardBonusLine(type, value));
            }
        }
        // The entry is added even when the cell has no picture; skipping it would shift the index
        // of each later cell.
        m_vecContrast.push_back(std::move(entry));
        if (m_apCell[i]) {
            m_apCell[i]->SetItemPic(GetGroupTalentIconName(byte), 0);
            m_apCell[i]->ShowWindow(eShow_Show, 0);
        }
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::SetSkillIcon")
}

// ---------------------------------------------------------------- starting

void KOrvanPetSoulPactDlg::OnBtnStart() {
    K_GUARD_BEGIN
    if (m_bRunning || !m_pStartBtn || m_pStartBtn->m_nButtonState == eButtonState_Disabled) return;
    // A filled lucky stone slot starts at once. Without one the player is asked first, and the
    // start then goes through ConfirmNoPreventBombMessage with this window as owner.
    if (!m_oLuckyStone.IsEmpty()) {
        StartSeletSoulPace();
        return;
    }
    KOrvansWindowManager::MessageBox(13851, nullptr, nullptr, 0, 24, this,
                                     &KOrvanPetSoulPactDlg::ConfirmNoPreventBombMessage, 4, 4, 1, 0, 0, 0, nullptr, 0,
                                     0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnBtnStart")
}

// Receives the answer to the box OnBtnStart opens. The owner pointer is only compared with Find()
// before it is used, since it may point to a window that no longer exists. Answer 8 is the one
// that starts the game.
void KOrvanPetSoulPactDlg::ConfirmNoPreventBombMessage(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    auto* window = static_cast<KOrvanPetSoulPactDlg*>(owner);
    // The box may answer after the window went: only the live window starts.
    if (answer != 8 || !window || window != Find()) return;
    window->StartSeletSoulPace();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::ConfirmNoPreventBombMessage")
}

// Checks the pet, the stone and the items and sends the start request. It does not set m_bRunning:
// the game runs only once S2CUpdateMoveCountAndStart has accepted the server's reply. The last
// game's rounds, stops and pressed cells are cleared first, even if a later check then stops the
// start.
void KOrvanPetSoulPactDlg::StartSeletSoulPace() {
    K_GUARD_BEGIN
    m_vecRound.clear();
    m_vecStop.clear();
    for (int32_t i = 0; i < kCells; ++i) SetCellPressed(i, 0);
    if (!CItemOperationCycle::Backpack()) return;
    const SPetAttrInfo* pet = Pet();
    if (!pet) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSoulPactDlg::StartSeletSoulPace() the pet %lld is gone\n",
                                            static_cast<long long>(m_qwPetID));
        UpdateBtnState();
        return;
    }
    const int32_t stone = FirstOpenStone(pet);
    if (stone < 0) return;
    // The items must still lie where they were put in: a slot whose item
    // went is emptied and nothing is sent.
    const bool requirementHeld = !m_oRequirement.IsEmpty() &&
                                 CItemOperationCycle::BackpackItem(m_oRequirement.unItemID, m_oRequirement.nIndex);
    // An empty lucky stone slot passes because that stone is optional, while an empty requirement
    // slot fails the check above.
    const bool luckyHeld = m_oLuckyStone.IsEmpty() ||
                           CItemOperationCycle::BackpackItem(m_oLuckyStone.unItemID, m_oLuckyStone.nIndex);
    if (!requirementHeld || !luckyHeld) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSoulPactDlg::StartSeletSoulPace() %s is no longer in its backpack slot\n",
                                            requirementHeld ? u"the lucky stone" : u"the required item");
        // The slots are released before UpdateBtnState runs, because it reads m_oRequirement to
        // decide whether the start button may come back.
        if (!requirementHeld) ReleaseSlot(m_oRequirement);
        if (!luckyHeld) ReleaseSlot(m_oLuckyStone);
        UpdateLuckyStoneIcon();
        UpdateRequirementIcon();
        UpdateBtnState();
        return;
    }
    // m_bRunning is still 0 while the reply is on its way, so the disabled state is what makes
    // OnBtnStart ignore a second click. UpdateBtnState enables the controls again.
    if (m_pStartBtn) m_pStartBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (m_pThirdBtn) m_pThirdBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (m_pAutoPut) {
        m_pAutoPut->EnableCheckBox(0);
        m_pAutoPut->m_bActive = 0;
    }
    C2SContractGameReq(pet->qwPetID, uint8_t(stone), eContract_Start, m_oRequirement.unItemID, m_oLuckyStone.unItemID);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::StartSeletSoulPace")
}

// Builds every 82/27 request of the game. The field order is the wire format: pet id, the two
// values, a zero byte, stone, operation, a zero byte, 20 bytes after the header. What the values
// mean depends on the operation: a start carries the two item ids, a protected bomb carries
// m_nProtection, and the others send zeros.
int KOrvanPetSoulPactDlg::C2SContractGameReq(uint64_t petId, uint8_t stone, uint8_t operation, uint32_t valueA,
                                              uint32_t valueB) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 82, 27);
    message.WriteU64(petId);
    message.WriteU32(valueA);
    message.WriteU32(valueB);
    message.WriteU8(0);
    message.WriteU8(stone);
    message.WriteU8(operation);
    message.WriteU8(0);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::C2SContractGameReq")
}

// Reads the server's start: pet id at byte 0, protection at 12, round count at 16, stone index at
// 17, then one 16-bit step per round from kStartHead. Bytes 8 to 11 are not read. All checks come
// before the game state is touched, so a rejected message returns -1 and changes nothing but
// m_nProtection, which is reset first.
int KOrvanPetSoulPactDlg::S2CUpdateMoveCountAndStart(const uint8_t* payload, size_t size) {
    K_GUARD_BEGIN
    m_nProtection = 0;
    if (!payload || size < kStartHead) {
        DropStart(u"a start shorter than its head", int32_t(size), int32_t(kStartHead));
        return -1;
    }
    const uint64_t petId = ReadU64(payload);
    const int32_t protection = ReadI32(payload + 12);
    const int32_t rounds = payload[16];
    const int32_t stoneIndex = payload[17];
    // This bound has to hold before the loop below writes one awStep entry per round.
    if (rounds > kMaxRounds) {
        DropStart(u"more rounds than the game keeps", rounds, kMaxRounds);
        return -1;
    }
    // Three rounds, for example, need kStartHead + 6 bytes. Without this test the step loop could
    // read past the payload.
    if (size < kStartHead + 2 * size_t(rounds)) {
        DropStart(u"fewer step values than rounds", int32_t(size), rounds);
        return -1;
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = player ? player.GetPetAttrInfo(petId) : nullptr;
    if (!pet || petId != m_qwPetID || !pet->oFuse || pet->oFuse->wFuseValue == 0) {
        // The ids are cut to their low 32 bits for the log line, while the comparison above uses
        // all 64.
        DropStart(u"a start for another pet", int32_t(petId), int32_t(m_qwPetID));
        return -1;
    }
    const std::vector<SPetContractStone>& stones = pet->oFuse->vecStone;
    if (stoneIndex >= int32_t(stones.size())) {
        DropStart(u"a stone index past the stones", stoneIndex, int32_t(stones.size()));
        return -1;
    }
    const SPetContractStone& stone = stones[size_t(stoneIndex)];
    if (!stone.vecData.empty()) {
        DropStart(u"a start for a filled stone", stoneIndex, int32_t(stone.vecData.size()));
        return -1;
    }
    // A stone is played with as many rounds as its id says, so a stone with id 3 accepts only a
    // start of 3 rounds. Zero rounds are refused because m_nRoundIndex would begin at -1.
    if (int32_t(stone.byStoneID) != rounds || rounds == 0) {
        DropStart(u"a round count that is not the stone id", rounds, int32_t(stone.byStoneID));
        return -1;
    }
    if (protection > 0) m_nProtection = protection;
    m_vecRound.clear();
    m_vecStop.clear();
    m_oStart = SStartCopy{};
    m_oStart.qwPetID = petId;
    m_oStart.byRounds = uint8_t(rounds);
    m_oStart.byStone = uint8_t(stoneIndex);
    for (int32_t i = 0; i < rounds; ++i) {
        const uint16_t step = ReadU16(payload + kStartHead + 2 * size_t(i));
        m_oStart.awStep[i] = step;
        // Each counter holds the moves from the game's start to that round's stop. Inserting at
        // the front puts the first round last, which is why m_nRoundIndex starts at rounds - 1 and
        // counts down. Steps 5 and 3 give 41 and then 51, stored as {51, 41}: the first round ends
        // after 41 moves and the second 10 moves later.
        m_vecRound.insert(m_vecRound.begin(), int32_t(step) + 36 + 12 * i);
    }
    m_fStepTimer = kFirstDraw;
    m_nRoundIndex = rounds - 1;
    m_bRunning = 1;
    m_bBomb = 0;
    m_nPosition = 0;
    // The game begins in a pause, so the first expired timer only lights cell 0 and uses up no
    // move.
    m_bPause = 1;
    for (int32_t i = 0; i < kCells; ++i) SetCellPressed(i, 0);
    return 0;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::S2CUpdateMoveCountAndStart")
}

// ---------------------------------------------------------------- stepping

void KOrvanPetSoulPactDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    // A timer of 0 means nothing is scheduled. Each expiry takes one step and then sets a new
    // value instead of adding to the old one, so a long frame still moves the pointer only once.
    if (!m_bRunning || !(m_fStepTimer > 0.0f)) return;
    m_fStepTimer -= float(elapsed);
    if (!(m_fStepTimer < 0.0f)) return;
    // A pause expiry lights the cell where the pointer already stands and leaves the counters
    // alone. Moving resumes after kPause.
    if (m_bPause) {
        SetCellPressed(m_nPosition, 1);
        m_fStepTimer = kPause;
        m_bPause = 0;
        return;
    }
    SetCellPressed(m_nPosition, 0);
    CheckNowMovePos();
    SetCellPressed(m_nPosition, 1);
    RefreshRoundString(m_nPosition);
    // The test is for more than 0 and not for exactly 0, because a skipped stop lowers the
    // counters twice in one step and can carry one from 1 to -1.
    if (m_nRoundIndex >= 0 && size_t(m_nRoundIndex) < m_vecRound.size() && m_vecRound[size_t(m_nRoundIndex)] > 0) {
        CycleRoundMoveTime();
        return;
    }
    m_vecStop.push_back(m_nPosition);
    // CheckIsBomb reads the last entry of m_vecStop, so it must run after the push and before
    // ReSortSelected can move that entry. On a bomb it sets m_nRoundIndex to 0, which makes the
    // branch below end the game in this same tick.
    CheckIsBomb();
    ReSortSelected();
    if (m_nRoundIndex <= 0) {
        // The flag is cleared before UpdateBtnState, which would otherwise leave all the buttons
        // disabled.
        m_bRunning = 0;
        m_fStepTimer = 0.0f;
        UpdateBtnState();
        OnAgreeGetSoulPact();
        return;
    }
    m_bPause = 1;
    --m_nRoundIndex;
    // The pointer leaves the stop at once, so the next SetCellPressed(m_nPosition, 0) hits another
    // cell and the chosen one stays pressed. The new cell is lit when the pause expires.
    CheckNowMovePos();
    CycleRoundMoveTime();
    K_GUARD_END(u"KOrvanPetSoulPactDlg::TickWindow")
}

void KOrvanPetSoulPactDlg::CheckNowMovePos() {
    // Moves the pointer one cell on and passes over cells already chosen. All counters drop, not
    // just the current one, because the later rounds' counts include the moves of the earlier
    // rounds.
    K_GUARD_BEGIN
    for (int32_t& counter : m_vecRound) --counter;
    if (++m_nPosition >= kCells) m_nPosition = 0;
    for (int32_t stop : m_vecStop) {
        if (m_nPosition == stop) {
            ++m_nPosition;
            // A skipped cell counts as a move as well: stepping onto a stop at 4 ends at 5 and
            // takes 2 off each counter.
            for (int32_t& counter : m_vecRound) --counter;
        }
        // The wrap is inside the loop so that the remaining stops are compared with a valid cell
        // after a skip past the last one.
        if (m_nPosition >= kCells) m_nPosition = 0;
    }
    K_GUARD_END(u"KOrvanPetSoulPactDlg::CheckNowMovePos")
}

void KOrvanPetSoulPactDlg::CycleRoundMoveTime() {
    K_GUARD_BEGIN
    if (m_bPause) {
        m_fStepTimer = 0.6f;
        return;
    }
    // The pointer slows down as the current counter runs out: 0.1 per move down to 10, 0.3 from 9
    // to 5 and 0.6 from 4 on. If there is no counter, r is -1 and the fast value applies.
    const int32_t r = m_nRoundIndex >= 0 && size_t(m_nRoundIndex) < m_vecRound.size() ? m_vecRound[size_t(m_nRoundIndex)] : -1;
    if (r >= 0 && r <= 4)
        m_fStepTimer = 0.6f;
    else if (r >= 5 && r <= 9)
        m_fStepTimer = 0.3f;
    else
        m_fStepTimer = 0.1f;
    K_GUARD_END(u"KOrvanPetSoulPactDlg::CycleRoundMoveTime")
}

void KOrvanPetSoulPactDlg::ReSortSelected() {
    K_GUARD_BEGIN
    if (m_vecStop.size() < 2) return;
    // CheckNowMovePos tests the stops once, in list order, so a neighbouring pair has to stand
    // lower cell first. With {4, 5} a step onto 4 goes on to 5 and then 6; with {5, 4} it would
    // halt on 5, which is taken.
    for (size_t i = 0; i + 1 < m_vecStop.size(); ++i)
        if (m_vecStop[i] - m_vecStop[i + 1] == 1) std::swap(m_vecStop[i], m_vecStop[i + 1]);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::ReSortSelected")
}

void KOrvanPetSoulPactDlg::CheckIsBomb() {
    K_GUARD_BEGIN
    const int32_t stop = m_vecStop.empty() ? -1 : m_vecStop.back();
    // A missing or out-of-range stop counts as no bomb.
    m_bBomb = stop >= 0 && stop < kCells ? m_abBombCell[stop] : 0;
    if (!m_bBomb) return;
    // Emptying the rounds and stops drops what was won so far, and the zero index tells TickWindow
    // that no round is left.
    m_vecRound.clear();
    m_vecStop.clear();
    m_nRoundIndex = 0;
    m_bPause = 0;
    // The server is told in the same tick. The protection value from the start message selects the
    // operation and is sent along with it; both requests carry 0 as the stone.
    if (m_nProtection > 0)
        C2SContractGameReq(m_oStart.qwPetID, 0, eContract_BombProtected, uint32_t(m_nProtection), 0);
    else
        C2SContractGameReq(m_oStart.qwPetID, 0, eContract_Bomb, 0, 0);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::CheckIsBomb")
}

void KOrvanPetSoulPactDlg::RefreshRoundString(int32_t) {
    K_GUARD_BEGIN
    if (!m_pRoundText) return;
    m_pRoundText->ClearData(1);
    m_pRoundText->AddParagraph(KBasicString(), kGameWhite, 0, 1);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::RefreshRoundString")
}

// ---------------------------------------------------------------- the end

void KOrvanPetSoulPactDlg::OnAgreeGetSoulPact() {
    // Fills the confirm window with the bonuses of the chosen cells. Nothing is sent from here;
    // the request to take them is made by AddSoulPact. After a bomb there is nothing to offer, so
    // it returns at once.
    K_GUARD_BEGIN
    if (m_bBomb) return;
    auto* confirm = KWindowManager::Exists()
                        ? KWindowManager::Instance()->FindDialog<KOrvanPetSoulPactConfirmDlg>(kConfirmKind)
                        : nullptr;
    if (confirm) {
        KRichEditorBase* text = confirm->m_pText;
        if (text) text->ClearData(1);
        std::vector<KBasicString> firstList, secondList;
        for (int32_t stop : m_vecStop) {
            // The stop is a cell number used as an index into m_vecContrast, which may be shorter
            // than the board if SetSkillIcon has not filled it.
            if (stop < 0 || size_t(stop) >= m_vecContrast.size()) continue;
            const SContrastEntry& entry = m_vecContrast[size_t(stop)];
            std::vector<KBasicString>* list = entry.nKind == 1 ? &firstList : entry.nKind == 2 ? &secondList : nullptr;
            if (list) list->insert(list->end(), entry.vecLine.begin(), entry.vecLine.end());
        }
        if (text) {
            if (!firstList.empty()) {
                text->AddParagraph(GameText(82506), kGameGreen, 0, 1);
                for (const KBasicString& line : firstList) text->AddParagraph(line, kGameWhite, 0, 1);
                // The blank line only separates the two sections, so it is left out when the
                // second one is empty.
                if (!secondList.empty()) text->AddParagraph(KBasicString(u" "), kGameWhite, 0, 1);
            }
            if (!secondList.empty()) {
                text->AddParagraph(GameText(82507), kGameMagenta, 0, 1);
                for (const KBasicString& line : secondList) text->AddParagraph(line, kGameWhite, 0, 1);
            }
        }
        // This is a toggle: a hidden confirm window is shown and locked, a visible one is hidden
        // and unlocked.
        confirm->ShowWindow(confirm->IsHidden() ? eShow_ShowLock : (eShow_Hide | eShow_Unlock), 0);
    }
    ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::OnAgreeGetSoulPact")
}

void KOrvanPetSoulPactDlg::AddSoulPact() {
    K_GUARD_BEGIN
    if (m_oStart.qwPetID == 0 || m_oStart.qwPetID != m_qwPetID || !Pet()) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSoulPactDlg::AddSoulPact() no game of the kept pet to take\n");
        return;
    }
    C2SContractGameReq(m_oStart.qwPetID, m_oStart.byStone, eContract_Take, 0, 0);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::AddSoulPact")
}

void KOrvanPetSoulPactDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pStartBtn, m_pCloseBtn, m_pThirdBtn})
        if (button) button->SetButtonDefaultState(eButtonState_Disabled);
    // All three buttons are already off here, so a running game leaves them so. Otherwise the
    // close and third buttons come back unconditionally, and the start button only with a required
    // item in its slot and a stone still open.
    if (m_bRunning) return;
    if (m_pThirdBtn) m_pThirdBtn->SetButtonDefaultState(eButtonState_Normal);
    if (m_pCloseBtn) m_pCloseBtn->SetButtonDefaultState(eButtonState_Normal);
    if (m_pAutoPut) {
        m_pAutoPut->EnableCheckBox(1);
        m_pAutoPut->m_bActive = 1;
    }
    if (!m_oRequirement.IsEmpty() && FirstOpenStone(Pet()) >= 0 && m_pStartBtn)
        m_pStartBtn->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanPetSoulPactDlg::UpdateBtnState")
}
