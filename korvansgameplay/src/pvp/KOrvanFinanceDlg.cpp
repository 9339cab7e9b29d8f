#include "pvp/KOrvanFinanceDlg.h"

#include "DomesticAffairsSupport.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/KPlayerFace.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/RentManager.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanFinanceDlg, KDialogBase, 0)


namespace {
const KColor kYellowText{255, 255, 255, 0};
const KColor kGreyText{255, 130, 130, 140};

// Amounts are shown as the signed 32-bit numbers the record carries.
KBasicString FinanceAmount(int64_t value) { return domestic_text::Decimal(int32_t(uint32_t(uint64_t(value)))); }
}  // namespace

void KOrvanFinanceDlg::class_PropertiesSetup() {}

KOrvanFinanceDlg* KOrvanFinanceDlg::Find() {
    return KWindowManager::Find<KOrvanFinanceDlg>(kKind);
}

int64_t KOrvanFinanceDlg::Gold() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? main.GetGold() : 0;
    K_GUARD_END(u"KOrvanFinanceDlg::Gold")
}

void KOrvanFinanceDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pDepositBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pInterestBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pPrincipalBtn = dynamic_cast<KButtonBase*>(child(3));
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(4));
    m_pSummary = dynamic_cast<KRichEditorBase*>(child(5));
    m_pScroll = dynamic_cast<KScrollBarBase*>(child(6));
    domestic_ui::Bind(m_pDepositBtn, [this] { OnDeposit(); });
    domestic_ui::Bind(m_pInterestBtn, [this] { OnGetInterest(); });
    domestic_ui::Bind(m_pPrincipalBtn, [this] { OnGetPrincipal(); });
    if (m_pScroll) m_pScroll->ShowWindow(eShow_Hide, 0);
    UpdateFixRenderString();
    ClearAllData();
    K_GUARD_END(u"KOrvanFinanceDlg::InitWindow")
}

void KOrvanFinanceDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdateRenderString();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFinanceDlg::RefreshUI")
}

void KOrvanFinanceDlg::ClearAllData() {
    K_GUARD_BEGIN
    m_fInterestRate = 0.0f;
    m_wDays = 0;
    m_i64Principal = m_i64Interest = m_i64MaxPrincipal = 0;
    m_strInterestStart = KBasicString();
    UpdateRenderString();
    K_GUARD_END(u"KOrvanFinanceDlg::ClearAllData")
}

void KOrvanFinanceDlg::UpdateFixRenderString() {
    K_GUARD_BEGIN
    m_astrFixed[5] = domestic_text::UIText(kAmountSuffix);
    m_astrFixed[6] = domestic_text::UIText(kDaySuffix);
    K_GUARD_END(u"KOrvanFinanceDlg::UpdateFixRenderString")
}

KBasicString KOrvanFinanceDlg::RateText(float rate) {
    K_GUARD_BEGIN
    KBasicString text;
    text.sprintf(u"%1.2f%%", double(float(rate * 100.0f)));
    return text;
    K_GUARD_END(u"KOrvanFinanceDlg::RateText")
}

void KOrvanFinanceDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pSummary) {
        OnDirtyNotify();
        return;
    }
    m_pSummary->ClearData(1);
    auto label = [this](int32_t id) { m_pSummary->AddParagraph(domestic_text::UIText(id), domestic_ui::White(), 0, 0); };
    auto value = [this](KBasicString text, const KBasicString& suffix) {
        text += suffix;
        m_pSummary->AddParagraph(text, kYellowText, 0, 0);
    };
    label(6774);
    value(FinanceAmount(m_i64Principal), m_astrFixed[5]);
    if (m_bDataEnable) {
        label(6775);
        SGameTm tm;
        CRentManager::TransMinuteTotm(m_unInterestStartMinute_From20080101, tm);
        CRentManager::TransStartRentString(tm, m_strInterestStart);
        value(m_strInterestStart, KBasicString());
        label(6776);
        value(domestic_text::Decimal(m_wDays), m_astrFixed[6]);
    }
    label(6777);
    value(RateText(m_fInterestRate), KBasicString());
    label(6778);
    value(FinanceAmount(m_i64Interest), m_astrFixed[5]);
    if (m_pScroll) {
        m_pScroll->SetRange(m_pSummary->GetLineCount() - m_pScroll->m_nViewRange);
        // The bar stands where the summary is: a summary that keeps its last
        // lines shown has moved past its first line.
        m_pScroll->SetPosition(m_pSummary->m_wCurrentPos);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanFinanceDlg::UpdateRenderString")
}

void KOrvanFinanceDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pDepositBtn, m_pInterestBtn, m_pPrincipalBtn})
        if (button) button->SetButtonDefaultState(2);
    // The principal comes out only after all of the interest.
    KButtonBase* enabled = nullptr;
    if (m_i64Principal == 0) enabled = m_pDepositBtn;
    else if (m_i64Interest > 0 && m_wDays >= 1) enabled = m_pInterestBtn;
    else if (m_i64Principal > 0 && m_wPrincipalDays >= 1 && m_i64Interest == 0) enabled = m_pPrincipalBtn;
    if (enabled) enabled->SetButtonDefaultState(0);
    K_GUARD_END(u"KOrvanFinanceDlg::UpdateBtnState")
}

void KOrvanFinanceDlg::OnDeposit() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    auto* calculator = KWindowManager::Instance()->FindDialog<KOrvanCalculatorBase>(kCalculatorKind);
    if (!calculator) return;
    calculator->m_pCallbackOwner = this;
    calculator->m_pfnCallback = &KOrvanFinanceDlg::OnCalculatorAnswer;
    calculator->SetPromptString(domestic_text::GameText(kCalculatorPrompt));
    const int64_t maximum = std::min(Gold(), m_i64MaxPrincipal);
    calculator->SetMaximumValue(int32_t(std::clamp<int64_t>(maximum, 0, INT32_MAX)));
    calculator->SetMoneyMode(1);
    KWindowManager::Instance()->LockDialog(kCalculatorKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    K_GUARD_END(u"KOrvanFinanceDlg::OnDeposit")
}

