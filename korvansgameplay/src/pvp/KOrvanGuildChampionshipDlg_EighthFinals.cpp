/*
 * Draws a knockout bracket of guilds into a cached picture. UpdateBatlleInfo turns contest records
 * into m_vecPlace (who stands where) and m_vecLine (how the connecting lines look), then reports
 * the change with OnDirtyNotify. RenderWindow of the places dialog rebuilds the cache when it is
 * invalid and calls DrawIntoCache for the bracket itself. InitWindow has to run first, since it
 * sizes both vectors and picks up the child windows used as stamps. TickWindow watches for guild
 * icons that load or change later and asks for a new picture.
 */
#include "pvp/KOrvanGuildChampionshipDlg_EighthFinals.h"

#include "core/KException.h"
#include "guild/GuildManager.h"
#include "pvp/GuildContestManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_EighthFinals, KDialogBase, 0)

namespace {
// The first component is alpha, as in the KColor built from m_byAlphaLevel below; red, green and
// blue follow.
constexpr KColor kBracketWhite{255, 255, 255, 255};
constexpr KColor kBracketYellow{255, 255, 255, 0};
constexpr KColor kBracketGrey{255, 0x82, 0x82, 0x8C};
constexpr KColor kBracketDarkRed{255, 0x96, 0, 0};
constexpr KColor kBracketGreyTint{255, 0xB2, 0xB2, 0xB2};
constexpr const char16_t* kBracketDefaultBadge = u"NSOCIAL.SOC050";
}  // namespace

// Turns a record's state byte into a display state, which selects the name colour, and a battle
// flag, which asks for the battle icon. For example 2 gives {0, 1}, a white name with the icon,
// and 4 gives {3, 0}, a dark red name without it. Unlisted bytes give a white name and no icon.
SChampionshipDisplay BracketDisplayOf(uint8_t placeState) {
    switch (placeState) {
    case 2: return {0, 1};
    case 4: return {3, 0};
    case 5: return {1, 0};
    case 6: return {2, 0};
    default: return {0, 0};
    }
}

// Same mapping as BracketDisplayOf except that 4 has no case and falls to {0, 0}; the pairing list
// has no colour for display state 3.
SChampionshipDisplay PairingDisplayOf(uint8_t placeState) {
    switch (placeState) {
    case 2: return {0, 1};
    case 5: return {1, 0};
    case 6: return {2, 0};
    default: return {0, 0};
    }
}

// Breaks a long name into two lines, with the longer part on top. Lengths are UTF-16 units: 4
// units stay whole, 5 split into 3 and 2, and 8 into 5 and 3. From 5 units on the cut is smaller
// than the length, so the second line is not empty.
KBasicString SplitChampionshipName(const KBasicString& name) {
    const std::u16string_view text = name.View();
    if (text.size() < 5) return name;
    const size_t cut = text.size() / 2 + 1;
    std::u16string out(text.substr(0, cut));
    out += u'\n';
    out += text.substr(cut);
    return KBasicString(out.c_str());
}

// A null picture is skipped, which is what a layout with too few children leads to. The colour is
// copied so that the call gets the address of a local and not of a shared constant.
void StampChampionshipPicture(KWindowBase* picture, int32_t x, int32_t y, const KColor& color) {
    if (!picture) return;
    KColor c = color;
    DrawWindowPictureAt(*picture, 0, float(x), float(y), 1.0f, 1.0f, 0, &c, 0, 0, 1);
}

// Returns the version of the guild's own icon if its texture is loaded, otherwise -1. Drawing the
// default badge also returns -1, so a caller can tell that the guild's icon is still outstanding
// and keep its stored version.
int32_t DrawChampionshipBadge(uint64_t guildID, int32_t level, float x, float y, float w, float h,
                              const KColor& tint) {
    KRenderInterface* renderer = g_KRenderInterface;
    const SGuildIcon* icon = CGuildManager::Exists() ? CGuildManager::Instance()->GetGuildIcon(guildID) : nullptr;
    if (icon && icon->pTexture) {
        if (renderer) renderer->DrawTile(icon->pTexture, 0.0f, 0.0f, x, y, w, h, 1.0f, 1.0f, 0, &tint, 0, 0, 1);
        return icon->wVersion;
    }
    if (ChampionshipDefaultBadge(level) && renderer)
        renderer->DrawTile(KBasicString(kBracketDefaultBadge), 0.0f, 0.0f, x, y, w, h, 1.0f, 1.0f, 0, &tint, 0, 0, 1);
    return -1;
}

