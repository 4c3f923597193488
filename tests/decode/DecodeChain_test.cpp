// Chains by name: the machine form reads back as the same chain; what is not a chain is refused.
#include "ApplyChain.h"
#include "DecodeChain.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeChain, NamesReadBack) {
    for (const char* name : {"utf-8", "qp+iso-2022-jp", "base64+utf-16le", "url+cp932",
                             "esc-lost+iso-2022-jp", "qp+esc-caret+iso-2022-jp", "utf-8+utf-8>cp932",
                             "utf-8+cp932>windows-1252~", "utf-8+utf-8>windows-1252+utf-8>cp932"}) {
        const auto chain = CDecodeChain::Parse(name);
        ASSERT_TRUE(chain) << name;
        EXPECT_EQ(chain->Name(), name);
    }
}

TEST(DecodeChain, RefusesWhatIsNoChain) {
    for (const char* name :
         {"", "qp", "qp+", "+utf-8", "utf-8+qp", "esc-lost+cp932", "utf-8+utf-8>cp932+a>b", "utf-8+x>y",
          "utf-8+utf-8>cp932+utf-8>cp932+utf-8>cp932", "iso-2022-jp+esc-lost"})
        EXPECT_FALSE(CDecodeChain::Parse(name)) << name;
}

TEST(DecodeChain, WordsNameEveryStep) {
    EXPECT_EQ(CDecodeChain::Parse("qp+iso-2022-jp")->Words(), "Quoted-printable → JIS");
    EXPECT_EQ(CDecodeChain::Parse("utf-8+utf-8>cp932")->Words(),
              "UTF-8 → 文字化け戻し(UTF-8をShift_JISで読んだもの)");
}

TEST(DecodeChain, AStepThatDoesNotApplyFailsTheChain) {
    // Nothing to restore, and a reversal whose text has no code page 932 bytes.
    EXPECT_FALSE(ApplyChain(*CDecodeChain::Parse("esc-lost+iso-2022-jp"), "plain text"));
    EXPECT_FALSE(ApplyChain(*CDecodeChain::Parse("utf-8+utf-8>cp932"), "한국어"));
    EXPECT_EQ(ApplyChain(*CDecodeChain::Parse("url+utf-8"), "a%E3%81%82b"), "aあb");
}

} // namespace
