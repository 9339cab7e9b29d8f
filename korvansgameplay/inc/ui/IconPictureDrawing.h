#pragma once
// What the two icon widgets share (KAcceleratePicture, the icon slot, of
// skills/, and KItemPicture, the item icon): the icon's "A" form, the stack
// count in the icon's lower right corner, and the item link a Shift-click
// hands to the key-focus edit.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"

class KSpellTileFun;
struct SItemInfoLetters;

// The "A" form of an icon's picture, remembered per widget so that a
// picture drawn every frame costs no new name.
struct SIconAPicture {
    KBasicString m_strSource;  // the picture m_strName is the "A" form of
    KBasicString m_strName;
};

// Draws the "A" form of the first cut picture of the painter at (x, y) in
// the widget's size; nothing without a picture.
void DrawIconAPicture(KSpellTileFun* tile, SIconAPicture& cache, float x, float y, int32_t width, int32_t height,
                      const KColor& color, int32_t alphaWrite, int32_t alphaRef);
// Draws a count right-aligned in the icon's lower right corner (font 14,
// 10 pixels above the bottom edge); nothing for an empty text (or null).
void DrawIconCornerCount(const KBasicString& text, float x, float y, int32_t width, int32_t height, const KColor& color);
void DrawIconCornerCount(const char16_t* text, float x, float y, int32_t width, int32_t height, const KColor& color);

// The item-information mode's ("!ItemInfo") letters over an item picture
// at (x, y), size 12, outlined: "U", "T", "B" and "D" along the top in
// green, "E" in red `rowDy` pixels below, and with `bindRow` "V" and "N"
// beside it in green (base/ItemPictureHooks.h says what each stands for).
void DrawIconItemInfoLetters(const SItemInfoLetters& letters, float x, float y, int32_t rowDy, bool bindRow);

// The short item link of a Shift-clicked icon.
struct SIconItemLink {
    // "\I" + id + ("C" + source when source is not 0) + "\".
    static KBasicString MakeText(uint32_t itemId, uint16_t sourceIndex);
    // Stores the link in the scratch text and inserts it into the key-focus
    // window when that is an enabled edit holding no item link ("\T" or
    // "\I") yet; 1 when an edit took it.
    static int32_t Send(const KBasicString& link);
    // The last composed link (left there when no edit took it).
    static inline KBasicString s_strScratch;
};
