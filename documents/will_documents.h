#pragma once

#include "will_document.h"
#include "will_type.h"

/// The will document that the Print button of a will type prints.
WillDocument willDocument(WillType type);
