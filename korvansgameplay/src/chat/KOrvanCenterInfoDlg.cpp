/*
 * Draws centred messages on the screen: two passing lines that share slots A and B, one kept line
 * that stays until an empty text ends it, and a queue of tips shown one at a time. The Show
 * methods store text, colour and place and restart a timer; TickWindow advances the timers;
 * LineAlpha turns them into a fade. Finished texts are removed in RenderWindow after their last
 * drawing, so a hidden window keeps its texts while the timers run on. Empty text passed to a Show
 * method does not erase a line but starts its fade-out.
 */
#include "chat/KOrvanCenterInfoDlg.h"

#include <algorithm>

#include "base/OrvansDialogKinds_Chat_CenterInfo.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCenterInfoDlg, KDialogBase, 0)

const uint16_t KOrvanCenterInfoDlg::kKind = eDialog_CenterInfoDlg;

namespace center_info {

// The members of KColor stand in the order alpha, red, green, blue, as FromWord shows.
const KColor kRed{255, 255, 0, 0};
const KColor kGreen{255, 50, 197, 101};
const KColor kYellow{255, 255, 255, 0};

// The word holds red, green and blue in its lower three bytes; alpha is set to opaque. 0xFFFF00
// gives 255, 255, 0, the same as kYellow.
KColor FromWord(int32_t color) {
    const uint32_t word = uint32_t(color);
    return KColor{255, uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
}

// The reverse of FromWord, with alpha dropped: kGreen (50, 197, 101) becomes 0x32C565.
int32_t ToWord(const KColor& c) { return (int32_t(c.r) << 16) | (int32_t(c.g) << 8) | int32_t(c.b); }

float TextWidth(const KBasicString& text, int32_t size) {
    KRenderInterface* renderer = g_KRenderInterface;
    return renderer ? renderer->CalcTextWidth(text.c_str(), size, 0) : 0.0f;
}

int32_t FontHeight(int32_t size) {
    KRenderInterface* renderer = g_KRenderInterface;
    // Without a renderer the font size stands in for the height, so the rows still lie apart.
    return renderer ? int32_t(renderer->GetFontHeight(size, 0)) : size;
}

}  // namespace center_info
using namespace center_info;

void KOrvanCenterInfoDlg::class_PropertiesSetup() {}

void KOrvanCenterInfoDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The timers advance in TickWindow alone; without ticks a message would stay at the start of
    // its fade.
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanCenterInfoDlg::InitWindow")
}

// Rows 0 to 2 are spaced evenly from a fifth of the screen height; any higher row gets the tip's
// place, 10 further down. With height 1000 and font height 20, top is 200 and step 24: rows at
// 200, 224 and 248, the tip at 282.
int32_t KOrvanCenterInfoDlg::Row(int32_t row) const {
    K_GUARD_BEGIN
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const int32_t top = int32_t(0.2 * double(sh));
    const int32_t step = FontHeight(kFontSize) + 4;
    return row < 3 ? top + row * step : top + 3 * step + 10;
    K_GUARD_END(u"KOrvanCenterInfoDlg::Row")
}

KColor KOrvanCenterInfoDlg::TypeColor(uint8_t type) {
    // With the switch off, every type is drawn in red; with it on, type 0 and unknown types still
    // are.
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLECOLORGAMEMESSAGE)) return kRed;
    switch (type) {
    case 1: return KColor{255, 255, 255, 255};
    case 2: return kYellow;
    case 3: return KColor{255, 0, 0, 255};
    case 4: return kGreen;
    default: return kRed;
    }
    K_GUARD_END(u"KOrvanCenterInfoDlg::TypeColor")
}

// Returns the x that centres the text, and shortens the text in place if that would leave a margin
// smaller than the font size. On a 1000 wide screen with size 20, a width of 900 gives x 50; a
// width of 980 gives 10, so the text is cut for 960 and starts at 20.
int32_t KOrvanCenterInfoDlg::AdjustCenterInfoWidth(KBasicString& text, int32_t size) {
    K_GUARD_BEGIN
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const int32_t x = int32_t((float(sw) - TextWidth(text, size)) / 2.0f);
    if (x >= size) return x;
    KBasicString cut;
    int32_t shortened = 0;
    StringTooLongProcess1(cut, sw - 2 * size, size, shortened, KBasicString(u"..."), text);
    text = cut;
    return size;
    K_GUARD_END(u"KOrvanCenterInfoDlg::AdjustCenterInfoWidth")
}

void KOrvanCenterInfoDlg::ShowCenterInfo(const KBasicString& text, int32_t centerType) {
    K_GUARD_BEGIN
    m_byCenterType = uint8_t(centerType);
    if (text.IsEmpty()) {
        // Puts both lines at the end of their full display, so the next tick starts their
        // fade-out.
        m_fTimerA = m_fTimerB = kShownUntil;
        m_strLastShown.Empty();
        return;
    }
    // The range is tested on the full number, not on the stored byte: 258 would be 2 as a byte,
    // but is drawn red here.
    ShowColorCenterInfo(text, ToWord(centerType >= 0 && centerType <= 4 ? TypeColor(uint8_t(centerType)) : kRed));
    K_GUARD_END(u"KOrvanCenterInfoDlg::ShowCenterInfo")
}

