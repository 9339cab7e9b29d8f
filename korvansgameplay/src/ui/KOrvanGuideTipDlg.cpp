/*
 * Keeps a list of waiting guide tips, each with its own button, and shows the first one as a
 * blinking icon at the right of the screen with a text bubble beside it for a while. PopTip adds a
 * tip, TickWindow runs its time and moves a spent one to the back, and RenderWindow reveals
 * whichever button is first. A click opens the tip's page in the info window, reports it through
 * KPlayerFace and removes the button. The order of the list decides what is shown, and the layout
 * must have set the button pictures and sizes before PopTip copies them.
 */
#include "ui/KOrvanGuideTipDlg.h"

#include <algorithm>
#include <tinyxml.h>

#include "base/OrvansDialogKinds_Ui_GuideTip.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "base/MinimapHooks.h"
#include "base/OrvansDialogKinds_Maps.h"
#include "render/KRenderInterface.h"
#include "ui/HelpInfoManager.h"
#include "ui/KButton.h"
#include "ui/KCheckBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KTipInfo, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuideTipDlg, KDialogBase, 0)

const uint16_t KOrvanGuideTipDlg::kKind = eDialog_GuideTipDlg;

void KTipInfo::class_PropertiesSetup() {}
void KOrvanGuideTipDlg::class_PropertiesSetup() {}

namespace {

bool GuideTipSwitch(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// Gives null for an index past the end, an empty child or one of another class, so a layout that
// does not match looks like a missing child. The index must not be negative.
template <class T>
T* GuideTipChild(KWindowBase* parent, int32_t index, KRuntimeClass* kind) {
    if (index >= parent->m_vecChild.Count()) return nullptr;
    KWindowBase* child = parent->m_vecChild[index];
    return child && child->IsKindOf(kind) ? static_cast<T*>(child) : nullptr;
}

}  // namespace

// ---- the tip info window ----------------------------------------------------------------------

void KTipInfo::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    int32_t position = 0;
    if (GuideTipSwitch(FO_ENABLENEWGUIDETIPUI)) {
        // The new layout is read as a chain: a child is looked up only if the one before it was
        // found, so one mismatch leaves all later pointers unset. The order is close, second
        // close, link, viewer, check box.
        m_pCloseButton = GuideTipChild<KButton>(this, position++, KRUNTIME_CLASS(KButton));
        if (m_pCloseButton) m_pCloseButton2 = GuideTipChild<KButton>(this, position++, KRUNTIME_CLASS(KButton));
        if (m_pCloseButton2) m_pLinkButton = GuideTipChild<KButton>(this, position++, KRUNTIME_CLASS(KButton));
        if (m_pLinkButton) m_pViewer = GuideTipChild<KOrvanTextImageViewer>(this, position++, KRUNTIME_CLASS(KOrvanTextImageViewer));
        if (m_pViewer) m_pCloseGuideTipBox = GuideTipChild<KCheckBox>(this, position++, KRUNTIME_CLASS(KCheckBox));
    } else {
        m_pCloseButton = GuideTipChild<KButton>(this, 0, KRUNTIME_CLASS(KButton));
        m_pLinkButton = GuideTipChild<KButton>(this, 1, KRUNTIME_CLASS(KButton));
        m_pViewer = GuideTipChild<KOrvanTextImageViewer>(this, 2, KRUNTIME_CLASS(KOrvanTextImageViewer));
    }
    // Only logged; setup goes on, and the code here tests each pointer before use. The second
    // close button and the check box are left out of the test because the older layout has
    // neither.
    if (!m_pCloseButton || !m_pLinkButton || !m_pViewer)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KTipInfo::InitWindow() layout children missing or of another class "
                                            u"(close button, help-link button, viewer)\n");
    // These numbers come back as the parameter of OnCommand, which uses them to tell a close click
    // from others. The link button gets a click handler of its own as well.
    if (m_pCloseButton) m_pCloseButton->m_nParam = int32_t(kCloseParam);
    if (m_pCloseButton2) m_pCloseButton2->m_nParam = int32_t(kCloseParam2);
    if (m_pLinkButton) {
        m_pLinkButton->m_nParam = int32_t(kLinkParam);
        m_pLinkButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnLinkToHelpDialg(); };
    }
    K_GUARD_END(u"KTipInfo::InitWindow")
}

void KTipInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);  // the dialog cache: back picture, children, texts
    K_GUARD_END(u"KTipInfo::RenderWindow")
}

int KTipInfo::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    // The second close button counts only under the new layout; with that switch off its parameter
    // falls through to the end and returns 0.
    if (event == eCmd_LClick &&
        (param == kCloseParam || (param == kCloseParam2 && GuideTipSwitch(FO_ENABLENEWGUIDETIPUI)))) {
        ShowWindow(eShow_Hide, 0);
        return 1;
    }
    // The close-guide-tips box (event 7) is the interface options' switch:
    // that window keeps it, hides or shows the guide tips and stores it.
    if (event == 7 && GuideTipSwitch(FO_ENABLENEWGUIDETIPUI)) {
        // The hook may be unset; the event is then still reported as handled. Any nonzero low word
        // is passed on as 1.
        if (auto setCloseGuideTip = SGamePlaySettings::s_pfnSetCloseGuideTip)
            setCloseGuideTip(int32_t(param & 0xFFFF) ? 1 : 0);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KTipInfo::OnCommand")
}

// Fills the window with a tip's page, title and help link and shows it. While event tips are
// switched on, only forced tips get through, the same rule as in PopTip.
void KTipInfo::SetTip(int32_t helpStringId, const KBasicString& text, int32_t forced) {
    K_GUARD_BEGIN
    if (GuideTipSwitch(FO_ENABLEEVENTTIP) && !forced) return;
    KBasicString page;
    // A negative id, or no string table, leaves the page empty; the viewer is still cleared below,
    // so the previous tip's page does not remain.
    if (CStringInfoManager::Exists() && helpStringId >= 0)
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(helpStringId), page);
    if (m_pViewer) {
        // The old page's windows have to go first, since parsing adds new ones to the viewer.
        m_pViewer->ClearSubWindow();
        m_pViewer->ParseHelpScript_AddWindow(page);
    }
    // The title is added once, on the first tip without a layout text; from then on entry 0 is
    // replaced, so titles do not pile up.
    if (GetStaticTextCount() == 0)
        AddStaticText(text, 10, 8, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});  // the title (a layout may place it)
    else
        SetStaticText(text, 0);
    m_strHelpLink.Empty();
    const bool linked =
        CHelpInfoManager::Exists() && CHelpInfoManager::Instance()->GetHelpLink(text, m_strHelpLink) == 0;
    // Emptied again after a failed lookup, so the string holds a link only while the link button
    // is shown.
    if (!linked) m_strHelpLink.Empty();
    if (m_pLinkButton) m_pLinkButton->ShowWindow(linked ? eShow_Show : eShow_Hide, 0);
    // The window is drawn from a cached picture, which still shows the last tip; it is dropped
    // before the window appears.
    ReleaseCache();
    m_bCacheValid = 0;
    ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KTipInfo::SetTip")
}

void KTipInfo::OnLinkToHelpDialg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // The help dialog's kind depends on the region, so it is looked up on each click.
    const uint16_t kind = KOrvanHelpVirClass::RegionHelpKind();
    auto* help = KWindowManager::Instance()->FindDialog<KOrvanHelpVirClass>(kind);
    if (!help) return;
    // The help window is shown first and then sent to the tip's page.
    KWindowManager::Instance()->ShowDialog(eShow_Show, kind, 0);
    help->GotoHelpTag(m_strHelpLink, u'\\');
    K_GUARD_END(u"KTipInfo::OnLinkToHelpDialg")
}

// ---- the guide-tip window ---------------------------------------------------------------------

void KOrvanGuideTipDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecTipButtons.clear();  // the buttons are children: the window's destruction frees them
    // Both the list and this pointer are dropped before the base destroys the children, so a call
    // arriving meanwhile, such as OnDirtyNotify, finds null and not a freed window.
    m_pTipInfo = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuideTipDlg::Destroy")
}

void KOrvanGuideTipDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pTipInfo = GuideTipChild<KTipInfo>(this, 0, KRUNTIME_CLASS(KTipInfo));
    // Without it tips still pop up and can be clicked away, but no page opens; each use of the
    // pointer tests for null.
    if (!m_pTipInfo)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanGuideTipDlg::InitWindow() layout child 0 is not a KTipInfo\n");
    K_GUARD_END(u"KOrvanGuideTipDlg::InitWindow")
}

int KOrvanGuideTipDlg::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    AddParamter(KBasicString(u"ICON_SHINE_TIME")) = kBlinkTime;
    KDialogBase::XMLSetProperties(element);
    // The switch picks which pair of layout elements is read. Both pairs fill the same slots, 1
    // for normal and 2 for hover, so PopTip need not know which is in use.
    const bool big = GuideTipSwitch(FO_ENABLEGUIDETIPBTNBIGPIC);
    if (const TiXmlElement* normal = element->FirstChildElement(big ? "TipButtonBigPic" : "TipButtonPic"))
        XMLSetCutPicProperties(this, 1, normal);
    if (const TiXmlElement* hover = element->FirstChildElement(big ? "TipButtonHoverBigPic" : "TipButtonHoverPic"))
        XMLSetCutPicProperties(this, 2, hover);
    // Slot 1 exists only with more than one picture. Its source size becomes the size of every new
    // button; without it the sizes stay as they were.
    if (m_pSpellTile && m_pSpellTile->Count() > 1) {
        const SCutPicData* slot = m_pSpellTile->m_vecCutPic[1];
        m_nButtonWidth = int32_t(slot->m_fSrcWidth);
        m_nButtonHeight = int32_t(slot->m_fSrcHeight);
    }
    return 1;
    K_GUARD_END(u"KOrvanGuideTipDlg::XMLSetProperties")
}

void KOrvanGuideTipDlg::RestartShine() {
    // Starts a rising phase with the full time left, so the icon begins dark and brightens,
    // whatever the blink was doing before.
    m_fBlinkCountdown = kBlinkTime;
    m_nHighlightAlpha = 1;
    m_byBlinkPhase = 1;
}

// Puts all buttons at the same place, 4 from the right edge, since one is revealed at a time: on a
// screen 1024 wide a button of 32 stands at 1024 - 32 - 4 = 988.
void KOrvanGuideTipDlg::CalcAllTipIconPos() {
    K_GUARD_BEGIN
    int32_t screenWidth = 0, screenHeight = 0;
    GetScreenSize(screenWidth, screenHeight);
    for (STipButton& tip : m_vecTipButtons)
        if (tip.m_pButton) tip.m_pButton->MoveToX(screenWidth - m_nButtonWidth - 4, 0);
    K_GUARD_END(u"KOrvanGuideTipDlg::CalcAllTipIconPos")
}

