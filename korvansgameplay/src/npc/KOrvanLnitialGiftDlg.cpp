/*
 * Lets the player tick one career, confirm it in a yes/no box and send the choice to the game
 * server together with a key number. InitWindow makes a box for each career offered for the
 * player's race, and the box at position k stands for m_vecCareerIds[k]. Showing the window writes
 * the key's name into the label and hiding it drops the key, so SetKeyIndex has to run before the
 * window is opened again. A ticked box reaches OnCommand, which enables the confirm button; from
 * there OnBtnConfirm, MessageBoxCallBack, OnMessageBoxYes and SendToServer follow one another.
 */
#include "npc/KOrvanLnitialGiftDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KLabel.h"
#include "ui/KMessageBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanLnitialGiftDlg, KDialogBase, 0)

namespace {

constexpr KColor kCareerTextColour{255, 255, 255, 100};
constexpr int32_t kButtonNormal = 0;
constexpr int32_t kButtonDisabled = 2;
constexpr uint32_t kBoxChangedEvent = 7;
constexpr int32_t kAnswerYes = 8;
constexpr int32_t kYesNoBox = 24;

KBasicString Text(uint32_t id) {
    K_GUARD_BEGIN
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
    K_GUARD_END(u"Text")
}

// Picture `index` of the box (0 unchecked, 1 checked): the 12 x 12 cut of
// the skin at (x, y). The cut goes to the picture just named, the one the
// box draws for that state.
void CutPicture(KCheckBox* box, int32_t index, float x, float y) {
    K_GUARD_BEGIN
    box->SetPic(index, KBasicString(u"NCOMPO.UIBUT"));
    KSpellTileFun* tiles = box->m_pSpellTile;
    if (!tiles) return;
    const float size = float(KOrvanLnitialGiftDlg::kBoxSize);
    tiles->CutPicX(index, x);
    tiles->CutPicY(index, y);
    tiles->CutPicWidth(index, size);
    tiles->CutPicHeight(index, size);
    K_GUARD_END(u"CutPicture")
}

}  // namespace

KOrvanLnitialGiftDlg::~KOrvanLnitialGiftDlg() noexcept(false) = default;

void KOrvanLnitialGiftDlg::class_PropertiesSetup() {}

// Stores 0 to 2 and answers 201; another key answers 200 and leaves the stored one alone. The
// label is not rewritten here, as UpdateData runs on show.
int32_t KOrvanLnitialGiftDlg::SetKeyIndex(int32_t key) {
    if (key < 0 || key > 2) return 200;
    m_nKeyIndex = key;
    return 201;
}

// Only keys 1 and 2 have a text; for any other key, 0 included, out is left empty.
void KOrvanLnitialGiftDlg::GetKeyName(KBasicString& out) const {
    K_GUARD_BEGIN
    out.Empty();
    if (m_nKeyIndex == 1) out = Text(82602);
    else if (m_nKeyIndex == 2) out = Text(82603);
    K_GUARD_END(u"KOrvanLnitialGiftDlg::GetKeyName")
}

void KOrvanLnitialGiftDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_wChosenCareer = 0;
    m_nKeyIndex = 1;
    const int32_t n = m_vecChild.Count();
    // Gives null for a child the layout does not have, and the casts give null for one of another
    // type, so later uses test the pointers.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pBottom = child(0);
    m_pConfirmButton = dynamic_cast<KButtonBase*>(child(1));
    m_pKeyLabel = dynamic_cast<KLabel*>(child(2));
    m_pFourthChild = child(3);
    if (m_pConfirmButton)
        m_pConfirmButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnBtnConfirm(); };
    const KPlayerFace player = KPlayerFace::MainPlayer();
    KVector<SCAREERATTR*> careers;
    if (player && CCareerManager::Exists()) CCareerManager::Instance()->GetNextCareer(player.GetRace(), careers);
    m_vecCareerIds.clear();
    // Null entries are skipped, which keeps the ids dense: OnCommand uses one index for both the
    // box and its career.
    for (SCAREERATTR* career : careers)
        if (career) m_vecCareerIds.push_back(career->wCareerID);
    const int32_t count = int32_t(m_vecCareerIds.size());
    if (count > int32_t(m_vecCheckBoxes.size())) {
        m_nHeight = ResizeCheckBox(count);
        if (m_pBottom) m_pBottom->MoveToY(m_nHeight - 35, 0);
        if (m_pConfirmButton) m_pConfirmButton->MoveToY(m_nHeight - 35, 0);
    }
    for (int32_t k = 0; k < count; ++k) {
        KCheckBox* box = m_vecCheckBoxes[size_t(k)];
        SStaticText caption;
        caption.m_strText = caption.m_strOriginal = CCareerManager::Instance()->GetCareerName(m_vecCareerIds[size_t(k)]);
        caption.m_Color = kCareerTextColour;
        box->SetTxt(caption, 0, 4);
        box->ShowWindow(0x12, 0);
    }
    K_GUARD_END(u"KOrvanLnitialGiftDlg::InitWindow")
}

