/*
 * Lets a player bid an amount limited by the guild's money. SetBidWindow stores what the bid is
 * for, showing the window empties the amount and refreshes its limit, and OnSignUp opens the
 * number input that answers in OnEnterBidPrice. OnBid asks for confirmation and OnConfirmBid sends
 * the request; AskBidMoney and OnConfirmBidMoney do the same for a second question. The amount
 * lives only in the edit's text, so each step reads it again from there.
 */
#include "pvp/KOrvanBidDlg.h"

#include "CountryWarWindowSupport.h"

#include <climits>

#include "base/KPlayerFace.h"
#include "base/PopupCallbackData.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KRichEditor.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBidDlg, KDialogBase, 0)

using namespace country_war_ui;

void KOrvanBidDlg::class_PropertiesSetup() {}

KOrvanBidDlg* KOrvanBidDlg::Find() {
    return KWindowManager::Find<KOrvanBidDlg>(kKind);
}

void KOrvanBidDlg::Destroy() {
    K_GUARD_BEGIN
    m_pFirstChild = m_pLastChild = nullptr;
    m_pAmount = nullptr;
    m_pSignUpBtn = m_pBidBtn = nullptr;
    m_pInfo = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanBidDlg::Destroy")
}

void KOrvanBidDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The indices follow the child order of the window's layout, so a child added or moved there
    // must be matched here.
    m_pFirstChild = Child(this, 0);
    m_pAmount = ChildAs<KOrvanPopupEdit>(this, 1);
    m_pSignUpBtn = ChildAs<KButtonBase>(this, 2);
    m_pInfo = ChildAs<KRichEditorBase>(this, 3);
    m_pBidBtn = ChildAs<KButtonBase>(this, 4);
    m_pLastChild = Child(this, 5);
    if (m_pAmount) m_pAmount->SetPopupCallBack(this, &KOrvanBidDlg::OnEnterBidPrice);
    Bind(m_pSignUpBtn, [this] { OnSignUp(); });
    Bind(m_pBidBtn, [this] { OnBid(); });
    K_GUARD_END(u"KOrvanBidDlg::InitWindow")
}

int32_t KOrvanBidDlg::FundsMaximum() {
    K_GUARD_BEGIN
    const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (!guild || !guild->m_pGuildInfo) return 0;
    return int32_t(uint32_t(guild->m_pGuildInfo->m_qwGuildMoney));
    K_GUARD_END(u"KOrvanBidDlg::FundsMaximum")
}

int32_t KOrvanBidDlg::Amount() const {
    K_GUARD_BEGIN
    if (!m_pAmount) return 0;
    return const_cast<KOrvanPopupEdit*>(m_pAmount)->GetWindowText().ToInt();
    K_GUARD_END(u"KOrvanBidDlg::Amount")
}

// Only stores the values. UpdateBidInfo puts the close time on screen when the window is shown, so
// this has to run before the show.
void KOrvanBidDlg::SetBidWindow(uint8_t serialId, uint32_t value, const KBasicString& closeTime) {
    m_bySerialID = serialId;
    m_dwValue = value;
    m_strCloseTime = closeTime;
}

int KOrvanBidDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        UpdateBidInfo();
        if (m_pAmount) {
            // An amount left from an earlier showing must not carry over, since OnBid would take
            // it as the new bid.
            m_pAmount->SetWindowText(KBasicString(), 0);
            m_pAmount->SetMaxValue(FundsMaximum());
        }
    }
    return result;
    K_GUARD_END(u"KOrvanBidDlg::OnShowWindow")
}

