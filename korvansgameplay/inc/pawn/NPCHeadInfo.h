#pragma once
// CNPCHeadInfo: the head info of NPCs, pets and ghost NPCs (docs/head-info.md;
// the name plate of an interactive world object, CInteractiveHeadInfo, is
// the world's: world/InteractiveHeadInfo.h).
//
// The NPC plate draws the name in a colour that tells how the character
// stands to the player (hostility and level gap, battleground camps), the
// battle flag only on battleground maps, and keeps the mission marks over
// the NPC (exclamation, two question marks) in step with the quest state
// the mission manager computes.
//
// Main thread only.
#include <cstdint>

#include "character/HeadInfo.h"
#include "core/KColor.h"

class KEmitterActor;

class CNPCHeadInfo : public CHeadInfo {
public:
    static constexpr uint32_t kGhostNPCKind = 0x11400000u;
    static constexpr uint32_t kDefaultColourWord = 0x66FF00u;

    // NPCs, pets and ghost NPCs; a null owner or another kind is a fatal error.
    explicit CNPCHeadInfo(KPawnBase* owner);
    ~CNPCHeadInfo() override;

    void RenderBattleFlag(KViewport* viewport) override;
    void RenderTitle(KViewport* viewport) override;

    // Brings the mission mark in line with the NPC's quest state.
    void UpdateQuestStatus_Emitter();
    // Restarts the particles of the shown mark (after a skeleton rebuild).
    void ResetQuestEmitter();
    // Destroys the emitter when it is one of the marks, and forgets it.
    void EraseQuestEmitter(KEmitterActor* emitter);
    // Forgets the emitter without destroying it (the owner removed it): 1
    // when it was one of the marks, else 0.
    int ReleaseQuestEmitter(KEmitterActor* emitter);
    void UpdateNPCName(const KBasicString& name);

    // The mark (0 exclamation, 1 first question mark, 2 second) of a quest
    // state 1-12, -1 for others.
    static int32_t MarkOfState(int32_t state);
    // The emitter package of a mark for a quest state, by the switches
    // ENABLECHINAMISSIONMARK and ENABLENEWNPCMENU.
    static KBasicString MarkPackage(int32_t state);
    // The name colour word (0xBBGGRR) of a hostile monster by the level
    // difference (its level minus the main player's).
    static uint32_t LevelGapColourWord(int32_t difference);
    // A colour word with an alpha as the renderer's colour.
    static KColor ColourOfWord(uint32_t word, uint8_t alpha);
    // The colour word RenderTitle would use for the owner now; false when
    // the name is not drawn.
    bool NameColourWord(uint32_t& word);

    int32_t m_nQuestNpcIndex = 0;
    KEmitterActor* m_pExclEmitter = nullptr;
    KEmitterActor* m_pQueryEmitter = nullptr;
    KEmitterActor* m_pQueryEmitter2 = nullptr;
    uint32_t m_dwPetNameColour = 255;
    // The colour and alpha of the last name drawn (tests and the benchmark read them).
    KColor m_LastNameColour;
    int32_t m_nLastNameAlpha = -1;

    // The point a name plate of that world size (its width and height, in
    // world units) is drawn at so that it covers none of the plates drawn
    // before it in the frame: the anchor, or the anchor raised along the
    // camera's up until the plate clears them. The plate is then counted as
    // drawn. A plate of a pawn already counted starts a new frame.
    static KVector3 PlaceClearOfOtherPlates(KViewport* viewport, const KPawnBase* owner, const KVector3& anchor,
                                            float width, float height);
    // Forgets the plates counted as drawn (the next plate starts a frame).
    static void ForgetPlacedPlates();

private:
    KEmitterActor** MarkSlot(int32_t mark);
    void SpawnMark(int32_t state);
    bool IsGhost() const;
};
