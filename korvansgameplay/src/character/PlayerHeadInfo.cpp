/*
 * Draws what floats around a player's head: name, guild line, title, PvP stage, slogan, stall
 * board and emotion symbol. Tick advances the slogan fade and refreshes the stall and emotion
 * flags. Render then sets the scale, lets UpdatePos compute the anchor and draws the parts from
 * it, so these steps depend on their order. Name, stage and colour are cached and rebuilt when
 * m_bDirty is set. The outline colour and alpha level live in the shared renderer, so drawing code
 * has to put them back after changing them.
 */
#include "character/PlayerHeadInfo.h"

#include <algorithm>

#include "character/HeadInfoRules.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "actors/KActor.h"
#include "base/GamePlaySettings.h"
#include "base/CharacterSkillHooks.h"
#include "base/GuildStandingHooks.h"
#include "base/PawnHooks.h"
#include "base/PvpHooks.h"
#include "base/PvpPrestigeHooks.h"
#include "base/TeamInfoHooks.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"

namespace {

constexpr const char16_t* kPlayerHeadInfoSource = u"src\\PlayerHeadInfo";
constexpr uint32_t kTutorialPlayerKind = 0x11200001u;
// KColor takes alpha first, then red, green and blue, so this is opaque black and the next one an
// opaque grey.
const KColor kPlateOutline{255, 0, 0, 0};
const KColor kDeadGrey{255, 102, 102, 102};
// The state that marks a player's name in the PvP colour.
constexpr uint16_t kPVPNameState = 61291;

// Width in screen pixels, used to size the speech box and to wrap text. PlateWorldWidth asks for
// world units, which place parts around the anchor; the two must not be mixed. Both give 0 without
// a renderer or for empty text.
float PlatePixelWidth(const KBasicString& text) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0.0f;
    return g_KRenderInterface->CalcTextWidth(text.c_str(), CHeadInfo::kFontSize, 0);
}

float PlateWorldWidth(const KBasicString& text) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0.0f;
    return g_KRenderInterface->CalcTextWidth(text.c_str(), CHeadInfo::kFontSize, 1);
}

float PlateFontHeight(uint32_t world) {
    return g_KRenderInterface ? g_KRenderInterface->GetFontHeight(CHeadInfo::kFontSize, world) : 0.0f;
}

// The renderer keeps this colour for the text that follows. RenderTitle and RenderSlogan therefore
// end by setting kPlateOutline again.
void PlateOutline(const KColor& colour) {
    if (g_KRenderInterface) g_KRenderInterface->SetTextColorOutline(&colour);
}

bool PlateHasState(const KPlayerFace& player, uint16_t id) {
    return SCharacterSkillHooks::HasSkillState(player.SkillAreaState(), id);
}

// The player's scale and alpha level, read on it as its actor (an actor's
// own start values for none).
float PlateScaleX(const KPlayerFace& player) {
    const KActor* actor = player.AsActor();
    return actor ? actor->m_vScaleSize.x : 1.0f;
}
uint8_t PlateAlphaLevel(const KPlayerFace& player) {
    const KActor* actor = player.AsActor();
    return actor ? actor->m_byAlphaLevel : 255;
}


}  // namespace

CPlayerHeadInfo::CPlayerHeadInfo(KPawnBase* owner) : CHeadInfo(owner) {
    K_GUARD_BEGIN
    KActor* actor = SPawnHooks::ActorOf(owner);
    const uint32_t kind = actor ? actor->GetActorKind() : 0;
    // An owner without an actor has kind 0 and so ends in this assertion too.
    if (kind != SPawnHooks::kPlayerActorKind && kind != kTutorialPlayerKind)
        K_FATAL_ASSERT(kPlayerHeadInfoSource, 30, u"CPlayerHeadInfo::CPlayerHeadInfo EKACTORROLE_GAMEPLAY error!");
    // The plate's own animation: the symbol's frames are copied into it, so
    // starting or stopping one player's symbol leaves every other player
    // showing the same symbol as it was.
    m_pEmotionAnim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
    // Reads the player through m_pOwner, which the base constructor has set by now, so the name
    // and colour are ready before the first frame.
    UpdateHeadInfoData();
    K_GUARD_END(u"CPlayerHeadInfo::CPlayerHeadInfo")
}

