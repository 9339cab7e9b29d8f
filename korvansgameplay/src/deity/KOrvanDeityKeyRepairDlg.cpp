#include "deity/KOrvanDeityKeyRepairDlg.h"

#include <algorithm>

#include "base/DeityKeyWindowHooks.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "deity/DeityKeyWindowSupport.h"
#include "deity/KDeityKeySubLine.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyRepairDlg, KDialogBase, 0)

namespace dkw = DeityKeyWindows;

namespace {

KWindowBase* RepairChild(KWindowBase* window, int32_t index) {
    return index < window->m_vecChild.Count() ? window->m_vecChild[index] : nullptr;
}

KBasicString RepairDecimal(int64_t value) {
    char16_t out[32] = {};
    FormatWideString(out, u"%lld", static_cast<long long>(value));
    return KBasicString(out);
}

}  // namespace

KOrvanDeityKeyRepairDlg::~KOrvanDeityKeyRepairDlg() noexcept(false) = default;

void KOrvanDeityKeyRepairDlg::class_PropertiesSetup() {}

KOrvanDeityKeyRepairDlg* KOrvanDeityKeyRepairDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanDeityKeyRepairDlg>(kKind) : nullptr;
}

void KOrvanDeityKeyRepairDlg::Init() {
    KDialogBase::Init();
    std::fill(std::begin(m_apElementLine), std::end(m_apElementLine), nullptr);
    std::fill(std::begin(m_apFunctionLine), std::end(m_apFunctionLine), nullptr);
    std::fill(std::begin(m_apCaption), std::end(m_apCaption), nullptr);
}

void KOrvanDeityKeyRepairDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pCloseBtn = dynamic_cast<KButtonBase*>(RepairChild(this, 0));
    m_pRepairBtn = dynamic_cast<KButtonBase*>(RepairChild(this, 1));
    m_pChild2 = RepairChild(this, 2);
    BindClick(m_pCloseBtn, [this] { OnCancel(); });
    BindClick(m_pRepairBtn, [this] { OnRepairDeityKey(); });
    m_pScroll = dynamic_cast<KScrollBarBase*>(RepairChild(this, 3));
    m_pKeyPicture = dynamic_cast<KItemPicture*>(RepairChild(this, 4));
    for (int32_t i = 0; i < dkw::kFunctionKeys; ++i) {
        m_apFunctionLine[i] = dynamic_cast<KDeityKeySubLine*>(RepairChild(this, 5 + i));
        if (m_apFunctionLine[i]) m_apFunctionLine[i]->Init(dkw::KeyAttr(dkw::kFirstFunctionKey + i));
    }
    m_pDescription = dynamic_cast<KRichEditorBase*>(RepairChild(this, 15));
    for (int32_t i = 0; i < dkw::kElementKeys; ++i) {
        m_apElementLine[i] = dynamic_cast<KDeityKeySubLine*>(RepairChild(this, 16 + i));
        if (m_apElementLine[i]) m_apElementLine[i]->Init(dkw::KeyAttr(1 + i));
    }
    m_pLevelLabel = dynamic_cast<KLabel*>(RepairChild(this, 24));
    m_pNameWindow = RepairChild(this, 25);
    m_pChild26 = RepairChild(this, 26);
    m_pMainBar = RepairChild(this, 27);
    m_pCostChild = RepairChild(this, 28);
    m_pCostFrame = RepairChild(this, 29);
    m_pCostAmount = dynamic_cast<KLabel*>(RepairChild(this, 30));
    m_pGoldAmount = dynamic_cast<KLabel*>(RepairChild(this, 31));
    for (int32_t i = 0; i < dkw::kFunctionKeys; ++i) m_apCaption[dkw::kElementKeys + i] = RepairChild(this, 32 + i);
    for (int32_t i = 0; i < dkw::kElementKeys; ++i) m_apCaption[i] = RepairChild(this, 42 + i);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::InitWindow")
}

KDeityKeySubLine* KOrvanDeityKeyRepairDlg::Line(int32_t id) const {
    if (dkw::IsElementKey(id)) return m_apElementLine[id - 1];
    if (dkw::IsFunctionKey(id)) return m_apFunctionLine[id - dkw::kFirstFunctionKey];
    return nullptr;
}

// ---- choosing, lines, the description ------------------------------------------------

void KOrvanDeityKeyRepairDlg::OnSelectMainDeityKey(int32_t id) {
    K_GUARD_BEGIN
    for (KDeityKeySubLine* line : m_apElementLine)
        if (line) line->SetChosen(0);
    for (KDeityKeySubLine* line : m_apFunctionLine)
        if (line) line->SetChosen(0);
    m_nChosenKey = id;
    if (dkw::HeldKey(id))
        if (KDeityKeySubLine* line = Line(id)) line->SetChosen(1);
    UpdateDeityKeyDescribeUI(m_nChosenKey);
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnSelectMainDeityKey")
}

