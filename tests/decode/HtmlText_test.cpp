/*
 * Checks HtmlToText. Tags drop, block elements and br end lines, and blanks collapse to one space
 * except inside pre. Head, script, style and comments vanish, and known entities decode. Anything
 * that is no valid entity stays as written, and a non-empty result ends with a newline.
 */
#include "HtmlText.h"

#include <gtest/gtest.h>

namespace {

struct HtmlCase {
    const char* html;
    const char* text;
    const char* why;
};

TEST(HtmlToText, TagsGoEntitiesDecodeBlocksEndLines) {
    const HtmlCase cases[] = {
        {"<p>a</p><p>b</p>", "a\nb\n", "paragraphs"},
        {"a<br>b<br/><br>c", "a\nb\n\nc\n", "line breaks, an empty line"},
        {"<b>bold</b>   and\r\n  <i>it</i>", "bold and it\n", "inline tags, blanks collapse"},
        {"&lt;&amp;&gt;&quot;&#65;&#x3042;&nbsp;x", "<&>\"Aあ x\n", "entities"},
        {"&unknown; &#xD800; &#0; & alone", "&unknown; &#xD800; &#0; & alone\n", "what is no entity stays"},
        {"<head><title>t</title><style>p{}</style></head><body>x</body>", "x\n", "head and style left out"},
        {"<script>if (a < b) x();</script>y", "y\n", "script left out"},
        {"<!-- <p>c</p> -->d", "d\n", "comments left out"},
        {"<pre>a  b\r\n c</pre>", "a  b\n c\n", "pre keeps its blanks"},
        {"<ul><li>東京</li><li>大阪</li></ul>", "東京\n大阪\n", "list items"},
        {"<table><tr><td>1</td><td>2</td></tr></table>", "1 2\n", "cells"},
        {"a < b", "a < b\n", "a lone angle bracket"},
        {"", "", "empty"},
    };
    // Empty input yields empty output, with no newline added.
    for (const HtmlCase& c : cases)
        EXPECT_EQ(HtmlToText(c.html), c.text) << c.why;
}

} // namespace
