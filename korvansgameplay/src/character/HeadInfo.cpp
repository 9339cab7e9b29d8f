/*
 * Draws what floats above a pawn's head: the title plate, the speech or loudspeaker bubble, the
 * team sign, and the battle flag with its key count. Tick runs down the bubble's time and notes
 * whether the owner has a camp. Render works out the scale and the anchor point when the plate is
 * dirty, and the drawing methods then read those stored values. The scale must be set before
 * UpdatePos, which builds on it. SetBubbleMsg marks the plate dirty and SetTeamSign places it at
 * once, so a change shows even while the camera stands still.
 */
#include "character/HeadInfo.h"

#include <cmath>

#include "actors/KActor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "base/CharacterPawnHooks.h"
#include "base/HyperLinkData.h"
#include "base/PawnHooks.h"
#include "base/SysFunctionManager.h"
#include "base/TeamInfoHooks.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "scene/KViewport.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"

namespace {

constexpr const char16_t* kHeadInfoSource = u"src\\HeadInfo";
constexpr const char16_t* kBubblePicture = u"SYS.BUBBLE";
constexpr const char16_t* kLoudspeakerPicture = u"NBIGVOICE.BGV015";
const KColor kHeadWhite{255, 255, 255, 255};
const KColor kBlackOutline{255, 0, 0, 0};

// A world of 1 gives the height used for placing things in the scene, 0 the height used for pixel
// sizes. Without a renderer the height is 0, and sizes built on it keep just their fixed parts.
float FontHeight(uint32_t world) {
    return g_KRenderInterface ? g_KRenderInterface->GetFontHeight(CHeadInfo::kFontSize, world) : 0.0f;
}

float TextWidth(const KBasicString& text, uint32_t world) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0.0f;
    return g_KRenderInterface->CalcTextWidth(text.c_str(), CHeadInfo::kFontSize, world);
}

void SetOutline(const KColor& colour) {
    if (g_KRenderInterface) g_KRenderInterface->SetTextColorOutline(&colour);
}

void Tile(const char16_t* picture, float sx, float sy, float x, float y, float w, float h, float scaleX,
          const KColor& colour) {
    // A tile without width or height is skipped, so callers may pass sizes that shrink to zero or
    // below.
    if (!g_KRenderInterface || w <= 0.0f || h <= 0.0f) return;
    g_KRenderInterface->DrawTile(KBasicString(picture), sx, sy, x, y, w, h, scaleX, 1.0f, 0, &colour, 0, 0, 1);
}

// The owner's place and kind code, read on the owner as its actor.
KVector3 OwnerPos(KPawnBase* owner) {
    KActor* actor = SPawnHooks::ActorOf(owner);
    return actor ? actor->m_Pos : KVector3{};
}
uint32_t OwnerKind(KPawnBase* owner) {
    KActor* actor = SPawnHooks::ActorOf(owner);
    return actor ? actor->GetActorKind() : 0;
}

}  // namespace

CHeadInfo::CHeadInfo(KPawnBase* owner) : m_pOwner(owner) {
    K_GUARD_BEGIN
    if (!owner) K_FATAL_ASSERT(kHeadInfoSource, 31, u"CHeadInfo::CHeadInfo error!");
    m_pIconMaterial = CreateMaterialProperity();
    K_GUARD_END(u"CHeadInfo::CHeadInfo")
}

CHeadInfo::~CHeadInfo() {
    // The material may already be marked as destroyed by the time the plate goes, and must not be
    // destroyed twice.
    if (m_pIconMaterial && !m_pIconMaterial->IsDestroyed()) m_pIconMaterial->Destroy();
    m_pIconMaterial = nullptr;
}

// ---- helpers ---------------------------------------------------------------------

int32_t CHeadInfo::TitleDistance() {
    K_GUARD_BEGIN
    SGamePlaySettings* engine = GamePlaySettings();
    // ScaleForDistance divides by this value, so a setting of zero or less, or missing settings,
    // gives way to the default.
    return (engine && engine->m_nTitleMin > 0) ? engine->m_nTitleMin : kDefaultTitleDistance;
    K_GUARD_END(u"CHeadInfo::TitleDistance")
}

