#pragma once
#include <string>

#include "data/LocalDateTime.h"

namespace engine {
class Prefs;
}

namespace qm {

// Keeps an unreadable stored record in the preference store under a dated key of its own,
// "{prefix}yyyyMMdd-HHmmss" (with "-2", "-3"... when that key is taken), so that nothing the
// player earned is overwritten by the new record that replaces it. Does not flush.
class DamagedRecord {
public:
    static std::string KeepAside(engine::Prefs& prefs, const std::string& prefix, const std::string& text,
                                 LocalDateTime::TimePoint now);
    static std::string FreeKey(const engine::Prefs& prefs, const std::string& prefix, LocalDateTime::TimePoint now);
};

}  // namespace qm
