/*
 * Keeps a fixed set of team member records and draws them as lines with texts, bars, state icons
 * and a leader picture. The window owns the data in m_aMember, m_awState and m_aDigitSign, while a
 * KSubTeamMember line holds a UID and looks its record up in the parent when it draws or is
 * clicked. AddMember fills a slot and shows its line, ResetData sets how many slots count, and
 * UpdateMemberUIState without arguments hides the lines behind that count. Drawing is split by
 * mode: mode 1 draws back tile, digits and state icons, the other modes draw texts, bars and the
 * leader picture. Right clicks open a popup menu whose choice comes back through OnCommand.
 */
#include "team/KOrvanTeamMemberDlg.h"

#include "base/KPlayerFace.h"
#include "base/PawnHooks.h"
#include "base/PopupMenuData.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "skills/StateManager.h"
#include "team/TeamManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubTeamMember, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamMemberDlg, KDialogBase, 0)

namespace {

constexpr int32_t kTmdShowWithFocus = 0x12;
constexpr int32_t kTmdHide = 1;
constexpr uint32_t kTmdDNAKeyTipText = 17125;
constexpr int32_t kTmdLogCategory = 13;

KOrvanTeamMemberDlg* TmdTeamWindow() {
    // The manager is tested first so that a state arriving before the user interface exists is
    // dropped by the caller instead of creating or touching a manager.
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTeamMemberDlg>(KOrvanTeamMemberDlg::kKind);
}

// Draws a picture window's first cut picture at a screen point, its cut x
// and width optionally replaced.
void TmdDrawPicture(KWindowBase* picture, float x, float y, const KColor& colour, float cutX = -1.0f,
                 float width = -1.0f) {
    if (!picture || !picture->m_pSpellTile || !g_KRenderInterface) return;
    const SCutPicData* record = picture->m_pSpellTile->AccessCutPic(0);
    if (!record || record->m_strPicName.IsEmpty()) return;
    // The change is made on a copy. The digit picture is drawn twice for one line with two
    // different cut x values, and writing them into the shared record would alter the next draw.
    SCutPicData copy = *record;
    // A negative argument means that the layout's own value is kept, so 0 is a real cut x, the one
    // the digit 0 uses.
    if (cutX >= 0.0f) copy.m_fSrcX = cutX;
    const float w = width >= 0.0f ? width : float(picture->m_nWidth);
    // A bar of width 0, for a member with no points left, draws nothing.
    if (w <= 0.0f) return;
    KSpellTileFun::DrawCutPic(copy, x, y, w, float(picture->m_nHeight), 1.0f, 1.0f, 0, colour, 0, 0, 1);
}

bool TmdDebugOn() { return DebugMessageLevel != kDebugMessageLevelOff; }

}  // namespace

void STEAMMEMBERINFO_FORDLG::SetState(int32_t row, int32_t slot, uint16_t key) {
    K_GUARD_BEGIN
    if (KOrvanTeamMemberDlg* window = TmdTeamWindow()) window->SetState(row, slot, key);
    K_GUARD_END(u"STEAMMEMBERINFO_FORDLG::SetState")
}

// ---- the member line ----------------------------------------------------------------------

int KSubTeamMember::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KWindowBase::XMLSetProperties(element);
    int32_t sub = 0;
    if (element && LayoutReadInt(element, "SubID", sub)) {
        // The range is checked on the signed value before the cast, because -1 cast to uint16_t
        // would become 65535.
        if (sub >= 0 && sub < KOrvanTeamMemberDlg::kLines)
            SetSubID(uint16_t(sub));
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, kTmdLogCategory,
                                                u"KSubTeamMember::XMLSetProperties() SubID (=%d) out of range, 0 kept\n", sub);
    }
    return result;
    K_GUARD_END(u"KSubTeamMember::XMLSetProperties")
}

