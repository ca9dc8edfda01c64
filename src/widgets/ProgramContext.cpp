/*
 * Maps the tree editor's caller to the matching subject browser; None and any value not listed
 * give null.
 */
#include "widgets/ProgramContext.h"

SubjectBrowser *ProgramContext::subjectBrowser(TreeCaller caller) const
{
    switch (caller) {
    case TreeCaller::BookBrowser:
        return bookBrowser;
    case TreeCaller::MediaBrowser:
        return mediaBrowser;
    case TreeCaller::None:
        break;
    }
    return nullptr;
}
