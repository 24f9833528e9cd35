#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "services/Tutorial/TutorialData.h"

namespace qm {

// Tutorial records written as JSON under "Tutorials/{name}":
//   {"id": "", "requireTutorials": ["zoom"], "tutObject": "TutorialBubble", "repeatTimes": 1,
//    "textDialog": "<localisation key>", "saveOnDone": true}
// Every field may be left out (defaults as in TutorialData). Each record is read once per
// library and shared, so requirements point at the very records the game holds.
class TutorialLibrary {
public:
    static constexpr const char* kFolder = "Tutorials";
    static constexpr int kMaxRepeatTimes = 1000;

    // The record, or null (logged) when it is missing or malformed. A requirement that cannot
    // be read, or that leads back to the record itself, is left out with an error.
    std::shared_ptr<const TutorialData> Get(const std::string& name);

    // Names become resource paths: plain letters, digits, '_' and '-' only.
    static bool IsPlainName(const std::string& name);

private:
    std::shared_ptr<const TutorialData> Read(const std::string& name);

    std::map<std::string, std::shared_ptr<const TutorialData>> records_;
    std::set<std::string> reading_;
};

}  // namespace qm