int32_t KOrvanCenterInfoDlg::ShowCenterInfo(const KBasicString& text, bool highlight) {
    K_GUARD_BEGIN
    ShowColorCenterInfo(text, ToWord(highlight ? kGreen : kRed));
    return 0;
    K_GUARD_END(u"KOrvanCenterInfoDlg::ShowCenterInfo")
}

void KOrvanCenterInfoDlg::ShowColorCenterInfo(const KBasicString& text, int32_t color) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) {
        m_fTimerB = m_fTimerA = kShownUntil;
        m_strLastShown.Empty();
        return;
    }
    m_nCenterColor = color;
    m_strLastShown = text;
    const KColor drawn = FromWord(color);
    // A free slot is taken first, A before B; with both in use the older line is replaced. If A
    // has run for 3 and B for 1, the new text goes into A. On equal timers A is replaced too.
    if (m_strInfoA.IsEmpty() || (!m_strInfoB.IsEmpty() && m_fTimerB <= m_fTimerA)) {
        m_strInfoA = text;
        m_fTimerA = 0.0f;
        // This may shorten the slot's own copy; m_strLastShown keeps the full text.
        m_nInfoAX = AdjustCenterInfoWidth(m_strInfoA, kFontSize);
        m_nInfoAY = Row(2);
        // The new line takes the lower row and the other one moves up, whichever slot each is in.
        m_nInfoBY = Row(1);
        m_dwColorA = drawn;
    } else {
        m_strInfoB = text;
        m_fTimerB = 0.0f;
        m_nInfoBX = AdjustCenterInfoWidth(m_strInfoB, kFontSize);
        m_nInfoBY = Row(2);
        m_nInfoAY = Row(1);
        m_dwColorB = drawn;
    }
    K_GUARD_END(u"KOrvanCenterInfoDlg::ShowColorCenterInfo")
}

void KOrvanCenterInfoDlg::ShowCenterKeepInfo(const KBasicString& text) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) {
        // Keep states: 0 fades in, 1 stays, 2 fades out. The text is left in place here, since the
        // fade-out still has to draw it.
        m_byKeepState = 2;
        m_fKeepTimer = 0.0f;
        return;
    }
    m_strKeepInfo = text;
    m_fKeepTimer = 0.0f;
    m_byKeepState = 0;
    m_nKeepX = AdjustCenterInfoWidth(m_strKeepInfo, kFontSize);
    m_nKeepY = Row(0);
    K_GUARD_END(u"KOrvanCenterInfoDlg::ShowCenterKeepInfo")
}

void KOrvanCenterInfoDlg::ShowEventTip(const KBasicString& text) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) {
        m_fEventTimer = kTipShownUntil;
        return;
    }
    // The timer belongs to the tip at the front, so adding behind a waiting tip must not restart
    // it.
    if (m_EventTips.empty()) m_fEventTimer = 0.0f;
    SEventTipLine line;
    line.text = text;
    line.x = AdjustCenterInfoWidth(line.text, kTipFontSize);
    line.y = Row(3);
    line.color = kYellow;
    m_EventTips.push_back(line);
    K_GUARD_END(u"KOrvanCenterInfoDlg::ShowEventTip")
}

void KOrvanCenterInfoDlg::TickWindow(KViewport*, double elapsed) {
    K_GUARD_BEGIN
    const float dt = float(elapsed);
    if (!m_strKeepInfo.IsEmpty()) m_fKeepTimer += dt;
    if (!m_strInfoA.IsEmpty()) m_fTimerA += dt;
    if (!m_strInfoB.IsEmpty()) m_fTimerB += dt;
    if (!m_EventTips.empty()) m_fEventTimer += dt;
    K_GUARD_END(u"KOrvanCenterInfoDlg::TickWindow")
}

// Share of full brightness at time t: rising until kFadeIn, then 1, then falling to 0 over one
// unit of time after shownUntil. With shownUntil 5, t = 5.25 gives 0.75 and t = 6 gives 0 with
// done set. At exactly shownUntil the line is still at full strength.
float KOrvanCenterInfoDlg::PassingFactor(float t, float shownUntil, bool& done) {
    done = false;
    if (t < kFadeIn) return t / kFadeIn;
    if (t > shownUntil) {
        if (t - shownUntil >= 1.0f) {
            done = true;
            return 0.0f;
        }
        return 1.0f - (t - shownUntil);
    }
    return 1.0f;
}

