#pragma once

#include "serial/line_calls.h"

#include <vector>

namespace kt {

// The kinds of event (CommEventKind) whose count grew from `before` to `after`, one each, modem
// lines first and then receive errors.
std::vector<int> changedEventKinds(const line::EventCounts& before, const line::EventCounts& after);

} // namespace kt
