#pragma once

#include "will_document.h"
#include "will_type.h"

/// The one-page will of a married person who leaves everything outright to the
/// spouse: HusbandSimple or WifeSimple. 49 lines.
WillDocument simpleWill(WillType type);