void KSubTeamMember::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    auto* window = dynamic_cast<KOrvanTeamMemberDlg*>(m_pParent);
    if (!window) return;
    // The record is looked up anew for this draw, not kept as a pointer, since MemberLeave moves
    // records between slots. A line whose UID matches no record draws nothing.
    const STEAMMEMBERINFO_FORDLG* record = window->GetMemberInfoByUID(uint32_t(m_qwUID), uint32_t(m_qwUID >> 32));
    if (!record) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t a = m_byAlphaLevel;
    const KColor white{a, 255, 255, 255};
    const bool absent = record->IsAbsent();
    // The state rows follow the team manager's member order and not the line order, so the row has
    // to be asked for by UID. It is -1 when there is no manager, and then no icons are drawn.
    const int32_t row = CTeamManager::Exists() ? CTeamManager::Instance()->FindMemberInfoIndex(record->qwUID) : -1;
    // The digit offsets are filled by record index but picked here by SubID, so the layout has to
    // give a line the same number as its record slot. A SubID out of range falls back to 0.
    const int32_t sign = m_wSubID < KOrvanTeamMemberDlg::kLines ? m_wSubID : 0;
    if (mode == 1) {
        // The back tile has the line's fixed size, whatever size the layout
        // gives the line.
        m_bNeedCalculateAlpha = 1;
        if (m_pSpellTile)
            m_pSpellTile->DrawSpellTile(0, float(x), float(y), float(KOrvanTeamMemberDlg::kLineBackWidth),
                                        float(KOrvanTeamMemberDlg::kLineBackHeight), 1.0f, 1.0f, 0,
                                        KColor{GetAlphaLevel(0), 255, 255, 255}, 0, 0, 1);
        if (record->nDNAKey > 0) {
            // Tens and ones come from the same digit picture, 11 pixels apart, with the cut x that
            // TransDNAKeyToSign worked out beforehand.
            TmdDrawPicture(window->m_pDigitPic, float(x + 103), float(y + 16), white, float(window->m_aDigitSign[sign][0]));
            TmdDrawPicture(window->m_pDigitPic, float(x + 114), float(y + 16), white, float(window->m_aDigitSign[sign][1]));
        } else {
            TmdDrawPicture(window->m_pNoKeyPic, float(x), float(y), white);
        }
        if (!absent && row >= 0 && row < KOrvanTeamMemberDlg::kStateRows && CStateManager::Exists()) {
            // Counts the icons drawn, not the slots passed, so empty or refused slots leave no
            // gaps.
            int32_t n = 0;
            for (int32_t slot = 0; slot < KOrvanTeamMemberDlg::kStateSlots; ++slot) {
                const uint16_t key = window->m_awState[row][slot];
                if (key == 0) continue;
                const SStateData* state = CStateManager::Instance()->GetStateData(key);
                if (!state) {
                    if (TmdDebugOn())
                        CLogManager::Instance()->LogMessage(LOG_DEBUG, kTmdLogCategory,
                                                            u"KOrvanTeamMemberDlg::RenderWindow() ERROR !pStateAttr\n");
                    // A key without state data ends the icons of this line, whereas an empty or
                    // undrawable key is merely skipped.
                    break;
                }
                if (!KOrvanTeamMemberDlg::StateKeyDrawable(key) || !state->bShowOnTeam) continue;
                // Five icons to a row in steps of 16 pixels. The seventh icon has n = 6, so column
                // 1 and row 1, and lands at x + 30, y + 58.
                renderer->DrawTile(state->strIconName, 0, 0, float(x + 14 + (n % 5) * 16), float(y + 42 + (n / 5) * 16),
                                   32, 32, 0.5f, 0.5f, 0, &white, 0, 0, 1);
                ++n;
            }
        }
        return;
    }
    if (TmdDebugOn()) {
        const KColor grey{a, 130, 130, 140};
        KBasicString line;
        line.sprintf(u"Index=%d", int32_t(m_wSubID));
        renderer->DrawText(x + 115, y - 25, line.c_str(), &grey, int32_t(0), 1, 14);
        line.sprintf(u"UID=%d", int32_t(uint32_t(m_qwUID)));
        renderer->DrawText(x + 115, y - 6, line.c_str(), &grey, int32_t(0), 1, 14);
    }
    const KColor green{a, 0, 255, 102}, cyan{a, 35, 253, 255}, turquoise{a, 70, 243, 237};
    auto text = [&](const KBasicString& s, int32_t tx, int32_t ty, const KColor& c) {
        // An empty text is skipped before it reaches the renderer, so the calls below need no test
        // of their own.
        if (!s.IsEmpty()) renderer->DrawText(tx, ty, s.c_str(), &c, int32_t(0), 1, 14);
    };
    const int32_t region = KSystemConfig::LoadedRegionNo();
    text(record->strLevel, x + 15, y - 25, white);
    if (region == 4 || region == 5) {
        text(record->strCareer, x + 70, y - 25, green);
        text(record->strLine, x + 130, y - 25, turquoise);
    } else if (KSystemConfig::IsEnglishRegionLoaded()) {
        // English words vary in length, so the columns follow the measured widths instead of fixed
        // positions. With a level text 20 wide and a career 60 wide, the career starts at x + 45
        // and the line text at x + 105.
        const int32_t w0 = record->strLevel.IsEmpty() ? 0 : int32_t(renderer->CalcTextWidth(record->strLevel.c_str(), 14, 0));
        const int32_t w1 =
            record->strCareer.IsEmpty() ? 0 : int32_t(renderer->CalcTextWidth(record->strCareer.c_str(), 14, 0));
        text(record->strCareer, x + 25 + w0, y - 25, green);
        text(record->strLine, x + 25 + w0 + w1, y - 25, turquoise);
    } else {
        text(record->strCareer, x + 54, y - 25, green);
        text(record->strLine, x + 114, y - 25, turquoise);
    }
    text(record->strName, x + 15, y - 6, cyan);
    if (!absent) {
        const KColor red{a, 255, 55, 55}, blue{a, 26, 68, 255};
        // The bar is shortened by cutting the picture's width, not by scaling it. The -1 keeps the
        // layout's cut x so that the width argument behind it can be given.
        TmdDrawPicture(window->m_pBarPic, float(x + 15), float(y + 15), red, -1.0f,
                    float(KOrvanTeamMemberDlg::BarWidth(record->wHP, record->wMaxHP)));
        TmdDrawPicture(window->m_pBarPic, float(x + 15), float(y + 26), blue, -1.0f,
                    float(KOrvanTeamMemberDlg::BarWidth(record->wMP, record->wMaxMP)));
        if (m_bShowHPMP) {
            KBasicString value;
            value.sprintf(u"%d", int32_t(record->wHP));
            // The current value is right aligned to x + 51, where the text with the maximum
            // begins, so the slash stays in place while the digits change. A value 18 wide starts
            // at x + 33.
            renderer->DrawText(int32_t(float(x + 51) - renderer->CalcTextWidth(value.c_str(), 10, 0)), y + 13, value.c_str(),
                               &white, int32_t(0), 2, 10);
            value.sprintf(u"%d", int32_t(record->wMP));
            renderer->DrawText(int32_t(float(x + 51) - renderer->CalcTextWidth(value.c_str(), 10, 0)), y + 26, value.c_str(),
                               &white, int32_t(0), 2, 10);
            value.sprintf(u" / %d", int32_t(record->wMaxHP));
            renderer->DrawText(x + 51, y + 13, value.c_str(), &white, int32_t(0), 2, 10);
            value.sprintf(u" / %d", int32_t(record->wMaxMP));
            renderer->DrawText(x + 51, y + 26, value.c_str(), &white, int32_t(0), 2, 10);
        }
    }
    // This stands outside the test for absence, so an absent leader still gets the leader picture.
    if (record->nLeader) TmdDrawPicture(window->m_pLeaderPic, float(x), float(y), white);
    K_GUARD_END(u"KSubTeamMember::RenderWindow")
}

