/*
 * Draws the pairings of a preliminary round as numbered rows, two guilds to a row with a versus
 * mark between them. UpdateBatlleInfo copies the contest records into m_vecPlace, and
 * DrawIntoCache later paints the row marks and then the guilds from it. Three hidden labels act as
 * stamps that are refilled for each row or guild. The number of marked rows comes from
 * m_nGuildCount and not from how many places are filled.
 */
#include "pvp/KOrvanGuildChampionshipDlg_Elimination.h"

#include <algorithm>

#include "core/KException.h"
#include "guild/GuildManager.h"
#include "pvp/GuildContestManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KLabel.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_Elimination, KDialogBase, 0)

namespace {
constexpr KColor kPairWhite{255, 255, 255, 255};
constexpr KColor kPairYellow{255, 255, 255, 0};
constexpr KColor kPairGrey{255, 0x80, 0x80, 0x80};
constexpr KColor kPairRed{255, 255, 0, 0};
// One numeral per row, so eight rows cover sixteen guilds.
constexpr const char16_t* kPairNumbers[8] = {u"I.", u"II.", u"III.", u"IV.", u"V.", u"VI.", u"VII.", u"VIII."};

// Draws a hidden stamp label at (x, y) of the cache being built.
void StampPairLabel(KLabel* label, int32_t x, int32_t y) {
    // The label must not be null; the callers test it. The hidden value is saved and restored so
    // that the stamp stays out of the ordinary drawing.
    const int32_t hidden = label->m_bHidden;
    label->m_bHidden = 0;
    // The label adds its own position, which is therefore taken off. A label at (10, 20) with
    // target (86, 99) gets the origin (76, 79).
    label->RenderWindow(KPoint{x - label->m_nX, y - label->m_nY}, 1);
    label->m_bHidden = hidden;
}
}  // namespace

void KOrvanGuildChampionshipDlg_Elimination::class_PropertiesSetup() {}

KOrvanGuildChampionshipDlg_Elimination* KOrvanGuildChampionshipDlg_Elimination::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildChampionshipDlg_Elimination>(kKind);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::Find")
}

void KOrvanGuildChampionshipDlg_Elimination::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    // Children are taken by layout position; a missing one or one of another type gives null, and
    // the drawing that needs it is skipped.
    m_pNumberLabel = dynamic_cast<KLabel*>(child(1));
    m_pVersusLabel = dynamic_cast<KLabel*>(child(2));
    m_pNameLabel = dynamic_cast<KLabel*>(child(3));
    m_pUnused = child(4);
    for (int32_t i = 1; i < n && i <= 4; ++i) m_vecChild[i]->m_bHidden = 2;
    // Needed before UpdateBatlleInfo, whose writes are dropped while the vector is empty.
    m_vecPlace.assign(kPlaces, SChampionshipPlace{});
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::InitWindow")
}

void KOrvanGuildChampionshipDlg_Elimination::ClearAllJionGuildInfo() {
    K_GUARD_BEGIN
    for (SChampionshipPlace& place : m_vecPlace) place = SChampionshipPlace{};
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::ClearAllJionGuildInfo")
}

void KOrvanGuildChampionshipDlg_Elimination::SetJoinGuildTeam(int32_t place, const KBasicString& name,
                                                              uint64_t guildID, int32_t state, int32_t battle,
                                                              int32_t badgeID, int32_t level) {
    K_GUARD_BEGIN
    if (place < 0 || place > kPlaces || place >= int32_t(m_vecPlace.size())) return;
    SChampionshipPlace& p = m_vecPlace[size_t(place)];
    p.m_strName = name;
    p.m_qwGuildID = guildID;
    p.m_nState = state;
    p.m_bBattle = battle;
    p.m_nBadgeID = badgeID;
    p.m_nLevel = level;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::SetJoinGuildTeam")
}