CPlayerHeadInfo::~CPlayerHeadInfo() {
    // The animation may already have been destroyed elsewhere, and then it must not be destroyed a
    // second time.
    if (m_pEmotionAnim && !m_pEmotionAnim->IsDestroyed()) m_pEmotionAnim->Destroy();
    m_pEmotionAnim = nullptr;
}

// The owner is a player (the constructor checks its kind).
KPlayerBase* CPlayerHeadInfo::Player() const { K_GUARD_BEGIN return KPlayerFace::Of(SPawnHooks::ActorOf(m_pOwner)).Get();  K_GUARD_END(u"CPlayerHeadInfo::Player") }

bool CPlayerHeadInfo::IsShowSlogan() const { K_GUARD_BEGIN return KPlayerFace(Player()).GetShowSlogan() != 0;  K_GUARD_END(u"CPlayerHeadInfo::IsShowSlogan") }

// ---- frame ----------------------------------------------------------------------------

void CPlayerHeadInfo::Tick(double dt) {
    K_GUARD_BEGIN
    CHeadInfo::Tick(dt);
    // The symbol ends by itself: once its animation stops playing, the flag drops and Render no
    // longer draws it.
    if (m_bEmotionPlaying && (!m_pEmotionAnim || !m_pEmotionAnim->IsPlaying())) m_bEmotionPlaying = 0;
    m_bInStall = KPlayerFace(Player()).IsControllerInStall() ? 1 : 0;
    const float fdt = float(dt);
    // The fade lasts two seconds, as 2 * 127.5 = 255; after one second the alpha is 127. The timer
    // is held between 0 and 2 and runs backwards while the slogan is off, so a slogan shown again
    // early resumes from the level it had fallen to.
    if (IsShowSlogan()) {
        m_fSloganFadeTime += fdt;
        if (m_fSloganFadeTime >= 2.0f) {
            m_fSloganFadeTime = 2.0f;
            m_bySloganAlpha = 255;
        } else {
            m_bySloganAlpha = uint8_t(int32_t(m_fSloganFadeTime * 127.5f));
        }
    } else if (m_bySloganAlpha != 0) {
        m_fSloganFadeTime -= fdt;
        if (m_fSloganFadeTime <= 0.0f) {
            m_fSloganFadeTime = 0.0f;
            m_bySloganAlpha = 0;
        } else {
            m_bySloganAlpha = uint8_t(int32_t(m_fSloganFadeTime * 127.5f));
        }
    }
    K_GUARD_END(u"CPlayerHeadInfo::Tick")
}

void CPlayerHeadInfo::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    // The main player's own plate ignores the global switch as well as m_bShow and m_byVisible.
    if (!player.IsMainPlayer() && (SGamePlaySettings::s_bHideOtherPlayers || !m_bShow || !m_byVisible)) return;
    const float distance = CameraDistance(viewport);
    // The scale must be set before UpdatePos, which uses it for the anchor and the name width.
    // UpdatePos in turn must run before any drawing, since the parts are placed from m_vAnchor and
    // the slogan's screen position.
    m_fScale = ScaleForDistance(distance);
    UpdatePos(viewport);
    if (m_bShowText == 1) RenderTitle(viewport);
    // From kFadeFar on just the title is tried, and that has its own fade.
    if (distance < kFadeFar) {
        RenderTeamSign();
        if (m_bInStall) RenderStall(viewport);
        if (m_fBubbleTime > 0.0f) RenderBubble(viewport);
        if (m_bEmotionPlaying) RenderEmotion(viewport);
        if (m_bCampFlag) RenderBattleFlag(viewport);
        if (IsShowSlogan()) RenderSlogan();
    }
    // The signs drawn since RenderTitle shared the name's alpha, so the level is restored after
    // them. A value of -1 means RenderTitle left early and never changed it.
    if (m_nLastNameAlpha >= 0 && g_KRenderInterface) g_KRenderInterface->SetAlphaLevel(255);
    K_GUARD_END(u"CPlayerHeadInfo::Render")
}

