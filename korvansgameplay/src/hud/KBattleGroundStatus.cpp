/*
 * Draws the battleground score rows and the remaining-time clock. A draw reads the scores from
 * CBattleGroundManager anew and picks the rows by battleground type, with the two sides' blocks
 * swapped by the main player's camp mask. The clock is kept apart from the scores: SetTotalTime
 * starts it, SetRemainTimeByPassedTime moves its start, and UpdateRemainTime has to be called
 * repeatedly for the shown time to go down, as drawing only reads m_fRemainTime. A total time of 0
 * means that no clock is running.
 */
#include "hud/KBattleGroundStatus.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "hud/HudMeasures.h"
#include "hud/KOrvanFunctionDlg.h"
#include "render/KRenderInterface.h"
#include "team/BattleGroundManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KBattleGroundStatus, KWindowBase, 0)

namespace {

constexpr uint16_t kBgMiniMap = 1793;

// Gives an empty string while the string manager does not exist, so callers can draw the result
// without a test.
KBasicString BgText(int32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}



}  // namespace

void KBattleGroundStatus::class_PropertiesSetup() {}

// With no clock function set the time stands still at 0.0, and the remaining time then does not
// change from one update to the next.
double KBattleGroundStatus::Now() { K_GUARD_BEGIN return s_pfnNow ? s_pfnNow() : 0.0;  K_GUARD_END(u"KBattleGroundStatus::Now") }
double KBattleGroundStatus::SceneSeconds() { K_GUARD_BEGIN return GetSceneSeconds();  K_GUARD_END(u"KBattleGroundStatus::SceneSeconds") }

void KBattleGroundStatus::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The label is fetched once here and kept, since ClockText needs it each time the clock is
    // drawn.
    m_strRemainLabel = BgText(9217);
    K_GUARD_END(u"KBattleGroundStatus::InitWindow")
}

// The start is first set to now and then moved back by the time already gone. With a total of 600
// and 450 remaining at time 1000, passed is 150, the start becomes 850 and the remaining time 600
// - (1000 - 850) = 450.
void KBattleGroundStatus::SetTotalTime(uint32_t total, uint32_t remaining) {
    K_GUARD_BEGIN
    m_dStart = Now();
    m_fTotalTime = m_fRemainTime = float(total);
    SetRemainTimeByPassedTime(double(total) - double(remaining));
    K_GUARD_END(u"KBattleGroundStatus::SetTotalTime")
}

// The sum moves the start to the moment at which m_fRemainTime was last worked out, less passed.
// It therefore relies on m_fRemainTime, m_fTotalTime and m_dStart belonging together, which is why
// SetTotalTime sets all three before calling here.
void KBattleGroundStatus::SetRemainTimeByPassedTime(double passed) {
    K_GUARD_BEGIN
    m_dStart += double(m_fTotalTime) - passed - double(m_fRemainTime);
    m_fRemainTime = float(double(m_fTotalTime) - (Now() - m_dStart));
    K_GUARD_END(u"KBattleGroundStatus::SetRemainTimeByPassedTime")
}

void KBattleGroundStatus::UpdateRemainTime() {
    K_GUARD_BEGIN
    if (m_fTotalTime == 0.0f) return;
    // Worked out from the start time on each call and not counted down step by step, so rare or
    // uneven updates add no error.
    m_fRemainTime = float(double(m_fTotalTime) - (Now() - m_dStart));
    // Zeroing the total ends the countdown: later calls return at the top, ClockText gives an
    // empty string and RenderWindow leaves the clock out.
    if (m_fRemainTime <= 0.0f) {
        m_fRemainTime = 0.0f;
        m_fTotalTime = 0.0f;
    }
    K_GUARD_END(u"KBattleGroundStatus::UpdateRemainTime")
}

