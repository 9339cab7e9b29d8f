/*
 * Shows one chosen deity key with its level, description and gold cost, and asks the game server
 * to repair it. The choice lives in m_nChosenKey: picking a line or showing the window sets it,
 * and the text, level, button and cost are refreshed from it. A press on the repair button checks
 * gold and opens a confirmation box, whose answer handler looks the window up again before the
 * request is sent. The reply comes back through the hook set at the end, which plays an effect and
 * refreshes the visible window.
 */
#include "deity/KOrvanDeityKeyRepairDlg.h"

#include <algorithm>

#include "base/DeityKeyWindowHooks.h"
#include "base/KPlayerFace.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "deity/DeityKeyWindowSupport.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/PlayerDeityState.h"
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

KBasicString RepairDecimal(int64_t value) {
    char16_t out[32] = {};
    FormatWideString(out, u"%lld", static_cast<long long>(value));
    return KBasicString(out);
}

}  // namespace

KOrvanDeityKeyRepairDlg::~KOrvanDeityKeyRepairDlg() noexcept(false) = default;

void KOrvanDeityKeyRepairDlg::class_PropertiesSetup() {}

KOrvanDeityKeyRepairDlg* KOrvanDeityKeyRepairDlg::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Find<KOrvanDeityKeyRepairDlg>(kKind);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::Find")
}

void KOrvanDeityKeyRepairDlg::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    m_Lines.Clear();
    std::fill(std::begin(m_apCaption), std::end(m_apCaption), nullptr);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::Init")
}

void KOrvanDeityKeyRepairDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The numbers are positions in the layout's child list, so reordering the layout means
    // changing them here. dynamic_cast gives null when the child at that position has another
    // type.
    m_pCloseBtn = dynamic_cast<KButtonBase*>(Child(0));
    m_pRepairBtn = dynamic_cast<KButtonBase*>(Child(1));
    m_pChild2 = Child(2);
    BindClick(m_pCloseBtn, [this] { OnCancel(); });
    BindClick(m_pRepairBtn, [this] { OnRepairDeityKey(); });
    BindKeyCard(true);
    m_pCostChild = Child(28);
    m_pCostFrame = Child(29);
    m_pCostAmount = dynamic_cast<KLabel*>(Child(30));
    m_pGoldAmount = dynamic_cast<KLabel*>(Child(31));
    // The two caption runs lie the other way round in the array: child 32 goes to slot
    // kElementKeys, child 42 to slot 0. RenderChilds depends on this split when it walks the
    // captions.
    for (int32_t i = 0; i < dkw::kFunctionKeys; ++i) m_apCaption[dkw::kElementKeys + i] = Child(32 + i);
    for (int32_t i = 0; i < dkw::kElementKeys; ++i) m_apCaption[i] = Child(42 + i);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::InitWindow")
}

// ---- choosing, lines, the description ------------------------------------------------

void KOrvanDeityKeyRepairDlg::OnSelectMainDeityKey(int32_t id) {
    // m_nChosenKey is stored before the refresh calls because the level and button updates read
    // the field, not the parameter. An id the player does not hold is still stored; it just leaves
    // no line marked.
    K_GUARD_BEGIN
    m_nChosenKey = id;
    if (dkw::HeldKey(id))
        m_Lines.Choose(id);
    else
        m_Lines.Unchoose();
    UpdateDeityKeyDescribeUI(m_nChosenKey);
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnSelectMainDeityKey")
}

void KOrvanDeityKeyRepairDlg::AddParagraph(const KBasicString& text) {
    // The text is kept in m_vecParagraphs as well as in the view, so GetDrawnTexts can report it
    // even without a text view. Code that clears one must clear the other, as
    // UpdateDeityKeyDescribeUI does.
    K_GUARD_BEGIN
    m_vecParagraphs.PushBack(text);
    if (m_pTextView) m_pTextView->AddParagraph(text, dkw::kWhite, 0, 1);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::AddParagraph")
}

