/*
 * Replaces the text of one sprite element of a built emitter, and returns false when the emitter,
 * the index or the element's kind does not fit.
 */
#include "particles/EmitterElementText.h"

#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"

bool SetEmitterElementText(KEmitterActor* emitter, int32_t element, const KBasicString& text) {
    if (!emitter || element < 0 || element >= int32_t(emitter->m_vecpEmitterProcs.Count())) return false;
    auto* sprite = dynamic_cast<KSpriteEmitterProc*>(emitter->m_vecpEmitterProcs[element]);
    if (!sprite) return false;
    sprite->m_strUBlock = text;
    return true;
}
