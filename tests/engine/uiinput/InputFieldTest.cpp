/*
 * Exercises text entry from the first click to the end of an edit: focus, typing, deletion, the
 * character limit, submitting and moving on with Tab. Clicks and keys go through the fixture's
 * input path, and Type feeds text as an input event. The fields' three signals write to one shared
 * journal, which shows the order of notifications within a field and between two fields.
 */
#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/uiinput/UiFixture.h"

namespace engine {
namespace {

// A name field at (100, 1000) with its label and placeholder; every event is journalled.
class InputFieldTest : public testing::UiTest {
protected:
    void SetUp() override {
        // Comes first because it creates the canvas that MakeField builds on.
        UiTest::SetUp();
        field = MakeField("Name", {100, 1000, 600, 100});
        RunFrames(1);
    }
    InputField* MakeField(const std::string& name, Rect r) {
        auto* go = Box(name, nullptr, r);
        auto* input = go->AddComponent<InputField>();
        auto* text = Box("Text", go, {0, 0, r.width, r.height}, false)->AddComponent<Text>();
        auto* hint = Box("Placeholder", go, {0, 0, r.width, r.height}, false)->AddComponent<Text>();
        hint->SetText("Your name");
        input->SetTextComponent(text);
        input->SetPlaceholder(hint);
        // The name is copied into each listener, since the reference passed to MakeField may be
        // gone when the signal fires.
        connections.emplace_back(input->onValueChanged.Connect([this, name](std::string s) { journal.push_back(name + " changed " + s); }));
        connections.emplace_back(input->onSubmit.Connect([this, name](std::string s) { journal.push_back(name + " submit " + s); }));
        connections.emplace_back(input->onEndEdit.Connect([this, name](std::string s) { journal.push_back(name + " end " + s); }));
        return input;
    }
    // Sends the whole string as a single event, so typing a word gives one change notification,
    // not one per letter.
    void Type(const std::string& s) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = s;
        Feed(e);
        RunFrames(1);
    }

    InputField* field = nullptr;
    std::vector<std::string> journal;
    std::vector<ScopedConnection> connections;
};

TEST_F(InputFieldTest, TypingBackspaceLimitAndSubmit) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Click({200, 1050});
    ASSERT_TRUE(field->isFocused());
    // Focus alone does not hide the placeholder while the text is still empty.
    EXPECT_TRUE(field->placeholder()->enabled());

    // The limit counts characters. Counted in bytes, 5 would cut the final o, and the first
    // backspace would then leave one l instead of two.
    field->SetCharacterLimit(5);
    Type("h\xC3\xA9llo");  // "héllo": 5 characters, 6 bytes
    Key("backspace");
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");
    Key("backspace");
    Key("backspace");
    EXPECT_EQ(field->text(), "h\xC3\xA9");
    Key("backspace");
    EXPECT_EQ(field->text(), "h");  // the two-byte character goes whole
    // One character is already there, so after the tab is dropped only four of the seven letters
    // fit.
    Type("\tabcdefg");              // control characters dropped, cut to the limit
    EXPECT_EQ(field->text(), "habcd");
    EXPECT_EQ(field->textComponent()->text(), "habcd");
    EXPECT_FALSE(field->placeholder()->enabled());

    journal.clear();
    Key("return");
    // Submit is reported before the end of the edit, and both carry the final text.
    EXPECT_EQ(journal, (std::vector<std::string>{"Name submit habcd", "Name end habcd"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    Type("z");
    EXPECT_EQ(field->text(), "habcd");
}

TEST_F(InputFieldTest, FocusLossAndTabEndTheEdit) {
    InputField* other = MakeField("City", {100, 700, 600, 100});
    RunFrames(1);
    Click({200, 1050});
    Type("Ann");
    journal.clear();
    // Leaving with Tab ends the edit without submitting it, so the journal gets an end entry for
    // Name but no submit.
    Key("tab");  // on to the next field
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    Type("Oslo");
    Click({900, 300});  // empty screen: the edit ends, nothing submitted
    EXPECT_FALSE(other->isFocused());
    // The journal was cleared after Ann was typed, which is why no change entry for Name appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"Name end Ann", "City changed Oslo", "City end Oslo"}));
}

}  // namespace
}  // namespace engine
