/*
 * Counts quest status updates; releasing the quest emitter does nothing.
 */
#include "world/NPCHeadInfo.h"

void CNPCHeadInfo::UpdateQuestStatus_Emitter() { ++m_nQuestStatusUpdates; }

void CNPCHeadInfo::ReleaseQuestEmitter() {}
