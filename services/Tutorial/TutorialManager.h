#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/Tutorial/TutorialData.h"
#include "services/Tutorial/TutorialProgress.h"

namespace engine {
class GameObject;
}

namespace qm {

class TutorialBaseScript;
class TutorialItem;

// Which tutorials the player has completed, and the one tutorial on screen at a time. Static
// API; the state lives in one place, loaded from "TUTORIAL_PROGRESS" on first use for the
// current engine, and ResetForTests() throws it away.
class TutorialManager {
public:
    static constexpr const char* PREF_TUTORIAL_PROGRESS = "TUTORIAL_PROGRESS";
    // Prefix of the key under which an unreadable stored progress is kept, followed by the date.
    static constexpr const char* PREF_DAMAGED_PREFIX = "TUTORIAL_PROGRESS_DAMAGED_";

    static bool isShowing();
    static const TutorialProgress& data();
    // Raised after every completion.
    static engine::Event<const TutorialData&>& onCompleteTutorial();

    // Reads the stored progress; nothing stored starts an empty one (saved at once). A stored
    // text that cannot be read is kept under "TUTORIAL_PROGRESS_DAMAGED_{yyyyMMdd-HHmmss}",
    // logged, and an empty progress starts.
    static void Load();
    // Empty progress, both maps cleared, saved.
    static void ResetData();
    // Writes the progress and flushes the preference store; false (logged) if it did not reach
    // the disk.
    static bool Save();

    static bool HasSeenTutorial(const TutorialData& data);
    // The count is cached on the first query of an id.
    static bool HasSeenTutorial(const std::string& id, int seeTime);
    // False while another tutorial shows (logged) or while a requirement is unseen; else
    // whether the tutorial itself is still unseen.
    static bool CanShowTutorial(const TutorialData& data);

    // The display for the caller's tutorial, made under the caller's object.
    static TutorialBaseScript* ShowTutorial(TutorialItem& caller);
    // Marks a tutorial as showing and returns its live display, or makes one from the record's
    // template under parent. Null (logged, nothing showing) when the record or its template
    // cannot give a display.
    static TutorialBaseScript* ShowTutorial(const std::shared_ptr<const TutorialData>& data,
                                            engine::GameObject* parent);
    static void CompleteTutorial(const TutorialData& data);
    // Counts the tutorial as seen as often as it asks, quietly: no completion event, no analytics,
    // no save (for a start that skips the tutorials).
    static void MarkSeen(const TutorialData& data);
    // Whether a live display is stored for the tutorial.
    static bool CheckShowing(const TutorialData& data);
    // The live display stored for an id, or null.
    static TutorialBaseScript* ActiveTutorial(const std::string& id);
    // A display went away without completing: the next tutorial may show.
    static void OnTutorialEndUnexpected();

    static void ResetForTests();
};

}  // namespace qm
