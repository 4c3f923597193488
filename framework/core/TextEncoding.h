// How the bytes of a text are to be read: code page 932 (Shift_JIS, the program's own form) or
// UTF-8, for text that code page 932 cannot hold.
#pragma once

enum class TextEncoding : unsigned char { Cp932, Utf8 };