// Computes the anchor in the world, the slogan's box on the screen and the raised point above
// them. The height k is counted along the camera's up direction in units of the plate scale, so
// the gaps grow with the text.
int32_t CPlayerHeadInfo::UpdatePos(KViewport* viewport) {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    const float height = player.GetPawnHeight();
    uint16_t bone = 0;
    const bool scaled = PlateScaleX(player) != 1.0f;
    // The head bone is used only for a player at normal scale, in a form with a head anchor, and
    // when the bone is found. Otherwise the plate stands 2 units above the pawn's height, measured
    // from its position.
    if (!scaled && !player.IsTurnWithoutHeadAnchor() && player.GetBoneIndexByName(m_strHeadBone, bone) == 1) {
        m_vAnchor = player.GetBonePosition(bone);
        // A pawn of height 10 or less gets a fixed lift of 6, a taller one 0.6 of its height. Both
        // rules give 6 at height 10, so there is no jump.
        m_vAnchor.z += height <= 10.0f ? 6.0f : 0.6f * height;
    } else {
        m_vAnchor = player.GetPos();
        m_vAnchor.z += height + 2.0f;
    }
    // Enlarged text gets the extra part of its line height as lift: at scale 1.5 that is half a
    // line.
    m_vAnchor.z += (m_fScale - 1.0f) * PlateFontHeight(1);
    m_fNameWidth = 0.0f;
    float k = 0.5f;
    if (m_bShowText == 1) {
        // The guild line replaces the base value and the others add to it. With guild line, PvP
        // stage and title, k is 2.1 + 1.6 + 1.6 = 5.3, and the key flag makes it 6.3. Each part
        // counted here must match a line that RenderTitle draws.
        if (m_bShowSecondLine) k = 2.1f;
        if (m_nPVPStage) k += 1.6f;
        if (!m_strTitle.IsEmpty()) k += 1.6f;
        if (m_bKeyFlag == 1) k += 1.0f;
        m_fNameWidth = PlateWorldWidth(m_strName) * m_fScale;
    }
    const KVector3 up = CameraUp(viewport);
    const KVector3 slogan = m_vAnchor + up * (k * m_fScale);
    m_vSloganOffset = slogan - player.GetPos();
    float screen[4] = {0, 0, 0, 0};
    if (viewport) viewport->WorldToScreen(viewport, slogan, screen);
    // Centres the box on the projected point and sets its lower edge there.
    m_nSloganX = ScreenPixel(screen[0]) - m_wSloganWidth / 2;
    m_nSloganY = ScreenPixel(screen[1]) - m_wSloganHeight;
    // Added after the slogan's point has been taken, so an open slogan or stall lifts the raised
    // point without moving the slogan box itself.
    if (IsShowSlogan()) k += 5.0f;
    if (m_bInStall) k += 8.0f;
    PlaceRaisedPoint(viewport, k);
    return m_nSignY;
    K_GUARD_END(u"CPlayerHeadInfo::UpdatePos")
}

// ---- the plate ----------------------------------------------------------------------------

