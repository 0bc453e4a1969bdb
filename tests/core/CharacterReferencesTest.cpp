#include "engine/CharacterReferences.h"

#include <chrono>
#include <gtest/gtest.h>

namespace
{

const std::string Dash = "\xE2\x80\x94";        // U+2014
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD
const std::string Not = "\xC2\xAC";             // U+00AC

TEST(CharacterReferencesTest, ReferencesAreReadAsBrowsersReadThem)
{
    struct Case {
        std::string text;
        std::string inText;      // as element content
        std::string inAttribute; // as an attribute value
    };
    const Case cases[] = {
        {"&#8212;", Dash, Dash},
        {"&#x2014; &#X2014;", Dash + " " + Dash, Dash + " " + Dash},
        {"&mdash;", Dash, Dash},
        {"a &amp; b", "a & b", "a & b"},
        {"&amp;lt;", "&lt;", "&lt;"}, // one pass
        {"&AMP; &LT;", "& <", "& <"},
        {"&notin;", "\xE2\x88\x89", "\xE2\x88\x89"},
        {"&nvlt;", "<\xE2\x83\x92", "<\xE2\x83\x92"}, // two code points
        {"&CounterClockwiseContourIntegral;", "\xE2\x88\xB3", "\xE2\x88\xB3"},
        {"&nbsp;", "\xC2\xA0", "\xC2\xA0"},
        // Without ';': only the legacy names, the longest that matches; in attribute values not
        // before '=' or a letter or digit.
        {"&amp", "&", "&"},
        {"&lt&gt", "<>", "<>"},
        {"&notin", Not + "in", "&notin"},
        {"&notit;", Not + "it;", "&notit;"},
        {"?a=1&not=2", "?a=1" + Not + "=2", "?a=1&not=2"},
        {"&copy2024",
         "\xC2\xA9"
         "2024",
         "&copy2024"},
        {"&copy 2024", "\xC2\xA9 2024", "\xC2\xA9 2024"},
        {"&mdash", "&mdash", "&mdash"}, // not a legacy name
        // Numbers: ';' may be left out; NUL, controls, surrogates and too large numbers give U+FFFD.
        {"&#65&#x42;C", "ABC", "ABC"},
        {"&#0; &#1; &#x7F; &#x1F;", Replacement + " " + Replacement + " " + Replacement + " " + Replacement,
         Replacement + " " + Replacement + " " + Replacement + " " + Replacement},
        {"&#xD800;", Replacement, Replacement},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"&#x110000; &#99999999999999999999;", Replacement + " " + Replacement, Replacement + " " + Replacement},
        // 128 to 159 as windows-1252 has them; where it has nothing, U+FFFD.
        {"&#150;&#x93;&#x81;", "\xE2\x80\x93\xE2\x80\x9C" + Replacement, "\xE2\x80\x93\xE2\x80\x9C" + Replacement},
        // White-space controls become a space, like the page's own white space.
        {"a&#10;b&#9;c&#13;", "a b c ", "a b c "},
        // No reference: the '&' stays.
        {"AT&T", "AT&T", "AT&T"},
        {"& &; &#; &#x; &#xg; &unknown; &", "& &; &#; &#x; &#xg; &unknown; &", "& &; &#; &#x; &#xg; &unknown; &"},
        {"\xC3\xA9&eacute;", "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        DecodeCharacterReferences(text, ReferencePlace::Text);
        EXPECT_EQ(text, c.inText) << c.text;
        std::string attribute = c.text;
        DecodeCharacterReferences(attribute, ReferencePlace::Attribute);
        EXPECT_EQ(attribute, c.inAttribute) << c.text;
    }
}

// Names that almost match and numbers that never end cost a bounded amount each.
TEST(CharacterReferencesTest, LongTextsDecodeInLinearTime)
{
    const std::string piece = "&CounterClockwiseContourIntegra&#x1100000000000000000000&";
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += piece;
        expected += "&CounterClockwiseContourIntegra" + Replacement + "&";
    }
    const auto start = std::chrono::steady_clock::now();
    DecodeCharacterReferences(text, ReferencePlace::Text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500);
    EXPECT_EQ(text, expected);
}

} // namespace