void KOrvanDeityKeyRepairDlg::UpdateDeityKeyDescribeUI(int32_t id) {
    // ShowKeyCard's result steers the text: 1 rebuilds the paragraphs, 0 empties them, and another
    // value leaves the old ones in place. Level, scroll range and button are refreshed in all
    // three cases.
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(id);
    SDeityKeyAttr* attr = dkw::KeyAttr(id);
    const int32_t card = dkw::ShowKeyCard(m_pKeyPicture, m_pLevelLabel, m_pNameWindow, id);
    if (card == 1) {
        if (m_pTextView) m_pTextView->ClearData(1);
        m_vecParagraphs.Resize(0);
        // State 1 is the one UpdateButtonState offers for repair. The notice goes first, and its
        // second half is drawn red by the inline colour mark.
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
            // This drops after a name is added, not after an entry is read, so a skipped entry
            // leaves no stray separator: A, an unknown key and B give A and B with one separator
            // between them.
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
        m_nTextFirstLine = 0;
        if (m_pTextScroll) m_pTextScroll->SetPosition(0);
        if (m_pTextView) m_pTextView->SetCurrentPos(0);
    } else if (card == 0) {
        if (m_pTextView) m_pTextView->ClearData(1);
        m_vecParagraphs.Resize(0);
    }
    UpdateDeityKeyLev();
    // The range is the number of lines that do not fit on a page, so it is computed after the text
    // is filled: 12 lines with a page of 8 give 4, and 5 lines give 0.
    if (m_pTextScroll)
        m_pTextScroll->SetRange(std::max(0, (m_pTextView ? m_pTextView->GetLineCount() : 0) - m_pTextScroll->m_nPage));
    UpdateDeityKeyLev();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::UpdateDeityKeyDescribeUI")
}

void KOrvanDeityKeyRepairDlg::UpdateDeityKeyLev() {
    K_GUARD_BEGIN
    dkw::ShowKeyLevel(m_pLevelLabel, m_pNameWindow, m_nChosenKey);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::UpdateDeityKeyLev")
}

void KOrvanDeityKeyRepairDlg::UpdateButtonState() {
    K_GUARD_BEGIN
    const SDeityKeyData* key = dkw::HeldKey(m_nChosenKey);
    if (!key) {
        UpdateRenderString(0);
        return;
    }
    // Button and cost go together: state 1 gives button state 0 and shows the cost, other states
    // give 2 and hide it.
    dkw::SetButton(m_pRepairBtn, key->byState == 1 ? 0 : 2);
    UpdateRenderString(key->byState == 1 ? 1 : 0);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::UpdateButtonState")
}

void KOrvanDeityKeyRepairDlg::UpdateRenderString(int32_t showCost) {
    K_GUARD_BEGIN
    if (!dkw::HeldKey(m_nChosenKey)) return;
    dkw::Show(m_pCostChild, showCost);
    dkw::Show(m_pCostFrame, showCost);
    dkw::Show(m_pCostAmount, showCost);
    if (showCost && m_pCostAmount) m_pCostAmount->SetText(RepairDecimal(kRepairCost));
    const KPlayerFace player = dkw::MainPlayer();
    if (m_pGoldAmount) m_pGoldAmount->SetText(RepairDecimal(player ? player.GetGold() : 0));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::UpdateRenderString")
}

// ---- the button, the box, the message ---------------------------------------------------