void CPlayerHeadInfo::RenderTitle(KViewport* viewport) {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    // Reset before the early returns, so that Render can tell a plate that was not drawn from one
    // that lowered the renderer's alpha.
    m_nLastNameAlpha = -1;
    const bool mainPlayer = player.IsMainPlayer() != 0;
    if (!player.GetController()) return;
    if (!IsUIOptionOn(mainPlayer ? u"SHOWMAINPLAYERNAME" : u"SHOWPLAYERNAME")) return;
    const float distance = CameraDistance(viewport);
    // Within kFadeNear the fade starts from full alpha, whatever alpha level the player has;
    // farther away it starts from the player's own level. A negative result means there is nothing
    // to draw.
    const int32_t alpha = FadeAlpha(distance, distance <= kFadeNear ? 255 : PlateAlphaLevel(player));
    if (alpha < 0) return;
    const uint8_t a = uint8_t(alpha);
    m_NameColour.a = a;
    // The plate's parts fade with the name; Render gives the renderer its
    // full alpha back once the plate is drawn.
    if (g_KRenderInterface) g_KRenderInterface->SetAlphaLevel(a);
    KColor outline = kPlateOutline;
    const bool dead = player.IsDead() != 0;
    if (dead) {
        m_NameColour = KColor{a, 102, 102, 102};
        // The grey overwrites the cached name colour. Marking it dirty makes the first frame after
        // revival rebuild the colour from the player's prestige.
        m_bDirty = 1;
    } else {
        if (m_bDirty) UpdateHeadInfoData();
        const uint8_t n = m_NameColour.a;
        // The camp flag is tested before the team, so a flagged team mate still shows the camp's
        // colours. A camp mask other than 1 or 2 leaves name and outline as they are.
        if (m_bCampFlag) {
            if (player.GetCampMask() == 1) {
                m_NameColour = KColor{n, 255, 153, 255};
                outline = KColor{n, 255, 63, 63};
            } else if (player.GetCampMask() == 2) {
                m_NameColour = KColor{n, 0, 204, 255};
                outline = KColor{n, 54, 9, 255};
            }
        } else if (HeadInfoRules::IsInMainPlayersTeam(m_pOwner)) {
            m_NameColour = KColor{n, 0, 204, 255};
        }
    }
    m_nLastNameAlpha = m_NameColour.a;
    PlateOutline(outline);
    // The guild line stands while the player belongs to a guild (its
    // in-guild flag): leaving the guild ends it at once.
    m_bShowSecondLine = SGuildStandingHooks::PlayerInGuild(player.Get()) ? 1 : 0;
    // UpdatePos reads the second-line flag earlier in the frame, so joining or leaving a guild
    // moves the slogan's point one frame later.
    if (m_bShowSecondLine) m_strSecondLine.sprintf(u"  [%s]  ", player.GetGuildName().c_str());
    const float s = m_fScale;
    const KVector3 right = CameraRight(viewport);
    const KVector3 up = CameraUp(viewport);
    // The stage title is the lowest line and stands on the anchor itself. The totem's sideways
    // offset was computed from the title's width in UpdatePVPShowData.
    if (m_nPVPStage) {
        DrawWorldText(viewport, m_vAnchor, m_strPVPStageTitle, m_NameColour, 1, s, distance);
        if (!m_strPVPTotem.IsEmpty())
            DrawIcon(viewport, m_vAnchor + right * (m_fTotemOffset * s) - up * (1.3f * s), 1.8f * s, 1.8f * s,
                     m_strPVPTotem);
    }
    // From here p climbs by 1.6 per line, so the order of drawing is the order from bottom to top.
    // With stage, guild and title at scale 1, the guild line is 1.6 above the anchor, the title
    // 3.2 and the name 4.8. The camp flag's shift to the right does not apply to the stage title.
    KVector3 p = m_vAnchor;
    if (m_bCampFlag) p = p + right * (0.8f * s);
    if (m_nPVPStage) p = p + up * (1.6f * s);
    if (m_bShowSecondLine) {
        DrawWorldText(viewport, p, m_strSecondLine, m_NameColour, 1, s, distance);
        p = p + up * (1.6f * s);
    }
    if (!m_strTitle.IsEmpty()) {
        // In camp 1 the title keeps the black outline while the other lines wear the camp's. The
        // camp outline is set again below, before the name.
        if (player.GetCampMask() == 1 && m_bCampFlag) PlateOutline(kPlateOutline);
        const KColor title = dead ? KColor{m_NameColour.a, 102, 102, 102} : m_TitleColour;
        DrawWorldText(viewport, p, m_strTitle, title, 1, s, distance);
        p = p + up * (1.6f * s);
    }
    PlateOutline(outline);
    // Needs both the state and the PvP switch. It wins over the camp, team and prestige colours,
    // and over the grey of a dead player.
    const bool pvpName = PlateHasState(player, kPVPNameState) && SPvpHooks::PvpSwitchOn();
    DrawWorldText(viewport, p, m_strName, pvpName ? KColor{255, 255, 0, 255} : m_NameColour, 1, s, distance);
    if (m_bShowSecondLine) {
        // The emblem stands left of the wider of the two lines. For 91 pixels the half is 45, and
        // 45 * 0.1 + 2 = 6.5 is cut to 6 units before scaling.
        const int32_t w = int32_t(std::max(PlatePixelWidth(m_strName), PlatePixelWidth(m_strSecondLine)));
        const float off = float(int32_t(float(w / 2) * 0.1f + 2.0f));
        KVector3 emblem = p - right * (off * s) - up * (2.4f * s);
        // p is at the name here, so a title between guild line and name means going down one step
        // further.
        if (!m_strTitle.IsEmpty()) emblem = emblem - up * (2.4f * s);
        // Guilds below level 2 show no emblem. From level 2 on a chosen badge is drawn, or the
        // standard icon when the cape id is 0.
        if (player.GetGuildLevel() >= 2) {
            if (player.GetGuildCapeID() != 0) {
                // The guild's badge from the manager's cache; nothing while
                // it has not come yet.
                if (KTexture* badge = player.GetGuildCapeIcon(); badge && g_KRenderInterface)
                    g_KRenderInterface->Draw3DIcon(viewport, emblem.x, emblem.y, emblem.z, 2 * s, 2 * s, badge);
            } else {
                DrawIcon(viewport, emblem, 2 * s, 2 * s, KBasicString(u"NSOCIAL.SOC050"));
            }
        }
    }
    PlateOutline(kPlateOutline);
    K_GUARD_END(u"CPlayerHeadInfo::RenderTitle")
}

