#include "mail/BulletinManager.h"

REGISTER_KSINGLETON(CBulletinManager);
