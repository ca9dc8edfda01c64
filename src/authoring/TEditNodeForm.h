#pragma once

#include "widgets/TitleDialog.h"
#include "store/MediaKind.h"

// The rename dialog: shows the subject's stored title, trimmed, to be edited.
class TEditNodeForm : public TitleDialog
{
    Q_OBJECT
public:
    explicit TEditNodeForm(ProgramContext &context);

    // The subject whose title the next opening shows.
    void setSubject(MediaKind kind, qint64 id);
    void FormActivate() override;

private:
    MediaKind m_kind = MediaKind::Books;
    qint64 m_id = 0;
};
