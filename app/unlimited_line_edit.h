#pragma once

class QLineEdit;

// Lifts the 32,767-character limit a line edit starts with to the largest length Qt accepts, so
// typed and pasted text is never cut.
void removeLengthLimit(QLineEdit* edit);
