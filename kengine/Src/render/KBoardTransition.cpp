/*
 * Shows a board over the viewport, made of a material or a captured scene plus added pictures and
 * texts, and leads it through an in, a hold and an out phase. ShowInOut stores the times and
 * effects and starts the first phase that has a length. Tick counts m_fRemainTime down and turns
 * it into the alpha and mask values that Render hands to the renderer, and DecideState picks the
 * next phase or ends the board. The pictures, texts, mask combiner and captured texture live until
 * Destroy, which releases them in a fixed order.
 */
#include "render/KBoardTransition.h"

#include "core/ClassPropertiesRiri.h"
#include "resources/CommonResource.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "render/KRenderInterface.h"
#include "render/ScreenFace.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "scene/KViewport.h"
#include "resources/ResourceManager.h"
#include "core/EngineFeatureSwitches.h"

namespace {

constexpr const char16_t* kKBoardTransitionSource = u"src\\KBoardTransition";

// The stored angle constants of the wipes (not exactly pi and pi / 2).
constexpr float kWipeHalfTurn = 3.1415193f;
constexpr float kWipeQuarterTurn = 1.5707597f;

// Relies on the wipe and zoom values being contiguous in the enum; an effect inserted between them
// would count as a masked one.
bool IsMaskType(int32_t type) { return type >= KBoardTransition::BOARD_EFFECT_WIPE_LEFT && type <= KBoardTransition::BOARD_EFFECT_ZOOM; }

// Truncates instead of rounding, so 0.5 gives 127. The fraction must lie between 0 and 1, as the
// cast to a byte would wrap larger values.
uint8_t AlphaOf(float fraction) { return uint8_t(int32_t(fraction * 255.0f)); }

// Builds the name under which the combiner looks up a capture. It must match the package and
// object name that CaptureScene registers.
KBasicString CaptureFullName(const KBasicString& objectName) {
    KBasicString name(u"BT.");
    name += objectName;
    return name;
}

}  // namespace

// Shared by all boards, so that two captures do not get the same resource name.
uint32_t KBoardTransition::s_dwCaptureCounter = 0;

IMPLEMENT_KRUNTIME_CLASS(KBoardTransition, KTransition, 0)

void KBoardTransition::class_PropertiesSetup() {}

// --- starting and phases -------------------------------------------------------------

void KBoardTransition::ShowInOut(float inTime, float holdTime, float outTime, int32_t inType, int32_t outType,
                                 int32_t autoDestroy) {
    K_GUARD_BEGIN
    if (inTime < 0.0f || holdTime < 0.0f || outTime < 0.0f)
        K_FATAL_ASSERT(kKBoardTransitionSource, 364, u"KBoardTransition::ShowInOut error!");
    // An effect without time cannot be animated and becomes an immediate one; NONE is left as it
    // is.
    if (inTime == 0.0f && inType != BOARD_EFFECT_NONE) inType = BOARD_EFFECT_IMMEDIATE;
    if (outTime == 0.0f && outType != BOARD_EFFECT_NONE) outType = BOARD_EFFECT_IMMEDIATE;
    m_fInTime = inTime;
    m_fHoldTime = holdTime;
    m_fOutTime = outTime;
    m_nInType = inType;
    m_nOutType = outType;
    m_bAutoDestroy = autoDestroy;
    // Set before the phase is chosen, because DecideState may clear it again at once. With all
    // three times at zero the board ends, and EndCallBack runs, inside this call.
    m_bActive = 1;
    if (inTime > 0.0f) {
        StartInState();
    } else {
        // Pretending that the in phase has just ended lets DecideState go straight to the next
        // phase with a length. Times of 0, 2 and 0.5 start with the two-second hold.
        m_nPhase = BOARD_PHASE_IN;
        DecideState();
    }
    K_GUARD_END(u"KBoardTransition::ShowInOut")
}

// Common start of the in and out phases: sets the clock and decides whether the effect is drawn
// through the mask combiner.
void KBoardTransition::StartEffectState(float time, int32_t phase, int32_t type) {
    m_fRemainTime = time;
    m_nPhase = phase;
    m_bUseMask = IsMaskType(type) ? 1 : 0;
    if (!m_bUseMask) return;
    // The combiner is made when a masked effect first needs it and is reused by the later phase.
    if (!m_pMaskCombiner) m_pMaskCombiner = static_cast<KCombiner*>(KObject::CreateObject(KRUNTIME_CLASS(KCombiner)));
    // Input 1 is the mask. Zoom has its own, while the four wipes share one and get their
    // direction from the angle and offset set in Tick.
    if (m_pMaskCombiner && m_pMaskCombiner->m_pInputProp1)
        m_pMaskCombiner->m_pInputProp1->SetFullPkgName(type == BOARD_EFFECT_ZOOM ? u"SYS.044" : u"SYS.045");
}