void KOrvanDeityKeyRepairDlg::UpdateElementDeityKeyInfo() {
    const KPlayerBase* player = dkw::MainPlayer();
    for (int32_t id = 1; id <= dkw::kElementKeys; ++id)
        if (KDeityKeySubLine* line = Line(id); line && !dkw::HeldKey(id) && !line->IsHidden()) line->ShowSubLine(0);
    if (!player) return;
    for (const SDeityKeyData& key : player->m_vecDeityKey) {
        KDeityKeySubLine* line = dkw::IsElementKey(key.byKeyID) ? Line(key.byKeyID) : nullptr;
        if (!line || !dkw::KeyAttr(key.byKeyID)) continue;
        line->ShowSubLine(1);
        line->OnSetupDeityKey(key.byState != 1);
    }
}

void KOrvanDeityKeyRepairDlg::UpdateFunctionDeityKeyInfo() {
    const KPlayerBase* player = dkw::MainPlayer();
    for (int32_t id = dkw::kFirstFunctionKey; id <= dkw::kLastFunctionKey; ++id)
        if (KDeityKeySubLine* line = Line(id); line && !dkw::HeldKey(id) && !line->IsHidden()) line->ShowSubLine(0);
    if (!player) return;
    for (const SDeityKeyData& key : player->m_vecDeityKey) {
        KDeityKeySubLine* line = dkw::IsFunctionKey(key.byKeyID) ? Line(key.byKeyID) : nullptr;
        if (!line || !dkw::KeyAttr(key.byKeyID)) continue;
        line->ShowSubLine(1);
        line->OnSetupDeityKey(key.byState != 1);
    }
}

void KOrvanDeityKeyRepairDlg::AddParagraph(const KBasicString& text) {
    m_vecParagraphs.PushBack(text);
    if (m_pDescription) m_pDescription->AddParagraph(text, dkw::kWhite, 0, 1);
}

void KOrvanDeityKeyRepairDlg::UpdateDeityKeyDescribeUI(int32_t id) {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(id);
    SDeityKeyAttr* attr = dkw::KeyAttr(id);
    if (key && attr) {
        if (m_pKeyPicture) m_pKeyPicture->SetItemPic(dkw::KeyPictureName(*attr), 0);
        dkw::Show(m_pKeyPicture, true);
        dkw::Show(m_pLevelLabel, true);
        dkw::Show(m_pNameWindow, true);
        if (m_pDescription) m_pDescription->ClearData(1);
        m_vecParagraphs.Resize(0);
        if (key->byState == 1) {
            KBasicString damaged = attr->strName;
            damaged += dkw::Text(18884);
            damaged += u"\\cR255G000B000\\";
            damaged += dkw::Text(18885);
            damaged += u"\\/c\\ ";
            AddParagraph(damaged);
        }
        AddParagraph(attr->strText);
        const SComposeKeyInfo* info = dkw::ComposeInfo(id);
        if (info && !info->vecKeys.empty()) {
            KBasicString names = dkw::Text(18860);
            bool first = true;
            for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) {
                SDeityKeyAttr* composed = dkw::KeyAttr(entry.byKeyID);
                if (!composed) continue;
                if (!first) names += u"\u3001";
                names += composed->strName;
                first = false;
            }
            AddParagraph(names);
        } else if (SDeityKeyAttr* into = dkw::KeyAttr(key->byComposeTo); into && into->nKeyID != 0) {
            AddParagraph(dkw::Text(18861) + into->strName);
        }
        m_nFirstLine = 0;
        if (m_pScroll) m_pScroll->SetPosition(0);
        if (m_pDescription) m_pDescription->SetCurrentPos(0);
    } else if (!key) {
        dkw::Show(m_pKeyPicture, false);
        dkw::Show(m_pLevelLabel, false);
        dkw::Show(m_pNameWindow, false);
        if (m_pDescription) m_pDescription->ClearData(1);
        m_vecParagraphs.Resize(0);
    }
    UpdateDeityKeyLev();
    if (m_pScroll)
        m_pScroll->SetRange(std::max(0, (m_pDescription ? m_pDescription->GetLineCount() : 0) - m_pScroll->m_nPage));
    UpdateDeityKeyLev();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::UpdateDeityKeyDescribeUI")
}

void KOrvanDeityKeyRepairDlg::UpdateDeityKeyLev() {
    const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
    if (key) {
        if (m_pLevelLabel) m_pLevelLabel->SetText(dkw::Formatted(18804, int32_t(key->byKeyLev)));
        if (SDeityKeyAttr* attr = dkw::KeyAttr(m_nChosenKey); attr && m_pNameWindow)
            m_pNameWindow->SetStaticText(attr->strName, 0);
    } else if (m_pLevelLabel) {
        m_pLevelLabel->SetText(dkw::Text(18818));
    }
    OnDirtyNotify();
}

