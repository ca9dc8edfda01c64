/*
 * Gathers the design layouts of the ten skinned windows into one list, in a fixed order, for the
 * default skin's writer; a window that is not listed here gets no entry.
 */
#include "WindowLayouts.h"

#include "TAddCssForm.h"
#include "TTreeForm.h"
#include "TalphabetListForm.h"
#include "TfilmViewForm.h"
#include "TgalleryForm.h"
#include "TmainForm.h"
#include "TpageForm1.h"
#include "TpageForm2.h"
#include "TphotoPreviewForm.h"
#include "TsearchForm.h"

QList<WindowLayout> skinnedWindowLayouts()
{
    return {
        TmainForm::designLayout(),
        TpageForm1::designLayout(),
        TalphabetListForm::designLayout(),
        TgalleryForm::designLayout(),
        TpageForm2::designLayout(),
        TphotoPreviewForm::designLayout(),
        TfilmViewForm::designLayout(),
        TsearchForm::designLayout(),
        TTreeForm::designLayout(),
        TAddCssForm::designLayout(),
    };
}