float CHeadInfo::ScaleForDistance(float distance) {
    K_GUARD_BEGIN
    const float title = float(TitleDistance());
    // Things in the scene look smaller with distance; growing the plate in step beyond the title
    // distance evens that out. With a title distance of 400, a pawn 1000 away gets 2.5 and one 300
    // away gets 1.
    return distance > title ? distance / title : 1.0f;
    K_GUARD_END(u"CHeadInfo::ScaleForDistance")
}

// Beyond kFadeFar the result is -1, outside the alpha range, so a caller must test for it before
// narrowing the value to a byte. Between the two limits the level falls in a straight line:
// halfway, a level of 200 gives 100, and exactly at kFadeFar it gives 0.
int32_t CHeadInfo::FadeAlpha(float distance, uint8_t alphaLevel) {
    K_GUARD_BEGIN
    if (distance > kFadeFar) return -1;
    if (distance <= kFadeNear) return alphaLevel;
    return int32_t((1.0f - (distance - kFadeNear) / (kFadeFar - kFadeNear)) * float(alphaLevel));
    K_GUARD_END(u"CHeadInfo::FadeAlpha")
}

KBasicString CHeadInfo::TeamSignPicture(int32_t sign) {
    K_GUARD_BEGIN
    char16_t name[] = u"MINIMAP02.POINT00";
    // Index 16 is the last digit of the name. Signs 0 to 8 become the digits 1 to 9 and sign 9
    // becomes 0, so sign 2 gives POINT03. The sign must lie in 0 to 9, or the character is no
    // digit.
    name[16] = char16_t(u'0' + (sign == 9 ? 0 : sign + 1));
    return KBasicString(name);
    K_GUARD_END(u"CHeadInfo::TeamSignPicture")
}

// Without a viewport or an owner the distance is 0, which ScaleForDistance turns into the plain
// scale of 1.
float CHeadInfo::CameraDistance(KViewport* viewport) const {
    K_GUARD_BEGIN
    if (!viewport || !m_pOwner) return 0.0f;
    return (OwnerPos(m_pOwner) - viewport->m_Pos).Length();
    K_GUARD_END(u"CHeadInfo::CameraDistance")
}

KVector3 CHeadInfo::CameraUp(KViewport* viewport) {
    K_GUARD_BEGIN
    return viewport ? viewport->GetUp(0) : KVector3{0.0f, 0.0f, 1.0f};
    K_GUARD_END(u"CHeadInfo::CameraUp")
}

KVector3 CHeadInfo::CameraRight(KViewport* viewport) {
    return viewport ? viewport->m_vSide : KVector3{1.0f, 0.0f, 0.0f};
}

void CHeadInfo::DrawIcon(KViewport* viewport, const KVector3& at, float width, float height,
                         const KBasicString& picture) {
    K_GUARD_BEGIN
    if (!m_pIconMaterial || !g_KRenderInterface || picture.IsEmpty()) return;
    // One material is shared by the flag and key icons: it is pointed at the picture, its resource
    // is drawn, and the name is reset before the next use. A picture that yields no resource draws
    // nothing.
    m_pIconMaterial->SetFullPkgName(picture);
    if (KResource* resource = m_pIconMaterial->GetResource())
        g_KRenderInterface->Draw3DIcon(viewport, at.x, at.y, at.z, width, height, static_cast<KMaterial*>(resource));
    m_pIconMaterial->SetFullPkgName(u"");
    K_GUARD_END(u"CHeadInfo::DrawIcon")
}

void CHeadInfo::DrawWorldText(KViewport* viewport, const KVector3& at, const KBasicString& text,
                              const KColor& colour, int32_t centred, float size, float distance) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || text.IsEmpty()) return;
    g_KRenderInterface->Draw3DText(viewport, at, text.c_str(), &colour, centred, size, distance);
    K_GUARD_END(u"CHeadInfo::DrawWorldText")
}

// ---- frame ----------------------------------------------------------------------------

void CHeadInfo::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_fBubbleTime > 0.0f) {
        m_fBubbleTime -= float(dt);
        // Held at zero before the alpha is worked out, since a negative time must not reach the
        // cast to a byte.
        if (m_fBubbleTime < 0.0f) m_fBubbleTime = 0.0f;
        // The bubble is opaque until its last two seconds, then fades evenly. 2 seconds times
        // 127.5 is 255, so the fade starts without a jump; at 1 second the alpha is 127.
        m_byBubbleAlpha = m_fBubbleTime >= 2.0f ? 255 : uint8_t(int32_t(m_fBubbleTime * 127.5f));
    }
    // Written only when it changes: most frames leave the plate's line clean.
    const int32_t camp = (m_pOwner && SCharacterPawnHooks::CampMask(m_pOwner) != 0) ? 1 : 0;
    if (m_bCampFlag != camp) m_bCampFlag = camp;
    K_GUARD_END(u"CHeadInfo::Tick")
}