void KOrvanGuideTipDlg::PopTip(int32_t kind, int32_t helpStringId, const KBasicString& text, int32_t forced) {
    K_GUARD_BEGIN
    if (GuideTipSwitch(FO_ENABLEEVENTTIP) && !forced) return;
    // One help string waits only once: a second tip with the same id is dropped, even if its text,
    // kind or forced flag differs.
    for (const STipButton& tip : m_vecTipButtons)
        if (tip.m_pData->m_nHelpStringID == helpStringId) return;
    auto* button = static_cast<KButton*>(
        AddClientWindow(u"KButton", 0, kButtonY, m_nButtonWidth, m_nButtonHeight, 0, 1));
    if (!button) return;
    button->ShowWindow(eShow_Hide, 0);
    // Everything is hidden here, the new button included; the next RenderWindow reveals whichever
    // button ends up first in the list.
    for (STipButton& tip : m_vecTipButtons) tip.m_pButton->ShowWindow(eShow_Hide, 0);
    if (m_pSpellTile && button->m_pSpellTile) {
        if (const SCutPicData* normal = m_pSpellTile->AccessCutPic(1)) {
            // The pictures are copied from the dialog's tile into the button's own tile, so each
            // button holds its own normal and hover picture.
            SCutPicData copy = *normal;
            button->m_pSpellTile->CheckSize(0);
            if (SCutPicData* current = button->m_pSpellTile->AccessCutPic()) *current = copy;
        }
        if (const SCutPicData* hover = m_pSpellTile->AccessCutPic(2)) {
            SCutPicData copy = *hover;
            // Hover sits in slot 2 of the dialog's tile but in slot 3 of the button's.
            button->m_pSpellTile->CheckSize(3);
            if (SCutPicData* slot = button->m_pSpellTile->AccessCutPic(3)) *slot = copy;
        }
    }
    // The icon's sound of the system package (a tip that is clicked).
    button->SetLClickSoundName(KBasicString(kTipButtonSound));
    // The counter goes up with every button, so a click can be matched to its entry by this number
    // even after the list has been reordered.
    button->m_nParam = int32_t(m_nNextButtonParam++);
    STipButton entry;
    entry.m_pButton = button;
    entry.m_pData = std::make_unique<SGuideTipData>();
    entry.m_pData->m_nKind = kind;
    entry.m_pData->m_nHelpStringID = helpStringId;
    entry.m_pData->m_strText = text;
    entry.m_pData->m_bForced = forced;
    // A new tip goes before the first one whose time has run out: with A and B running and C
    // spent, the order becomes A, B, new, C. If none is spent it goes to the very front and is
    // shown at once.
    auto at = std::find_if(m_vecTipButtons.begin(), m_vecTipButtons.end(),
                           [](const STipButton& tip) { return tip.m_pData->m_fShowTime <= 0.0f; });
    if (at == m_vecTipButtons.end()) at = m_vecTipButtons.begin();
    // The entry owns its data, so it has to be moved in. Inserting shifts the others, and pointers
    // to entries taken earlier no longer hold.
    m_vecTipButtons.insert(at, std::move(entry));
    CalcAllTipIconPos();
    if (KWindowManager::Exists()) SMinimapHooks::UpdateLevelUpPrompt(KWindowManager::Instance()->GetDialog(eDialog_MapDlg));
    RestartShine();
    K_GUARD_END(u"KOrvanGuideTipDlg::PopTip")
}

void KOrvanGuideTipDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    if (m_vecTipButtons.empty()) return;
    const float dt = float(elapsed);
    const float ratio = m_fBlinkCountdown / kBlinkTime;
    // The level rises in one phase and falls in the other: with half the time left both give
    // int(0.5 * 255) = 127. A rising phase ends near 255, where the falling one starts, so there
    // is no jump.
    m_nHighlightAlpha = int32_t((m_byBlinkPhase ? 1.0f - ratio : ratio) * 255.0f);
    m_fBlinkCountdown -= dt;
    if (m_fBlinkCountdown < 0.0f) {
        m_byBlinkPhase = m_byBlinkPhase ? 0 : 1;
        // Adding the time instead of setting it carries the overshoot into the next phase, so the
        // rhythm does not drift with the frame rate.
        m_fBlinkCountdown += kBlinkTime;
    }
    // Under the mouse the tip's time stands still, while the blinking above goes on.
    if (m_bMouseInside) return;
    SGuideTipData* first = m_vecTipButtons[0].m_pData.get();
    // Only the first tip's time runs; the others wait with theirs untouched until they come to the
    // front.
    if (first->m_fShowTime > 0.0f) {
        first->m_fShowTime -= dt;
        // A spent tip gives way only if the next one still has time. Otherwise it stays in front,
        // so its icon remains until it is clicked.
        if (first->m_fShowTime <= 0.0f && m_vecTipButtons.size() >= 2 &&
            m_vecTipButtons[1].m_pData->m_fShowTime > 0.0f) {
            STipButton moved = std::move(m_vecTipButtons[0]);
            m_vecTipButtons.erase(m_vecTipButtons.begin());
            // The old icon is hidden here because it shares its place with the new first one,
            // which the next RenderWindow reveals.
            moved.m_pButton->ShowWindow(eShow_Hide, 0);
            m_vecTipButtons.push_back(std::move(moved));
            CalcAllTipIconPos();
        }
    }
    K_GUARD_END(u"KOrvanGuideTipDlg::TickWindow")
}

void KOrvanGuideTipDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (!m_vecTipButtons.empty()) {
        KButton* first = m_vecTipButtons[0].m_pButton;
        // The blink is a switch between two pictures: hover from level 128 up, normal below. The
        // state has to be set before the children are drawn further down.
        first->ForceButtonState(m_nHighlightAlpha >= 128 ? eButtonState_Hover : eButtonState_Normal);
        if (first->IsHidden()) first->ShowWindow(eShow_Display, 0);
    }
    KWindowBase::RenderWindow(origin, mode);
    const SGuideTipData* tip = FirstTip();
    // The bubble shows only while more than kBubbleTime is left and the mouse is outside; after
    // that the icon stays alone for the rest of its time.
    if (!tip || m_bMouseInside || tip->m_fShowTime <= kBubbleTime || !g_KRenderInterface) return;
    int32_t screenWidth = 0, screenHeight = 0;
    GetScreenSize(screenWidth, screenHeight);
    const int32_t width = int32_t(g_KRenderInterface->CalcTextWidth(tip->m_strText.c_str(), 14, 0));
    // Lines the bubble up with the right edge: on a screen 1280 wide a text of 200 starts at 1078,
    // and the tile of 202 ends exactly at 1280.
    const int32_t x = screenWidth - 2 - width;
    const uint8_t alpha = GetAlphaLevel(0);
    // The tile is drawn at about two thirds of the window's alpha and the text at full alpha, so
    // the text stands out when the window is partly faded.
    if (m_pSpellTile && m_pSpellTile->Count() > 0)
        m_pSpellTile->DrawSpellTile(0, float(x), 215.0f, float(width + 2), 24.0f, 1.0f, 1.0f, 0,
                                    KColor{uint8_t(float(alpha) * 0.66f), 255, 255, 255}, 0, -1, 1);
    KColor white{alpha, 255, 255, 255};
    g_KRenderInterface->DrawText(x + 5, 220, tip->m_strText.c_str(), &white, 0, 1, 14);
    K_GUARD_END(u"KOrvanGuideTipDlg::RenderWindow")
}

// The pointer refers into the list, so it holds only until a tip is added, moved or removed.
KOrvanGuideTipDlg::STipButton* KOrvanGuideTipDlg::FindTipButton(const KWindowBase* button) {
    K_GUARD_BEGIN
    for (STipButton& tip : m_vecTipButtons)
        if (tip.m_pButton == button) return &tip;
    return nullptr;
    K_GUARD_END(u"KOrvanGuideTipDlg::FindTipButton")
}

int KOrvanGuideTipDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    const STipButton* clicked = nullptr;
    for (const STipButton& tip : m_vecTipButtons)
        if (tip.m_pButton->m_nParam == param) clicked = &tip;
    if (!clicked) return 0;
    // A copy, because the loop below erases the clicked entry and with it the data, yet goes on
    // comparing against it and needs it to the end.
    const SGuideTipData tip = *clicked->m_pData;
    if (m_pTipInfo) m_pTipInfo->SetTip(tip.m_nHelpStringID, tip.m_strText, tip.m_bForced);
    KPlayerFace::C2SSetGuideTip(uint8_t(tip.m_bForced ? 3 : 1), tip.m_nKind, 1);  // the player's sender, through its face
    // Removes every tip with the same id and forced flag, not just the clicked one. The iterator
    // is taken from erase, since the old one is no longer valid.
    for (auto it = m_vecTipButtons.begin(); it != m_vecTipButtons.end();) {
        if (it->m_pData->m_nHelpStringID == tip.m_nHelpStringID && it->m_pData->m_bForced == tip.m_bForced) {
            KButton* button = it->m_pButton;
            // The entry leaves the list before its button is deleted, so the list never holds a
            // pointer to a deleted button.
            it = m_vecTipButtons.erase(it);
            DelClientWindow(button);
        } else {
            ++it;
        }
    }
    CalcAllTipIconPos();
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    return 1;
    K_GUARD_END(u"KOrvanGuideTipDlg::OnCommand")
}

