#pragma once
// CInteractiveHeadInfo: the name plate of an interactive world object (an
// interactive actor or a crystal), drawn over its inner actor in the NPC
// plates' green (docs/head-info.md).
//
// Main thread only.
#include <cstdint>

#include "character/HeadInfo.h"
#include "core/KColor.h"

class KInteractiveActor;

class CInteractiveHeadInfo {
public:
    explicit CInteractiveHeadInfo(KInteractiveActor* owner);
    virtual ~CInteractiveHeadInfo() = default;
    virtual void Render(KViewport* viewport) { RenderTitle(viewport); }
    virtual void RenderTitle(KViewport* viewport);

    // A colour word (0xBBGGRR) with an alpha as the renderer's colour (the
    // NPC plates' too: CNPCHeadInfo::ColourOfWord).
    static KColor ColourOfWord(uint32_t word, uint8_t alpha);

    KVector3 m_vAnchor;
    KInteractiveActor* m_pOwner = nullptr;  // not owned
    int32_t m_nLastNameAlpha = -1;
};