void KBoardTransition::StartInState() {
    K_GUARD_BEGIN
    StartEffectState(m_fInTime, BOARD_PHASE_IN, m_nInType);
    K_GUARD_END(u"KBoardTransition::StartInState")
}

// The mask flag and mask values stay as the in phase left them, so a wiped-in picture keeps its
// final mask position through the hold.
void KBoardTransition::StartHoldState() {
    m_fRemainTime = m_fHoldTime;
    m_nPhase = BOARD_PHASE_HOLD;
    m_byAlpha = 255;
}

void KBoardTransition::StartOutState() {
    K_GUARD_BEGIN
    StartEffectState(m_fOutTime, BOARD_PHASE_OUT, m_nOutType);
    K_GUARD_END(u"KBoardTransition::StartOutState")
}

// Runs when a phase has used up its time. Phases of zero length are skipped, so a phase started
// here has time on its clock.
void KBoardTransition::DecideState() {
    K_GUARD_BEGIN
    switch (m_nPhase) {
    case BOARD_PHASE_IN:
        if (m_fHoldTime > 0.0f) {
            StartHoldState();
            return;
        }
        if (m_fOutTime > 0.0f) {
            StartOutState();
            return;
        }
        break;
    case BOARD_PHASE_HOLD:
        if (m_fOutTime > 0.0f) {
            StartOutState();
            return;
        }
        break;
    default:
        // An immediate out effect stays fully visible while its time runs and disappears at this
        // point.
        if (m_nOutType == BOARD_EFFECT_IMMEDIATE) m_byAlpha = 0;
        break;
    }
    // The board is marked inactive before the callback runs, so the callback sees it as finished.
    m_bActive = 0;
    EndCallBack();
    K_GUARD_END(u"KBoardTransition::DecideState")
}

void KBoardTransition::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_nMode == kFixedDisplayMode) return;
    // A phase that reached zero is closed on the following tick, so its end values can be rendered
    // first. The phase started here already uses up this tick's dt below.
    if (m_fRemainTime == 0.0f) DecideState();
    if (!(m_fRemainTime > 0.0f)) return;
    // The in and out effects start from neutral values each tick and set just what they need. A
    // negative scale means no scaling, since zero is a real end value of the zoom. The hold keeps
    // what it was left with.
    if (m_nPhase != BOARD_PHASE_HOLD) {
        m_byAlpha = 255;
        m_fMaskAngle = 0.0f;
        m_fMaskOffsetU = 0.0f;
        m_fMaskOffsetV = 0.0f;
        m_fMaskScale = -1.0f;
    }
    m_fRemainTime = float(m_fRemainTime - dt);
    if (m_fRemainTime < 0.0f) m_fRemainTime = 0.0f;

    if (m_nPhase == BOARD_PHASE_IN && m_fInTime > 0.0f) {
        // r falls from 1 to 0 as the phase runs, and grown is its opposite. The clamp above keeps
        // r from going negative.
        const float r = m_fRemainTime / m_fInTime;
        const float grown = 1.0f - r;
        switch (m_nInType) {
        case BOARD_EFFECT_FADE: m_byAlpha = AlphaOf(grown); break;
        case BOARD_EFFECT_WIPE_LEFT:
            m_fMaskAngle = kWipeHalfTurn;
            // The offset runs from (0 - 0.25) * 1.5 = -0.375 to (1 - 0.25) * 1.5 = 1.125, so the
            // edge of the mask starts on one side of the picture and ends past the other.
            m_fMaskOffsetU = (grown - 0.25f) * 1.5f;
            break;
        case BOARD_EFFECT_WIPE_RIGHT: m_fMaskOffsetU = (grown - 0.25f) * -1.5f; break;
        case BOARD_EFFECT_WIPE_UP:
            // Vertical wipes use the same mask turned by a quarter and shift it along V instead of
            // U.
            m_fMaskAngle = kWipeQuarterTurn;
            m_fMaskOffsetV = (grown - 0.25f) * 1.5f;
            break;
        case BOARD_EFFECT_WIPE_DOWN:
            m_fMaskAngle = -kWipeQuarterTurn;
            m_fMaskOffsetV = (grown - 0.25f) * -1.5f;
            break;
        // The mask scale runs from 2 down to 0 on the way in, and from 0 up to 2 on the way out.
        case BOARD_EFFECT_ZOOM: m_fMaskScale = r * 2.0f; break;
        default: break;
        }
    } else if (m_nPhase == BOARD_PHASE_OUT && m_fOutTime > 0.0f) {
        const float r = m_fRemainTime / m_fOutTime;
        switch (m_nOutType) {
        case BOARD_EFFECT_FADE: m_byAlpha = AlphaOf(r); break;
        // Leaving to one side replays the arrival from the opposite side backwards: this uses the
        // unturned mask of the incoming right wipe, from -1.125 back to 0.375. The other three
        // directions are paired in the same way.
        case BOARD_EFFECT_WIPE_LEFT: m_fMaskOffsetU = (r - 0.25f) * -1.5f; break;
        case BOARD_EFFECT_WIPE_RIGHT:
            m_fMaskAngle = kWipeHalfTurn;
            m_fMaskOffsetU = (r - 0.25f) * 1.5f;
            break;
        case BOARD_EFFECT_WIPE_UP:
            m_fMaskAngle = -kWipeQuarterTurn;
            m_fMaskOffsetV = (r - 0.25f) * -1.5f;
            break;
        case BOARD_EFFECT_WIPE_DOWN:
            m_fMaskAngle = kWipeQuarterTurn;
            m_fMaskOffsetV = (r - 0.25f) * 1.5f;
            break;
        case BOARD_EFFECT_ZOOM: m_fMaskScale = (1.0f - r) * 2.0f; break;
        default: break;
        }
    }
    K_GUARD_END(u"KBoardTransition::Tick")
}

