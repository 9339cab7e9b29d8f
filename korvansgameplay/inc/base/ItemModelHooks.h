#pragma once
// What the appearance windows ask of the item table without including the
// item area: an item's row by its id and the names of its models and
// materials for a character build. The item area sets the hooks when the
// program loads (items/ItemModelHooks_Set.cpp); without them no item is
// known and no name is written.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SITEMATTR;

struct SItemModelHooks {
    // The item table's row of the id (CItemManager::GetItemData); null
    // without the item table or for an id it does not hold.
    static const SITEMATTR* ItemRow(uint32_t itemId) { return s_pfnItemRow ? s_pfnItemRow(itemId) : nullptr; }
    // CItemManager::GetItemResourceName_AutoRename: the model name for the
    // build; out untouched without the hook.
    static void ModelName(const SITEMATTR* row, uint8_t build, const KBasicString& name, KBasicString& out) {
        if (s_pfnModelName) s_pfnModelName(row, build, name, out);
    }
    // CItemManager::GetItemResourceName_AutoRenameMaterial: the material
    // name for the build; out untouched without the hook.
    static void MaterialName(const SITEMATTR* row, uint8_t build, const KBasicString& name, KBasicString& out) {
        if (s_pfnMaterialName) s_pfnMaterialName(row, build, name, out);
    }

    static inline const SITEMATTR* (*s_pfnItemRow)(uint32_t itemId) = nullptr;
    static inline void (*s_pfnModelName)(const SITEMATTR* row, uint8_t build, const KBasicString& name,
                                         KBasicString& out) = nullptr;
    static inline void (*s_pfnMaterialName)(const SITEMATTR* row, uint8_t build, const KBasicString& name,
                                            KBasicString& out) = nullptr;
};