void CHeadInfo::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    // The viewport's own report of a changed view (a new camera, a running
    // main player) places the plate again; so does an eye or look-at point
    // that moved since the plate's last draw without that report.
    if (viewport) {
        const bool moved = !(viewport->m_Pos == m_vLastEye) || !(viewport->m_vLookAt == m_vLastLookAt);
        if (viewport->m_bViewChanged || moved) m_bDirty = 1;
        m_vLastEye = viewport->m_Pos;
        m_vLastLookAt = viewport->m_vLookAt;
    }
    if (m_bDirty) {
        // The scale comes first because UpdatePos uses it for both the anchor's height and the
        // raise. Placing first would use the scale of the previous camera distance.
        m_fScale = ScaleForDistance(CameraDistance(viewport));
        UpdatePos(viewport);
        m_bDirty = 0;
    }
    RenderTeamSign();
    if (m_bShowText == 1) RenderTitle(viewport);
    // The option hides the drawing alone. Tick goes on counting, so a bubble switched back on has
    // less time left or is gone.
    if (m_fBubbleTime > 0.0f && IsUIOptionOn(u"SHOWBUBBLE")) RenderBubble(viewport);
    if (m_bCampFlag == 1) RenderBattleFlag(viewport);
    K_GUARD_END(u"CHeadInfo::Render")
}

// A screen coordinate as a whole pixel. A point far off the screen, or one
// the projection cannot place (not a number), is held well inside the
// integer range, so the boxes placed from it never overflow.
int32_t CHeadInfo::ScreenPixel(float v) {
    K_GUARD_BEGIN
    constexpr float kFarOff = 1.0e6f;
    // Written as a negated comparison because every comparison with not-a-number is false: such a
    // value lands here, while a plain test for v <= -kFarOff would let it through to the cast.
    if (!(v > -kFarOff)) return -int32_t(kFarOff);
    if (v > kFarOff) return int32_t(kFarOff);
    return int32_t(v);
    K_GUARD_END(u"CHeadInfo::ScreenPixel")
}

void CHeadInfo::PlaceRaisedPoint(KViewport* viewport, float raise) {
    K_GUARD_BEGIN
    m_fRaise = raise;
    // The raise runs along the camera's up direction, not the world's z, so the point moves up on
    // the screen even when the camera looks down steeply.
    const KVector3 raised = m_vAnchor + CameraUp(viewport) * (raise * m_fScale);
    // Kept relative to the owner, so the raised point can be found again from the owner's place.
    m_vAnchorOffset = raised - OwnerPos(m_pOwner);
    float screen[4] = {0, 0, 0, 0};
    if (viewport) viewport->WorldToScreen(viewport, raised, screen);
    const int32_t sx = ScreenPixel(screen[0]);
    const int32_t sy = ScreenPixel(screen[1]);
    // The bubble is centred on the point and its bottom edge rests there. For a point at 400, 300
    // and a bubble of 256 by 80, the top left corner is 272, 220. Without a viewport the point is
    // 0, 0.
    m_nBubbleX = sx - m_wBubbleWidth / 2;
    m_nBubbleY = sy - m_wBubbleHeight;
    // The 32-pixel sign ends 4 pixels above the point: for a point at 400, 300 it starts at 386,
    // 264.
    m_nSignX = sx - 14;
    m_nSignY = sy - 36;
    K_GUARD_END(u"CHeadInfo::PlaceRaisedPoint")
}

