// The English word scanner behind strword, with its continuation passed in, so that gettoken can
// scan its own work copy without leaving the process-wide continuation pointing into it.
#pragma once

namespace tolva {

// One step of strword with `continuation` in place of the process-wide one.
char* next_word(char* text, char*& continuation);

// Ends any strword scan in progress.
void end_word_scan();

// The first clause boundary of text, as getSF.
const char* clause_boundary(int mode, const char* text);

// wordcheck without the range check: the match must lie within the string.
int word_rejected(int mode, const char* text, int offset, int length);

} // namespace tolva