void KSubTeamMember::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    auto* window = dynamic_cast<KOrvanTeamMemberDlg*>(m_pParent);
    const STEAMMEMBERINFO_FORDLG* record =
        window ? window->GetMemberInfoByUID(uint32_t(m_qwUID), uint32_t(m_qwUID >> 32)) : nullptr;
    if (!record) return;
    // These are the same four record texts that RenderWindow draws. The point numbers and the
    // debug texts are not reported.
    for (const KBasicString* s : {&record->strLevel, &record->strCareer, &record->strLine, &record->strName})
        if (!s->IsEmpty()) out.PushBack(*s);
    K_GUARD_END(u"KSubTeamMember::GetDrawnTexts")
}

int KSubTeamMember::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    auto* window = dynamic_cast<KOrvanTeamMemberDlg*>(m_pParent);
    if (window && window->GetMemberInfoByUID(uint32_t(m_qwUID), uint32_t(m_qwUID >> 32))) {
        KActor* actor = nullptr;
        GameClientBridge* bridge = GameClientBridge::OpenBridge();
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The click counts when the member's actor can be found and is a player actor. The kind is
        // tested before PawnOf is applied to the actor. In all other cases the click goes on to
        // the base class.
        if (bridge && main && bridge->FindKActor(uint32_t(m_qwUID), uint32_t(m_qwUID >> 32), &actor) == 1 && actor &&
            actor->GetActorKind() == SPawnHooks::kPlayerActorKind) {
            if (main.GetMainController()) {
                main.ClientEvent_ClickPlayer(SPawnHooks::PawnOf(actor), 0);
                return 1;
            }
        }
    }
    return KWindowBase::OnLButtonUp(origin, cursor);
    K_GUARD_END(u"KSubTeamMember::OnLButtonUp")
}