// Places the anchor over the owner's head and hands the raise to PlaceRaisedPoint. The result is
// the sign's top edge on the screen; without an owner nothing moves and the old value comes back.
int32_t CHeadInfo::UpdatePos(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!m_pOwner) return m_nSignY;
    m_vAnchor = OwnerPos(m_pOwner);
    m_vAnchor.z += SPawnHooks::PawnHeight(m_pOwner) + 2.0f;
    // An enlarged plate needs more room, so the anchor climbs by the part of the line height that
    // the scale adds. At scale 1 this adds nothing.
    m_vAnchor.z += (m_fScale - 1.0f) * FontHeight(1);
    // The raise makes room for what is drawn below the sign and the bubble. An NPC with a second
    // line and a key gets 2.1 + 1.0 + 1.9 = 5.0; a pawn with neither keeps 0.5.
    float k = 0.5f;
    if (m_bShowText == 1 && m_bShowSecondLine) k = 2.1f;
    if (m_bKeyFlag == 1) {
        k += 1.0f;
        if (SPawnHooks::IsNPCKind(OwnerKind(m_pOwner))) k += 1.9f;
    }
    PlaceRaisedPoint(viewport, k);
    return m_nSignY;
    K_GUARD_END(u"CHeadInfo::UpdatePos")
}

// ---- bubble -------------------------------------------------------------------------

int CHeadInfo::SetBubbleMsg(const KBasicString& text, int32_t kind, const KColor& colour) {
    K_GUARD_BEGIN
    if (kind != kBubbleSpeech && kind != kBubbleLoudspeaker) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CHeadInfo::SetBubbleMsg() refused bubble kind %d\n", kind);
        return -1;
    }
    KBasicString source = text;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEENGLISHBREAKLINE))
        KWindowManager::BreakLine(source, kBubbleWrapWidth, 3, kFontSize);
    KBasicString plain = source;
    if (const auto prepare = SBubbleTextHook::Installed().PrepareText) {
        const int32_t split = prepare(plain);
        // Results 0 and 101 let the message go on; other results drop it.
        if (split != 0 && split != 101) return -1;
    }
    uint8_t lines = 0;
    // Stands as the text when there is no renderer to wrap it.
    m_strBubble = plain;
    if (g_KRenderInterface)
        g_KRenderInterface->GetResizeTextInWidth(kBubbleWrapWidth, plain.c_str(), m_strBubble, lines, kFontSize);
    // A text that wraps to no line still takes one line (never a division by zero).
    if (lines == 0) lines = 1;
    m_byBubbleLines = lines;
    m_byBubbleIndent = 0;
    if (lines == 1) {
        // The extra 20 pixels are the margins, 10 on each side, which match the offset of 10 in
        // RenderBubble.
        int32_t width = int32_t(TextWidth(plain, 0) + 20.0f);
        // DrawSpeechTiles needs 20 pixels for the middle of the bottom row, so a width of 40
        // leaves 10 for each corner. The indent centres the short text: a text 12 wide gives 32,
        // then an indent of 4 and a width of 40.
        if (width < 40) {
            m_byBubbleIndent = uint8_t((40 - width) / 2);
            width = 40;
        }
        m_wBubbleWidth = uint16_t(width);
    } else {
        m_wBubbleWidth = 256;
    }
    // 10 / lines is a whole-number division: it takes off 10 for one line, 5 for two, 3 for three.
    // With a font height of 16, two lines give 32 + 44 - 5 = 71.
    m_wBubbleHeight = uint16_t(int32_t(float(lines) * FontHeight(0) + 44.0f - float(10 / lines)));
    m_fBubbleTime = kind == kBubbleSpeech ? 5.0f : 15.0f;
    m_byBubbleAlpha = 255;
    m_nBubbleKind = kind;
    m_BubbleColour = colour;
    // The new width and height move the top left corner, which Render works out again just for a
    // dirty plate.
    m_bDirty = 1;
    return 0;
    K_GUARD_END(u"CHeadInfo::SetBubbleMsg")
}

// Builds a bubble of the wanted width from a picture 256 wide, taking the left half from its left
// edge and the right half from its right edge, so both rounded ends survive. For a width of 100
// the right half starts at 206 in the picture. The bottom row is cut in three, 40 + 20 + 40, so
// that the middle piece from 118 to 138 stays whole at any width.
void CHeadInfo::DrawSpeechTiles(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t alpha, int32_t lowerRowY) {
    K_GUARD_BEGIN
    const KColor c{alpha, 255, 255, 255};
    const int32_t half = w / 2;
    const float upperH = float(lowerRowY - y);
    Tile(kBubblePicture, 0, 0, float(x), float(y), float(half), upperH, 1.0f, c);
    Tile(kBubblePicture, float(256 - half), 0, float(x + half), float(y), float(half), upperH, 1.0f, c);
    Tile(kBubblePicture, 0, 227, float(x), float(lowerRowY), float(half - 10), 29, 1.0f, c);
    Tile(kBubblePicture, float(266 - half), 227, float(x + half + 10), float(lowerRowY), float(half - 10), 29, 1.0f,
         c);
    Tile(kBubblePicture, 118, 227, float(x + half - 10), float(lowerRowY), 20, 29, 1.0f, c);
    K_GUARD_END(u"CHeadInfo::DrawSpeechTiles")
}

