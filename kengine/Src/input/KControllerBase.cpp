#include "input/KControllerBase.h"

// Out of line, so that the controllers' table of virtual functions has one
// home.
KControllerBase::KControllerBase() = default;
KControllerBase::~KControllerBase() = default;
