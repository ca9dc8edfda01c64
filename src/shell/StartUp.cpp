/*
 * Creates and owns the program's windows. Each one goes into m_windows for ownership and into
 * m_order for listing, is registered with the navigator and runs its creation handler guarded.
 * createWindows then wires the colour picker, the window buttons and the browser pointers into the
 * context. The destructor clears those pointers before any window is freed.
 */
#include "shell/StartUp.h"

#include "authoring/TAddCssForm.h"
#include "authoring/TAddNodeForm.h"
#include "authoring/TEditNodeForm.h"
#include "authoring/TstartExportForm.h"
#include "authoring/TTreeForm.h"
#include "browse/TalphabetListForm.h"
#include "browse/TgalleryForm.h"
#include "browse/TpageForm1.h"
#include "designer/TcolorForm.h"
#include "designer/TsaveAsForm.h"
#include "designer/TthemeUnitForm.h"
#include "media/TfilmViewForm.h"
#include "media/TphotoPreviewForm.h"
#include "reader/TpageForm2.h"
#include "search/TsearchForm.h"
#include "shell/TmainForm.h"
#include "shell/TzeroForm.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"
#include "widgets/WindowButtons.h"

StartUp::StartUp(ProgramContext &context)
    : m_context(context)
{
}

StartUp::~StartUp()
{
    // Later windows refer to earlier ones; release them in reverse.
    m_context.windowButtons = nullptr;
    m_context.bookBrowser = nullptr;
    m_context.mediaBrowser = nullptr;
    m_context.mediaItems = nullptr;
    m_colorWindow.reset();
    // Popping from the back frees the newest window first.
    while (!m_windows.empty())
        m_windows.pop_back();
}

template <class Window> Window *StartUp::create()
{
    auto *window = new Window(m_context);
    m_windows.emplace_back(window);
    m_order.push_back(window);
    m_context.navigator->addWindow(window);
    runCreationHandler(*window);
    return window;
}

void StartUp::runCreationHandler(ProgramWindow &window)
{
    window.guarded([&window] { window.FormCreate(); });
}

// The skin designer is made without the context, is not registered with the navigator and runs no
// creation handler. It becomes the context's skin, which other windows' FormActivate loads from.
template <> TthemeUnitForm *StartUp::create<TthemeUnitForm>()
{
    auto *window = new TthemeUnitForm();
    m_context.skin = window;
    m_windows.emplace_back(window);
    m_order.push_back(window);
    return window;
}

void StartUp::createWindows()
{
    ProgramWindows &w = m_context.windows;
    w.zeroForm = create<TzeroForm>();
    w.mainForm = create<TmainForm>();
    w.TreeForm = create<TTreeForm>();
    w.EditNodeForm = create<TEditNodeForm>();
    w.AddNodeForm = create<TAddNodeForm>();
    w.alphabetListForm = create<TalphabetListForm>();
    w.pageForm2 = create<TpageForm2>();
    auto *styleEditor = create<TAddCssForm>();
    w.AddCssForm = styleEditor;
    w.filmViewForm = create<TfilmViewForm>();
    auto *bookBrowser = create<TpageForm1>();
    w.pageForm1 = bookBrowser;
    w.photoPreviewForm = create<TphotoPreviewForm>();
    w.startExportForm = create<TstartExportForm>();
    w.searchForm = create<TsearchForm>();
    auto *mediaBrowser = create<TgalleryForm>();
    w.galleryForm = mediaBrowser;
    w.themeUnitForm = create<TthemeUnitForm>();
    w.saveAsForm = create<TsaveAsForm>();
    // The colour window is made on the first pick, not here.
    w.themeUnitForm->setColorPicker([this](QWidget *, const QColor &current) { return colorWindow()->pick(current); });
    m_windowButtons = std::make_unique<WindowButtons>(*m_context.navigator, w.zeroForm, w.mainForm);
    m_context.windowButtons = m_windowButtons.get();
    m_context.bookBrowser = bookBrowser;
    m_context.mediaBrowser = mediaBrowser;
    m_context.mediaItems = mediaBrowser;
    m_context.styleEditor = styleEditor;
}

TcolorForm *StartUp::colorWindow()
{
    // Owned apart from m_windows; it is registered with the navigator only when first made, and
    // the destructor frees it before the windows.
    if (!m_colorWindow) {
        m_colorWindow = std::make_unique<TcolorForm>(m_context);
        m_context.navigator->addWindow(m_colorWindow.get());
    }
    return m_colorWindow.get();
}

void StartUp::run()
{
    m_context.navigator->show(m_context.windows.zeroForm);
}