int KSubTeamMember::OnRButtonClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    auto* window = dynamic_cast<KOrvanTeamMemberDlg*>(m_pParent);
    if (!window) return KWindowBase::OnRButtonClick(origin, cursor);
    SPopupMenuData request;
    request.m_nMenuClass = 0;
    request.m_nUIKind = 2;
    request.m_nPopupKind = 0;
    request.m_pOwner = window;
    request.m_pMenuData = static_cast<KMenuItemData*>(window->m_pMenuData);
    request.m_nX = cursor.x;
    request.m_nY = cursor.y;
    // Without a record the target fields keep the values that SPopupMenuData starts with, and the
    // menu is still requested.
    if (const STEAMMEMBERINFO_FORDLG* record = window->GetMemberInfoByUID(uint32_t(m_qwUID), uint32_t(m_qwUID >> 32))) {
        request.m_byTargetOnline = record->IsAbsent() ? 0 : 1;
        request.m_dwTargetIdLow = uint32_t(record->qwUID);
        request.m_dwTargetIdHigh = uint32_t(record->qwUID >> 32);
        request.m_strTargetName = record->strName;
    }
    if (KOrvansWindowManager::Exists() && request.m_pMenuData) {
        // Both calls take the same request, with the update first so that the menu is prepared for
        // this target before it appears.
        KOrvansWindowManager::Instance()->CommonUpdatePopupMenu(request);
        KOrvansWindowManager::Instance()->CommonShowPopupMenu(request);
    }
    return 1;
    K_GUARD_END(u"KSubTeamMember::OnRButtonClick")
}

// ---- the window ---------------------------------------------------------------------------

void KOrvanTeamMemberDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    // The child order is a contract with the layout: the lines start at child 1, their side
    // windows at child 5, and the four pictures follow at 9 to 12. Side windows and pictures are
    // taken as plain windows, so any class will do there.
    for (int32_t i = 0; i < kLines; ++i) {
        m_apLine[size_t(i)] = dynamic_cast<KSubTeamMember*>(child(1 + i));
        m_apSideWindow[size_t(i)] = child(5 + i);
    }
    m_pBarPic = child(9);
    m_pLeaderPic = child(10);
    m_pDigitPic = child(11);
    m_pNoKeyPic = child(12);
    // The menu object is created once and kept when InitWindow runs again. Destroy releases it.
    if (!m_pMenuData) m_pMenuData = KObject::CreateObject(u"KMenuItemData");
    for (STEAMMEMBERINFO_FORDLG& record : m_aMember) record = STEAMMEMBERINFO_FORDLG{};
    for (auto& row : m_awState)
        for (uint16_t& key : row) key = 0;
    for (auto& pair : m_aDigitSign) pair[0] = pair[1] = 0;
    m_nMemberCount = 0;
    K_GUARD_END(u"KOrvanTeamMemberDlg::InitWindow")
}

void KOrvanTeamMemberDlg::Destroy() {
    K_GUARD_BEGIN
    if (m_pMenuData) {
        KObject* menu = static_cast<KObject*>(m_pMenuData);
        // The menu may already have been destroyed elsewhere, so it is asked first. The pointer is
        // cleared afterwards so that a second Destroy skips this block.
        if (!menu->IsDestroyed()) menu->Destroy();
        m_pMenuData = nullptr;
    }
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanTeamMemberDlg::Destroy")
}

void KOrvanTeamMemberDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTeamMemberDlg::RenderWindow")
}

int KOrvanTeamMemberDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    // The base class's answer is dropped, so a press on this window returns 1 in all cases.
    return 1;
    K_GUARD_END(u"KOrvanTeamMemberDlg::OnLButtonDown")
}

int KOrvanTeamMemberDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 6 || !param || !KOrvansWindowManager::Exists()) return 0;
    SPopupMenuChoice choice;
    choice.m_nMenuClass = 0;
    choice.m_dwSource = 6;
    choice.m_pTargetPawn = nullptr;
    choice.m_pMenuItem = reinterpret_cast<SMenuItem*>(param);
    choice.m_pMenuData = nullptr;
    choice.m_nParam = -1;
    KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
    return 1;
    K_GUARD_END(u"KOrvanTeamMemberDlg::OnCommand")
}

int KOrvanTeamMemberDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (!KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 0;
    // Being inside the window's rectangle is not enough: the cursor has to be over a visible line.
    // The space between or below the lines answers 0, which keeps hidden lines from catching the
    // mouse.
    for (KSubTeamMember* line : m_apLine)
        if (line && !line->IsHidden() && line->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    return 0;
    K_GUARD_END(u"KOrvanTeamMemberDlg::MouseCursorInWindow")
}

int KOrvanTeamMemberDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t*, int32_t*, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    // With index -1 the call answers 1 and leaves the caller's data pointer untouched.
    if (index == -1) return 1;
    // The indexes 21 to 24 stand for the records 0 to 3, so 23 reads m_aMember[2]. A record
    // without a positive key answers -1 and offers no tip. Other indexes hand out the emptied tip
    // data.
    if (index >= 21 && index <= 24) {
        const STEAMMEMBERINFO_FORDLG& record = m_aMember[size_t(index - 21)];
        if (record.nDNAKey <= 0) return -1;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kTmdDNAKeyTipText, text);
        KBasicString number;
        number.sprintf(u"%d", record.nDNAKey);
        text += number;
        m_TipData.AddNewLineTipString(text, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    }
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanTeamMemberDlg::QueryTipData")
}

void KOrvanTeamMemberDlg::AddMember(const STEAMMEMBERINFO_FORDLG& record, int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kLines) return;
    m_aMember[size_t(index)] = record;
    if (KSubTeamMember* line = m_apLine[size_t(index)]) {
        line->ShowWindow(kTmdShowWithFocus, 0);
        // The line finds its record by this UID, so without it the line would stay empty even when
        // shown.
        line->SetUID(uint32_t(record.qwUID), uint32_t(record.qwUID >> 32));
    }
    if (KWindowBase* side = m_apSideWindow[size_t(index)]) side->ShowWindow(kTmdShowWithFocus, 0);
    if (IsHidden() && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(2, kKind, 0);
    // The digits are worked out for the records below m_nMemberCount, and AddMember does not raise
    // that count. A new member's digits therefore depend on ResetData being called with the right
    // number.
    TransDNAKeyToSign();
    K_GUARD_END(u"KOrvanTeamMemberDlg::AddMember")
}

void KOrvanTeamMemberDlg::ResetData(int32_t count) {
    K_GUARD_BEGIN
    m_nMemberCount = count < 0 ? 0 : (count > kLines ? kLines : count);
    TransDNAKeyToSign();
    K_GUARD_END(u"KOrvanTeamMemberDlg::ResetData")
}

void KOrvanTeamMemberDlg::UpdateMemberUIState() {
    K_GUARD_BEGIN
    for (int32_t i = m_nMemberCount; i < kLines; ++i) {
        if (KSubTeamMember* line = m_apLine[size_t(i)]) line->ShowWindow(kTmdHide, 0);
        if (KWindowBase* side = m_apSideWindow[size_t(i)]) side->ShowWindow(kTmdHide, 0);
    }
    K_GUARD_END(u"KOrvanTeamMemberDlg::UpdateMemberUIState")
}

void KOrvanTeamMemberDlg::UpdateMemberUIState(const STEAMMEMBERINFO_FORDLG& record, int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || index >= kLines) return;
    // Replaces the record alone: visibility, the line's UID and the digit offsets stay as they
    // were. The new values appear because the lines read the record when they draw.
    m_aMember[size_t(index)] = record;
    K_GUARD_END(u"KOrvanTeamMemberDlg::UpdateMemberUIState")
}