// The four bytes are alpha, red, green and blue. A title adds a line to the plate, so the
// positions are computed again at once, and the new m_nSignY is returned. An empty text takes the
// line away.
int32_t CPlayerHeadInfo::SetEntitleString(const KBasicString& text, const uint8_t colour[4]) {
    K_GUARD_BEGIN
    m_strTitle = text;
    for (int i = 0; i < 4; ++i) m_abyEntitleColour[i] = colour[i];
    m_TitleColour = KColor{colour[0], colour[1], colour[2], colour[3]};
    return UpdatePos(g_pActiveViewport);
    K_GUARD_END(u"CPlayerHeadInfo::SetEntitleString")
}

void CPlayerHeadInfo::SetSloganText(const KBasicString& text, const KColor& colour) {
    K_GUARD_BEGIN
    uint8_t lines = 0;
    m_strSlogan = text;
    if (g_KRenderInterface)
        g_KRenderInterface->GetResizeTextInWidth(kBubbleWrapWidth, text.c_str(), m_strSlogan, lines, kFontSize);
    m_bySloganIndent = 0;
    const float pixels = PlatePixelWidth(text);
    int32_t width = int32_t(pixels + 20.0f);
    // The box holds the text plus 10 pixels on each side, but is at least 40 wide. A text of 8
    // pixels gets an indent of 16 - 10 = 6, so it starts at 16 and leaves 16 after it. Here the
    // text is under 20 pixels wide, which keeps the indent between 0 and 10 and within its byte.
    if (width < 40) {
        width = 40;
        m_bySloganIndent = uint8_t(int32_t((40.0f - pixels) * 0.5f - 10.0f));
    }
    m_wSloganWidth = uint16_t(width);
    m_wSloganHeight = uint16_t(int32_t(PlateFontHeight(0) + 34.0f));
    m_SloganColour = colour;
    m_bDirty = 1;
    K_GUARD_END(u"CPlayerHeadInfo::SetSloganText")
}

