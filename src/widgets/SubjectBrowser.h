#pragma once

// A browser with a subject tree shown as a list: the book browser and the media browser. The
// tree editor asks the browser that opened it to read the tree again when it closes.
class SubjectBrowser
{
public:
    virtual ~SubjectBrowser() = default;

    // Reads the subject tree of the browser's kind again into its subject list.
    virtual void rebuildTree() = 0;
    // Runs the subject list's click: the list beside it shows the selected subject's entries.
    virtual void showSelectedSubject() = 0;
};