// --- configuration -------------------------------------------------------------------

void KBoardTransition::SetMaterial(int32_t captureScene, int32_t blendMode, const KBasicString& name) {
    K_GUARD_BEGIN
    if (captureScene == 0 && name.IsEmpty()) return;
    // A call with neither a capture nor a name has already returned, so earlier settings survive
    // it.
    m_bCaptureScene = captureScene;
    m_nBlendMode = blendMode;
    // The scene is not copied here; Render takes the capture the first time it runs.
    if (captureScene) return;
    if (!m_pMaterialProp) m_pMaterialProp = CreateMaterialProperity();
    if (!m_pMaterialProp) return;
    m_pMaterialProp->SetFullPkgName(name);
    // Fetching the material now moves the loading out of the first drawn frame. For an animation
    // the texture of each frame is fetched as well, so that playback does not have to wait for
    // one.
    KMaterial* material = m_pMaterialProp->DirectGetResource();
    if (material && material->GetClassKind() == eClassKind_TextureAnim) {
        KTextureAnim* anim = static_cast<KTextureAnim*>(material);
        anim->PlayAnimation(1);
        for (KTextureFrame* frame : anim->m_vcepTextureAnim)
            if (frame && frame->m_pTextureProp) frame->m_pTextureProp->DirectGetResource();
    }
    K_GUARD_END(u"KBoardTransition::SetMaterial")
}

// The rectangle is in pixels from the upper left corner of the viewport; FillVertexBuffer converts
// it.
void KBoardTransition::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    m_rcBoard = SBoardRect{x, y, width, height};
    m_bUseRect = 1;
}

// Stops the clock for this board: Tick returns at once and the phases no longer advance. Automatic
// destruction is switched off along with it.
void KBoardTransition::SetFixedAlpha(uint8_t alpha) {
    m_nMode = kFixedDisplayMode;
    m_byAlpha = alpha;
    m_bAutoDestroy = 0;
}