const KOrvanGuildChampionshipDlg_EighthFinals::SPlaceGeometry
    KOrvanGuildChampionshipDlg_EighthFinals::kGeometry[kPlaces] = {
        {421, 116, 436, 88, 435, 105, 433, 208}, {224, 280, 244, 253, 242, 260, 241, 369},
        {608, 280, 628, 253, 628, 260, 625, 369}, {127, 439, 147, 412, 146, 421, 145, 531},
        {319, 439, 339, 412, 338, 421, 337, 531}, {511, 439, 531, 412, 531, 421, 529, 531},
        {705, 439, 725, 412, 724, 421, 724, 531}, {64, 602, 84, 575, 83, 584, -1, -1},
        {192, 602, 212, 575, 211, 584, -1, -1},   {255, 602, 275, 575, 274, 584, -1, -1},
        {384, 602, 404, 575, 403, 584, -1, -1},   {448, 602, 468, 575, 467, 584, -1, -1},
        {576, 602, 596, 575, 595, 584, -1, -1},   {643, 602, 663, 575, 662, 584, -1, -1},
        {771, 602, 791, 575, 790, 584, -1, -1},
};

void KOrvanGuildChampionshipDlg_EighthFinals::class_PropertiesSetup() {}

// Gives null while no window manager exists, so the result has to be tested before use.
KOrvanGuildChampionshipDlg_EighthFinals* KOrvanGuildChampionshipDlg_EighthFinals::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildChampionshipDlg_EighthFinals>(kKind);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::Find")
}

void KOrvanGuildChampionshipDlg_EighthFinals::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are taken by their fixed position in the layout, so reordering them there
    // changes which picture is stamped. An index past the end gives null and does not read outside
    // the array.
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    // Eight tile pictures exist for each of three line styles. Child 9 interrupts the numbering,
    // as do 18 and 19, hence the starts at 1, 10 and 20.
    for (int32_t t = 0; t < 8; ++t) {
        m_apTile[eLine_Undecided][t] = child(1 + t);
        m_apTile[eLine_Won][t] = child(10 + t);
        m_apTile[eLine_Lost][t] = child(20 + t);
    }
    m_pBattleIcon = child(9);
    m_apEmptyPlace[0] = child(18);
    m_apEmptyPlace[1] = child(19);
    m_pChampion = child(28);
    // The cast gives null if the child is of another type; SetUIGuildInfo then leaves out the
    // names and still draws the badges.
    m_pNameEdit = dynamic_cast<KEdit*>(child(29));
    // Every child is a stamp drawn at the places, never in its own spot.
    for (int32_t i = 1; i < n && i <= 29; ++i) m_vecChild[i]->m_bHidden = 2;
    // The setters and draw methods check against this vector's size, so a call before this point
    // or after Destroy does nothing.
    m_vecPlace.assign(kPlaces, SChampionshipPlace{});
    SetLineInfo();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::InitWindow")
}

