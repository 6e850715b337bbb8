#include "hex_text_box.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace kt {

void replaceHexText(QPlainTextEdit* box, const QString& text) {
    QTextDocument* document = box->document();
    // QTextDocument::setPlainText would clear the document, which replaces its root frame.
    QTextCursor edit(document);
    edit.select(QTextCursor::Document);
    if (text.isEmpty()) {
        edit.removeSelectedText();
    } else {
        edit.insertText(text);
    }
    document->clearUndoRedoStacks();
    if (box->hasFocus()) {
        box->setTextCursor(QTextCursor(document));
    }
}

} // namespace kt
