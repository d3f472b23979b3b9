#include "controls/OneLineEdit.h"

#include "text/OneLineText.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace
{

// Replaces the control characters of a typed or pasted text as it lands.
class COneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString oneLine = QString::fromStdString(OneLineText(input.toStdString()));
        if (oneLine != input)
        {
            // The characters taken out lay before the caret: they came with
            // the text just typed or pasted there.
            pos = std::clamp(pos - static_cast<int>(input.size() - oneLine.size()), 0,
                             static_cast<int>(oneLine.size()));
            input = oneLine;
        }
        return Acceptable;
    }
};

}  // namespace

void SetUpOneLineEdit(QLineEdit& edit)
{
    edit.setValidator(new COneLineValidator(&edit));
    // A text the validator changed is set anew, which clears the edit's
    // modified mark: the user's edit keeps it.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit] { edit.setModified(true); });
}
