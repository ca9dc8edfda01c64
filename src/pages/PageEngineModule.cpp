// The page engine module's one entry point, looked up by name when the first page is shown.

#include <type_traits>

#include <QtGlobal>

#include "pages/WebPageView.h"

extern "C" Q_DECL_EXPORT PageEngine *ganjineMakePageEngine(const QString &objectName, QWidget *parent,
                                                           const PageEngine::Events &events)
{
    return new WebPageView(objectName, parent, events);
}

// The type the loader expects, checked where the function is defined.
static_assert(std::is_same_v<decltype(&ganjineMakePageEngine), MakePageEngine>);