void CPlayerHeadInfo::RenderSlogan() {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    // The alpha comes from the fade in Tick and is applied alike to the box, the outline and the
    // text.
    const uint8_t a = m_bySloganAlpha;
    DrawSpeechTiles(m_nSloganX, m_nSloganY, m_wSloganWidth, m_wSloganHeight, a,
                    m_nSloganY + int32_t(PlateFontHeight(0)) + 5);
    PlateOutline(KColor{a, 0, 0, 0});
    // Works on a copy, so the fade does not alter the stored slogan colour.
    KColor text = m_SloganColour;
    text.a = a;
    g_KRenderInterface->DrawText(m_nSloganX + m_bySloganIndent + 10, m_nSloganY + 10, m_strSlogan.c_str(), &text, 0,
                                 1, kFontSize);
    PlateOutline(kPlateOutline);
    K_GUARD_END(u"CPlayerHeadInfo::RenderSlogan")
}

// Replaces whatever the list held. An empty message gives no lines, and one that fits, or that
// cannot be measured without a renderer, gives a single line.
void CPlayerHeadInfo::SplitStallMessage(const KBasicString& message, KVector<KBasicString>& lines) {
    K_GUARD_BEGIN
    lines.Resize(0);
    if (message.IsEmpty()) return;
    if (int32_t(PlatePixelWidth(message)) <= kStallMessageWidth || !g_KRenderInterface) {
        lines.PushBack(message);
        return;
    }
    KBasicString wrapped;
    uint8_t count = 0;
    g_KRenderInterface->GetResizeTextInWidth(kStallMessageWidth, message.c_str(), wrapped, count, kFontSize);
    // The view points into wrapped, which must stay alive and unchanged until the loop ends.
    const std::u16string_view view = wrapped.View();
    size_t start = 0;
    // A start equal to the size is allowed: after a closing line break it yields an empty piece
    // and ends the loop. Empty pieces are dropped, so "a\n\nb" gives the two lines a and b.
    while (start <= view.size()) {
        const size_t end = view.find(u'\n', start);
        const std::u16string_view line = view.substr(start, end == std::u16string_view::npos ? view.npos : end - start);
        if (!line.empty()) lines.PushBack(KBasicString(std::u16string(line).c_str()));
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    K_GUARD_END(u"CPlayerHeadInfo::SplitStallMessage")
}

void CPlayerHeadInfo::RenderStall(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!m_pIconMaterial) return;
    const KPlayerFace player(Player());
    const bool english = KSystemConfig::Instance()->IsEnglishRegion();
    const KBasicString picture(KSystemConfig::Instance()->m_nRegionNo == 4 ? u"NSTALL.STALL008CN" : u"NSTALL.STALL008");
    const KVector3 up = CameraUp(viewport);
    const KVector3 right = CameraRight(viewport);
    const KVector3 dir = viewport ? viewport->GetDir(0) : KVector3{0, 1, 0};
    const float s = m_fScale;
    const bool namesShown = IsUIOptionOn(player.IsMainPlayer() ? u"SHOWMAINPLAYERNAME" : u"SHOWPLAYERNAME");
    // Climbs past the parts already on the plate, under the conditions in which they appear. With
    // stage, guild line, slogan and title at scale 1, the board's point is 1.6 + 1 + 6.6 + 1.6 +
    // 1.2 = 12 above the anchor.
    KVector3 p = m_vAnchor;
    if (m_nPVPStage) p = p + up * (1.6f * s);
    if (m_bShowText == 1 && m_bShowSecondLine && namesShown) p = p + up * s;
    if (IsShowSlogan()) p = p + up * (6.6f * s);
    if (!m_strTitle.IsEmpty()) p = p + up * (1.6f * s);
    p = p + dir * 0.2f + up * (1.2f * s);
    DrawIcon(viewport, p, 20.8f * s, 10.4f * s, picture);
    // Adjustments for the English region: the stall name sits lower and farther right (3.96 up and
    // 1.68 right, against 4.4 and 1.2), and the message starts 1.56 below it instead of 1.3.
    const float fx = english ? 0.9f : 1.0f, fy = english ? 1.2f : 1.0f, fz = english ? 1.4f : 1.0f;
    p = p + up * (4.4f * s * fx) + right * (1.2f * s * fz);
    const float distance = CameraDistance(viewport);
    DrawWorldText(viewport, p, player.GetStallName(), KColor{255, 255, 255, 0}, 0, 0.95f * s, distance);
    p = p - dir * 0.1f - up * (1.3f * s * fy);
    KVector<KBasicString> lines;
    SplitStallMessage(player.GetStallMessage(), lines);
    // Later lines keep a spacing of 1.3 in all regions, scaled with the board.
    for (int32_t i = 0; i < lines.Count(); ++i) {
        DrawWorldText(viewport, p, lines[i], KColor{255, 0, 255, 0}, 0, 0.95f * s, distance);
        p = p - up * (1.3f * s);
    }
    K_GUARD_END(u"CPlayerHeadInfo::RenderStall")
}

