#pragma once

namespace engine {
class Templates;
}

namespace qm {

// The game's tutorial display templates, named by TutorialData::tutObject.
class TutorialTemplates {
public:
    // A speech bubble above the target showing the record's text in the current language
    // (TutorialDisplayLocalized); it lets touches through to what it points at.
    static constexpr const char* kBubble = "TutorialBubble";

    static void Register(engine::Templates& templates);
};

}  // namespace qm
