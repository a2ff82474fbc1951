/*
 * One shared view-values object, made on first call, kept for the run.
 */
#include "windowview.h"

TWindowView &WindowView()
{
    static TWindowView view;
    return view;
}
