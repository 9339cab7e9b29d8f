#include "skills/DNABuffManager.h"

REGISTER_KSINGLETON(CDNABuffManager)
