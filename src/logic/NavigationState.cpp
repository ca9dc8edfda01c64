/*
 * Maps each enum value to the text written for it; ViewOrigin::None and TreeCaller::None both give
 * an empty string.
 */
#include "logic/NavigationState.h"

namespace NavigationTexts {

QString text(ViewOrigin origin)
{
    return origin == ViewOrigin::Search ? QStringLiteral("search") : QString();
}

QString text(TreeCaller caller)
{
    switch (caller) {
    case TreeCaller::BookBrowser:
        return QStringLiteral("page1");
    case TreeCaller::MediaBrowser:
        return QStringLiteral("gallery");
    case TreeCaller::None:
        // None breaks out of the switch so that the empty return after it applies.
        break;
    }
    return {};
}

} // namespace NavigationTexts