// Looks the symbol up through the icon material, copies its frames into the plate's own animation
// and starts that. If the name does not lead to a texture animation, the symbol is switched off.
void CPlayerHeadInfo::PlayEmotionSymbol(const KBasicString& animation) {
    K_GUARD_BEGIN
    if (m_bEmotionPlaying) {
        // A symbol still running is stopped first, since its frames are about to be overwritten.
        if (m_pEmotionAnim) m_pEmotionAnim->PlayAnimation(0);
    } else {
        m_bEmotionPlaying = 1;
    }
    KTextureAnim* source = nullptr;
    if (m_pIconMaterial && !animation.IsEmpty()) {
        m_pIconMaterial->SetFullPkgName(animation);
        KResource* resource = m_pIconMaterial->GetResource();
        // The type is checked before the cast, as the name may lead to another kind of resource.
        if (resource && resource->IsKindOf(KRUNTIME_CLASS(KTextureAnim))) source = static_cast<KTextureAnim*>(resource);
    }
    // A symbol without an animation shows nothing.
    if (!source || !m_pEmotionAnim) {
        m_bEmotionPlaying = 0;
        if (m_pIconMaterial) m_pIconMaterial->SetFullPkgName(u"");
        return;
    }
    // The symbol's frames: names and key times copied, missing frames added,
    // surplus frames destroyed.
    KVector<KTextureFrame*>& own = m_pEmotionAnim->m_vcepTextureAnim;
    // Counts the frames written so far, not those read. Null source frames and failed creations do
    // not raise it, so the copied frames stay packed without gaps.
    int32_t count = 0;
    for (KTextureFrame* frame : source->m_vcepTextureAnim) {
        if (!frame) continue;
        KTextureFrame* copy = count < own.Count() ? own[count] : nullptr;
        if (!copy) {
            copy = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
            if (!copy) continue;
            if (count < own.Count())
                own[count] = copy;
            else
                own.PushBack(copy);
        }
        copy->m_strTextureFrameResNameProp = frame->m_strTextureFrameResNameProp;
        copy->m_fKeyTime = frame->m_fKeyTime;
        // Must follow the name assignment, since it fetches the texture by that name. A reused
        // frame would otherwise keep the previous symbol's picture.
        copy->GetTextureFrameByPkgName();
        ++count;
    }
    // The surplus is destroyed before Resize drops the pointers to it. If the plate had 5 frames
    // and the symbol has 3, frames 3 and 4 go.
    for (int32_t i = count; i < own.Count(); ++i)
        if (own[i] && !own[i]->IsDestroyed()) own[i]->Destroy();
    own.Resize(count);
    m_pEmotionAnim->PlayAnimation(1);
    m_pIconMaterial->SetFullPkgName(u"");
    K_GUARD_END(u"CPlayerHeadInfo::PlayEmotionSymbol")
}