void KOrvanBidDlg::UpdateBidInfo() {
    K_GUARD_BEGIN
    if (!m_pInfo) return;
    m_pInfo->ClearData(1);
    KBasicString first;
    first.sprintf(GameText(kCloseTimeText).c_str(), m_strCloseTime);
    m_pInfo->AddParagraph(first, White(), 0, 0);
    for (uint32_t id = kCloseTimeText + 1; id <= kCloseTimeText + 5; ++id) m_pInfo->AddParagraph(GameText(id), White(), 0, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBidDlg::UpdateBidInfo")
}

void KOrvanBidDlg::OnSignUp() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.GuildState()->m_bInGuild) {
        ShowMessage(kNoGuild);
        return;
    }
    const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (guild && guild->m_pGuildInfo && guild->m_pGuildInfo->m_qwGuildMoney > 0 && m_pAmount) {
        // The guild's money may have changed since the window was shown, so the limit is set again
        // right before the input opens.
        m_pAmount->SetMaxValue(FundsMaximum());
        m_pAmount->OnPopupInput();
        return;
    }
    // Also reached when the guild data or the amount edit is missing, not only when the guild has
    // no money.
    ShowMessage(kNoFunds);
    K_GUARD_END(u"KOrvanBidDlg::OnSignUp")
}

void KOrvanBidDlg::OnEnterBidPrice(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanBidDlg*>(owner);
    if (!self) return;
    // The answer is read only if the block holds at least two 32-bit values, 8 bytes. A result
    // other than 1 leaves the earlier amount in place.
    if (data && size >= int32_t(2 * sizeof(int32_t))) {
        const auto* answer = static_cast<const SPopupCallbackData*>(data);
        if (answer->nResult == 1 && self->m_pAmount) self->m_pAmount->SetWindowText(Decimal(answer->nNumber), 0);
    }
    self->OnDirtyNotify();
    K_GUARD_END(u"KOrvanBidDlg::OnEnterBidPrice")
}

void KOrvanBidDlg::OnBid() {
    K_GUARD_BEGIN
    const int32_t amount = Amount();
    // The amount is tested before the flag is taken: a flag taken without asking a question would
    // have no callback to clear it.
    if (amount <= 0 || !TakeQuestionFlag()) return;
    KBasicString question;
    question.sprintf(GameText(kBidQuestion).c_str(), amount);
    AskYesNo(question, this, &KOrvanBidDlg::OnConfirmBid);
    K_GUARD_END(u"KOrvanBidDlg::OnBid")
}

void KOrvanBidDlg::OnConfirmBid(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearQuestionFlag();
    KOrvanBidDlg* self = Find();
    if (answer != kAnswerYes || !self) return;
    const int32_t amount = self->Amount();
    if (amount <= 0) {
        ShowMessage(kNoFunds);
        return;
    }
    // The last argument is 0 for this first request; OnConfirmBidMoney sends the same request with
    // 1.
    if (Wars()) Wars()->C2CSRequestBid(uint32_t(amount), self->m_bySerialID, 0);
    K_GUARD_END(u"KOrvanBidDlg::OnConfirmBid")
}

// The argument appears only in the question's text. A yes sends the amount that stands in the edit
// at that time.
void KOrvanBidDlg::AskBidMoney(uint32_t argument) {
    K_GUARD_BEGIN
    if (!TakeQuestionFlag()) return;
    KBasicString question;
    question.sprintf(GameText(kServerQuestion).c_str(), int32_t(argument));
    AskYesNo(question, this, &KOrvanBidDlg::OnConfirmBidMoney);
    K_GUARD_END(u"KOrvanBidDlg::AskBidMoney")
}

void KOrvanBidDlg::OnConfirmBidMoney(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ClearQuestionFlag();
    KOrvanBidDlg* self = Find();
    if (answer != kAnswerYes || !self || !Wars()) return;
    const int32_t amount = self->Amount();
    // The server asked about this amount: nothing is sent for an amount
    // that has gone since.
    if (amount <= 0) return;
    Wars()->C2CSRequestBid(uint32_t(amount), self->m_bySerialID, 1);
    K_GUARD_END(u"KOrvanBidDlg::OnConfirmBidMoney")
}

void KOrvanBidDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanBidDlg::OnCancel")
}
