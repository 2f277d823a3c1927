#pragma once

class QLineEdit;

// Makes `edit` one of the window's single-line fields:
// - it takes the largest length Qt accepts instead of the 32,767 characters a line edit starts with,
//   so typed and pasted text is never cut for its length;
// - it never holds a CR or LF. Text pasted, dropped, committed by an input method or set by the
//   program keeps only what comes before its first line break, as single-line edits have always
//   done on the desktop; a break in the middle of a request line or header line would end the
//   request head early or add lines nobody wrote.
void makeSingleLineField(QLineEdit* edit);