void KOrvanFinanceDlg::OnCalculatorAnswer(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (owner) static_cast<KOrvanFinanceDlg*>(owner)->OnTakePrincipal(data, size);
    K_GUARD_END(u"KOrvanFinanceDlg::OnCalculatorAnswer")
}

void KOrvanFinanceDlg::Ask(const SFinancePendingOperation& pending, const KBasicString& question) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.IsMessageBoxEngaged() || !KWindowManager::Exists()) return;
    main.SetMessageBoxPending(1);
    m_Pending = pending;
    // The box carries its own copy: a later question cannot change it.
    const SFinancePendingOperation copy = m_Pending;
    KWindowManager::Instance()->MessageBox(&question, 24, this, &KOrvanFinanceDlg::OnConfirm, 4, 4, 1, 0, 0xFFFF, 0,
                                           &copy, int32_t(sizeof(copy)), 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanFinanceDlg::Ask")
}

void KOrvanFinanceDlg::OnTakePrincipal(const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    const int32_t amount = answer->nNumber;
    if (amount <= 0) return;
    KBasicString question;
    question.sprintf(domestic_text::GameText(kDepositQuestion).c_str(), amount);
    Ask(SFinancePendingOperation{0, answer->nResult, amount}, question);
    K_GUARD_END(u"KOrvanFinanceDlg::OnTakePrincipal")
}

void KOrvanFinanceDlg::OnGetInterest() {
    K_GUARD_BEGIN
    if (m_i64Interest + Gold() > kGoldCeiling) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(kCeilingMessage));
        return;
    }
    Ask(SFinancePendingOperation{2, 0, 0}, domestic_text::GameText(kInterestQuestion));
    K_GUARD_END(u"KOrvanFinanceDlg::OnGetInterest")
}

void KOrvanFinanceDlg::OnGetPrincipal() {
    K_GUARD_BEGIN
    if (m_i64Principal + Gold() > kGoldCeiling) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(uint32_t(kCeilingMessage));
        return;
    }
    Ask(SFinancePendingOperation{1, 0, 0}, domestic_text::GameText(kPrincipalQuestion));
    K_GUARD_END(u"KOrvanFinanceDlg::OnGetPrincipal")
}

void KOrvanFinanceDlg::OnConfirm(void*, int32_t answer, uint16_t, void* data, int32_t size) {
    K_GUARD_BEGIN
    KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    if (answer != 8 || !data || size < int32_t(sizeof(SFinancePendingOperation))) return;
    KOrvanFinanceDlg* self = Find();
    if (!self) return;
    SFinancePendingOperation pending;
    std::memcpy(&pending, data, sizeof(pending));
    uint32_t amount = 0;
    if (pending.dwOperation == 0) amount = uint32_t(pending.nAmount);
    else if (pending.dwOperation != 1 && pending.dwOperation != 2) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanFinanceDlg::OnConfirm() eType ERROR\n");
        return;
    }
    if (CDomesticAffairsManager::Exists())
        CDomesticAffairsManager::Instance()->C2CSFinanceSavePrincipalReq(uint8_t(pending.dwOperation), amount);
    self->ShowWindow(eShow_Hide, 0);
    CDomesticAffairsManager::EndNpcFunction(5);
    self->RefreshUI();
    K_GUARD_END(u"KOrvanFinanceDlg::OnConfirm")
}

void KOrvanFinanceDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == 2) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    CDomesticAffairsManager::EndNpcFunction(62);
    K_GUARD_END(u"KOrvanFinanceDlg::OnCancel")
}

void KOrvanFinanceDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pSummary) m_pSummary->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanFinanceDlg::OnScrollBarNotify")
}

void KOrvanFinanceDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !IsDebugOutputOn()) return;
    const int32_t x = origin.x + m_nX + m_nWidth;
    int32_t y = origin.y + m_nY + 20;
    auto line = [&](const char16_t* name, const KBasicString& value) {
        KBasicString text(name);
        text += value;
        renderer->DrawText(x, y, text.c_str(), &kGreyText, int32_t(0), 0, 14);
        y += 14;
    };
    KBasicString rate;
    rate.sprintf(u"%f", double(m_fInterestRate));
    line(u"(DEBUG)m_i64Principal=", FinanceAmount(m_i64Principal));
    line(u"(DEBUG)m_wDays=", domestic_text::Decimal(m_wDays));
    line(u"(DEBUG)m_wPrincipalDays=", domestic_text::Decimal(m_wPrincipalDays));
    line(u"(DEBUG)m_fInterestRate=", rate);
    line(u"(DEBUG)m_i64Interest=", FinanceAmount(m_i64Interest));
    line(u"(DEBUG)m_i64MaxPrincipal=", FinanceAmount(m_i64MaxPrincipal));
    line(u"(DEBUG)m_unInterestStartMinute_From20080101=", domestic_text::Decimal(int32_t(m_unInterestStartMinute_From20080101)));
    line(u"(DEBUG)m_unPrincipalStartMinute_From20080101=", domestic_text::Decimal(int32_t(m_unPrincipalStartMinute_From20080101)));
    line(u"(DEBUG)m_nPeriod=", domestic_text::Decimal(m_nPeriod));
    line(u"(DEBUG)m_bDataEnable=", domestic_text::Decimal(m_bDataEnable));
    K_GUARD_END(u"KOrvanFinanceDlg::RenderWindow")
}
