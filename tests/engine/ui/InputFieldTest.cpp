/*
 * Exercises a text field's editing rules by calling its methods directly on a field that SetUp
 * builds anew for each test. Edits are checked at once through text() and caretPosition(). Focus
 * is tested with clicks handed straight to the event system, which does not read devices in this
 * fixture.
 */
#include "UITestSupport.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace eng;

class InputFieldTest : public test::UITest {
protected:
    InputField* field = nullptr;
    void SetUp() override {
        LoadScene([&](Scene&) { field = UIFactory::CreateInputField("Name", MakeCanvas(), "Enter a name"); });
    }
};

TEST_F(InputFieldTest, ContentTypeAndLimitApplyToEveryInsertion) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* want;
    };
    // A limit of 0 means no limit. Integers keep a minus only at the front, so "-12a3-4" loses the
    // "a" and the second minus; decimals keep only the first point. Names get a capital at each
    // word and lose digits but not spaces, which leaves "Big Red " with its trailing space.
    const Case cases[] = {
        {ContentType::Standard, 0, "Mad Max", "Mad Max"},
        {ContentType::Standard, 5, "Dustbowl", "Dustb"},
        {ContentType::Standard, 0, "a\tb\nc\x07", "abc"},
        {ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {ContentType::Alphanumeric, 0, "R2-D2!", "R2D2"},
        {ContentType::Pin, 4, "12345", "1234"},
        {ContentType::Name, 0, "big red 9", "Big Red "},
        {ContentType::Standard, 3, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},  // the limit counts characters
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText("");
        field->InsertText(c.typed);
        EXPECT_EQ(field->text(), c.want) << c.typed;
        // Emptied again because the text already equals the wanted result; without this the next
        // check would pass even if SetText did nothing.
        field->SetText("");
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.want) << "SetText " << c.typed;
    }
}

TEST_F(InputFieldTest, MultiLineFieldsKeepNewLines) {
    field->lineType = LineType::MultiLineNewline;
    field->InsertText("one\ntwo");
    EXPECT_EQ(field->text(), "one\ntwo");
}

TEST_F(InputFieldTest, CaretMovesWithEditsAndStaysInsideTheText) {
    field->InsertText("RACER");
    EXPECT_EQ(field->caretPosition(), 5);
    // The caret goes from 5 to 3, between C and E, and the X moves it to 4. The two deletions then
    // remove X and C and leave it at 2.
    field->MoveCaret(-2);
    field->InsertText("X");
    EXPECT_EQ(field->text(), "RACXER");
    EXPECT_EQ(field->caretPosition(), 4);
    field->DeleteBackward();
    field->DeleteBackward();
    EXPECT_EQ(field->text(), "RAER");
    field->SetCaretPosition(99);
    EXPECT_EQ(field->caretPosition(), 4);
    // A negative position is held at 0, where DeleteBackward has nothing to remove but
    // DeleteForward still takes the R.
    field->SetCaretPosition(-3);
    field->DeleteBackward();
    EXPECT_EQ(field->text(), "RAER");
    field->DeleteForward();
    EXPECT_EQ(field->text(), "AER");
}

TEST_F(InputFieldTest, SelectingTheFieldFocusesItAndLeavingItEndsTheEdit) {
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Click(&field->gameObject());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events().currentSelectedGameObject(), &field->gameObject());
    field->InsertText("Ace");
    RunFrames(1);
    EXPECT_EQ(field->textComponent->text(), "Ace");
    EXPECT_FALSE(field->placeholder->enabled());
    Click({5, 5});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ace"});
    // Selecting it by code focuses it too.
    events().SetSelectedGameObject(&field->gameObject());
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, PasswordsShowMasksAndValueChangesAreAnnounced) {
    int changes = 0;
    field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    field->contentType = ContentType::Password;
    field->SetText("secret");
    // Setting the same text again is no change, so the listener has run only once.
    field->SetText("secret");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->textComponent->text(), "******");
    field->SetTextWithoutNotify("x");
    EXPECT_EQ(changes, 1);
}