void CPlayerHeadInfo::RenderEmotion(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!m_pEmotionAnim) return;
    KBasicString frame;
    // No current frame means nothing to draw this time; the flag itself is left to Tick.
    if (!m_pEmotionAnim->GetCurrentTextrueName(frame)) return;
    const KVector3 dir = viewport ? viewport->GetDir(0) : KVector3{0, 1, 0};
    // The symbol sits below and to the left of the anchor as the camera sees it. Its offsets and
    // its size of 7.5 are fixed and do not follow m_fScale, unlike the rest of the plate.
    const KVector3 at = m_vAnchor - KVector3{0, 0, 6} - dir * 6.0f + CameraUp(viewport) * 4.25f -
                        CameraRight(viewport) * 5.75f;
    DrawIcon(viewport, at, 7.5f, 7.5f, frame);
    K_GUARD_END(u"CPlayerHeadInfo::RenderEmotion")
}

// ---- data -----------------------------------------------------------------------------------

void CPlayerHeadInfo::UpdateHeadInfoData() {
    // Run by the constructor and by RenderTitle when the data is marked dirty, so a change of
    // prestige or army rank shows after m_bDirty has been set.
    K_GUARD_BEGIN
    UpdatePVPShowData();
    UpdateShowArmyRank();
    K_GUARD_END(u"CPlayerHeadInfo::UpdateHeadInfoData")
}

void CPlayerHeadInfo::UpdatePVPShowData() {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    // Clamped before narrowing: 40000 becomes 32767, where a bare cast would turn it into -25536
    // and give the look of a negative prestige.
    const int16_t prestige = int16_t(std::clamp(player.GetCharRecordPVPValue(), -32768, 32767));
    SPvpPrestigeHooks::SPrestigeLook look;
    SPvpPrestigeHooks::Look(prestige, look);
    m_nPVPStage = look.nStage;
    m_strPVPStageTitle = look.strTitle;
    m_strPVPTotem = look.strTotem;
    if (!m_strPVPTotem.IsEmpty()) {
        // Read by RenderTitle only when there is a totem, so it may stay stale without one. A
        // stage title 11 units wide gives 0.9 + 11 * 7 / 11 = 7.9.
        m_fTotemOffset = 0.9f;
        if (!m_strPVPStageTitle.IsEmpty()) m_fTotemOffset += PlateWorldWidth(m_strPVPStageTitle) * 7.0f / 11.0f;
    }
    // The yellow stands unless the prestige look brings a colour of its own.
    KColor colour{255, 255, 245, 0};
    if (look.bHasColour) colour = look.Colour;
    m_NameColour = colour;
    // Cleared where the colour is rebuilt. RenderTitle then keeps the cached colour until a death
    // or a new slogan marks it dirty again.
    m_bDirty = 0;
    K_GUARD_END(u"CPlayerHeadInfo::UpdatePVPShowData")
}

// Puts the rank in brackets before the name, or uses the bare name when there is no rank name. The
// prefix is part of m_strName, so the widths measured for the plate and the guild emblem include
// it.
void CPlayerHeadInfo::UpdateShowArmyRank() {
    K_GUARD_BEGIN
    const KPlayerFace player(Player());
    KBasicString rank;
    if (STeamInfoHooks::ExploitRankName(player.GetArmyRank(), rank) && !rank.IsEmpty())
        m_strName.sprintf(u"[%s]%s", rank.c_str(), player.GetName().c_str());
    else
        m_strName = player.GetName();
    K_GUARD_END(u"CPlayerHeadInfo::UpdateShowArmyRank")
}