void CHeadInfo::RenderBubble(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return;
    // The stored screen place means nothing when the head is out of view, so the bubble is dropped
    // by testing the anchor itself.
    if (viewport && !viewport->m_Frustum.CheckSphere(m_vAnchor.x, m_vAnchor.y, m_vAnchor.z, 0.1f)) return;
    const uint8_t a = m_byBubbleAlpha;
    const int32_t x = m_nBubbleX, y = m_nBubbleY, w = m_wBubbleWidth, h = m_wBubbleHeight;
    if (m_nBubbleKind == kBubbleSpeech) {
        DrawSpeechTiles(x, y, w, h, a, y + h - 29);
        SetOutline(KColor{a, 0, 0, 0});
        KColor text = m_BubbleColour;
        // The fade replaces the colour's own alpha, and the outline gets the same value, so both
        // vanish together.
        text.a = a;
        g_KRenderInterface->DrawText(x + m_byBubbleIndent + 10, y + 10, m_strBubble.c_str(), &text, 0, 1, kFontSize);
        // The outline colour is the renderer's state and outlasts this call; without the reset,
        // later texts would be drawn with the faded outline.
        SetOutline(kBlackOutline);
    } else if (m_nBubbleKind == kBubbleLoudspeaker) {
        // The picture is 294 wide and stretched by 1.1, which makes 323.4; half of that, 161.7,
        // centres it on the bubble's middle.
        const float tx = float(x) + float(w / 2) - 161.7f;
        const float ty = float(y + h - 140);
        Tile(kLoudspeakerPicture, 0, 0, tx, ty, 294, 140, 1.1f, KColor{a, 255, 255, 255});
        SetOutline(KColor{a, 255, 255, 255});
        // A loudspeaker text is black on a white outline and ignores the colour given to
        // SetBubbleMsg.
        const KColor text{a, 0, 0, 0};
        g_KRenderInterface->DrawText(int32_t(tx + 60.0f), int32_t(ty + 30.0f), m_strBubble.c_str(), &text, 0, 1,
                                     kFontSize);
        SetOutline(kBlackOutline);
    } else {
        // SetBubbleMsg refuses other kinds; a kind changed behind its back draws nothing.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"RenderBubble() ERROR. m_eBubbleType = %d\n",
                                            m_nBubbleKind);
        // Ending the bubble also keeps the error from being logged again on each frame.
        m_fBubbleTime = 0.0f;
    }
    K_GUARD_END(u"CHeadInfo::RenderBubble")
}

// ---- team sign --------------------------------------------------------------------------

int CHeadInfo::SetTeamSign(int32_t sign) {
    K_GUARD_BEGIN
    if (sign > 9 || sign < 0) sign = kNoTeamSign;
    if (sign == m_nTeamSign || !m_pOwner) return 0;
    const uint32_t kind = OwnerKind(m_pOwner);
    const bool signable = kind == SPawnHooks::kPlayerActorKind || SPawnHooks::IsNPCKind(kind);
    if (!signable) return 0;
    m_nTeamSign = sign;
    // Render places the plate just when it is dirty, so a new sign is given its screen place here.
    if (sign != kNoTeamSign) UpdatePos(g_pActiveViewport);
    return 1;
    K_GUARD_END(u"CHeadInfo::SetTeamSign")
}

