#pragma once

#include <QString>
#include <QValidator>

/// A particular's box holds one line, exactly as it prints: each line break
/// that arrives in it (by paste, drag or input method) becomes one space, a
/// Windows line end "\r\n" included.
QString oneLine(QString text);

/// Keeps a line box to one line as its text changes, with the cursor where it
/// was in the text.
class OneLineValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};
