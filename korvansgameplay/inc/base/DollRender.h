#pragma once
// The dolls of the state window's portrait and the role page: a copy of
// the player's look drawn into a render texture with its own camera and
// lights, the screen's view and projection put back afterwards.
//
//     if (RenderDollToTexture(renderer, target, doll, view, projection, lights)) ++renders;
#include <cstdint>

#include "core/KVector.h"

struct KColor;
class KLight;
struct KMatrix;
class KRenderInterface;
class KRenderTexture;
class KSkeletalMeshActor;

// Clears the texture, draws the doll with the view and projection given and
// restores the render target and the active viewport's transforms; a
// mount that is not hidden is drawn under the doll, at its place (its
// section effects then put onto their bones). False
// when the texture could not be made the target (nothing drawn). The
// texture is cleared to transparent black, or to clearColour when given;
// beforeDoll (with its context) draws into the texture after the clear
// and before the doll (a background picture), afterDoll (with the same
// context) after the doll, before the target is restored (its effects).
// targetFlag is the render texture's flag word of the switch to the
// texture and back (KRenderTexture::SetRenderTarget / RestoreRenderTarget
// with target index 0): the appearance windows' previews pass 1, every
// other doll 0; the renderer takes it without acting on it.
// Puts the doll's sun into an empty light list: a KSunLight with its
// properties set up (its colours and direction; a light only made has
// none, and the doll would be drawn black). A list that holds a light is
// left as it is.
void AddDollSunLight(KVector<KLight*>& lights);
// Destroys a doll's lights, the last first, and empties the list.
void DestroyDollLights(KVector<KLight*>& lights);

// Draws a mount that is not hidden at the doll's place and puts its
// section effects onto their bones; a hidden mount or none draws nothing.
void RenderDollMount(KSkeletalMeshActor* mount, const KSkeletalMeshActor& doll, KVector<KLight*>& lights);

bool RenderDollToTexture(KRenderInterface* renderer, KRenderTexture* target, KSkeletalMeshActor* doll,
                         const KMatrix& view, const KMatrix& projection, KVector<KLight*>& lights,
                         KSkeletalMeshActor* mount = nullptr, const KColor* clearColour = nullptr,
                         void (*beforeDoll)(void* context) = nullptr, void* context = nullptr,
                         void (*afterDoll)(void* context) = nullptr, uint32_t targetFlag = 0);