int KBoardTransition::AddTxt(const KBasicString& text, int32_t x, int32_t y, int32_t width, int32_t fontSize,
                             KColor color, int32_t drawMode, KColor outlineColor) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) return m_vecText.Count();
    // Works on a copy, because the line breaking may change the text. An empty text has already
    // returned the current count without adding a record.
    KBasicString source(text);
    if (EngineFeatureSwitches().bEnglishBreakLine) ScreenBreakLine(source, width, 4, fontSize);

    SBoardText* record = new SBoardText();
    record->m_oColor = color;
    record->m_nX = x;
    record->m_nY = y;
    record->m_nFontSize = fontSize;
    record->m_nDrawMode = drawMode;
    record->m_oOutlineColor = outlineColor;
    // Wrapped text is moved up so that it stays roughly around the given y. With font size 20 and
    // 3 lines it rises by 2 * (10 - 1) = 18 pixels.
    uint8_t lines = 1;
    if (g_KRenderInterface)
        g_KRenderInterface->GetResizeTextInWidth(width, source.c_str(), record->m_strText, lines, fontSize);
    else
        record->m_strText = source;
    // A text that did not wrap (the renderer may count it as 0 lines) stays
    // where it was given.
    if (lines > 1) record->m_nY -= (int32_t(lines) - 1) * ((fontSize >> 1) - 1);
    // The list owns the record until Destroy deletes it. The returned count is one more than the
    // index of the new text.
    m_vecText.PushBack(record);
    return m_vecText.Count();
    K_GUARD_END(u"KBoardTransition::AddTxt")
}

void KBoardTransition::AddPic(const KBasicString& name, float x, float y, float width, float height,
                              float sourceWidth, float sourceHeight, float borderX, float borderY, float sourceX,
                              float sourceY) {
    K_GUARD_BEGIN
    SBoardPicture* picture = new SBoardPicture();
    // The name NONE.NONE stands for no picture and leaves the record's name unset.
    if (name != u"NONE.NONE") picture->m_CutPic.m_strPicName = name;
    picture->m_CutPic.m_fSrcX = sourceX;
    picture->m_CutPic.m_fSrcY = sourceY;
    picture->m_CutPic.m_fSrcWidth = sourceWidth;
    picture->m_CutPic.m_fSrcHeight = sourceHeight;
    picture->m_CutPic.m_fBorderX = borderX;
    picture->m_CutPic.m_fBorderY = borderY;
    // Position and size are stored as whole pixels with the fraction cut off, so 10.9 becomes 10.
    picture->m_nX = int32_t(x);
    picture->m_nY = int32_t(y);
    picture->m_nWidth = int32_t(width);
    picture->m_nHeight = int32_t(height);
    m_vecPicture.PushBack(picture);
    K_GUARD_END(u"KBoardTransition::AddPic")
}

// --- drawing ---------------------------------------------------------------------------

void KBoardTransition::CaptureScene(KViewport* viewport) {
    KRenderTexture* texture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
    if (!texture) return;
    // Once this member is set, Render does not capture again. If creating the texture fails it
    // stays null, and the next Render tries again.
    m_pCaptureTexture = texture;
    texture->Initial(viewport->GetWidth(), viewport->GetHeight());
    texture->m_nAlphaRef = 0;
    texture->m_nBlendingType = KTexture::STATE_OP_NORMAL;
    g_KRenderInterface->CopySceneToRenderTexture(texture);
    if (CCommonResource::s_pTransitionMaterial) {
        const KBasicString picture = CCommonResource::s_pTransitionMaterial->GetFullName();
        const KColor white(255, 255, 255, 255);
        // The transition material is drawn into the captured copy and not onto the screen. The
        // render target must be restored afterwards, or the board itself would be drawn into the
        // texture.
        texture->SetRenderTarget(0, 0);
        g_KRenderInterface->DrawTile(picture, 0.0f, 0.0f, 0.0f, 0.0f, float(texture->m_nWidth),
                                     float(texture->m_nHeight), 1.0f, 1.0f, 0, &white, 1, 0, 2);
        texture->RestoreRenderTarget(0, 0);
    }
    // The object name itself starts with BT., so the first capture is BT.SCENE0 inside package BT.
    // Destroy needs the same pair to unload it.
    m_strCaptureName.sprintf(u"BT.SCENE%u", s_dwCaptureCounter);
    ++s_dwCaptureCounter;
    if (CResourceManager::Exists()) {
        KBasicString package(u"BT");
        KBasicString object(m_strCaptureName);
        uint32_t id = 0;
        // Registering the texture lets the mask combiner find it by name; without a mask it is
        // used directly through the pointer.
        CResourceManager::Instance()->AddResourceObject(package, object, eResKind_Material, texture, id);
    }
}

