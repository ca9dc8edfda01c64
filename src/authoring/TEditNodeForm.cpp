#include "authoring/TEditNodeForm.h"

#include <optional>

#include "logic/SubjectListBuilder.h"
#include "skin/WindowLayouts.h"
#include "store/SubjectQueries.h"
#include "widgets/ProgramContext.h"

TEditNodeForm::TEditNodeForm(ProgramContext &context)
    : TitleDialog(context, WindowLayouts::EditNodeForm())
{
}

void TEditNodeForm::setSubject(MediaKind kind, qint64 id)
{
    m_kind = kind;
    m_id = id;
}

void TEditNodeForm::FormActivate()
{
    // The row as stored now, not the node's text: another program may have changed it.
    const std::optional<QString> title = SubjectQueries::titleOf(context().library(), m_kind, m_id);
    startEditing(trimmedTitle(title.value_or(QString())));
}