void KOrvanDeityKeyRepairDlg::OnRepairDeityKey() {
    K_GUARD_BEGIN
    const KPlayerFace player = dkw::MainPlayer();
    if (!player) return;
    if (!player.CheckSufficientGold(kRepairCost)) {
        dkw::ShowMessage(kNoGoldMessage);
        return;
    }
    // One box at a time: while another asks, the press is ignored.
    if (player.IsMessageBoxEngaged()) return;
    // Raised before the box opens and lowered in OnConfirmRepairDeityKey whatever the answer is,
    // so the two calls must stay paired.
    player.SetMessageBoxPending(1);
    KOrvansWindowManager::MessageBox(kConfirmText, kRepairCost, nullptr, 0, kConfirmBoxKind, this,
                                     &OnConfirmRepairDeityKey, 4, 4, 1, 0, kRepairBoxTag, 0, nullptr, 0, 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnRepairDeityKey")
}

void KOrvanDeityKeyRepairDlg::OnConfirmRepairDeityKey(void*, int32_t answer, uint16_t, void*, int32_t) {
    // The mark is lowered before the answer is looked at, so a refusal lowers it too. The window
    // is looked up again with Find because it may have gone while the box was open.
    K_GUARD_BEGIN
    if (const KPlayerFace player = dkw::MainPlayer()) player.SetMessageBoxPending(0);
    if (answer != kBoxOK) return;
    if (KOrvanDeityKeyRepairDlg* window = Find()) window->RepairDeityKey();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnConfirmRepairDeityKey")
}

void KOrvanDeityKeyRepairDlg::RepairDeityKey() {
    // The id travels as one byte, so values outside 1 to 255 are dropped here; 256 would otherwise
    // arrive as 0.
    K_GUARD_BEGIN
    if (m_nChosenKey <= 0 || m_nChosenKey > 255) return;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_DeityKey, 7);
    message.WriteU8(uint8_t(m_nChosenKey));
    message.WriteZeros(3);
    SendGameMessage(message, false);
    // The key's state is not changed here, so the button is redrawn from the data as it stands;
    // the reply refreshes the window through the hook below.
    UpdateButtonState();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::RepairDeityKey")
}

void KOrvanDeityKeyRepairDlg::PlayRepairResult() {
    K_GUARD_BEGIN
    const KPoint at = dkw::CentreOf(m_pKeyPicture);
    m_strLastEffect = CDeityKeyManager::Exists() ? CDeityKeyManager::Instance()->GetUIEmitterName(0) : KBasicString();
    dkw::SpawnAt(m_strLastEffect, at.x, at.y);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::PlayRepairResult")
}

// ---- showing, closing ---------------------------------------------------------------------

void KOrvanDeityKeyRepairDlg::OnKeyWindowShown() {
    // A set-up key replaces the earlier choice; with none (id 0) or no player, the earlier choice
    // stays.
    K_GUARD_BEGIN
    if (const KPlayerFace player = dkw::MainPlayer(); player && player.DeityState()->m_bySetupDeityKeyID != 0)
        m_nChosenKey = player.DeityState()->m_bySetupDeityKeyID;
    UpdateDeityKeyDescribeUI(m_nChosenKey);
    UpdateElementDeityKeyInfo();
    UpdateFunctionDeityKeyInfo();
    m_Lines.UnchooseFunctions();
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnKeyWindowShown")
}

void KOrvanDeityKeyRepairDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    if (const KPlayerFace player = dkw::MainPlayer()) player.ToggleNpcFuncView(2, 27, 0);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::OnCancel")
}

// ---- drawing ---------------------------------------------------------------------------

void KOrvanDeityKeyRepairDlg::RenderChilds(const KPoint& origin, int32_t mode) {
    // Mode 1 draws the captions and the main bar before the base class draws the children, so the
    // children land on top. Other modes go straight to the base class.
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
        m_nDrawnMainBar = dkw::DrawMainBar(m_pMainBar, m_nChosenKey, origin);
    }
    // The main bar is the window's own drawing above, in the bar colour.
    dkw::SSelfDrawnChildren own{m_pMainBar};
    KDialogBase::RenderChilds(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::RenderChilds")
}

void KOrvanDeityKeyRepairDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& paragraph : m_vecParagraphs) out.PushBack(paragraph);
    K_GUARD_END(u"KOrvanDeityKeyRepairDlg::GetDrawnTexts")
}

namespace {
// Set during static initialisation: the comma expression assigns the lambda, then yields true for
// the constant. No window exists at that time, so the lambda looks it up on each call.
const bool g_bDeityKeyRepairHooksSet = (SDeityKeyWindowHooks::s_pfnRepairAnswered =
                                            [](int32_t result) {
                                                KOrvanDeityKeyRepairDlg* window = KOrvanDeityKeyRepairDlg::Find();
                                                // A reply that comes after the window was closed is
                                                // ignored. While it is visible, result 1 adds the
                                                // effect, and the refresh runs for other results as
                                                // well.
                                                if (!window || window->IsHidden()) return;
                                                if (result == 1) window->PlayRepairResult();
                                                window->OnUpdate(7);
                                            },
                                        true);
}  // namespace