// Chooses what the board quad is drawn with: the combiner for masked effects, otherwise the
// capture or the named material. Null means there is no picture, which Render handles.
KMaterial* KBoardTransition::PreparePicture() {
    if (m_bUseMask && m_pMaskCombiner) {
        // Input 2 carries the picture and input 1 the mask. The name is set again on each call, so
        // it follows a change of material.
        if (m_pMaskCombiner->m_pInputProp2) {
            if (m_bCaptureScene)
                m_pMaskCombiner->m_pInputProp2->SetFullPkgName(CaptureFullName(m_strCaptureName));
            else if (m_pMaterialProp)
                m_pMaskCombiner->m_pInputProp2->SetFullPkgName(m_pMaterialProp->GetFullName());
        }
        return m_pMaskCombiner;
    }
    if (m_bCaptureScene) return m_pCaptureTexture;
    return m_pMaterialProp ? m_pMaterialProp->DirectGetResource() : nullptr;
}

int KBoardTransition::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || !viewport) return 0;
    KRenderInterface* renderer = g_KRenderInterface;
    // The capture comes before any drawing of this board, so the board does not appear in its own
    // picture.
    if (m_bCaptureScene == 1 && !m_pCaptureTexture) CaptureScene(viewport);

    KMaterial* picture = nullptr;
    if (m_bShowPicture) {
        picture = PreparePicture();
        if (!picture) {
            // A picture the data lack (a map's title board, a loading
            // board) is named once and the board goes on without it: its
            // texts still show, and the game does not stop over a file.
            const KBasicString name = m_pMaterialProp ? m_pMaterialProp->GetFullName() : KBasicString();
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"KBoardTransition::Render: no picture %s: the board shows without it\n",
                                                name.c_str());
            // Clearing the flag also keeps the message from being repeated every frame.
            m_bShowPicture = 0;
        }
    }
    // The board passes itself along for the quad's vertices. A failure ends the frame before
    // anything of the board is drawn.
    if (renderer->SetTransitionStreamBuffer(viewport, 0, this) != 0) return -1;

    int result = 0;
    if (m_bShowPicture && picture) {
        renderer->SetCurrentState(viewport, picture, nullptr);
        renderer->SetTransitionState(0, picture, m_nBlendMode, m_byAlpha);
        if (m_bUseMask) {
            // The turn is made around the middle of the texture, 0.5 in both directions, so the
            // mask stays centred. The shift below is told whether a turn was set.
            if (m_fMaskAngle != 0.0f) renderer->SetMaterialRotate(0.0f, 0.0f, m_fMaskAngle, 0.5f, 0.5f, 0);
            if (m_fMaskOffsetU != 0.0f || m_fMaskOffsetV != 0.0f)
                renderer->SetMaterialShift(m_fMaskOffsetU, m_fMaskOffsetV, 0, m_fMaskAngle != 0.0f ? 1 : 0);
            // A negative scale means that no zoom is running. Dividing by the aspect ratio evens
            // out the viewport's shape: at 1280 by 640 a scale of 1 becomes 0.5 across and 1 down.
            if (m_fMaskScale >= 0.0f && viewport->GetHeight() != 0) {
                const float aspect = float(viewport->GetWidth()) / float(viewport->GetHeight());
                renderer->SetMaterialScale(m_fMaskScale / aspect, m_fMaskScale, m_fMaskScale, aspect, 0);
            }
        }
        result = renderer->DrawPrimitiveVB(5, 0, 2);
    }

    // Pictures and texts follow the alpha but not the mask. During a wipe or zoom the alpha is
    // 255, so they are fully visible from the first frame.
    const KColor tint(m_byAlpha, 255, 255, 255);
    for (SBoardPicture* p : m_vecPicture) {
        if (!p) continue;
        ScreenDrawCutPic(p->m_CutPic, float(p->m_nX), float(p->m_nY), float(p->m_nWidth), float(p->m_nHeight), 1.0f, 1.0f,
                         0, tint, 1, -1, 1);
    }
    for (SBoardText* t : m_vecText) {
        if (!t) continue;
        KColor color = t->m_oColor;
        // The board's alpha replaces the one given to AddTxt, so texts fade together with the
        // board.
        color.a = m_byAlpha;
        if (t->m_nDrawMode == 2) {
            const KColor black(255, 0, 0, 0);
            // The outline colour is state of the renderer, so it is set back to black after the
            // text; otherwise later outlined text would inherit this one.
            renderer->SetTextColorOutline(&t->m_oOutlineColor);
            renderer->DrawText(t->m_nX, t->m_nY, t->m_strText.c_str(), &color, int32_t(2), int32_t(0), t->m_nFontSize);
            renderer->SetTextColorOutline(&black);
        } else {
            renderer->DrawText(t->m_nX, t->m_nY, t->m_strText.c_str(), &color, int32_t(0), int32_t(0), t->m_nFontSize);
        }
    }
    return result;
    K_GUARD_END(u"KBoardTransition::Render")
}

