#pragma once

namespace engine {

// The cores this process may run on (at least 1): a process pinned to fewer cores than the
// machine has would only make more threads take turns.
int UsableCores();

}  // namespace engine
