#pragma once

#include <functional>

#include <QString>

class QWidget;

// The question for a folder, the platform's folder dialog in the program. Tests put an answer
// of their own in its place, as Messages lets them answer message boxes.
namespace FolderQuestion {

// The folder chosen, or empty when the question was cancelled.
QString ask(QWidget *parent, const QString &caption, const QString &startFolder);

using Asker = std::function<QString(const QString &startFolder)>;
// An empty asker brings the folder dialog back.
void setAsker(Asker asker);

} // namespace FolderQuestion