void CHeadInfo::RenderTeamSign() {
    K_GUARD_BEGIN
    if (m_nTeamSign > 9 || !m_pOwner || !g_KRenderInterface) return;
    // The sign shows only while its slot still names this pawn; a stale sign goes.
    const int32_t shown = STeamInfoHooks::TeamSignShown(m_pOwner, m_nTeamSign);
    // A negative answer removes the sign for good, while 0 hides it for this frame and keeps it.
    if (shown < 0) m_nTeamSign = kNoTeamSign;
    if (shown <= 0) return;
    const KBasicString picture = TeamSignPicture(m_nTeamSign);
    g_KRenderInterface->DrawTile(picture, 0, 0, float(m_nSignX), float(m_nSignY), 32, 32, 1.0f, 1.0f, 0, &kHeadWhite, 0,
                                 0, 1);
    K_GUARD_END(u"CHeadInfo::RenderTeamSign")
}

// ---- battle flag ----------------------------------------------------------------------

void CHeadInfo::RenderBattleFlag(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!m_pIconMaterial || !m_pOwner) return;
    const uint32_t kind = OwnerKind(m_pOwner);
    const bool mainPlayer = SCharacterPawnHooks::MainPlayer(m_pOwner) != 0;
    const bool namesShown = IsUIOptionOn(mainPlayer ? u"SHOWMAINPLAYERNAME" : u"SHOWPLAYERNAME");
    const bool english = KSystemConfig::Instance()->IsEnglishRegion();
    const KVector3 right = CameraRight(viewport);
    const KVector3 up = CameraUp(viewport);
    const float s = m_fScale;
    KVector3 p = m_vAnchor;
    KBasicString flag;
    float f = 0.5f, g = 0.5f;
    // Counts the plate's lines that the flag must clear. With a second line and a title but no PVP
    // stage this is 2, which lifts a player's flag by 3.2 at scale 1.
    const int32_t lines = (m_bShowSecondLine ? 1 : 0) + (m_nPVPStage > 0 ? 1 : 0) + (m_strTitle.IsEmpty() ? 0 : 1);
    if (kind == SPawnHooks::kPlayerActorKind) {
        flag = SCharacterPawnHooks::CampMask(m_pOwner) == 1 ? u"NWORLDWAR.WAR023" : u"NWORLDWAR.WAR022";
        if (m_fNameWidth != 0.0f && namesShown) p = p - right * (m_fNameWidth * 0.5f * (english ? 1.5f : 1.0f));
        if (m_bShowText == 1 && namesShown) p = p + up * (1.6f * s * float(lines));
    } else if (kind == SPawnHooks::kNPCActorKind || kind == SPawnHooks::kPetActorKind) {
        flag = u"NWORLDWAR.WAR024";
        if (m_fNameWidth != 0.0f) p = p - right * (m_fNameWidth * 0.5f);
        if (m_bShowText == 1 && m_bShowSecondLine) p = p + up * s;
        // A negative factor turns the drop below into a lift. With a font height of 10 outside the
        // English region, d is 18.4: a player's flag sinks by 9.2 and an NPC's rises by 12.88.
        f = -0.7f;
        g = 1.4f;
    }
    const float fh = FontHeight(1);
    const float d = (english ? 1.75f : 2.0f) * fh - 1.6f;
    p = p - up * (d * f * s);
    // Pawns of other kinds have no flag picture, yet may still show the key below.
    if (!flag.IsEmpty()) DrawIcon(viewport, p, 1.6f * s, 1.6f * s, flag);
    if (m_bKeyFlag != 1) return;
    const KBasicString key = SCharacterPawnHooks::CampMask(m_pOwner) == 1 ? u"NSYSTEM.KEYGET00" : u"NSYSTEM.KEYGET03";
    // The key starts from the anchor again, so none of the flag's shifts carry over.
    p = m_vAnchor;
    if (m_fNameWidth != 0.0f && namesShown) p = p - right * (m_fNameWidth * 0.5f * (english ? 1.5f : 1.0f));
    if (m_bShowText == 1 && namesShown) p = p + up * (1.9f * s * float(lines));
    p = p - up * ((fh * 2.0f - 4.8f) * g * s);
    DrawIcon(viewport, p, 2.0f * s, 1.7f * s, key);
    // The count stands to the right of the key, so it moves on from the key's place and not from
    // the anchor.
    p = p + right * (1.6f * s) + up * (0.5f * s * (english ? 1.5f : 1.0f));
    DrawWorldText(viewport, p, m_strKeyCount, KColor{255, 0, 255, 0}, 0, 1.2f * s, CameraDistance(viewport));
    K_GUARD_END(u"CHeadInfo::RenderBattleFlag")
}
