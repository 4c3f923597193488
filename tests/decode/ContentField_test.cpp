/*
 * Checks CContentField on header field values. Value gives the main value in lower case with its
 * comment dropped. Raw finds a parameter by a case-insensitive name and returns its value
 * unquoted, or nothing. Text builds the filename or title parameter as text from extended,
 * continued, encoded-word or raw-byte forms.
 */
#include "ContentField.h"

#include <gtest/gtest.h>

namespace {

TEST(CContentField, ValueAndRawParameters) {
    const CContentField type(
        "Multipart/Mixed (a comment); Boundary=\"a;b=\\\"c\\\"\"; charset=ISO-2022-JP ; x");
    EXPECT_EQ(type.Value(), "multipart/mixed");
    EXPECT_EQ(type.Raw("boundary"), "a;b=\"c\"");
    EXPECT_EQ(type.Raw("CHARSET"), "ISO-2022-JP");
    // A bare parameter with no equals sign has no value, so Raw returns a result that tests false.
    EXPECT_FALSE(type.Raw("x"));
    EXPECT_EQ(CContentField("").Value(), "");
}

struct ParamCase {
    const char* field;
    const char* text; // the "filename" or "name" parameter as text
    const char* why;
};

TEST(CContentField, ParametersAsText) {
    const ParamCase cases[] = {
        {"attachment; filename*=ISO-2022-JP''%1B%24B%24%22%1B%28B.txt", "あ.txt", "RFC 2231 in ISO-2022-JP"},
        {"attachment; filename*0*=ISO-2022-JP''%1B%24B%24%22; filename*1*=%24%24%1B%28B; filename*2=\".txt\"",
         "あい.txt", "continuations joined as bytes: the JIS run goes on into the next section"},
        {"attachment; filename*1*=%24%24%1B%28B; filename*0*=iso-2022-jp'ja'%1B%24B%24%22", "あい",
         "sections out of order, with a language"},
        {"attachment; title*0*=us-ascii'en'This%20is%20even%20more%20; title*1*=%2A%2A%2Afun%2A%2A%2A%20; "
         "title*2=\"isn't it!\"; filename=\"x\"",
         "x", "RFC 2231's example beside a plain name"},
        {"attachment; filename*=UTF-8''%E3%81%82%ZZ", "あ%ZZ", "a bad escape stays"},
        {"attachment; filename=\"=?ISO-2022-JP?B?GyRCJCIbKEI=?=.doc\"", "あ.doc",
         "an encoded word in a quoted name, as mail programs write it"},
        {"attachment; filename=\"\x83\x65\x83\x58\x83\x67.xls\"", "テスト.xls", "a raw Shift_JIS name"},
        {"attachment; filename*=''%83%65%83%58%83%67", "テスト", "an extended value without its set"},
        {"attachment; filename=plain.txt; filename*=UTF-8''%E3%81%84.txt", "い.txt",
         "the extended form wins over the plain one"},
    };
    // Every row asks for filename, so in the row holding title sections only the plain filename
    // counts; the check below reads those same sections by title.
    for (const ParamCase& c : cases)
        EXPECT_EQ(CContentField(c.field).Text("filename"), c.text) << c.why;
    EXPECT_EQ(CContentField("attachment; title*0*=us-ascii'en'This%20is%20even%20more%20; "
                            "title*1*=%2A%2A%2Afun%2A%2A%2A%20; title*2=\"isn't it!\"")
                  .Text("title"),
              "This is even more ***fun*** isn't it!");
}

} // namespace