// Builds the tile list of the fourteen lines and puts their styles back to the default. The
// geometry is fixed here once; later updates change just the style of a line.
void KOrvanGuildChampionshipDlg_EighthFinals::SetLineInfo() {
    K_GUARD_BEGIN
    m_vecLine.assign(kLines, SChampionshipLine{});
    // Lays horizontal tiles 32 pixels apart, both ends included. The loop stops on equality, so
    // the distance must be a multiple of 32. From 272 to 400 it gives 272, 304, 336, 368 and 400;
    // with equal ends, such as 112 to 112, it gives a single tile.
    auto run = [](std::vector<SLineTile>& tiles, int32_t fromX, int32_t toX, int32_t y) {
        const int32_t step = toX > fromX ? 32 : -32;
        for (int32_t x = fromX; x != toX + step; x += step) tiles.push_back({x, y, 1});
    };
    // The arguments place one line, and dx moves it sideways as a whole. build(240, 216, 432, 0)
    // gives tile 0 at (240, 216), corner 3 at (240, 184), five row tiles from 272 to 400, corner 6
    // at (432, 184) and tile 0 at (432, 152).
    auto build = [&](int32_t startX, int32_t baseY, int32_t endX, int32_t dx) {
        // Rises from the lower place, runs across and rises into the upper.
        std::vector<SLineTile> tiles;
        const int32_t rowY = baseY - 32;
        const bool right = endX > startX;
        tiles.push_back({startX + dx, baseY, 0});
        tiles.push_back({startX + dx, rowY, right ? 3 : 4});
        std::vector<SLineTile> across;
        run(across, startX + (right ? 32 : -32), endX + (right ? -32 : 32), rowY);
        // The row was laid out without dx, while the corners and risers add it themselves; without
        // this shift the row would part from its corners.
        for (SLineTile& t : across) t.x += dx;
        tiles.insert(tiles.end(), across.begin(), across.end());
        tiles.push_back({endX + dx, rowY, right ? 6 : 5});
        // This tile must stay last in the list. The two lines of a pair end on the same spot, and
        // DrawLine leaves out or replaces the last tile to handle that overlap.
        tiles.push_back({endX + dx, rowY - 32, 0});
        return tiles;
    };
    m_vecLine[0].m_vecTiles = build(240, 216, 432, 0);
    m_vecLine[1].m_vecTiles = build(624, 216, 432, 0);
    for (int32_t k = 0; k < 2; ++k) {
        m_vecLine[2 + 2 * k].m_vecTiles = build(144, 378, 240, 384 * k);
        m_vecLine[3 + 2 * k].m_vecTiles = build(336, 378, 240, 384 * k);
    }
    for (int32_t k = 0; k < 4; ++k) {
        m_vecLine[6 + 2 * k].m_vecTiles = build(80, 540, 144, 192 * k);
        m_vecLine[7 + 2 * k].m_vecTiles = build(208, 540, 144, 192 * k);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetLineInfo")
}

void KOrvanGuildChampionshipDlg_EighthFinals::ClearAllJionGuildInfo() {
    K_GUARD_BEGIN
    for (SChampionshipPlace& place : m_vecPlace) place = SChampionshipPlace{};
    // Only the style is reset, because the tiles are built in SetLineInfo and would otherwise be
    // lost. UpdateBatlleInfo leaves some places as they were, so this is what removes the entries
    // of an earlier contest.
    for (SChampionshipLine& line : m_vecLine) line.m_nStyle = eLine_Undecided;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::ClearAllJionGuildInfo")
}

void KOrvanGuildChampionshipDlg_EighthFinals::SetJoinGuildTeam(int32_t place, const KBasicString& name,
                                                               uint64_t guildID, int32_t state, int32_t battle,
                                                               int32_t badgeID, int32_t level) {
    K_GUARD_BEGIN
    if (place < 0 || place > kPlaces || place >= int32_t(m_vecPlace.size())) return;
    // Values are stored without a redraw request; UpdateBatlleInfo makes one after its last place.
    SChampionshipPlace& p = m_vecPlace[size_t(place)];
    p.m_strName = name;
    p.m_qwGuildID = guildID;
    p.m_nState = state;
    p.m_bBattle = battle;
    p.m_nBadgeID = badgeID;
    p.m_nLevel = level;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetJoinGuildTeam")
}

void KOrvanGuildChampionshipDlg_EighthFinals::SetLineType(int32_t line, int32_t style) {
    K_GUARD_BEGIN
    if (line < 0) line = 0;
    if (line >= int32_t(m_vecLine.size())) return;
    m_vecLine[size_t(line)].m_nStyle = style;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetLineType")
}

// A smaller bracket is moved down by 96 pixels, since it uses fewer rows. A mode other than 0, 1
// or 2 keeps the offset set before. The stored places and lines are not touched.
void KOrvanGuildChampionshipDlg_EighthFinals::SetBracketMode(int32_t mode) {
    m_nBracketMode = mode;
    if (mode == 0) m_nOffsetY = 0;
    else if (mode == 1 || mode == 2) m_nOffsetY = 96;
}

// The position of a record in the list is its place number, so the list must follow the top-down
// order of kGeometry. A record that names no known guild leaves its place as it was, apart from
// the two holderless states handled first.
void KOrvanGuildChampionshipDlg_EighthFinals::UpdateBatlleInfo(const std::vector<SGuildContestPlaceRecord>& places) {
    K_GUARD_BEGIN
    CGuildContestManager* contest = CGuildContestManager::Exists() ? CGuildContestManager::Instance() : nullptr;
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    for (size_t i = 0; i < places.size(); ++i) {
        const int32_t place = int32_t(i);
        const SGuildContestPlaceRecord& record = places[i];
        if (record.qwHolder == 0) {
            if (record.byState == 4) {
                // Display state 3 without a guild makes SetNoneGuildName choose the second empty
                // picture. Both lines leading here are marked lost, as neither side moved up.
                SetJoinGuildTeam(place, KBasicString(), 0, 3, 0, -1, 0);
                SetLineType(2 * place, eLine_Lost);
                SetLineType(2 * place + 1, eLine_Lost);
            } else if (record.byState == 2) {
                // The battle flag is set although no guild stands here yet, so the battle icon
                // appears at a place that is still being fought for.
                SetJoinGuildTeam(place, KBasicString(), 0, 0, 1, -1, 0);
            }
            continue;
        }
        const SGuildContestGuildRecord* held = contest ? contest->GetContestInfoByAttendUnitUID(record.qwHolder) : nullptr;
        if (!held) continue;
        const SChampionshipDisplay display = BracketDisplayOf(record.byState);
        const SGuildIcon* icon = guild ? guild->GetGuildIcon(held->qwGuildID) : nullptr;
        // Version 0 counts as no icon and is stored as -1, so TickWindow sees a difference once a
        // texture is loaded.
        const int32_t badge = icon && icon->wVersion != 0 ? int32_t(icon->wVersion) : -1;
        SetJoinGuildTeam(place, KBasicString(held->strName.c_str()), held->qwGuildID, display.state, display.battle,
                         badge, held->byValue1);
        if (record.qwHolder == record.qwContenderA) {
            SetLineType(2 * place, eLine_Won);
            SetLineType(2 * place + 1, eLine_Lost);
        } else if (record.qwHolder == record.qwContenderB) {
            SetLineType(2 * place + 1, eLine_Won);
            SetLineType(2 * place, eLine_Lost);
        }
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::UpdateBatlleInfo")
}

// Full brackets of 8, 4 or 2 starters have 15, 7 or 3 places. As numbering starts at the top, a
// smaller mode simply uses the first places of the same tables.
int32_t KOrvanGuildChampionshipDlg_EighthFinals::PlacesOfMode(int32_t mode) {
    return mode == 0 ? 15 : mode == 1 ? 7 : 3;
}

// One less than PlacesOfMode, because each place except the top one has a single line going up
// from it.
int32_t KOrvanGuildChampionshipDlg_EighthFinals::LinesOfMode(int32_t mode) {
    return mode == 0 ? 14 : mode == 1 ? 6 : 2;
}

// Takes the display state from BracketDisplayOf, not the raw byte of the record: raw 5 becomes 1
// and is yellow, raw 6 becomes 2 and is grey.
KColor KOrvanGuildChampionshipDlg_EighthFinals::NameColor(int32_t state) {
    switch (state) {
    case 1: return kBracketYellow;
    case 2: return kBracketGrey;
    case 3: return kBracketDarkRed;
    default: return kBracketWhite;
    }
}

// Stamps one line tile by tile. With whole false the last tile is left to the other line of the
// pair, which ends on the same spot.
void KOrvanGuildChampionshipDlg_EighthFinals::DrawLine(int32_t line, int32_t offset, bool whole) {
    K_GUARD_BEGIN
    if (line < 0 || line >= int32_t(m_vecLine.size())) return;
    const SChampionshipLine& l = m_vecLine[size_t(line)];
    const int32_t style = l.m_nStyle >= 0 && l.m_nStyle < 3 ? l.m_nStyle : 0;
    // The empty case is separate because size() - 1 on an unsigned zero would wrap to a huge
    // count.
    const size_t count = whole ? l.m_vecTiles.size() : (l.m_vecTiles.empty() ? 0 : l.m_vecTiles.size() - 1);
    for (size_t t = 0; t < count; ++t) {
        const SLineTile& tile = l.m_vecTiles[t];
        const bool last = t + 1 == l.m_vecTiles.size();
        // The top tile of a won line uses picture 7 in place of its usual one. Other indices are
        // forced into 0 to 7 to stay inside m_apTile.
        const int32_t index = last && style == eLine_Won ? 7 : (tile.index >= 0 && tile.index < 8 ? tile.index : 0);
        StampPicture(m_apTile[style][index], tile.x, tile.y + offset, kBracketWhite);
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::DrawLine")
}

void KOrvanGuildChampionshipDlg_EighthFinals::DrawUILine(int32_t mode) {
    K_GUARD_BEGIN
    const int32_t lines = std::min<int32_t>(LinesOfMode(mode), int32_t(m_vecLine.size()));
    // Lines j and j + 1 lead into the same place, so they are handled as a pair and the step is
    // two.
    for (int32_t j = 0; j + 1 < lines; j += 2) {
        // The shared top tile is drawn once, by the later line; a won line
        // lies on top.
        if (m_vecLine[size_t(j)].m_nStyle == eLine_Won && m_vecLine[size_t(j + 1)].m_nStyle == eLine_Lost) {
            // The lost line goes first and without its top tile, so the won line's picture stands
            // at the shared spot.
            DrawLine(j + 1, m_nOffsetY, false);
            DrawLine(j, m_nOffsetY, true);
        } else {
            // This order also covers undecided pairs and a win of line j + 1, which is then the
            // one on top.
            DrawLine(j, m_nOffsetY, false);
            DrawLine(j + 1, m_nOffsetY, true);
        }
    }
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::DrawUILine")
}

// Accepts the places above the lowest row of the mode: 15 - 8 = 7, 7 - 4 = 3 and 3 - 2 = 1. The
// lowest row has no battle leading into it.
void KOrvanGuildChampionshipDlg_EighthFinals::DrawBattleIcon(int32_t place) {
    K_GUARD_BEGIN
    const int32_t limit = m_nBracketMode == 0 ? 7 : m_nBracketMode == 1 ? 3 : 1;
    if (place < 0 || place >= limit || kGeometry[place].battleX < 0) return;
    StampPicture(m_pBattleIcon, kGeometry[place].battleX, kGeometry[place].battleY + m_nOffsetY, kBracketWhite);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::DrawBattleIcon")
}

void KOrvanGuildChampionshipDlg_EighthFinals::SetUIGuildIcon(int32_t place) {
    K_GUARD_BEGIN
    if (place < 0 || place >= int32_t(m_vecPlace.size())) return;
    SChampionshipPlace& p = m_vecPlace[size_t(place)];
    // Display state 2 dims the badge to match the grey name.
    const KColor tint = p.m_nState == 2 ? kBracketGreyTint : kBracketWhite;
    const int32_t drawn = DrawChampionshipBadge(p.m_qwGuildID, p.m_nLevel, float(kGeometry[place].badgeX),
                                                float(kGeometry[place].badgeY + m_nOffsetY), float(kBadgeSide),
                                                float(kBadgeSide), tint);
    // Remembering the version just drawn keeps TickWindow from reporting the same icon as new. A
    // result of -1 leaves the stored number alone.
    if (drawn >= 0) p.m_nBadgeID = drawn;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetUIGuildIcon")
}

void KOrvanGuildChampionshipDlg_EighthFinals::SetUIGuildInfo(int32_t place) {
    K_GUARD_BEGIN
    if (place < 0 || place >= PlacesOfMode(m_nBracketMode) || place >= int32_t(m_vecPlace.size())) return;
    const SChampionshipPlace& p = m_vecPlace[size_t(place)];
    // A single edit control serves as the stamp for all names: text and colour are set, it is
    // drawn into the picture, and then it is reused for the next place.
    if (m_pNameEdit) {
        m_pNameEdit->SetWindowText(SplitChampionshipName(p.m_strName), 0);
        m_pNameEdit->SetFontColor(NameColor(p.m_nState));
        // The control is normally hidden so that it does not appear in its own spot. It is shown
        // for this one draw and its former value is put back.
        const int32_t hidden = m_pNameEdit->m_bHidden;
        m_pNameEdit->m_bHidden = 0;
        // A window adds its own position to the origin it is given, so that position is subtracted
        // first. With the control at x 100 and a target of 436, the origin is 336.
        m_pNameEdit->RenderWindow(KPoint{kGeometry[place].nameX - m_pNameEdit->m_nX,
                                         kGeometry[place].nameY + m_nOffsetY - m_pNameEdit->m_nY},
                                  1);
        m_pNameEdit->m_bHidden = hidden;
    }
    SetUIGuildIcon(place);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetUIGuildInfo")
}

void KOrvanGuildChampionshipDlg_EighthFinals::SetNoneGuildName(int32_t place) {
    K_GUARD_BEGIN
    if (place < 0 || place >= int32_t(m_vecPlace.size())) return;
    // Display state 3, set for a place nobody will fill, takes the second picture; other empty
    // places take the first.
    KWindowBase* picture = m_apEmptyPlace[m_vecPlace[size_t(place)].m_nState == 3 ? 1 : 0];
    StampPicture(picture, kGeometry[place].emptyX, kGeometry[place].emptyY + m_nOffsetY, kBracketWhite);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetNoneGuildName")
}

void KOrvanGuildChampionshipDlg_EighthFinals::SetChampionIcon() {
    K_GUARD_BEGIN
    StampPicture(m_pChampion, kChampionX, kChampionY + m_nOffsetY, kBracketWhite);
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::SetChampionIcon")
}

void KOrvanGuildChampionshipDlg_EighthFinals::DrawAllBattleSituation() {
    K_GUARD_BEGIN
    const int32_t places = std::min<int32_t>(PlacesOfMode(m_nBracketMode), int32_t(m_vecPlace.size()));
    for (int32_t i = 0; i < places; ++i) {
        // The battle flag is tested apart from the guild, so an empty place can show the icon too.
        if (m_vecPlace[size_t(i)].m_bBattle) DrawBattleIcon(i);
        if (m_vecPlace[size_t(i)].m_qwGuildID != 0) SetUIGuildInfo(i);
        else SetNoneGuildName(i);
    }
    // A guild in place 0 means the bracket has its winner. The champion picture comes last, after
    // the name and badge of that place.
    if (!m_vecPlace.empty() && m_vecPlace[0].m_qwGuildID != 0) SetChampionIcon();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::DrawAllBattleSituation")
}

void KOrvanGuildChampionshipDlg_EighthFinals::DrawIntoCache() {
    K_GUARD_BEGIN
    DrawUILine(m_nBracketMode);
    DrawAllBattleSituation();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::DrawIntoCache")
}

void KOrvanGuildChampionshipDlg_EighthFinals::Destroy() {
    K_GUARD_BEGIN
    m_vecPlace.clear();
    // With both vectors empty, the size checks turn later setter and draw calls into no-ops.
    m_vecLine.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::Destroy")
}

int KOrvanGuildChampionshipDlg_EighthFinals::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KOrvanGuildChampionshipPlacesDlg::OnShowWindow(shown);
    // Showing runs just the places dialog's handling; hiding additionally passes this dialog's
    // kind to the window manager.
    if (!shown && KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(1, kKind, 0);
    return result;
    K_GUARD_END(u"KOrvanGuildChampionshipDlg_EighthFinals::OnShowWindow")
}

void KOrvanGuildChampionshipPlacesDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The costly drawing runs only while the cache is invalid; other frames reuse the stored
    // texture as a single tile.
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{m_byAlphaLevel, 255, 255, 255});
        // The ordinary drawing at the cache origin: the static texts (the
        // title) and the children.
        KWindowBase::RenderWindow(KPoint{-m_nX, -m_nY}, 1);
        // Comes after the ordinary drawing so that the bracket covers the background and the
        // children.
        DrawIntoCache();
        EndCache();
    }
    // Validity is tested again because building the cache may have failed. Without a valid cache,
    // a texture and a renderer, the plain dialog drawing at the end is used.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &kBracketWhite, 0, 0, kTileBlendPremultiplied);
        RenderChilds(abs, mode);
        return;
    }
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanGuildChampionshipPlacesDlg::RenderWindow")
}

void KOrvanGuildChampionshipPlacesDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KDialogBase::TickWindow(viewport, elapsed);
    m_dBadgeTimer += elapsed;
    if (m_dBadgeTimer < 1.0) return;
    // The timer restarts from zero and drops the remainder, so the check runs at most once a
    // second: ticks of 0.4 trigger it at 1.2.
    m_dBadgeTimer = 0.0;
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (!guild) return;
    bool changed = false;
    for (SChampionshipPlace& p : m_vecPlace) {
        const SGuildIcon* icon = p.m_qwGuildID ? guild->GetGuildIcon(p.m_qwGuildID) : nullptr;
        // Badges are part of the cached picture, so an icon that arrives later would stay unseen
        // without this check. A place holding -1 whose icon loads with version 3 stores 3 and
        // causes a redraw.
        if (icon && icon->pTexture && int32_t(icon->wVersion) != p.m_nBadgeID) {
            p.m_nBadgeID = icon->wVersion;
            changed = true;
        }
    }
    // One request covers all places that changed in this pass.
    if (changed) OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildChampionshipPlacesDlg::TickWindow")
}

int KOrvanGuildChampionshipPlacesDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanGuildChampionshipPlacesDlg::OnShowWindow")
}

void KOrvanGuildChampionshipPlacesDlg::OnOK() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(0x12, GetDialogKind(), 0);
    K_GUARD_END(u"KOrvanGuildChampionshipPlacesDlg::OnOK")
}

void KOrvanGuildChampionshipPlacesDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(1, 0);  K_GUARD_END(u"KOrvanGuildChampionshipPlacesDlg::OnCancel") }
