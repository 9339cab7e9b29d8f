#pragma once
// The text of an emitter actor's element: the block row of a sprite element
// (one digit-sheet cell a character), which a number effect shows.
#include <cstdint>

#include "core/KBasicString.h"

class KEmitterActor;

// Sets the text of the element at the given place (package order). False,
// and nothing changed, when there is no actor, no such element or the
// element is not a sprite element.
bool SetEmitterElementText(KEmitterActor* emitter, int32_t element, const KBasicString& text);
