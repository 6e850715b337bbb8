#pragma once

class QPlainTextEdit;
class QString;

namespace kt {

// Replaces the whole text of a multi-line hex box (txtCommand, txtState) as the window shows
// each request and reply: the text is laid out once, the box keeps its document (no objects
// are made or destroyed per text, which a screen reader would be told about), and no undo
// history is left. A focused box shows its caret at the start, where the operator reads from;
// an unfocused one keeps it after the text.
void replaceHexText(QPlainTextEdit* box, const QString& text);

} // namespace kt
