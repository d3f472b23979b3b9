#include "pooledui/GroupNameEdit.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

#include "pooling/GroupName.h"

namespace
{

// Replaces the control characters of a typed or pasted text as it lands.
class CGroupNameValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString oneLine = QString::fromStdString(GroupNameWithoutControls(input.toStdString()));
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

void SetUpGroupNameEdit(QLineEdit& edit)
{
    edit.setMaxLength(kGroupNameLimit);
    edit.setValidator(new CGroupNameValidator(&edit));
}