void KOrvanGuideTipDlg::SetShowGuildTip(int32_t show) {
    K_GUARD_BEGIN
    if (!show) {
        // Hiding takes an open tip page along. Showing does not bring it back; it opens again with
        // the next tip click.
        if (m_pTipInfo) m_pTipInfo->ShowWindow(eShow_Hide, 0);
        ShowWindow(eShow_Hide, 0);
    } else {
        ShowWindow(eShow_Show, 0);
    }
    OnShowWindow(show);
    K_GUARD_END(u"KOrvanGuideTipDlg::SetShowGuildTip")
}

// The window counts as hit only where a visible child lies, so its empty area does not catch the
// mouse. Children get this window's position as their origin.
int KOrvanGuideTipDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    const KPoint at{ox + m_nX, oy + m_nY};
    for (KWindowBase* child : m_vecChild)
        if (child && !child->IsHidden() && child->MouseCursorInWindow(at.x, at.y, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanGuideTipDlg::MouseCursorInWindow")
}

void KOrvanGuideTipDlg::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(screenWidth, screenHeight);
    // Unlike CalcAllTipIconPos this also sets the height again, and it uses the size passed in
    // rather than asking for the screen size.
    for (STipButton& tip : m_vecTipButtons) tip.m_pButton->MoveTo(screenWidth - m_nButtonWidth - 4, kButtonY, 0);
    // The distance from the right edge depends on the layout in use: on a screen 1920 wide the
    // page stands at 1350 with the new one and at 1577 with the older.
    if (m_pTipInfo) m_pTipInfo->MoveToX(screenWidth - (GuideTipSwitch(FO_ENABLENEWGUIDETIPUI) ? 570 : 343), 0);
    K_GUARD_END(u"KOrvanGuideTipDlg::OnAdjustLayout")
}

// Returns 0 when a tip text is handed out and 1 when there is none; mode and direction are set in
// both cases.
int KOrvanGuideTipDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    const STipButton* tip = FindTipButton(hovered);
    if (!tip || !data) return 1;
    // The text is a member because the caller receives a pointer to it and reads it after this
    // call. It is cleared first, or each hover would add another line.
    m_TipText.Clear();
    KOrvanTipReferenceData::AsTipBuilder(m_TipText).AddNewLineTipString(tip->m_pData->m_strText, KColor{255, 255, 255, 255}, 0, 0);
    *data = &m_TipText;
    return 0;
    K_GUARD_END(u"KOrvanGuideTipDlg::QueryTipData")
}

int KOrvanGuideTipDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    return KDialogBase::OnLButtonDown(origin, cursor);
    K_GUARD_END(u"KOrvanGuideTipDlg::OnLButtonDown")
}

void KOrvanGuideTipDlg::OnIntoWindow() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    KDialogBase::OnIntoWindow();
    // While this is set, TickWindow stops the first tip's time and RenderWindow leaves out the
    // bubble.
    m_bMouseInside = 1;
    K_GUARD_END(u"KOrvanGuideTipDlg::OnIntoWindow")
}

void KOrvanGuideTipDlg::OnLeaveWindow() {
    K_GUARD_BEGIN
    KDialogBase::OnLeaveWindow();
    m_bMouseInside = 0;
    K_GUARD_END(u"KOrvanGuideTipDlg::OnLeaveWindow")
}

int KOrvanGuideTipDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        // Each showing of the window starts with the close-tips box unticked; only the new layout
        // looks that box up.
        if (GuideTipSwitch(FO_ENABLENEWGUIDETIPUI) && m_pTipInfo && m_pTipInfo->m_pCloseGuideTipBox)
            m_pTipInfo->m_pCloseGuideTipBox->SetCheck(0);
    }
    return result;
    K_GUARD_END(u"KOrvanGuideTipDlg::OnShowWindow")
}

int KOrvanGuideTipDlg::OnDirtyNotify() {
    K_GUARD_BEGIN
    // The tip info window drops its picture too; its own notice would come
    // back up to this window.
    if (m_pTipInfo) m_pTipInfo->ReleaseCache();
    return KDialogBase::OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuideTipDlg::OnDirtyNotify")
}