// Record i fills place i, so neighbours such as 0 and 1 become opponents in one row. A record
// without a holder, or with one the contest manager does not know, leaves the earlier entry in
// place.
void KOrvanGuildChampionshipDlg_Elimination::UpdateBatlleInfo(const std::vector<SGuildContestPlaceRecord>& places) {
    K_GUARD_BEGIN
    CGuildContestManager* contest = CGuildContestManager::Exists() ? CGuildContestManager::Instance() : nullptr;
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    for (size_t i = 0; i < places.size(); ++i) {
        const SGuildContestPlaceRecord& record = places[i];
        if (record.qwHolder == 0) continue;
        const SGuildContestGuildRecord* held = contest ? contest->GetContestInfoByAttendUnitUID(record.qwHolder) : nullptr;
        if (!held) continue;
        const SChampionshipDisplay display = PairingDisplayOf(record.byState);
        const SGuildIcon* icon = guild ? guild->GetGuildIcon(held->qwGuildID) : nullptr;
        // Without an icon, or with version 0, -1 is stored; DrawJoinGuildInfo then does not use
        // the guild's own icon.
        const int32_t badge = icon && icon->wVersion != 0 ? int32_t(icon->wVersion) : -1;
        SetJoinGuildTeam(int32_t(i), KBasicString(held->strName.c_str()), held->qwGuildID, display.state,
                         display.battle, badge, held->byValue1);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::UpdateBatlleInfo")
}

// Rounds up so that a guild without an opponent still gets a row: 5 guilds need 3 rows, 4 need 2.
// A negative count gives 0.
int32_t KOrvanGuildChampionshipDlg_Elimination::PairingRows(int32_t count) {
    K_GUARD_BEGIN
    count = std::clamp(count, 0, kPlaces);
    return (count + 1) / 2;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::PairingRows")
}

// A row outside 0 to 7 gives an empty text and does not read beyond the table.
const char16_t* KOrvanGuildChampionshipDlg_Elimination::PairingNumber(int32_t row) {
    K_GUARD_BEGIN
    return row >= 0 && row < 8 ? kPairNumbers[row] : u"";
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::PairingNumber")
}

// Expects the display state from PairingDisplayOf, which yields 0, 1 or 2.
KColor KOrvanGuildChampionshipDlg_Elimination::NameColor(int32_t state) {
    switch (state) {
    case 1: return kPairYellow;
    case 2: return kPairGrey;
    default: return kPairWhite;
    }
}

void KOrvanGuildChampionshipDlg_Elimination::SetNumberTeam(int32_t count) {
    // Both labels are needed, so a row is not drawn half marked.
    K_GUARD_BEGIN
    if (!m_pNumberLabel || !m_pVersusLabel) return;
    const int32_t rows = PairingRows(count);
    for (int32_t k = 0; k < rows; ++k) {
        m_pNumberLabel->SetText(KBasicString(PairingNumber(k)));
        StampPairLabel(m_pNumberLabel, 86, 99 + kRowHeight * k);
        m_pVersusLabel->SetText(KBasicString(u"V.S"));
        m_pVersusLabel->SetFontColor(kPairRed);
        StampPairLabel(m_pVersusLabel, 349, 98 + kRowHeight * k);
    }
    // The labels are shared stamps; emptying them keeps the last row's text from staying behind.
    m_pNumberLabel->SetText(KBasicString());
    m_pVersusLabel->SetText(KBasicString());
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::SetNumberTeam")
}

void KOrvanGuildChampionshipDlg_Elimination::DrawJoinGuildInfo() {
    K_GUARD_BEGIN
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    for (int32_t i = 0; i < int32_t(m_vecPlace.size()) && i < kPlaces; ++i) {
        const SChampionshipPlace& p = m_vecPlace[size_t(i)];
        // Even places go to the left column and odd ones to the right, and i / 2 is the row. Place
        // 5 lands at x 407 in row 2, so its y is 95 + 2 * kRowHeight.
        const int32_t ax = (i % 2 == 0) ? 122 : 407;
        const int32_t ay = 95 + kRowHeight * (i / 2);
        if (m_pNameLabel) {
            m_pNameLabel->SetText(p.m_strName);
            m_pNameLabel->SetFontColor(NameColor(p.m_nState));
            StampPairLabel(m_pNameLabel, ax + 34, ay + 2);
        }
        const SGuildIcon* icon = guild && p.m_qwGuildID ? guild->GetGuildIcon(p.m_qwGuildID) : nullptr;
        KRenderInterface* renderer = g_KRenderInterface;
        // Names are already stamped at this point; without a renderer just the badge is left out.
        if (!renderer) continue;
        // The stored version has to be positive as well as the texture loaded. Until then a guild
        // whose level qualifies shows the default badge, and an empty place shows nothing.
        if (icon && icon->pTexture && p.m_nBadgeID > 0)
            renderer->DrawTile(icon->pTexture, 0.0f, 0.0f, float(ax), float(ay + 2), 24.0f, 25.0f, 1.0f, 1.0f, 0,
                               &kPairWhite, 0, 0, 1);
        else if (p.m_qwGuildID != 0 && ChampionshipDefaultBadge(p.m_nLevel))
            renderer->DrawTile(KBasicString(u"NSOCIAL.SOC050"), 0.0f, 0.0f, float(ax), float(ay + 2), 25.0f, 25.0f,
                               1.0f, 1.0f, 0, &kPairWhite, 0, 0, 1);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::DrawJoinGuildInfo")
}

void KOrvanGuildChampionshipDlg_Elimination::DrawIntoCache() {
    K_GUARD_BEGIN
    SetNumberTeam(m_nGuildCount);
    DrawJoinGuildInfo();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::DrawIntoCache")
}

void KOrvanGuildChampionshipDlg_Elimination::Destroy() {
    K_GUARD_BEGIN
    m_vecPlace.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_Elimination::Destroy")
}
