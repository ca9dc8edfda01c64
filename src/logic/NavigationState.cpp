#include "NavigationState.h"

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
        break;
    }
    return {};
}

QString searchKindText(MediaKind kind)
{
    return kind == MediaKind::Books ? QStringLiteral("book") : MediaKinds::name(kind);
}

bool searchKindFromText(const QString &text, MediaKind *kind)
{
    for (MediaKind candidate : MediaKinds::all()) {
        if (searchKindText(candidate) == text) {
            *kind = candidate;
            return true;
        }
    }
    return false;
}

} // namespace NavigationTexts