uint8_t KOrvanCenterInfoDlg::LineAlpha(int32_t line) const {
    K_GUARD_BEGIN
    const float alpha = float(const_cast<KOrvanCenterInfoDlg*>(this)->GetAlphaLevel(0));
    bool done = false;
    float f = 0.0f;
    switch (line) {
    case 0:
        if (m_strKeepInfo.IsEmpty()) return 0;
        if (m_byKeepState == 0) f = std::min(1.0f, m_fKeepTimer / kFadeIn);
        else if (m_byKeepState == 1) f = 1.0f;
        else f = m_fKeepTimer >= 1.0f ? 0.0f : 1.0f - m_fKeepTimer;
        break;
    case 1:
        if (m_strInfoA.IsEmpty()) return 0;
        f = PassingFactor(m_fTimerA, kShownUntil, done);
        break;
    case 2:
        if (m_strInfoB.IsEmpty()) return 0;
        f = PassingFactor(m_fTimerB, kShownUntil, done);
        break;
    default:
        if (m_EventTips.empty()) return 0;
        f = PassingFactor(m_fEventTimer, kTipShownUntil, done);
        break;
    }
    return uint8_t(std::clamp(f, 0.0f, 1.0f) * alpha);
    K_GUARD_END(u"KOrvanCenterInfoDlg::LineAlpha")
}

void KOrvanCenterInfoDlg::RenderWindow(const KPoint&, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KRenderInterface* renderer = g_KRenderInterface;
    // The colour is taken by value, so writing the alpha does not touch the stored colour of the
    // line.
    auto draw = [&](const KBasicString& text, int32_t x, int32_t y, KColor color, uint8_t alpha, int32_t size) {
        color.a = alpha;
        if (renderer) renderer->DrawText(x, y, text.c_str(), &color, 0, mode == 1 ? 1 : 0, size);
    };
    // The kept line.
    if (!m_strKeepInfo.IsEmpty()) {
        // The step from fading in to staying is made while drawing, not in TickWindow.
        if (m_byKeepState == 0 && m_fKeepTimer / kFadeIn >= 1.0f) m_byKeepState = 1;
        draw(m_strKeepInfo, m_nKeepX, m_nKeepY, kRed, LineAlpha(0), kFontSize);
        if (m_byKeepState == 2 && m_fKeepTimer >= 1.0f) m_strKeepInfo.Empty();
    }
    bool done = false;
    if (!m_strInfoA.IsEmpty()) {
        draw(m_strInfoA, m_nInfoAX, m_nInfoAY, m_dwColorA, LineAlpha(1), kFontSize);
        PassingFactor(m_fTimerA, kShownUntil, done);
        if (done) m_strInfoA.Empty();
    }
    if (!m_strInfoB.IsEmpty()) {
        draw(m_strInfoB, m_nInfoBX, m_nInfoBY, m_dwColorB, LineAlpha(2), kFontSize);
        PassingFactor(m_fTimerB, kShownUntil, done);
        if (done) m_strInfoB.Empty();
    }
    // Tips with an empty text leave at once.
    while (!m_EventTips.empty() && m_EventTips.front().text.IsEmpty()) {
        m_EventTips.pop_front();
        m_fEventTimer = 0.0f;
    }
    if (!m_EventTips.empty()) {
        const SEventTipLine& tip = m_EventTips.front();
        draw(tip.text, tip.x, tip.y, tip.color, LineAlpha(3), kTipFontSize);
        PassingFactor(m_fEventTimer, kTipShownUntil, done);
        if (done) {
            // The next tip starts from 0 and gets its own full fade-in and display time.
            m_EventTips.pop_front();
            m_fEventTimer = 0.0f;
        }
    }
    K_GUARD_END(u"KOrvanCenterInfoDlg::RenderWindow")
}

void KOrvanCenterInfoDlg::OnAdjustLayout(int32_t w, int32_t h) {
    K_GUARD_BEGIN
    const int32_t top = int32_t(0.2 * double(h));
    const int32_t step = FontHeight(kFontSize) + 4;
    auto centre = [&](const KBasicString& text) { return int32_t((float(w) - TextWidth(text, kFontSize)) / 2.0f); };
    if (!m_strKeepInfo.IsEmpty()) {
        m_nKeepX = centre(m_strKeepInfo);
        m_nKeepY = top;
    }
    if (!m_strInfoA.IsEmpty()) {
        m_nInfoAX = centre(m_strInfoA);
        m_nInfoAY = top + 2 * step;
    }
    if (!m_strInfoB.IsEmpty()) {
        m_nInfoBX = centre(m_strInfoB);
        m_nInfoBY = top + step;
    }
    K_GUARD_END(u"KOrvanCenterInfoDlg::OnAdjustLayout")
}

void KOrvanCenterInfoDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (!m_strKeepInfo.IsEmpty()) out.PushBack(m_strKeepInfo);
    if (!m_strInfoA.IsEmpty()) out.PushBack(m_strInfoA);
    if (!m_strInfoB.IsEmpty()) out.PushBack(m_strInfoB);
    // Only the front tip is reported, as the ones behind it are not drawn yet.
    if (!m_EventTips.empty()) out.PushBack(m_EventTips.front().text);
    K_GUARD_END(u"KOrvanCenterInfoDlg::GetDrawnTexts")
}
