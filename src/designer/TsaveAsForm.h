#pragma once

#include "widgets/TitleDialog.h"

// The skin designer's save-as dialog: the typed name is added to the library's Themes as a
// skin's name. Nothing else is saved; the skin applied is always the theme folder's.
class TsaveAsForm : public TitleDialog
{
    Q_OBJECT
public:
    explicit TsaveAsForm(ProgramContext &context);

    void FormActivate() override;

private:
    bool addTheme(const QString &title);
};