void KBoardTransition::FillVertexBuffer(void* vertices, void* viewport) {
    if (!vertices || !viewport) return;
    const KViewport* vp = static_cast<const KViewport*>(viewport);
    // The origin is the middle of the viewport and y points up. At 800 by 600 the upper left
    // corner is (-400, 300).
    float left = -float(vp->GetWidth()) / 2.0f;
    float top = float(vp->GetHeight()) / 2.0f;
    float width = float(vp->GetWidth());
    float height = float(vp->GetHeight());
    if (m_bUseRect) {
        // Pixel y grows downwards, so it is subtracted. In the same viewport a rectangle at (100,
        // 50) of 200 by 100 starts at (-300, 250) and ends at (-100, 150).
        left += float(m_rcBoard.nX);
        top -= float(m_rcBoard.nY);
        width = float(m_rcBoard.nWidth);
        height = float(m_rcBoard.nHeight);
    }
    // White with the board's alpha in the top byte, so the picture keeps its own colours; alpha
    // 128 gives 0x80FFFFFF.
    const uint32_t color = (uint32_t(m_byAlpha) << 24) | 0x00FFFFFFu;
    STransitionVertex* v = static_cast<STransitionVertex*>(vertices);
    // The corners run lower left, upper left, lower right, upper right, so that neighbouring
    // triples form the two triangles of a strip. Texture v is 0 at the top and 1 at the bottom.
    v[0] = STransitionVertex{left, top - height, 0.0f, color, 0.0f, 1.0f};
    v[1] = STransitionVertex{left, top, 0.0f, color, 0.0f, 0.0f};
    v[2] = STransitionVertex{left + width, top - height, 0.0f, color, 1.0f, 1.0f};
    v[3] = STransitionVertex{left + width, top, 0.0f, color, 1.0f, 0.0f};
}

// --- the end ---------------------------------------------------------------------------

void KBoardTransition::Destroy() {
    K_GUARD_BEGIN
    CTransitionManager::SetTransitionSettled();
    // The board owns these records, and the lists are emptied so that no deleted pointer stays in
    // them.
    for (SBoardText* t : m_vecText) delete t;
    m_vecText.Resize(0);
    for (int32_t i = m_vecPicture.Count() - 1; i >= 0; --i) delete m_vecPicture[i];
    m_vecPicture.Resize(0);

    // The names are copied now because the property that holds them is destroyed before the
    // resource is unloaded. NONE marks a board without a material.
    KBasicString package(u"NONE");
    KBasicString object(u"NONE");
    if (m_pMaterialProp) {
        package = m_pMaterialProp->GetPkgName();
        object = m_pMaterialProp->GetObjName();
    }
    // The combiner goes first: its input 2 may hold the capture texture.
    if (m_pMaskCombiner) {
        if (!m_pMaskCombiner->IsDestroyed()) m_pMaskCombiner->Destroy();
        m_pMaskCombiner = nullptr;
    }
    DestroyMaterialProperity(m_pMaterialProp);
    if (m_pCaptureTexture) {
        // A result of 0 counts as unloaded. The pointer is read again only when that did not
        // happen.
        const bool unloaded = CResourceManager::Exists() &&
                              CResourceManager::Instance()->UnloadResource(KBasicString(u"BT"), m_strCaptureName,
                                                                           eResKind_Material, 1) == 0;
        // A capture that never reached the resource manager is ended here.
        if (!unloaded && !m_pCaptureTexture->IsDestroyed()) m_pCaptureTexture->Destroy();
        m_pCaptureTexture = nullptr;
    }
    // The material is unloaded last, after the combiner and the property that refer to it are
    // gone.
    if (package != u"NONE" && CResourceManager::Exists())
        CResourceManager::Instance()->UnloadResource(package, object, eResKind_Material, 0);
    KTransition::Destroy();
    K_GUARD_END(u"KBoardTransition::Destroy")
}
