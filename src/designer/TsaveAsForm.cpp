#include "designer/TsaveAsForm.h"

#include "skin/WindowLayouts.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/ThemeQueries.h"
#include "widgets/Messages.h"
#include "widgets/ProgramContext.h"

TsaveAsForm::TsaveAsForm(ProgramContext &context)
    : TitleDialog(context, WindowLayouts::saveAsForm(), OkButton::BitBtn2)
{
    setAccept([this](const QString &title) { return addTheme(title); });
}

void TsaveAsForm::FormActivate()
{
    startEditing(QString());
}

bool TsaveAsForm::addTheme(const QString &title)
{
    try {
        ThemeQueries::add(context().library(), title);
        return true;
    } catch (const LibraryError &failure) {
        // The dialog stays open with the name as typed, so it can be tried again or dropped.
        Messages::error(this, QStringLiteral("نام پوسته در کتابخانه ثبت نشد.\n") + failure.message());
        return false;
    }
}
