#pragma once
// KOrvanGuildChampionshipDlg_EighthFinals: the championship's bracket
// (dialog kind 0x060F), a knock-out tree of up to fifteen places joined by
// fourteen tile lines. The guild-contest manager fills it from the
// standings (69/1); it only shows. Its children are stamps: tile pictures
// of three line styles, the battle icon, two empty-place pictures, the
// champion picture and a name edit, all drawn at the places into the
// dialog's cache. Badges that arrive later are picked up once a second.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "pvp/GuildContestMessages.h"
#include "ui/KDialogBase.h"

class KEdit;
void StampChampionshipPicture(KWindowBase* picture, int32_t x, int32_t y, const KColor& color);

// One place of a championship window.
struct SChampionshipPlace {
    int32_t m_bBattle = 0;
    int32_t m_nLevel = 0;
    int32_t m_nState = 0;     // display state 0-3
    int32_t m_nBadgeID = -1;  // -1: none
    uint64_t m_qwGuildID = 0;
    KBasicString m_strName;
};

struct SLineTile {
    int32_t x = 0, y = 0, index = 0;
};

// A line of the bracket: its style (0 undecided, 1 won, 2 lost) and its
// 32 x 32 tiles from the lower place up.
struct SChampionshipLine {
    int32_t m_nStyle = 0;
    std::vector<SLineTile> m_vecTiles;
};

// The place states of the standings into a window's display state and
// battle flag.
struct SChampionshipDisplay {
    int32_t state = 0;
    int32_t battle = 0;
};
SChampionshipDisplay BracketDisplayOf(uint8_t placeState);
SChampionshipDisplay PairingDisplayOf(uint8_t placeState);
// The name stamped at a place: up to 4 characters as it is, a longer one
// broken after character n / 2 (so the first line holds n / 2 + 1).
KBasicString SplitChampionshipName(const KBasicString& name);
// The default badge is drawn for a guild without one from this level on.
inline bool ChampionshipDefaultBadge(int32_t level) { return level > 1; }

// What the championship's bracket and pairing list share: the drawing
// pass into the dialog's cache (the back picture, the children, then the
// window's own stamps), the badges that arrive later picked up once a
// second, the show sound, OK showing the window again with the key focus
// (so it stays open) and Cancel hiding it.
class KOrvanGuildChampionshipPlacesDlg : public KDialogBase {
public:
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnCancel() override;
    // Draws the window's own stamps into the cache being built.
    virtual void DrawIntoCache() = 0;

    std::vector<SChampionshipPlace> m_vecPlace;
    double m_dBadgeTimer = 0.0;
};

class KOrvanGuildChampionshipDlg_EighthFinals : public KOrvanGuildChampionshipPlacesDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_EighthFinals)
public:
    static constexpr uint16_t kKind = eDialog_GuildChampionshipDlg_EighthFinals;
    static constexpr int32_t kPlaces = 15;
    static constexpr int32_t kLines = 14;
    static constexpr int32_t kTileSide = 32;
    enum ELineStyle : int32_t { eLine_Undecided = 0, eLine_Won = 1, eLine_Lost = 2 };

    struct SPlaceGeometry {
        int32_t nameX, nameY, badgeX, badgeY, emptyX, emptyY, battleX, battleY;  // battle -1: none
    };
    static const SPlaceGeometry kGeometry[kPlaces];
    static constexpr int32_t kChampionX = 465, kChampionY = 71;
    static constexpr int32_t kBadgeSide = 25;

    static KOrvanGuildChampionshipDlg_EighthFinals* Find();

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void DrawIntoCache() override;
    void Destroy() override;
    // Hidden, it also has the window manager hide its kind, wherever that
    // dialog is.
    int OnShowWindow(int32_t shown) override;

    void ClearAllJionGuildInfo();
    // Fills the places from the standings' place records (whole ones only).
    void UpdateBatlleInfo(const std::vector<SGuildContestPlaceRecord>& places);
    void SetJoinGuildTeam(int32_t place, const KBasicString& name, uint64_t guildID, int32_t state, int32_t battle,
                          int32_t badgeID, int32_t level);
    void SetLineType(int32_t line, int32_t style);
    // 0 every place, 1 places 0-6, 2 places 0-2; the last two 96 px lower.
    void SetBracketMode(int32_t mode);
    void SetLineInfo();

    // ---- drawing into the cache ----
    void DrawUILine(int32_t mode);
    void DrawLine(int32_t line, int32_t offset, bool whole);
    void DrawAllBattleSituation();
    void SetUIGuildInfo(int32_t place);
    void SetUIGuildIcon(int32_t place);
    void SetNoneGuildName(int32_t place);
    void DrawBattleIcon(int32_t place);
    void SetChampionIcon();
    // Places and lines the mode shows.
    static int32_t PlacesOfMode(int32_t mode);
    static int32_t LinesOfMode(int32_t mode);
    static KColor NameColor(int32_t state);
    // Every picture the bracket draws goes through here: one of its stamp
    // children with its top-left corner at (x, y) of the cache.
    virtual void StampPicture(KWindowBase* picture, int32_t x, int32_t y, const KColor& colour) {
        StampChampionshipPicture(picture, x, y, colour);
    }

    int32_t m_nBracketMode = 0;
    int32_t m_nOffsetY = 0;
    KWindowBase* m_apTile[3][8] = {};
    KWindowBase* m_pBattleIcon = nullptr;
    KWindowBase* m_apEmptyPlace[2] = {};
    KWindowBase* m_pChampion = nullptr;
    KEdit* m_pNameEdit = nullptr;
    std::vector<SChampionshipLine> m_vecLine;
};

// Draws a stamp child's picture with its top-left corner at (x, y) of the
// cache being built.
void StampChampionshipPicture(KWindowBase* picture, int32_t x, int32_t y, const KColor& color);
// Draws a guild's badge (or, from level 2, the default one) 'w' x 'h' at
// (x, y); the badge id it drew (-1: none of its own).
int32_t DrawChampionshipBadge(uint64_t guildID, int32_t level, float x, float y, float w, float h,
                              const KColor& tint);
