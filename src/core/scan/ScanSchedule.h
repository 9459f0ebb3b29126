#pragma once

// The schedule of a scan's requests is the protocol's, used by the scan,
// one change and a plan alike.
#include "core/protocol/ScanSchedule.h"
