#pragma once
// Texture animations: a material that shows a list of textures one after
// the other, each for its own key time, once or in a loop.
//
// Nothing is ticked: the animation keeps only its start time and the total
// of its key times, and the current frame is worked out from the scene
// clock (GetSceneSeconds: the frame timer's total) whenever it is asked for,
// so it moves by frames. Every animation read
// from a package is playing.
//
// An animation set to repeat whose key times add up to 0 or less (or to no
// number at all) has no current frame: there is no cycle to wrap around.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "resources/KMaterial.h"

class KTexture;

// One frame: a texture by resource name and the seconds it is shown.
class KTextureFrame : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KTextureFrame)
public:
    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_Material; }
    uint32_t ComputeResourceSize() override { return 4; }
    int IsAlphaTexture() override { return 0; }
    // Creates m_pTextureProp.
    void Init() override;
    void Destroy() override;

    // Names m_pTextureProp after m_strTextureFrameResNameProp.
    void GetTextureFrameByPkgName();
    // The change callback of m_strTextureFrameResNameProp.
    static void CallBackFunction(KObject* frame);
    // Takes the other frame's resource name and duration and finds its own
    // texture by that name: the other frame's texture record stays with it.
    void CopyFrom(const KTextureFrame& other);

    KBasicString m_strTextureFrameResNameProp;  // PACKAGE.OBJECT of the frame's texture
    KMaterialProperity* m_pTextureProp = nullptr;  // owned
    float m_fKeyTime = 0.1f;                    // seconds shown
};

class KTextureAnim : public KMaterial {
    DECLARE_KRUNTIME_CLASS(KTextureAnim)
public:
    void class_PropertiesSetup() override;
    int GetClassKind() override { return eClassKind_TextureAnim; }
    uint32_t ComputeResourceSize() override { return 8; }
    // Always drawn in the alpha pass.
    int IsAlphaTexture() override { return 1; }
    // Stops, destroys the frames, then KMaterial's Destroy.
    void Destroy() override;
    void DirectLoadSubMaterials(int depth) override;

    // An own copy of the texture animation a resource names: its frames
    // copied, its rate kept, the given repeat flag; null when the resource is
    // no texture animation. A window that starts and stops its copy touches
    // no other user of the resource.
    static KTextureAnim* CopyAnimation(const KBasicString& name, int32_t repeat);
    // Starts (non-zero) or stops (zero).
    void PlayAnimation(int play);
    // Whether it still plays; ends a finished run that does not repeat, and
    // starts the next cycle of one that does.
    int IsPlaying();
    // The texture of the current frame (loaded at once), or null when there
    // is no current frame or the frame names something other than a plain
    // texture.
    KTexture* GetCurrentTextrue();
    // The current frame's resource name into name: 1, or 0 (name unchanged)
    // when there is no current frame. Loads nothing.
    int GetCurrentTextrueName(KBasicString& name);
    // Every frame's key time becomes 1 / m_nRate (a rate of 0 gives frames
    // that never end).
    void ResetNextTextureKeyTime();
    // Change callbacks of m_bRepeat (restarts) and m_nRate (rewrites the key times).
    static void CallBackFunctionPA(KObject* anim);
    static void CallBackFunctionSR(KObject* anim);

    // The frame the clock points at (index stored), or null.
    KTextureFrame* FindCurrentFrame();
    double GetStartTime() const { return m_dStartTime; }
    double GetTotalTime() const { return m_dTotalTime; }

    KTextureFrame* m_pCurrentFrame = nullptr;
    int32_t m_nCurrentFrame = 0;
    int32_t m_bPlaying = 0;
    int32_t m_bRepeat = 0;
    int32_t m_nRate = 10;                        // frames per second for ResetNextTextureKeyTime
    KVector<KTextureFrame*> m_vcepTextureAnim;   // owned, play order
    double m_dStartTime = 0.0;                   // GetSceneSeconds at the start; 0 when stopped
    double m_dTotalTime = 0.0;                   // sum of the key times at the last start

private:
    void ComputeTotalTime();
};
