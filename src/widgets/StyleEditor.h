#pragma once

#include <QString>

// The style sheet editor as the authoring menu opens it: a new style, or the style with the
// id given. Each opens the editor modally and returns when it is closed.
class StyleEditor
{
public:
    virtual ~StyleEditor() = default;

    virtual void editNewStyle() = 0;
    virtual void editStyle(const QString &styleId) = 0;
};