KBasicString KBattleGroundStatus::ClockText() const {
    K_GUARD_BEGIN
    if (m_fTotalTime <= 0.0f) return KBasicString();
    return HudMeasures::BattleClockText(m_strRemainLabel, m_fRemainTime);
    K_GUARD_END(u"KBattleGroundStatus::ClockText")
}

// The list of drawn texts is emptied before the visibility test, so after a skipped draw it is
// empty and does not hold the rows of an earlier one.
void KBattleGroundStatus::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    m_vecDrawn.clear();
    if (m_bHidden || mode == 1) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor score{alpha, 247, 247, 153}, red{alpha, 248, 0, 33}, cyan{alpha, 63, 241, 239};
    // The text is recorded even when there is no renderer, so m_vecDrawn holds what the draw laid
    // out in either case.
    auto draw = [this, renderer](const KBasicString& text, int32_t x, int32_t y, const KColor& colour) {
        m_vecDrawn.push_back(SDrawn{text, x, y, colour});
        if (renderer) renderer->DrawText(x, y, text.c_str(), &colour, int32_t(0), 1, 14);
    };
    auto fitted = [](const KBasicString& text) {
        KBasicString out;
        int32_t shortened = 0;
        StringTooLongProcess1(out, 185, 14, shortened, KBasicString(u"..."), text);
        return out;
    };
    const int32_t x0 = m_nX, y0 = m_nY;
    CBattleGroundManager* battle = CBattleGroundManager::Exists() ? CBattleGroundManager::Instance() : nullptr;
    const int32_t type = battle ? battle->m_byBattleGroundType : 0;
    // Without a battle manager the scores read as 0 and the type is 0, so the rows of type 0 are
    // still drawn, filled with zeros.
    auto s = [battle](int32_t i) { return battle ? int32_t(battle->ScoreValue(i)) : 0; };
    const int32_t x = (type == 1 || type == 7 || type == 11) ? x0 + 36 : x0;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The battle side is the camp mask (1: the first side's rows on top).
    const bool sideOne = player.GetCampMask() == 1;
    // A and B are the tops of the first and the second side's block, 90 pixels apart. For camp
    // mask 1 A is at y0 and B at y0 + 90; for other masks they change places, and the rows below
    // follow without further tests.
    int32_t A = sideOne ? y0 : y0 + 90;
    int32_t B = sideOne ? y0 + 90 : y0;
    KBasicString line;
    // The two lines at 235 and 265 have fixed heights that do not follow m_nY. The blocks do
    // follow it, and start 75 pixels lower here in place of the 15 used by the plain types.
    if (type == 5) {
        line.sprintf((BgText(16325) + u"%3d%").c_str(), s(2));
        draw(line, x - 10, 235, score);
        line.sprintf((BgText(16326) + u"%3d%").c_str(), s(3));
        draw(line, x - 10, 265, score);
        A += 75;
        B += 75;
    } else if (type == 9) {
        // Row i shows score 6 + i, so rows 1 to 4 take scores 7 to 10 and stand at 235, 250, 265
        // and 280, just above the line at 295.
        for (int32_t i = 1; i <= 4; ++i) {
            KBasicString label;
            // Text 16328 is itself a format and takes the row number; the finished label then
            // becomes the front of the next format.
            label.sprintf(BgText(16328).c_str(), i);
            line.sprintf((label + u"%3d%").c_str(), s(6 + i));
            draw(line, x - 10, 235 + 15 * (i - 1), score);
        }
        line.sprintf((BgText(16329) + u"%3d%").c_str(), s(3));
        draw(line, x - 10, 295, score);
        A += 105;
        B += 105;
    } else {
        A += 15;
        B += 15;
    }
    draw(BgText(16104), x + 10, A, red);
    draw(BgText(16105), x + 10, B, cyan);
    const KColor emblem{alpha, 255, 255, 255};
    KSpellTileFun::DrawSpellTile(KBasicString(u"NWORLDWAR.WAR023"), 0, 0, 32, 32, float(x - 20), float(A), 32, 32, 0, 0,
                                 1, 1, 0, emblem, 0, 0, 1);
    KSpellTileFun::DrawSpellTile(KBasicString(u"NWORLDWAR.WAR022"), 0, 0, 32, 32, float(x - 20), float(B), 32, 32, 0, 0,
                                 1, 1, 0, emblem, 0, 0, 1);
    auto pair = [](const char16_t* format, int32_t a, int32_t b) {
        KBasicString text;
        text.sprintf(format, a, b);
        return text;
    };
    auto one = [](int32_t a) {
        KBasicString text;
        text.sprintf(u"%3d", a);
        return text;
    };
    switch (type) {
        // Block A uses scores 0 and 2, block B scores 1 and 3. Scores 4 and 5 are the second
        // numbers of the first pairs, and score 6 is shared by both sides' second pairs.
        case 0: case 6: case 10:
            draw(fitted(BgText(16106)), x + 10, A + 15, score);
            draw(fitted(pair(u"%4d/%4d", s(0), s(4))), x + 10, A + 30, score);
            draw(fitted(BgText(16106)), x + 10, B + 15, score);
            draw(fitted(pair(u"%4d/%4d", s(1), s(5))), x + 10, B + 30, score);
            draw(fitted(BgText(16107)), x + 10, A + 45, score);
            draw(fitted(pair(u"%6d/%4d", s(2), s(6))), x + 10, A + 60, score);
            draw(fitted(BgText(16107)), x + 10, B + 45, score);
            draw(fitted(pair(u"%6d/%4d", s(3), s(6))), x + 10, B + 60, score);
            break;
        case 1: case 7: case 11:
        case 2: case 12: {
            // The five types share one layout and differ only in the label; types 1, 7 and 11 also
            // stand 36 pixels further right through x.
            const int32_t label = type == 2 || type == 12 ? 16311 : 16108;
            draw(fitted(BgText(label)), x + 10, A + 15, score);
            draw(fitted(one(s(0))), x + 10, A + 30, score);
            draw(fitted(BgText(label)), x + 10, B + 15, score);
            draw(fitted(one(s(1))), x + 10, B + 30, score);
            break;
        }
        case 3: case 8: case 13:
            draw(fitted(BgText(16653)), x + 10, A + 15, score);
            draw(fitted(pair(u"%6d/%4d", s(2), s(6))), x + 10, A + 30, score);
            draw(fitted(BgText(16653)), x + 10, B + 15, score);
            draw(fitted(pair(u"%6d/%4d", s(3), s(6))), x + 10, B + 30, score);
            // These lines belong to neither side and are placed from y0, not from A or B. The
            // lower block's last row is at y0 + 15 + 90 + 30 = y0 + 135, so they stay below it
            // whichever side is on top.
            draw(fitted(BgText(16654)), x + 10, y0 + 165, score);
            draw(fitted(pair(u"%4d/%4d", s(0), s(4))), x + 10, y0 + 180, score);
            break;
        case 5: case 9: {
            const KBasicString format = BgText(16312) + u"%3d/%3d";
            line.sprintf(format.c_str(), s(0), s(4));
            draw(line, x + 10, A + 15, score);
            line.sprintf(format.c_str(), s(1), s(5));
            draw(line, x + 10, B + 15, score);
            break;
        }
        default: break;
    }
    KWindowBase* minimap = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kBgMiniMap) : nullptr;
    // The clock hangs on the minimap's position, so without that window it is not drawn. For a
    // minimap at x 880 it stands at 740, or at 690 with the branch button switched on.
    if (m_fTotalTime > 0.0f && minimap) {
        const int32_t left = CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN) ? 190 : 140;
        draw(ClockText(), minimap->m_nX - left, minimap->m_nY, HudMeasures::BattleClockColor(m_fRemainTime));
    }
    KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, mode);
    K_GUARD_END(u"KBattleGroundStatus::RenderWindow")
}