// Adds the missing boxes and returns the window height. On a first call with 3 careers the last
// box starts at kBoxTop + 2 * kBoxStep and the height is kBoxTop + 3 * kBoxStep + 40, which leaves
// room below the boxes for the button row at height - 35.
int32_t KOrvanLnitialGiftDlg::ResizeCheckBox(int32_t count) {
    K_GUARD_BEGIN
    const int32_t had = int32_t(m_vecCheckBoxes.size());
    for (int32_t k = had; k < count; ++k) {
        auto* box = dynamic_cast<KCheckBox*>(
            AddClientWindow(u"KCheckBox", kBoxX, kBoxTop + kBoxStep * k, kBoxSize, kBoxSize, 0, 1));
        if (!box) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanLnitialGiftDlg::ResizeCheckBox() box %d not made\n", k);
            break;
        }
        box->SetIconSize(kBoxSize, kBoxSize);
        CutPicture(box, 0, 87.0f, 101.0f);
        CutPicture(box, 1, 75.0f, 101.0f);
        box->SetCheck(0);
        box->ShowWindow(eShow_Hide, 0);
        // The id equals the box's position in m_vecCheckBoxes, the numbering by which OnCommand
        // looks boxes up.
        box->m_wID = uint16_t(k);
        m_vecCheckBoxes.push_back(box);
    }
    return kBoxTop + kBoxStep * (count - had) + 40;
    K_GUARD_END(u"KOrvanLnitialGiftDlg::ResizeCheckBox")
}

void KOrvanLnitialGiftDlg::UpdateData() {
    K_GUARD_BEGIN
    if (!m_pKeyLabel) return;
    KBasicString key;
    GetKeyName(key);
    KBasicString text;
    text.sprintf(u"%s : %s", Text(kKeyLabelText).c_str(), key.c_str());
    m_pKeyLabel->SetText(text);
    m_pKeyLabel->SetFontColor(kCareerTextColour);
    K_GUARD_END(u"KOrvanLnitialGiftDlg::UpdateData")
}

int KOrvanLnitialGiftDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (shown) {
        // The boxes made the window taller than its layout: it is placed
        // again by its alignment.
        if (KWindowManager::Exists()) KWindowManager::Instance()->AdjustLayout(this);
        // Each opening starts without a career, so the button stays disabled until OnCommand has
        // accepted a box.
        if (m_pConfirmButton) m_pConfirmButton->SetButtonDefaultState(kButtonDisabled);
        m_wChosenCareer = 0;
        UpdateData();
    } else {
        for (KCheckBox* box : m_vecCheckBoxes) box->SetCheck(0);
        m_nKeyIndex = kNoKey;
    }
    K_GUARD_END(u"KOrvanLnitialGiftDlg::OnShowWindow")
    return result;
}

int KOrvanLnitialGiftDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != kBoxChangedEvent) return 0;
    // The box index sits in bits 16 to 31 of param: 0x00020000 gives 2. It has to be valid in both
    // lists, since their lengths can differ.
    const size_t index = size_t((uintptr_t(param) >> 16) & 0xFFFF);
    if (index >= m_vecCheckBoxes.size() || index >= m_vecCareerIds.size()) return 0;
    // Clearing every box before setting one makes them act as a radio group; a click on the ticked
    // box leaves it ticked.
    for (KCheckBox* box : m_vecCheckBoxes) box->SetCheck(0);
    m_vecCheckBoxes[index]->SetCheck(1);
    m_wChosenCareer = m_vecCareerIds[index];
    if (m_pConfirmButton) m_pConfirmButton->SetButtonDefaultState(kButtonNormal);
    return 0;
    K_GUARD_END(u"KOrvanLnitialGiftDlg::OnCommand")
}

void KOrvanLnitialGiftDlg::OnBtnConfirm() {
    K_GUARD_BEGIN
    if (m_nKeyIndex < 0 || m_nKeyIndex > 2 || m_wChosenCareer == 0) return;
    KBasicString key;
    GetKeyName(key);
    // Looks up the name by the low byte of the career, the same byte SendToServer writes, so the
    // question and the message agree.
    const KBasicString career =
        CCareerManager::Exists() ? CCareerManager::Instance()->GetCareerName(m_wChosenCareer & 0xFF) : KBasicString();
    KBasicString question;
    // The table text is itself the format: it takes two strings, the career first and the key
    // second.
    question.sprintf(Text(kQuestionText).c_str(), career.c_str(), key.c_str());
    // Set before the box opens; MessageBoxCallBack clears it again whatever the answer is.
    KPlayerFace::MainPlayer().SetMessageBoxPending(1);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&question, kYesNoBox, this, &KOrvanLnitialGiftDlg::MessageBoxCallBack, 4,
                                               4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanLnitialGiftDlg::OnBtnConfirm")
}

// The dialog comes back as owner, the pointer OnBtnConfirm gave to MessageBox. An answer other
// than kAnswerYes leaves the window open with its choice kept.
void KOrvanLnitialGiftDlg::MessageBoxCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer == kAnswerYes && owner) static_cast<KOrvanLnitialGiftDlg*>(owner)->OnMessageBoxYes();
    K_GUARD_END(u"KOrvanLnitialGiftDlg::MessageBoxCallBack")
}

// Sending comes first because OnCancel hides the window, and the hide branch of OnShowWindow drops
// the key that SendToServer writes.
void KOrvanLnitialGiftDlg::OnMessageBoxYes() {
    K_GUARD_BEGIN
    SendToServer();
    OnCancel();
    K_GUARD_END(u"KOrvanLnitialGiftDlg::OnMessageBoxYes")
}

// Four bytes follow the header: action, key, career and a closing 0. Key 1 with career 5 goes out
// as kChooseAction, 1, 5, 0.
void KOrvanLnitialGiftDlg::SendToServer() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 36, 4);
    message.WriteU8(kChooseAction);
    message.WriteU8(uint8_t(m_nKeyIndex));
    message.WriteU8(uint8_t(m_wChosenCareer));
    message.WriteU8(0);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanLnitialGiftDlg::SendToServer")
}

void KOrvanLnitialGiftDlg::OnCancel() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    // Closes the question only if it is visible and belongs to this dialog; a message box opened
    // for another owner stays up.
    if (KMessageBox* box = windows->GetMessageBox(); box && !box->m_bHidden && box->m_pCallBackOwner == this)
        windows->CloseMsgBox();
    windows->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanLnitialGiftDlg::OnCancel")
}
