// The page rules by their codes, over the grid page and the solution page.
#include "pagerules.h"

#include "document.h"
#include "layoutsettings.h"
#include "pagemetrics.h"

// A text's index in the list is its rule code, matching cases 0 to 8 in PageRuleMatches.
const QStringList PageRuleTexts = {"No pages",
                                   "Puzzle grid page",
                                   "Puzzle grid page & solution",
                                   "First non-grid page (if available)",
                                   "First non-grid page & solution",
                                   "First two pages",
                                   "First two pages & solution",
                                   "All pages except solution",
                                   "All pages"};

// Only the low seven bits of the code choose the rule, and codes above 8 match no page. Q marks a
// page among the first two other than the grid page, or page 1 when the solution is page 2. With X
// = 1 and N = 3, Q holds only for page 2. With X = 1 and N = 2, it holds for pages 1 and 2.
bool PageRuleMatches(const TLayoutSettings &s, int code, int p)
{
    const int X = s.PuzzlePage;
    const int N = Doc().page().SolutionPage;
    const bool Q = (p <= 2 && p != X) || (p == 1 && N == 2);
    switch (code & 0x7F) {
    case 0: return false;
    case 1: return p == X;
    case 2: return p == X || p == N;
    case 3: return Q;
    case 4: return Q || p == N;
    case 5: return p <= 2;
    case 6: return p <= 2 || p == N;
    case 7: return p < N;
    case 8: return true;
    default: return false;
    }
}

// Rule B uses the title code and rule A the frame code, both read from the settings.
bool PageRuleB(const TLayoutSettings &s, int p) { return PageRuleMatches(s, s.PutTitleOnCode, p); }
bool PageRuleMatches(int code, int p) { return PageRuleMatches(Doc().settings(), code, p); }
bool PageRuleA(int p) { return PageRuleMatches(Doc().settings().PutFrameOnCode, p); }
bool PageRuleB(int p) { return PageRuleB(Doc().settings(), p); }
