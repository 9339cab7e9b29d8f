#include "skills/ConstSet.h"

int GetMergeAttrKind(uint32_t mergeAttr, int32_t& kind) {
    if (mergeAttr <= 23) {
        kind = 2;
        return 0;
    }
    if (mergeAttr <= 25) {
        kind = 1;
        return 0;
    }
    kind = 4;
    return -1;
}
