/*
 * Builds a key from the local time and moves to a numbered suffix while the store already has that
 * key. KeepAside then stores the text under it and returns the key.
 */
#include "data/DamagedRecord.h"

#include "engine/storage/Prefs.h"

namespace qm {

std::string DamagedRecord::FreeKey(const engine::Prefs& prefs, const std::string& prefix,
                                   LocalDateTime::TimePoint now) {
    // The offsets below rely on zero-padded fields: year at 6, hour at 11, seconds at 17.
    const std::string stamp = LocalDateTime::Format(now);
    // "MM/dd/yyyy HH:mm:ss" -> "yyyyMMdd-HHmmss": a key without separators.
    const std::string date = stamp.substr(6, 4) + stamp.substr(0, 2) + stamp.substr(3, 2) + "-" +
                             stamp.substr(11, 2) + stamp.substr(14, 2) + stamp.substr(17, 2);
    std::string key = prefix + date;
    // The first clash gives "-2", the next "-3". Nothing is reserved here: two calls with the same
    // time and no write between them return the same key.
    for (int n = 2; prefs.HasKey(key); ++n) key = prefix + date + "-" + std::to_string(n);
    return key;
}

std::string DamagedRecord::KeepAside(engine::Prefs& prefs, const std::string& prefix, const std::string& text,
                                     LocalDateTime::TimePoint now) {
    std::string key = FreeKey(prefs, prefix, now);
    prefs.SetString(key, text);
    return key;
}

}  // namespace qm
