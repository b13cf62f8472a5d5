/*
 * Checks typedNames, which turns the text typed into a file dialog's name box into a list of
 * names. A callback tells it which texts name an existing file or folder. The cases show that an
 * unclosed or inner quote keeps text together as one name, and that when the whole text exists it
 * stays one name even if it looks like a list. Closed pairs of quotes, by contrast, split the text
 * into separate names.
 */
#include "TestSupport.h"
#include "TypedNames.h"

#include <gtest/gtest.h>

namespace folvane {
namespace {

struct Case {
    const char* what;
    QString typed;
    // Only these exact texts make the callback answer true; every other lookup answers false.
    QStringList existing; // the names, as typed, that name a file or folder
    QStringList names;
};

TEST(TypedNamesTest, EachTextStandsForTheNamesTypedAndNoOthers)
{
    // Each case pairs a text and the names that exist with the names expected, in order.
    const Case cases[] = {
        // A quote inside a name.
        {"a quote inside a name, the file there", R"(quo"te.pdf)", {R"(quo"te.pdf)", "te.pdf"}, {R"(quo"te.pdf)"}},
        {"a quote inside a name, missing", R"(quo"te.pdf)", {"te.pdf", "quo"}, {R"(quo"te.pdf)"}},
        {"a full path with a quote", R"(/exp/quo"te.pdf)", {R"(/exp/quo"te.pdf)"}, {R"(/exp/quo"te.pdf)"}},
        {"two quotes in a name", R"(a"b"c.pdf)", {"b", "c.pdf"}, {R"(a"b"c.pdf)"}},
        {"a name in quotes of its own", R"("both".pdf)", {"both", ".pdf"}, {R"("both".pdf)"}},
        {"a name holding \" \", the file there", R"(a" "b.pdf)", {R"(a" "b.pdf)", "a", "b.pdf"}, {R"(a" "b.pdf)"}},
        {"a name holding \" \", missing", R"(a" "b.pdf)", {"a", "b.pdf"}, {R"(a" "b.pdf)"}},
        {"the whole list names a file", R"("a.pdf" "b.pdf")", {R"("a.pdf" "b.pdf")", "a.pdf"}, {R"("a.pdf" "b.pdf")"}},

        // The dialog's own list, as it writes it and as it is edited.
        {"a list", R"("one.pdf" "two.pdf" "three.pdf")", {}, {"one.pdf", "two.pdf", "three.pdf"}},
        {"names with quotes, the last deleted",
         R"(""start.pdf" "com,ma.pdf")", {}, {R"("start.pdf)", "com,ma.pdf"}},
        {"names with quotes, the last deleted up to its opening quote",
         R"(""start.pdf" "com,ma.pdf" ")", {}, {R"("start.pdf)", "com,ma.pdf"}},
        {"quotes at the end and inside", R"("tail.pdf"" "a"b"c.pdf" "-dash.pdf")", {}, {R"(tail.pdf")", R"(a"b"c.pdf)", "-dash.pdf"}},
        {"a name holding a quote and a space", R"("my" file.pdf" "x.pdf")", {}, {R"(my" file.pdf)", "x.pdf"}},
        {"a name holding \" \" in a list", R"("a" "b.pdf" "c.pdf")", {}, {"a", "b.pdf", "c.pdf"}},
        {"names with spaces at their ends", R"( " lead.pdf" "trail.pdf " )", {}, {" lead.pdf", "trail.pdf "}},
        {"empty names", R"("" "a.pdf" "")", {}, {"a.pdf"}},

        // Text outside quotes.
        {"a quoted name, then a bare one", R"("one.pdf" two.pdf)", {}, {"one.pdf", "two.pdf"}},
        {"a bare name, then a quoted one", R"(two.pdf "one.pdf")", {}, {"two.pdf", "one.pdf"}},
        {"a bare name with spaces between", R"("a.pdf" my file.pdf "b.pdf")", {}, {"a.pdf", "my file.pdf", "b.pdf"}},
        {"no quotes, spaces kept", " one.pdf two.pdf", {}, {" one.pdf two.pdf"}},
        {"a bare name running into a quote", R"("one.pdf" quo"te.pdf)", {"one.pdf", "te.pdf"}, {R"("one.pdf" quo"te.pdf)"}},

        // Quotes without a partner.
        {"an opening quote alone", R"("one.pdf)", {"one.pdf"}, {R"("one.pdf)"}},
        {"a closing quote alone", R"(one.pdf")", {"one.pdf"}, {R"(one.pdf")"}},
        {"the last name not closed", R"("a.pdf" "b.p)", {"a.pdf", "b.p"}, {"a.pdf", R"("b.p)"}},
        {"a bare name, then an unclosed one", R"(quo "te.pdf)", {"quo", "te.pdf"}, {"quo", R"("te.pdf)"}},
        {"a lone quote", R"(")", {}, {}},

        // Where the names lead.
        {"from the home folder", "~/mine.pdf", {}, {"~/mine.pdf"}},
        {"from the folder above", "../up.pdf", {}, {"../up.pdf"}},
        {"both in a list", R"("~/mine.pdf" "../up.pdf")", {}, {"~/mine.pdf", "../up.pdf"}},
        {"a folder among several names", R"("zero.pdf" "inner" "two.pdf")", {"inner"}, {"zero.pdf", "inner", "two.pdf"}},
        {"nothing typed", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList existing = c.existing;
        // The callback only checks membership in the case's list, so a case's outcome depends on
        // nothing on disk.
        const auto exists = [&existing](const QString& name) { return existing.contains(name); };
        // The lists are compared in order, so names must also come back in the order they were
        // typed.
        EXPECT_EQ(typedNames(c.typed, exists), c.names) << c.typed.toStdString();
    }
}

// The dialog's name box holds 32,767 characters: a list that long, each name with quotes and a
// space, is read whole.
TEST(TypedNamesTest, AFullNameBoxIsReadWhole)
{
    QStringList names;
    QString typed;
    // Each name holds a quote and a space, as in re"port 0".pdf. Wrapped in quotes with a space
    // between names, each adds 16 or more characters. Stopping 40 short of 32,767 keeps the final
    // text under the box's limit.
    for (int file = 0; typed.size() < 32767 - 40; ++file) {
        names << QStringLiteral("re\"port %1\".pdf").arg(file);
        typed += (file ? " \"" : "\"") + names.last() + '"';
    }
    // Since nothing exists, the whole text is never taken as one name, and every quoted name must
    // be split out.
    EXPECT_EQ(typedNames(typed, [](const QString&) { return false; }), names);
}

} // namespace
} // namespace folvane