void KOrvanDeityKeyRepairDlg::UpdateButtonState() {
    const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
    if (!key) {
        UpdateRenderString(0);
        return;
    }
    dkw::SetButton(m_pRepairBtn, key->byState == 1 ? 0 : 2);
    UpdateRenderString(key->byState == 1 ? 1 : 0);
}

void KOrvanDeityKeyRepairDlg::UpdateRenderString(int32_t showCost) {
    if (!dkw::HeldKey(m_nChosenKey)) return;
    dkw::Show(m_pCostChild, showCost);
    dkw::Show(m_pCostFrame, showCost);
    dkw::Show(m_pCostAmount, showCost);
    if (showCost && m_pCostAmount) m_pCostAmount->SetText(RepairDecimal(kRepairCost));
    const KPlayerBase* player = dkw::MainPlayer();
    if (m_pGoldAmount) m_pGoldAmount->SetText(RepairDecimal(player ? player->m_nGold : 0));
    OnDirtyNotify();
}

// ---- the button, the box, the message ---------------------------------------------------

void KOrvanDeityKeyRepairDlg::OnRepairDeityKey() {
    K_GUARD_BEGIN
    KPlayerBase* player = dkw::MainPlayer();
    if (!player) return;
    if (!player->CheckSufficientGold(kRepairCost)) {
        dkw::ShowMessage(kNoGoldMessage);
        return;
    }
    // One box at a time: while another asks, the press is ignored.
    if (player->m_bMessageBoxPending) return;
    player->m_bMessageBoxPending = 1;
    KOrvansWindowManager::MessageBox(kConfirmText, kRepairCost, nullptr, 0, kConfirmBoxKind, this,
                                     &OnConfirmRepairDeityKey, 4, 4, 1, 0, kRepairBoxTag, 0, nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnRepairDeityKey")
}

void KOrvanDeityKeyRepairDlg::OnConfirmRepairDeityKey(void*, int32_t answer, uint16_t, void*, int32_t) {
    if (KPlayerBase* player = dkw::MainPlayer()) player->m_bMessageBoxPending = 0;
    if (answer != kBoxOK) return;
    if (KOrvanDeityKeyRepairDlg* window = Find()) window->RepairDeityKey();
}

void KOrvanDeityKeyRepairDlg::RepairDeityKey() {
    K_GUARD_BEGIN
    if (m_nChosenKey <= 0 || m_nChosenKey > 255) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DeityKey, 7);
    message.WriteU8(uint8_t(m_nChosenKey));
    message.WriteZeros(3);
    SendGameMessage(message, false);
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::RepairDeityKey")
}

void KOrvanDeityKeyRepairDlg::PlayRepairResult() {
    const KPoint at = dkw::CentreOf(m_pKeyPicture);
    m_strLastEffect = CDeityKeyManager::Exists() ? CDeityKeyManager::Instance()->GetEffectName(0) : KBasicString();
    dkw::SpawnAt(m_strLastEffect, at.x, at.y);
}

void KOrvanDeityKeyRepairDlg::OnUpdate(int32_t mask) {
    K_GUARD_BEGIN
    if (mask & 1) UpdateElementDeityKeyInfo();
    if (mask & 2) UpdateFunctionDeityKeyInfo();
    if (mask & 4) UpdateDeityKeyLev();
    UpdateDeityKeyDescribeUI(m_nChosenKey);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnUpdate")
}

// ---- input, showing, closing ----------------------------------------------------------------

int KOrvanDeityKeyRepairDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t code = command & 0xFFFF;
    if (code == KDeityKeySubLine::kLineClickedCommand || (code == 1 && dkw::IsFunctionKey(int32_t(param))))
        OnSelectMainDeityKey(int32_t(param));
    return 0;
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnCommand")
}

void KOrvanDeityKeyRepairDlg::OnScrollBarNotify(int32_t position) {
    m_nFirstLine = position;
    if (m_pDescription) m_pDescription->SetCurrentPos(position);
}

int KOrvanDeityKeyRepairDlg::OnMouseWheel(int32_t delta) {
    if (delta == 0 || !m_pScroll) return 1;
    const int32_t position = m_pScroll->GetPosition();
    m_pScroll->SetPosition(delta < 0 ? std::min(position + 1, m_pScroll->m_nRange) : std::max(position - 1, 0));
    OnScrollBarNotify(m_pScroll->GetPosition());
    return 1;
}

int KOrvanDeityKeyRepairDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (const KPlayerBase* player = dkw::MainPlayer(); player && player->m_bySetupDeityKeyID != 0)
            m_nChosenKey = player->m_bySetupDeityKeyID;
        UpdateDeityKeyDescribeUI(m_nChosenKey);
        UpdateElementDeityKeyInfo();
        UpdateFunctionDeityKeyInfo();
        for (KDeityKeySubLine* line : m_apFunctionLine)
            if (line) line->SetChosen(0);
    } else {
        dkw::HideTipOf(this);
        dkw::ReturnToStateWindow(kKind);
    }
    return result;
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnShowWindow")
}

void KOrvanDeityKeyRepairDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    if (KPlayerBase* player = dkw::MainPlayer()) player->ToggleNpcFuncView(2, 27, 0);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnCancel")
}

// ---- tips and drawing ---------------------------------------------------------------------------

int KOrvanDeityKeyRepairDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                          int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_Tip.Clear();
    if (index == -1) {
        int32_t id = 0;
        for (int32_t k = 1; k <= dkw::kLastFunctionKey && !id; ++k)
            if (hovered && Line(k) == hovered) id = k;
        SDeityKeyAttr* attr = dkw::KeyAttr(id);
        if (!attr) return 1;
        m_Tip.AddNewLineTipString(attr->strName, dkw::kTipLineWidth, 0, dkw::kNameColour, 0, 0);
        m_Tip.AddNewLineTipString(attr->strText, dkw::kTipLineWidth, 0, dkw::kWhite, 0, 0);
    } else if (index == kExpTipIndex) {
        const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
        if (!key) return 1;
        char16_t value[64] = {};
        FormatWideString(value, u"%u / %d", uint32_t(key->dwValue), dkw::NeededExp(key->byKeyLev));
        m_Tip.AddNewLineTipString(dkw::Text(18824), dkw::kTipLineWidth, 0, dkw::kNameColour, 0, 0);
        m_Tip.AddTipString(KBasicString(value), dkw::kTipLineWidth, 0, dkw::kValueColour, 0, 0);
        m_Tip.AddNewLineTipString(dkw::Text(18825), dkw::kTipLineWidth, 0, dkw::kWhite, 0, 0);
    } else {
        return 1;
    }
    if (data) *data = &m_Tip;
    return 0;
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::QueryTipData")
}

void KOrvanDeityKeyRepairDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::RenderWindow")
}

void KOrvanDeityKeyRepairDlg::RenderChilds(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (mode == 1) {
        if (KRenderInterface* renderer = g_KRenderInterface) {
            renderer->SetTextColorOutline(&dkw::kOutlineBlack);
            for (int32_t i = dkw::kElementKeys; i < 18; ++i) {
                KWindowBase* caption = m_apCaption[i];
                if (caption && !dkw::StaticText0(caption).IsEmpty())
                    renderer->DrawText(origin.x + caption->m_nX, origin.y + caption->m_nY, dkw::StaticText0(caption).c_str(),
                                       &dkw::kCaptionColour, int32_t(2), 1, 14);
            }
            for (int32_t i = 0; i < dkw::kElementKeys; ++i) {
                KWindowBase* caption = m_apCaption[i];
                if (caption && !dkw::StaticText0(caption).IsEmpty())
                    renderer->DrawText(origin.x + caption->m_nX, origin.y + caption->m_nY, dkw::StaticText0(caption).c_str(),
                                       &dkw::kCaptionColour, int32_t(2), 1, 14);
            }
            renderer->SetTextColorOutline(&dkw::kOutlineBlack);
        }
        m_nDrawnMainBar = -1;
        const KPlayerBase* player = dkw::MainPlayer();
        const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
        if (player && player->GetGameFunctionFlag(6, 0) && key) {
            m_nDrawnMainBar = dkw::BarWidth(key->dwValue, dkw::NeededExp(key->byKeyLev), double(dkw::kFullBarWidth));
            if (m_pMainBar) m_pMainBar->m_nWidth = m_nDrawnMainBar;
        }
        if (m_pMainBar) m_pMainBar->m_bHidden = m_nDrawnMainBar < 0 ? 1 : 0;
    }
    KDialogBase::RenderChilds(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::RenderChilds")
}

void KOrvanDeityKeyRepairDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    for (const KBasicString& paragraph : m_vecParagraphs) out.PushBack(paragraph);
}

namespace {
const bool g_bDeityKeyRepairHooksSet = (SDeityKeyWindowHooks::s_pfnRepairAnswered =
                                            [](int32_t result) {
                                                KOrvanDeityKeyRepairDlg* window = KOrvanDeityKeyRepairDlg::Find();
                                                if (!window || window->IsHidden()) return;
                                                if (result == 1) window->PlayRepairResult();
                                                window->OnUpdate(7);
                                            },
                                        true);
}  // namespace