void KOrvanTeamMemberDlg::MemberLeave(const KBasicString& name) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_nMemberCount; ++i) {
        // The first counted record with that name is removed, and an unknown name changes nothing.
        // With four members and a match at index 1, slots 2 and 3 move to 1 and 2, the count
        // becomes 3 and the line at index 3 is hidden.
        if (m_aMember[size_t(i)].strName != name) continue;
        // The counted records move up; the one behind the new count keeps
        // its copy of the last member (a record past the count is not read).
        for (int32_t k = i; k + 1 < m_nMemberCount; ++k) m_aMember[size_t(k)] = m_aMember[size_t(k + 1)];
        --m_nMemberCount;
        UpdateMemberUIState();
        return;
    }
    K_GUARD_END(u"KOrvanTeamMemberDlg::MemberLeave")
}

void KOrvanTeamMemberDlg::SetState(int32_t row, int32_t slot, uint16_t key) {
    K_GUARD_BEGIN
    if (row < 0 || row >= kStateRows || slot < 0 || slot >= kStateSlots) return;
    m_awState[row][slot] = key;
    // The icons are drawn in mode 1, so the window has to be told that this part is out of date. A
    // key of 0 empties the slot.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTeamMemberDlg::SetState")
}

STEAMMEMBERINFO_FORDLG* KOrvanTeamMemberDlg::GetMemberInfo(int32_t index) {
    // The pointer leads into m_aMember itself, so writing through it changes the window's data.
    // MemberLeave can put another member into the same slot, so it should not be kept for long.
    K_GUARD_BEGIN
    return index >= 0 && index < kLines ? &m_aMember[size_t(index)] : nullptr;
    K_GUARD_END(u"KOrvanTeamMemberDlg::GetMemberInfo")
}

STEAMMEMBERINFO_FORDLG* KOrvanTeamMemberDlg::GetMemberInfoByUID(uint32_t low, uint32_t high) {
    K_GUARD_BEGIN
    const uint64_t id = (uint64_t(high) << 32) | low;
    // UID 0 stands for no member, so a line that was never given a UID cannot match an unused
    // record.
    if (id == 0) return nullptr;
    for (STEAMMEMBERINFO_FORDLG& record : m_aMember)
        if (record.qwUID == id) return &record;
    return nullptr;
    K_GUARD_END(u"KOrvanTeamMemberDlg::GetMemberInfoByUID")
}

std::array<int32_t, 2> KOrvanTeamMemberDlg::DigitOffsets(int32_t number) {
    // The offsets are the digits times the width of one digit in the picture: 23 gives 2 and 3
    // times kDigitStep. Numbers up to 49 are covered. From 50 on the result is {0, 0}, the same as
    // for no number.
    if (number <= 0) return {0, 0};
    const int32_t tens = number / 10, ones = number % 10;
    if (tens > 4 || ones > 9) return {0, 0};
    return {tens * kDigitStep, ones * kDigitStep};
}

void KOrvanTeamMemberDlg::TransDNAKeyToSign() {
    K_GUARD_BEGIN
    if (m_nMemberCount > kLines) return;
    for (int32_t i = 0; i < m_nMemberCount; ++i) {
        const std::array<int32_t, 2> pair = DigitOffsets(m_aMember[size_t(i)].nDNAKey);
        m_aDigitSign[i][0] = pair[0];
        m_aDigitSign[i][1] = pair[1];
    }
    // The digits belong to the mode 1 drawing, so new offsets need a redraw of that part.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTeamMemberDlg::TransDNAKeyToSign")
}

void KOrvanTeamMemberDlg::SetShowHPMP(int32_t on) {
    K_GUARD_BEGIN
    for (KSubTeamMember* line : m_apLine)
        if (line) line->m_bShowHPMP = on;
    K_GUARD_END(u"KOrvanTeamMemberDlg::SetShowHPMP")
}

int32_t KOrvanTeamMemberDlg::BarWidth(uint16_t value, uint16_t maximum) {
    K_GUARD_BEGIN
    if (value == 0 || maximum == 0) return 0;
    const double share = std::min(double(value) / double(maximum), 1.0);
    return int32_t(share * kBarWidth);
    K_GUARD_END(u"KOrvanTeamMemberDlg::BarWidth")
}

bool KOrvanTeamMemberDlg::StateKeyDrawable(uint16_t key) {
    // Two ranges of keys get no icon: 5136 to 5716 with both ends, and below all keys whose top
    // four bits are 7, which is 28672 to 32767.
    if (key >= 5136 && key <= 5716) return false;
    return (key >> 12) != 0x7;
}
