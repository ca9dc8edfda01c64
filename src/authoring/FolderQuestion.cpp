/*
 * Asks for a folder through a replaceable function held in a static, and falls back to the
 * platform's folder dialog while none is set.
 */
#include "authoring/FolderQuestion.h"

#include <QFileDialog>

namespace FolderQuestion {

namespace {

Asker &asker()
{
    static Asker instance;
    return instance;
}

} // namespace

QString ask(QWidget *parent, const QString &caption, const QString &startFolder)
{
    if (asker())
        return asker()(startFolder);
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

void setAsker(Asker a)
{
    asker() = std::move(a);
}

} // namespace FolderQuestion
