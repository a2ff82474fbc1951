/*
 * Holds the single TForms, built on first use, with the notice hook set to RunAutoPatternNotice.
 */
#include "forms.h"

#include "autopatconfirmdlg.h"

TForms::TForms() : ShowAutoPatternNotice(RunAutoPatternNotice) {}

TForms &Forms()
{
    static TForms forms;
    return forms;
}
