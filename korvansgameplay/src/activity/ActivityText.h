#pragma once
// The string-table helpers the activity sources share: a text shown as a
// game message (with its arguments), and a text looked up by id. Both do
// nothing (or give an empty text) before the string tables exist; they are
// the base library's (base/SocialWire.h) under the names these sources use.
#include <cstdint>

#include "base/SocialWire.h"
#include "core/KBasicString.h"

namespace activity_text {

template <class... A>
void ShowText(uint32_t id, const A&... args) {
    social_wire::Show(id, args...);
}

inline KBasicString Text(uint32_t id) { return social_wire::StringText(id); }

}  // namespace activity_text
